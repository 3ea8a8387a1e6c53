/*
 * Keeps research as pages of items built from the configuration tables. A component holds its
 * pages by type, and a page holds its items sorted by cost plus a short list of those on offer. A
 * new page makes its items from its row's id range, while a loaded one collects them from its
 * children; both then refill the offer list. Bonuses are summed from the unlocked items when asked
 * for, not stored.
 */
#include "shops/model/ResearchComponent.h"

#include <algorithm>

#include "config/ConfigComponent.h"
#include "runtime/core/Exception.h"

namespace forge {

namespace {

const Tables& ResearchTables() {
    ConfigComponent* config = ConfigComponent::Instance();
    if (!config || !config->tables) throw InvalidOperationException("the configuration tables are not loaded");
    return *config->tables;
}

}  // namespace

// A new world's research: the first page of its catalog row.
FORGE_AWAKE_SYSTEM(ResearchComponentAwakeSystem, ResearchComponent, int32_t catalogId) {
    ResearchComponentSystem::FillIn(self, catalogId);
}

// The dictionary is refilled from the child pages. AddPage reads only a page's configId, so it
// does not matter whether that page has rebuilt its own lists yet.
FORGE_DESERIALIZE_SYSTEM(ResearchComponentDeserializeSystem, ResearchComponent) {
    self->researchPageDict.Clear();
    for (auto& [id, child] : self->Children()) {
        if (auto* page = dynamic_cast<ResearchPage*>(child.get())) ResearchComponentSystem::AddPage(self, page);
    }
}

FORGE_AWAKE_SYSTEM(ResearchPageAwakeSystem, ResearchPage, int32_t configId) {
    // Set first, because DocData finds the page's row through it.
    self->configId = configId;
    const DocResearchPage& row = ResearchPageSystem::DocData(self);
    const auto& items = ResearchTables().TbResearch;
    // Both ends are included: ItemStartId 5 and ItemEndId 8 make four items, and a start above the
    // end makes none. Each id in the range is looked up, so the table needs a row for each.
    for (int32_t id = row.ItemStartId; id <= row.ItemEndId; ++id)
        self->researchList.push_back(self->AddChild<Research>(items.Get(id).Id));
    ResearchPageSystem::PopulateToUnlockList(self);
}

// A loaded page holds exactly the items it was saved with, in the order they were made.
FORGE_DESERIALIZE_SYSTEM(ResearchPageDeserializeSystem, ResearchPage) {
    self->researchList.clear();
    for (auto& [id, child] : self->Children()) {
        if (auto* item = dynamic_cast<Research*>(child.get())) self->researchList.emplace_back(item);
    }
    // Sorts again by the Cost now in the table, so a changed price moves a loaded item to its new
    // place.
    ResearchPageSystem::PopulateToUnlockList(self);
}

FORGE_AWAKE_SYSTEM(ResearchAwakeSystem, Research, int32_t configId) {
    self->configId = configId;
    self->isUnlock = false;
}

// --- ResearchComponentSystem -------------------------------------------------------------------------------

void ResearchComponentSystem::AddPage(ResearchComponent* self, ResearchPage* page) {
    // The key is the Type in the page's row, not its configId, so a component holds one page per
    // type; adding a second of the same type is an error.
    self->researchPageDict.Add(static_cast<int32_t>(ResearchPageSystem::DocData(page).Type), Ref<ResearchPage>(page));
}

// Gives null for a type without a page and for a page that has been disposed but is still in the
// dictionary.
ResearchPage* ResearchComponentSystem::GetPage(ResearchComponent* self, ResearchPageType pageType) {
    Ref<ResearchPage>* page = self->researchPageDict.Find(static_cast<int32_t>(pageType));
    return page && *page && !(*page)->IsDisposed() ? page->get() : nullptr;
}

void ResearchComponentSystem::FillIn(ResearchComponent* self, int32_t catalogId) {
    // Does nothing once there is a page, so a repeated call cannot add the first page twice.
    if (!self->researchPageDict.Empty()) return;
    const DocResearchCatalog& catalog = ResearchTables().TbResearchCatalog.Get(catalogId);
    Ref<ResearchPage> page = self->AddChild<ResearchPage>(catalog.Page1Id);
    AddPage(self, page.get());
}

float ResearchComponentSystem::GetTotalOneTypeSum(ResearchComponent* self, ResearchType type, int32_t conditionValue) {
    float sum = 0.0f;
    for (auto& [pageType, page] : self->researchPageDict) sum += ResearchPageSystem::GetOneTypeSum(page.get(), type, conditionValue);
    return sum;
}

// --- ResearchPageSystem ------------------------------------------------------------------------------------

const DocResearchPage& ResearchPageSystem::DocData(const ResearchPage* self) {
    return ResearchTables().TbResearchPage.Get(self->configId);
}

const TbResearch& ResearchPageSystem::Items() { return ResearchTables().TbResearch; }

float ResearchPageSystem::GetOneTypeSum(ResearchPage* self, ResearchType type, int32_t conditionValue) {
    float sum = 0.0f;
    // Condition must match exactly. With unlocked rows of one type at Condition 3 adding 0.5 and
    // 0.25 and one at Condition 4 adding 1, asking for 3 gives 0.75.
    ForEachUnlockedRow(self, [&](const forge::DocResearch& row) {
        if (row.Type == type && row.Condition == conditionValue) sum += row.AddValue;
    });
    return sum;
}

void ResearchPageSystem::SortList(ResearchPage* self) {
    // Stable, so items of equal Cost keep their order: costs 30, 10, 10 become 10, 10, 30 with the
    // two tens as they stood.
    std::stable_sort(self->researchList.begin(), self->researchList.end(), [](const Ref<Research>& a, const Ref<Research>& b) {
        return ResearchItemSystem::DocResearch(a.get()).Cost < ResearchItemSystem::DocResearch(b.get()).Cost;
    });
}

// The offer is the cheapest items still locked, up to kOfferedCount. It is a snapshot: after
// isUnlock changes, the item stays listed until this runs again.
void ResearchPageSystem::PopulateToUnlockList(ResearchPage* self) {
    SortList(self);
    self->researchToUnlockList.clear();
    for (const Ref<Research>& item : self->researchList) {
        if (self->researchToUnlockList.size() >= ResearchComponentSystem::kOfferedCount) break;
        if (!item->isUnlock) self->researchToUnlockList.push_back(item);
    }
}

// The cheapest locked item as of the last PopulateToUnlockList, or null when nothing was left to
// offer.
Research* ResearchPageSystem::GetFirst(ResearchPage* self) {
    return self->researchToUnlockList.empty() ? nullptr : self->researchToUnlockList.front().get();
}

const forge::DocResearch& ResearchItemSystem::DocResearch(const Research* self) {
    return ResearchTables().TbResearch.Get(self->configId);
}

}  // namespace forge
