// The scripted player's look into the store.

#include "app/play/AutoPlayer.h"

#include <cstdlib>

#include "platform/engine/core/Screen.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/headless/HeadlessDriver.h"

namespace forge::app {

namespace {

// The claims left that the free-diamond row reads ("3/5": three left), or a large number when unreadable.
int StoreClaimsLeft(const eng::Node& button) {
    const eng::Node* label = button.Find("Layout/E_AdBtnText");
    const auto* text = label ? label->Get<eng::Text>() : nullptr;
    if (!text || text->text.empty() || text->text[0] < '0' || text->text[0] > '9') return 1 << 20;
    return std::atoi(text->text.c_str());
}

}  // namespace

bool AutoPlayer::StoreTap(eng::Node* button) {
    if (!button) return false;
    if (!driver_.TryClick(*button)) return false;  // covered by a window
    ++taps_;
    ++storeTaps_;
    return true;
}

bool AutoPlayer::AdReloading() const {
    return driver_.FramesRun() < lastAdFrame_ + kAdReloadFrames;
}

bool AutoPlayer::AdNotReadyShows() {
    if (!adToast_) {
        for (eng::Node* root : driver_.GetWorld().Roots())
            if (eng::Node* toast = root->FindDeep("UI_AdNotReady")) {
                adToast_ = toast;
                break;
            }
    }
    const eng::Node* toast = adToast_.Get();
    return toast && toast->ActiveInHierarchy();
}

void AutoPlayer::AwaitStoreTap(bool ad) {
    storeBusy_ = true;
    storeBusyAd_ = ad;
    storeBusyLooks_ = 0;
}

bool AutoPlayer::StoreTurn() {
    // What a purchase leaves on screen: the wait window until the store answers, the ad, then the reward
    // window. Each is dealt with before the store closes; the look gives up after a while (no reward comes
    // for a purchase the store refused), and at once for an ad the toast says is not ready.
    if (storeBusy_) {
        if (StoreTap(FindShownButton({"E_YesButton", "UI_Reward", ""})) ||
            StoreTap(FindShownButton({"E_YesButton", "UI_GameReward", ""}))) {
            storeBusy_ = false;
            return true;
        }
        if (StoreTap(FindShownButton({"E_CloseButton", "UI_IAPWait", ""}))) return true;
        ++storeBusyLooks_;
        const bool adLost = storeBusyAd_ && (storeBusyLooks_ >= kStoreAdBusyLooks || AdNotReadyShows());
        if (!adLost && storeBusyLooks_ < kStoreBusyLooks) return true;
        storeBusy_ = false;
        if (adLost) storeAdsSkipped_ = true;
    }
    // A wait window left open once its reward was taken: confirmed before anything else.
    if (StoreTap(FindShownButton({"E_CloseButton", "UI_IAPWait", ""}))) return true;
    if (StorePassTurn()) return true;
    if (FindShownButton({"E_CloseButton", "UI_InGameStore", ""})) {
        if (!storeBought_) {
            // The free diamonds while any are left today, the props, then the first diamond pack, which ends
            // the visit.
            eng::Node* buy = storeAdsSkipped_
                                 ? nullptr
                                 : FindShownButton({"E_AdButton", "ES_DiamonTradeAdItem", "T_按钮_绿2"});
            // The last two claims of the day are left to the main screen's free-diamond button.
            if (buy && StoreClaimsLeft(*buy) <= 2) buy = nullptr;
            // Right after an ad the next one is still loading: a moment's wait before the tap.
            if (buy && AdReloading()) return true;
            const bool free = buy != nullptr;
            // The props are further down the list.
            if (!free && StorePropsTurn()) return true;
            if (!buy) buy = FindShownButton({"E_PurchaseItemButton", "ES_DiamonTradePurchaseItem", ""});
            if (StoreTap(buy)) {
                storeBought_ = !free;
                AwaitStoreTap(free);
                return true;
            }
        }
        // After the pack (tapped only while the list is at its top, where no drag to the props took it), the
        // goods paid in diamonds further down.
        if (storeBought_ && StoreDiamondGoodsTurn()) return true;
        storeBought_ = false;
        if (!StoreTap(FindShownButton({"E_CloseButton", "UI_InGameStore", ""}))) return false;
        storeAdsSkipped_ = false;
        return true;
    }
    if (StoreExtraTurn()) return true;
    if (driver_.FramesRun() < nextStoreFrame_) return false;
    // Whether a profit boost runs, as the main screen's countdown shows it before the store covers it.
    const bool boostRuns = FindShownButton({"E_ProfitBoostCountDownButton", "UI_Main", ""}) != nullptr;
    if (!StoreTap(FindShownButton({"E_StoreButton", "UI_Main", ""}))) return false;
    storeBought_ = false;
    storeAdsSkipped_ = false;
    storePropDrags_ = 0;
    storeGoodsDrags_ = 0;
    storeBoostWanted_ = !boostRuns;
    storeWarpWanted_ = true;
    nextStoreFrame_ = driver_.FramesRun() + kStoreEveryFrames;
    return true;
}

bool AutoPlayer::StoreExtraTurn() {
    // The main screen's free diamonds, now and then while the button shows; the reward window follows the ad.
    if (driver_.FramesRun() < nextStoreGemFrame_ || AdReloading()) return false;
    if (!StoreTap(FindShownButton({"E_StoreAdGemBtn", "UI_Main", ""}))) return false;
    ++storeExtras_.mainScreenGemTaps;
    nextStoreGemFrame_ = driver_.FramesRun() + kStoreEveryFrames;
    AwaitStoreTap(true);
    return true;
}

bool AutoPlayer::StorePropsTurn() {
    // The free box while it can be opened (for an ad, or free with ads removed), then one prop product per
    // run. The props close the list: a button below the view is reached by dragging the list up.
    eng::Node* box = storeAdsSkipped_ ? nullptr : FindShownButton({"E_Btn", "ES_AdButtonProp", ""});
    // Right after an ad the next one is still loading: a moment's wait before the tap.
    if (box && AdReloading()) return true;
    const bool boxAd = box != nullptr;
    if (!box) box = FindShownButton({"E_Btn", "ES_GetButtonStore", ""});
    eng::Node* product = storePropBought_ ? nullptr : FindShownButton({"E_BuyButton", "ES_PropsItem", ""});
    if (box && StoreTap(box)) {
        ++storeExtras_.propBoxTaps;
        AwaitStoreTap(boxAd);
        return true;
    }
    if (product && StoreTap(product)) {
        ++storeExtras_.propProductTaps;
        storePropBought_ = true;
        AwaitStoreTap(false);
        return true;
    }
    if ((box || product) && storePropDrags_ < 3) {
        const auto w = static_cast<float>(eng::Screen().width);
        const auto h = static_cast<float>(eng::Screen().height);
        driver_.Drag({w * 0.5f, h * 0.3f}, {w * 0.5f, h * 0.7f}, 10);
        driver_.Step(25);  // the list eases to where the finger left it
        ++storePropDrags_;
        ++storeExtras_.propListDrags;
        return true;
    }
    return false;
}

std::optional<double> AutoPlayer::StoreDiamonds() const {
    // The store's own currency bar: the main screen's bar lies under the store.
    eng::Node* close = FindShownButton({"E_CloseButton", "UI_InGameStore", ""});
    return DiamondsOnBar(close ? close->Parent() : nullptr);
}

bool AutoPlayer::StoreDiamondGoodsTurn() {
    // The profit boost first: a time warp bought while it runs pays twice as much. Each is bought only with
    // diamonds to spare, its price read on its button and the diamonds on the store's bar.
    const std::optional<double> diamonds = StoreDiamonds();
    if (!diamonds) return false;
    const auto spare = [&](eng::Node* button) {
        const std::optional<double> price = button ? PriceOf(*button) : std::nullopt;
        return price && *diamonds >= *price + kStoreDiamondReserve;
    };
    eng::Node* want = nullptr;
    bool boost = false;
    if (storeBoostWanted_) {
        want = FindShownButton({"E_PurchaseItemButton", "ES_ProfitBoostPurchaseItem", ""});
        boost = spare(want);
        if (!boost) want = nullptr;
    }
    if (!want && storeWarpWanted_) {
        want = FindShownButton({"E_PurchaseItemButton", "ES_TimeWrapPurchaseItem", ""});
        if (!spare(want)) want = nullptr;
    }
    if (!want) return false;
    if (StoreTap(want)) {
        ++(boost ? storeExtras_.profitBoostTaps : storeExtras_.timeWarpTaps);
        (boost ? storeBoostWanted_ : storeWarpWanted_) = false;
        AwaitStoreTap(false);
        return true;
    }
    // Out of the view: the list is dragged toward the row; a row still out of reach after a few drags is left
    // for another visit.
    if (storeGoodsDrags_ >= kStoreGoodsDrags || !DragListToward(*want)) return false;
    ++storeGoodsDrags_;
    ++storeExtras_.goodsListDrags;
    return true;
}

bool AutoPlayer::StorePassTurn() {
    // The pass window: bought once, then closed when it shows again.
    if (eng::Node* buy = FindShownButton({"E_PurchaseButton", "UI_PurchaseBP", ""})) {
        if (storeExtras_.passPurchaseTaps == 0 && StoreTap(buy)) {
            ++storeExtras_.passPurchaseTaps;
            AwaitStoreTap(false);
            return true;
        }
        return StoreTap(FindShownButton({"E_CloseButton", "UI_PurchaseBP", ""}));
    }
    // In the daily forge, once: a premium reward before the pass is owned opens the pass window.
    if (storePassTried_ || !FindShownButton({"E_CloseBtn", "UI_DailyForge", ""})) return false;
    for (eng::Button* button : eng::Button::Awoken()) {
        eng::Node& row = button->GetNode();
        if (!button->IsAlive() || !row.ActiveInHierarchy() || !Matches(row, {"E_Bg", "EG_BPReward", ""})) continue;
        const eng::Node* lock = row.Find("EG_BPLock");
        if (!lock || !lock->ActiveInHierarchy()) continue;
        storePassTried_ = true;
        if (!StoreTap(&row)) return false;
        ++storeExtras_.passRowTaps;
        return true;
    }
    return false;
}

}  // namespace forge::app
