#pragma once
// What the unlock flags show once set: the checks that open them as the tables progress, and the main
// window's buttons that a flag opens.

#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/Entity.h"

namespace forge {

class ForgingTable;

// A component of UnlockFeatureComponent without fields; start-up adds it once the current world is shown.
class UnlockFeatureViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(UnlockFeatureViewComponent, Entity)

    UnlockFeatureComponent* Flags() const { return GetParent<UnlockFeatureComponent>(); }
};

class UnlockFeatureViewComponentSystem {
public:
    // The scene's flags, or none before start-up has made them.
    static UnlockFeatureComponent* Flags(Scene* scene) { return UnlockFeatureComponentSystem::Flags(scene); }
    // Offers a table just bought or levelled up to every gate and fixed rule, in their fixed order; what
    // opens takes effect at once (a button shows, a spawner starts). A fixed rule fires only on exactly its
    // table at exactly its level; a gate opens for any table from its id on at or above its level.
    static void CheckUnlock(UnlockFeatureViewComponent* self, ForgingTable* table);
    // Builds that kept the flags before they had the fixed rules let their players' tables pass the rules'
    // levels unheard. For each rule still off whose table is open and has reached its level (a table reset
    // from its top level has passed every level up to it), the check runs now for that table at the rule's
    // level, with all it opens. Every level of this build passes the check, so a save of its own holds no
    // such rule and nothing happens. True when a rule fired.
    static bool CatchUpFixedRules(UnlockFeatureViewComponent* self);
    // Builds before a world's casks, clock and chosen-table boosts had gates saved the worlds without them:
    // the load adds them closed, and a world whose tables had passed them may never level up again. Each
    // closed gate of an open world is offered every open table of its world now, as a level-up would offer
    // it, with all it opens, at the highest level the table has reached (a table reset from its top level
    // has passed every level up to it). A save of this build holds no such gate. True when a gate opened.
    static bool CatchUpWorldGates(UnlockFeatureViewComponent* self);
    // The gates that every table is offered (quests, daily login, daily forging, the village and its
    // buildings, the battle field) are added closed to a save of a build before them, and look only at the
    // table their row names, one of world 1's: a world 1 reset since, with that table locked again, left
    // them waiting for a level-up though other worlds' tables had long passed them. Each closed one is
    // offered every open table now, as CatchUpWorldGates does. A save of this build holds no such gate.
    // True when a gate opened.
    static bool CatchUpSceneGates(UnlockFeatureViewComponent* self);
    // The main window's research button shows exactly when isResearchUnlock is set (nothing while the
    // main window is not loaded).
    static void RefreshUIMainResearch(UnlockFeatureViewComponent* self);
    // Asks the main window to refresh its double-income button.
    static void RefreshUIMainDoubleIncome(UnlockFeatureViewComponent* self);
    // A balance above 0 sets the diamond (hammer-coin) currency flag for good.
    static void CheckCurrencyDiamondUnlock(UnlockFeatureViewComponent* self, double amount) {
        UnlockFeatureComponentSystem::CheckCurrencyDiamondUnlock(self ? self->Flags() : nullptr, amount);
    }
    static void CheckCurrencyHammerCoinUnlock(UnlockFeatureViewComponent* self, double amount) {
        UnlockFeatureComponentSystem::CheckCurrencyHammerCoinUnlock(self ? self->Flags() : nullptr, amount);
    }
};

}  // namespace forge
