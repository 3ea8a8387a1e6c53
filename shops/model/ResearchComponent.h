#pragma once
// The research of one world (a saved component of each World): one page of items that the player unlocks
// one at a time; each unlocked item adds its bonus to one rate of that world, which the formulas read
// through GetTotalOneTypeSum. A world reset throws the component away and starts a fresh page.
//
//     World
//       ResearchComponent            the page by type (not saved)
//         ResearchPage {configId}    every item in cost order and the offered ones (not saved)
//           Research {isUnlock, configId}
//
// What costs money or diamonds (the purchases, the red dots) is game/model/ResearchSystem.h: it needs the
// wallet and the world multiplier.

#include <cstdint>
#include <vector>

#include "config/records/VillageRecords.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/serialize/BsonClassMap.h"

namespace forge {

class ResearchPage;

class ResearchComponent final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(ResearchComponent, Entity)

    // Not saved: the pages by ResearchPageType, rebuilt at load.
    CsDictionary<int32_t, Ref<ResearchPage>> researchPageDict;
    FORGE_FIELDS()
};

class Research final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    FORGE_ENTITY(Research, Entity)

    // Saved, in this order.
    bool isUnlock = false;
    // Row of TbResearch.
    int32_t configId = 0;
    FORGE_FIELDS(isUnlock, configId)
};

class ResearchPage final : public Entity, public IAwake<int32_t>, public IDeserialize, public ISerializeToEntity {
    FORGE_ENTITY(ResearchPage, Entity)

    // Saved: row of TbResearchPage.
    int32_t configId = 0;
    // Not saved: every item of the page, cheapest first, and the offered ones (the at most five cheapest
    // still locked).
    std::vector<Ref<Research>> researchList;
    std::vector<Ref<Research>> researchToUnlockList;
    FORGE_FIELDS(configId)
};

// A research item was unlocked (published on the client scene once the item is paid and its page's offer
// is rebuilt).
struct ResearchUnlockEvent {
    Ref<Research> data;
};

class ResearchComponentSystem {
public:
    // How many items a page offers at most.
    static constexpr size_t kOfferedCount = 5;

    // Registers a page under its type; a second page of one type is an error.
    static void AddPage(ResearchComponent* self, ResearchPage* page);
    // The page of a type, or none.
    static ResearchPage* GetPage(ResearchComponent* self, ResearchPageType pageType);
    // Gives the component the first page of catalog row `catalogId` when it has none: a new world's
    // research, and the page that a save written before research existed lacks.
    static void FillIn(ResearchComponent* self, int32_t catalogId);
    // The summed bonus of every unlocked item of `type` whose Condition is `conditionValue`, over all pages.
    static float GetTotalOneTypeSum(ResearchComponent* self, ResearchType type, int32_t conditionValue);
};

class ResearchPageSystem {
public:
    static const DocResearchPage& DocData(const ResearchPage* self);
    static float GetOneTypeSum(ResearchPage* self, ResearchType type, int32_t conditionValue);
    // The table of research items that the pages' items are rows of.
    static const TbResearch& Items();
    // Calls `f` with the row of every unlocked item of the page, in the list's order. The formulas walk
    // pages for every table, so the table is found once, at the first unlocked item.
    template <class F>
    static void ForEachUnlockedRow(const ResearchPage* self, F&& f) {
        const TbResearch* items = nullptr;
        for (const Ref<Research>& item : self->researchList) {
            if (!item->isUnlock) continue;
            if (!items) items = &Items();
            f(items->Get(item->configId));
        }
    }
    // Every item by Cost, cheapest first (items of equal cost keep their order).
    static void SortList(ResearchPage* self);
    // Sorts, then offers the first kOfferedCount locked items.
    static void PopulateToUnlockList(ResearchPage* self);
    // The cheapest offered item, or none.
    static Research* GetFirst(ResearchPage* self);
};

class ResearchItemSystem {
public:
    static const forge::DocResearch& DocResearch(const Research* self);
};

}  // namespace forge
