#include "store/model/ADSdkWrapper.h"

#include "platform/services/Services.h"

namespace forge {

bool ADSdkWrapper::IsRewardADReady() { return eng::Ads().IsRewardReady(); }
void ADSdkWrapper::ShowRewardAD(const std::string& eventName, std::function<void()> success, std::function<void()> fail) {
    eng::Ads().ShowReward(eventName, std::move(success), std::move(fail));
}
bool ADSdkWrapper::IsInterstitialADReady() { return eng::Ads().IsInterstitialReady(); }
bool ADSdkWrapper::ShowInterstitialAD() { return eng::Ads().ShowInterstitial(); }
bool ADSdkWrapper::IsBannerADReady() { return eng::Ads().IsBannerReady(); }
void ADSdkWrapper::ShowBannerAD() { eng::Ads().ShowBanner(); }
void ADSdkWrapper::HideBannerAD() { eng::Ads().HideBanner(); }

int ADSdkWrapper::OnRewardShownEvent(std::function<void()> c) { return eng::Ads().Subscribe(eng::AdNotice::RewardShown, std::move(c)); }
int ADSdkWrapper::OnRewardCloseEvent(std::function<void()> c) { return eng::Ads().Subscribe(eng::AdNotice::RewardClosed, std::move(c)); }
int ADSdkWrapper::OnRewardLoadFailEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::RewardLoadFailed, std::move(c));
}
int ADSdkWrapper::OnRewardFailedToShowEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::RewardFailedToShow, std::move(c));
}
int ADSdkWrapper::OnInterstitialShownEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::InterstitialShown, std::move(c));
}
int ADSdkWrapper::OnInterstitialCloseEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::InterstitialClosed, std::move(c));
}
int ADSdkWrapper::OnInterstitialLoadFailEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::InterstitialLoadFailed, std::move(c));
}
int ADSdkWrapper::OnInterstitialFailedToShowEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::InterstitialFailedToShow, std::move(c));
}
int ADSdkWrapper::OnBannerLoadEvent(std::function<void()> c) { return eng::Ads().Subscribe(eng::AdNotice::BannerLoaded, std::move(c)); }
int ADSdkWrapper::OnBannerLoadFailEvent(std::function<void()> c) {
    return eng::Ads().Subscribe(eng::AdNotice::BannerLoadFailed, std::move(c));
}
void ADSdkWrapper::Unsubscribe(int id) { eng::Ads().Unsubscribe(id); }

void ADSdkWrapper::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    eng::Analytics().TrackCustomEvent(name, std::move(values));
}

void ADSdkWrapper::LevelTotalEvent() { eng::Analytics().LevelTotalEvent(); }

}  // namespace forge
