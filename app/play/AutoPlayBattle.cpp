// The scripted player's turn in battle mode, a side activity beside the forge: once the main screen shows
// the battle button it goes to battle when the button's finger or red dot calls, or ten minutes after its
// last visit, at a look when the forge has nothing to buy in sight. On the map it taps start, waits out the
// stage's banner, and in the battlefield window opens the bag when its finger or the select tip shows (or
// once a visit), equips the weapons of the warehouse's rows that sit in no grid yet, and goes back; it holds
// the set-out button while soldiers wait in the grids, uses a prop now and then, claims a won stage's reward
// window and plays on, and after a while, or once it has had nothing to do for some looks, goes back to the
// main screen by the back button.

#include <algorithm>
#include <cctype>
#include <string>

#include "app/play/AutoPlayer.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

namespace {

bool ShownNode(const eng::Node* node) {
    return node && node->ActiveInHierarchy();
}

// A grid's soldier count ("3/10") that reads above nothing.
bool SoldiersWait(const eng::Node& node) {
    if (node.Name() == "E_Quantity" && node.ActiveInHierarchy()) {
        if (const auto* text = node.Get<eng::Text>()) {
            const std::string& t = text->text;
            if (!t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) && t[0] != '0') return true;
        }
    }
    for (int i = 0; i < node.ChildCount(); ++i)
        if (SoldiersWait(*node.GetChild(i))) return true;
    return false;
}

}  // namespace

bool AutoPlayer::BattleTurn() {
    const int64_t now = driver_.FramesRun();
    const auto tap = [this](eng::Node* node) {
        if (!node || !driver_.TryClick(*node)) return false;
        ++taps_;
        return true;
    };
    // A won stage's reward window: taken, and the play goes on.
    if (tap(FindShownButton({"E_BackBtn", "UI_GetProps", ""}))) {
        ++battleStats_.stageRewardsClaimed;
        battleLooks_ = 0;
        // The next stage's banner once seen, and back to the forge.
        battleLeaveFrame_ = std::min(battleLeaveFrame_, now + kBattleAfterRewardFrames);
        return true;
    }
    if (!inBattle_) {
        // Battle mode entered by another tap (a pickup's tap in the world that landed on the battle button
        // over it): back to the forge, as from a visit that is over.
        if (FindShownButton({"E_BackBtn", "UI_Map", ""}) ||
            FindShownButton({"E_BackBtn", "ES_Battlefield_BackToMainBtn", ""})) {
            inBattle_ = true;
            battleLeaveFrame_ = now;
            battleLooks_ = 0;
            return true;
        }
        // Back from battle the view stands at the world's start: look along the floors for the lock sign
        // of the next table again, as a person scrolls back to where they were.
        if (panBackLooks_ > 0) {
            --panBackLooks_;
            // Seen anew before each pan: the buying look that notes it gets no turn while this one pans.
            LookAtLockSigns();
            if (!signInReach_ && FindShownButton({"E_SettingButton", "UI_Main", ""})) {
                Pan();
                return true;
            }
            panBackLooks_ = 0;
        }
        // The unlock tip lies over the main screen until it is tapped away.
        if (tap(FindShownButton({"E_BattleFieldUnlockTipBtn", "UI_Main", ""}))) return true;
        eng::Node* button = FindShownButton({"E_BattlefieldButton", "UI_Main", ""});
        if (!button) return false;
        const bool calls = ShownNode(button->Find("ES_GuideFingerBattleField")) ||
                           (ShownNode(button->Find("E_BattlefieldRedDot")) &&
                            now >= nextBattleFrame_ - kBattleEveryFrames / 2);
        if (!calls && now < nextBattleFrame_) return false;
        // Not while the forge has something to buy: it is bought first.
        if (!forgeWaits_) return false;
        // A world turn due within the visit comes first.
        if (WorldTurnDueWithin(kBattleStayFrames + kBattleBackFrames)) return false;
        if (!tap(button)) return false;
        ++battleStats_.visits;
        inBattle_ = true;
        battleLeaveFrame_ = now + kBattleStayFrames;
        battleLooks_ = 0;
        battleIdleLooks_ = 0;
        bagOpened_ = false;
        gateAdAsked_ = false;
        return true;
    }
    const bool leaving = now >= battleLeaveFrame_;
    // The weapon info window a row opened: equip, else close it.
    if (tap(FindShownButton({"E_EquipBtn", "UI_WeaponInfo", ""}))) {
        ++battleStats_.weaponsEquipped;
        battleIdleLooks_ = 0;
        return true;
    }
    if (tap(FindShownButton({"E_CloseBtn", "UI_WeaponInfo", ""}))) return true;
    // The warehouse: a row that sits in no grid yet, then back.
    if (eng::Node* back = FindShownButton({"E_BackBtn", "ES_WareHouse_BackBtn", ""})) {
        if (!leaving && warehouseRowsTried_ < kBattleRowsPerBag) {
            for (eng::Button* b : ButtonsNamed("E_Bg")) {
                eng::Node& row = b->GetNode();
                if (!b->IsAlive() || !Matches(row, {"E_Bg", "UI_WeaponWareHouse", ""}) ||
                    !row.ActiveInHierarchy())
                    continue;
                if (ShownNode(row.Find("E_SelectedBg"))) continue;
                ++warehouseRowsTried_;
                if (tap(&row)) return true;
            }
        }
        warehouseRowsTried_ = 0;
        return tap(back);
    }
    // The map: start the stage, or leave once the visit is over.
    if (FindShownButton({"E_StartButton", "UI_Map", ""}) || FindShownButton({"E_BackBtn", "UI_Map", ""})) {
        if (leaving && tap(FindShownButton({"E_BackBtn", "UI_Map", ""}))) {
            inBattle_ = false;
            nextBattleFrame_ = now + kBattleEveryFrames;
            return true;
        }
        return tap(FindShownButton({"E_StartButton", "UI_Map", ""})) || true;
    }
    eng::Node* backToMain = FindShownButton({"E_BackBtn", "ES_Battlefield_BackToMainBtn", ""});
    if (!backToMain) {
        // The stage banner, or the battle scene still loading: wait, but not for ever.
        if (++battleLooks_ > kBattleWaitLooks) {
            inBattle_ = false;
            nextBattleFrame_ = now + kBattleEveryFrames;
            return false;
        }
        return true;
    }
    battleLooks_ = 0;
    if (leaving) {
        if (!tap(backToMain)) return false;
        inBattle_ = false;
        signInReach_ = false;
        panBackLooks_ = kBattlePanBackLooks;
        nextBattleFrame_ = now + kBattleEveryFrames;
        return true;
    }
    if (eng::Node* bag = FindShownButton({"E_Battlefield_BagBtn", "UI_Battlefield", ""})) {
        eng::Node* window = bag->Parent();
        const bool calls = ShownNode(bag->Find("ES_GuideFingerBag")) ||
                           ShownNode(window ? window->Find("EG_SelectItemGuide") : nullptr) || !bagOpened_;
        if (calls && tap(bag)) {
            bagOpened_ = true;
            battleIdleLooks_ = 0;
            return true;
        }
    }
    // The stage's double gate, offered once enough soldiers have fallen: opened before the next set-out, for
    // free the first time (or with ads bought off), else for a rewarded ad once a visit.
    if (tap(FindShownButton({"E_DoubleGateGetBtn", "ES_DoubleGateADBtn", ""}))) {
        ++battleStats_.gateTaps;
        battleIdleLooks_ = 0;
        return true;
    }
    if (!gateAdAsked_ && tap(FindShownButton({"E_DoubleGateADBtn", "ES_DoubleGateADBtn", ""}))) {
        gateAdAsked_ = true;
        ++battleStats_.gateTaps;
        ++adsAsked_;
        battleIdleLooks_ = 0;
        return true;
    }
    if (++battlePropLooks_ % kBattlePropEveryLooks == 0 &&
        tap(FindShownButton({"E_PropsBtn", "ES_PropsGroup", ""}))) {
        ++battleStats_.propsUsed;
        return true;
    }
    eng::Node* setOut = FindShownButton({"E_Battlefield_SetOutBtn", "UI_Battlefield", ""});
    eng::Node* window = setOut ? setOut->Parent() : nullptr;
    if (setOut && window && SoldiersWait(*window) && driver_.TryHold(*setOut, kSetOutHoldFrames)) {
        ++taps_;
        ++battleStats_.setOuts;
        battleIdleLooks_ = 0;
        return true;
    }
    // Nothing to do here for a while: back to the forge.
    if (++battleIdleLooks_ > kBattleIdleLooks) battleLeaveFrame_ = std::min(battleLeaveFrame_, now);
    return true;  // In battle the forge is out of sight: nothing else to tap.
}

}  // namespace forge::app
