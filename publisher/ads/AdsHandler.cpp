#include "publisher/ads/AdsHandler.h"

namespace forge::kit {

void AdsHandler::Init() {
    if (AgeSignalsSource) {
        if (auto signals = AgeSignalsSource()) isAgeRestricted_ = signals->restricted;
    }
    IsInitSuccess = true;
}
bool AdsHandler::IsRewardReady() const {
    return false;
}
bool AdsHandler::IsInterstitialReady() const {
    return false;
}
void AdsHandler::ShowRewardAD() {}
void AdsHandler::ShowInterstitialAD() {}
void AdsHandler::ShowInterstitialAsReward(RewardShowType) {}
bool AdsHandler::ShouldUseInterForHighEcpm() const {
    return false;
}
void AdsHandler::ShowBanner() {}
void AdsHandler::HideBanner() {}
void AdsHandler::DestroyBanner() {}
float AdsHandler::GetBannerHeight() const {
    return 0.0f;
}
void AdsHandler::Reset() {
    for (KitEvent<>* e :
         {&OnInterLoadEvent,         &OnInterLoadFailEvent, &OnInterLoadSucceedEvent, &OnInterShownEvent,
          &OnInterFailedToShowEvent, &OnInterCloseEvent,    &OnInterClickEventEvent,  &OnInterRewardUserEvent,
          &OnRVLoadSucceedEvent,     &OnRVLoadFailedEvent,  &OnRVShownEvent,          &OnRVCloseEvent,
          &OnRVStartEvent,           &OnRVEndEvent,         &OnRVRewardUserEvent,     &OnRVFailedToShowEvent,
          &OnRVClickEevent,          &OnBannerLoadEvent,    &OnBannerLoadFailEvent,   &OnBannerClickEvent})
        e->Clear();
    IsBannerLoad = IsSetBannerBG = IsInitSuccess = TryShowBanner = BannerInitialize = false;
    isAgeRestricted_ = false;
}

}  // namespace forge::kit
