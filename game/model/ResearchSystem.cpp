/*
 * Prices research items, checks them against the wallet, buys them and counts those that can be
 * bought now. Both purchases keep one order: check, mark the item unlocked, take the payment,
 * rebuild the page's offer, publish ResearchUnlockEvent. The red-dot counts read the page's offer
 * list, so they are current only once that rebuild is done.
 */
#include "game/model/ResearchSystem.h"

#include "game/model/PublishEvent.h"
#include "game/model/WorldComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/entity/Scene.h"

namespace forge {

namespace {

PlayerInfoComponent* WalletOf(const Research* item) { return PlayerInfoComponentSystem::Get(item); }

ResearchPage* PageOf(Research* item) { return item->GetParent<ResearchPage>(); }

void Offer(Research* item) {
    if (ResearchPage* page = PageOf(item)) ResearchPageSystem::PopulateToUnlockList(page);
}

}  // namespace

// Climbs from the item to its page, the research component and the world; a missing step gives
// null.
World* ResearchSystem::WorldOf(const Research* self) {
    auto* page = self->GetParent<ResearchPage>();
    auto* research = page ? page->GetParent<ResearchComponent>() : nullptr;
    return research ? research->GetParent<World>() : nullptr;
}

double ResearchSystem::GetUnlockCost(const Research* self) {
    const World* world = WorldOf(self);
    // Without a world the plain cost applies. A Cost of 500 with a multiplier of 10 gives 5000.
    return ResearchItemSystem::DocResearch(self).Cost * (world ? WorldSystem::GetMulValue(world) : 1.0);
}

bool ResearchSystem::IsCurrencyEnough(const Research* self) {
    const PlayerInfoComponent* wallet = WalletOf(self);
    switch (ResearchItemSystem::DocResearch(self).CostType) {
        case ResearchCostType::Money:
            return wallet->money >= GetUnlockCost(self);
        case ResearchCostType::Diamond:
            return wallet->diamond >= GetUnlockCost(self);
    }
    // A cost type other than the two above is never affordable, so Unlock refuses the item.
    return false;
}

bool ResearchSystem::CanUnlock(const Research* self) { return !self->isUnlock && IsCurrencyEnough(self); }

bool ResearchSystem::Unlock(Research* self) {
    if (!CanUnlock(self)) return false;
    const double cost = GetUnlockCost(self);
    // From here on CanUnlock refuses the item, so a repeated call cannot charge twice.
    self->isUnlock = true;
    PlayerInfoComponent* wallet = WalletOf(self);
    // IsCurrencyEnough let only Money and Diamond through, so the other branch is the diamond one.
    if (ResearchItemSystem::DocResearch(self).CostType == ResearchCostType::Money)
        PlayerInfoComponentSystem::AddMoney(wallet, -cost);
    else
        PlayerInfoComponentSystem::AddDiamond(wallet, -cost);
    Offer(self);
    PublishEvent(self, ResearchUnlockEvent{self});
    return true;
}

int32_t ResearchSystem::UnlockGemCost(const Research* self) { return ResearchItemSystem::DocResearch(self).CostGem; }

// Compares diamonds with CostGem whatever the item's CostType is.
bool ResearchSystem::CanUnlockByGem(const Research* self) {
    return !self->isUnlock && WalletOf(self)->diamond >= UnlockGemCost(self);
}

// The offer is rebuilt before the event goes out, so that the main screen's red dot, which handles it,
// counts the new offer.
bool ResearchSystem::UnlockByGem(Research* self) {
    if (!CanUnlockByGem(self)) return false;
    self->isUnlock = true;
    PlayerInfoComponentSystem::AddDiamond(WalletOf(self), -UnlockGemCost(self));
    Offer(self);
    PublishEvent(self, ResearchUnlockEvent{self});
    return true;
}

int32_t ResearchSystem::GetRedDotCount(ResearchPage* page) {
    int32_t count = 0;
    for (const Ref<Research>& item : page->researchToUnlockList) {
        if (CanUnlock(item.get())) ++count;
    }
    Research* first = ResearchPageSystem::GetFirst(page);
    UnlockFeatureComponent* flags = UnlockFeatureComponentSystem::Flags(SceneHelper::DomainScene(page));
    // The first item can count twice, once in its own currency and once for the diamond offer: two
    // payable items and an open, affordable offer give 3. Missing flags count as a closed offer.
    if (first && CanUnlockByGem(first) && flags && flags->isResearchAdButtonUnlock) ++count;
    return count;
}

int32_t ResearchSystem::GetTotalRedDotCount(ResearchComponent* research) {
    int32_t count = 0;
    for (auto& [type, page] : research->researchPageDict) count += GetRedDotCount(page.get());
    return count;
}

}  // namespace forge
