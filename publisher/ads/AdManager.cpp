#include "publisher/ads/AdManager.h"

#include "publisher/ads/AdsHandler.h"

namespace forge::kit {

void AdManager::Init() {
    inited_ = true;
    AdsHandler::Instance().Init();
}
void AdManager::Tick(float) {}
bool AdManager::IsRewardADReady() const {
    return AdsHandler::Instance().IsRewardReady();
}
void AdManager::ShowRewardAD(const std::string&, std::function<void()>, std::function<void()> failed) {
    if (failed) failed();
}
bool AdManager::IsInterstitialADReady() const {
    return AdsHandler::Instance().IsInterstitialReady();
}
bool AdManager::IsInterstitialCanShow() const {
    return false;
}
void AdManager::ShowInterstitialAD(const std::string&) {}
bool AdManager::IsBannerADReady() const {
    return AdsHandler::Instance().IsBannerLoad;
}
void AdManager::ShowBannerAD() {}
void AdManager::HideBannerAD() {}
void AdManager::DestoryannerAD() {}
float AdManager::GetBannerHeigh() const {
    return AdsHandler::Instance().GetBannerHeight();
}
void AdManager::RemoveAds() {
    SetIsRemoveAD(true);
}
void AdManager::ResetInterTime() {}
float AdManager::GetCurrentInterstitialInterval() const {
    return 60.0f;
}
void AdManager::SetRewardAdCount(int value) {
    m_rewardAdCount = value;
}
void AdManager::SetInterstitialAdCount(int value) {
    m_intertitialAdCount = value;
}
void AdManager::SetIsFirstOpen(bool value) {
    m_isFirstOpen = value;
}
void AdManager::SetIsRemoveAD(bool value) {
    m_isRemoveAD = value;
}
void AdManager::Reset() {
    IsPlayingAD = isReadyInterTime = false;
    curInterTime = interIntervalTime = cutdownOpenTime = 0.0f;
    inited_ = false;
    m_rewardAdCount = m_intertitialAdCount = 0;
    m_isFirstOpen = true;
    m_isRemoveAD = waitToShowBanner = false;
    curWaitBannerTime = 0.0f;
}

}  // namespace forge::kit
