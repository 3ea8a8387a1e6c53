// stand-in: the store window is not built yet. A tap on the main screen's store button takes the store's
// free diamonds for a rewarded ad while claims are left today, and otherwise buys the first diamond pack
// (the store then asks for confirmation, on the desktop by its sheet). Replaced by the store window, whose
// rows make these purchases.

#include "game/ui/UIMain.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "store/StorePurchases.h"
#include "store/StoreTrades.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"

namespace forge {

FORGE_EVENT(OpenInGameStoreEventStoreStandIn, SceneType::Client, OpenInGameStoreEvent) {
    auto* trade = InGameStoreHelper::FamilyOf<DiamondTradeComponent>(scene);
    if (!trade) co_return;
    DiamondTradeAdItem* free = trade->diamondTradeAdItem;
    if (free && DiamondTradeAdItemSystem::CanClaimReward(free)) {
        const int64_t id = free->InstanceId();
        AdViewComponentSystem::ShowRewarded(AdViewComponentSystem::Of(scene), AdType::DiamondTradeAdItemReward, [id] {
            if (auto* item = FindLive<DiamondTradeAdItem>(id); item && DiamondTradeAdItemSystem::ClaimeReward(item))
                ++StorePurchases::RunCounters().freeDiamondClaims;
        }, nullptr, true);
        co_return;
    }
    if (trade->childDict.empty()) co_return;
    StorePurchases::Buy(StoreTradesSystem::ProductIdOf(trade->childDict.front()));
}

}  // namespace forge
