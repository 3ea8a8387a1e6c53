/*
 * Forwards the game's ad and analytics calls to the publisher kit and the engine services, and
 * keeps the one piece of state the wrapper owns: a map from its own subscription ids to the kit's.
 * Each On...Event method goes through Subscribe, which registers the callback with the kit and
 * returns a wrapper id that Unsubscribe later turns back into the event and the kit's id. Pump has
 * to run regularly, because it is what drives the network and the kit's manager.
 */
#include "store/model/ADSdkWrapper.h"

#include <map>
#include <utility>

#include "platform/services/Services.h"
#include "publisher/ads/AdManager.h"
#include "publisher/ads/AdsHandler.h"

namespace forge {
namespace {

using Notice = kit::KitEvent<> kit::AdsHandler::*;

// The wrapper's ids, each of one subscription to one of the handler's notifications.
std::map<int, std::pair<Notice, int>>& Subscriptions() {
    // Built on first use, so a subscription made while other statics are still being set up finds
    // a ready map.
    static std::map<int, std::pair<Notice, int>> subscriptions;
    return subscriptions;
}

int Subscribe(Notice notice, std::function<void()> callback) {
    // Ids start at 1 and are not reused after Unsubscribe, so an old id cannot remove a newer
    // subscription.
    static int lastId = 0;
    const int id = ++lastId;
    // The kit's id is stored beside the event that issued it, because Unsubscribe must hand it
    // back to that same event. The callback itself moves into the kit; the map holds no copy.
    Subscriptions()[id] = {notice, (kit::AdsHandler::Instance().*notice).Subscribe(std::move(callback))};
    return id;
}

kit::AdManager& Manager() {
    return kit::AdManager::Instance();
}

}  // namespace

bool ADSdkWrapper::IsRewardADReady() {
    return Manager().IsRewardADReady();
}
void ADSdkWrapper::ShowRewardAD(const std::string& eventName, std::function<void()> success, std::function<void()> fail) {
    Manager().ShowRewardAD(eventName, std::move(success), std::move(fail));
}
bool ADSdkWrapper::IsInterstitialADReady() {
    return Manager().IsInterstitialADReady();
}
bool ADSdkWrapper::ShowInterstitialAD() {
    return Manager().ShowInterstitialAD();
}
bool ADSdkWrapper::IsBannerADReady() {
    return Manager().IsBannerADReady();
}
void ADSdkWrapper::ShowBannerAD() {
    Manager().ShowBannerAD();
}
void ADSdkWrapper::HideBannerAD() {
    Manager().HideBannerAD();
}

void ADSdkWrapper::Pump() {
    // Callbacks can run inside this call, so a caller must expect its own state to have changed
    // when Pump returns.
    eng::Ads().Pump();
    Manager().Update();
}

using H = kit::AdsHandler;
int ADSdkWrapper::OnRewardShownEvent(std::function<void()> c) {
    return Subscribe(&H::OnRVShownEvent, std::move(c));
}
int ADSdkWrapper::OnRewardCloseEvent(std::function<void()> c) {
    return Subscribe(&H::OnRVCloseEvent, std::move(c));
}
int ADSdkWrapper::OnRewardLoadFailEvent(std::function<void()> c) {
    return Subscribe(&H::OnRVLoadFailedEvent, std::move(c));
}
int ADSdkWrapper::OnRewardFailedToShowEvent(std::function<void()> c) {
    return Subscribe(&H::OnRVFailedToShowEvent, std::move(c));
}
int ADSdkWrapper::OnInterstitialShownEvent(std::function<void()> c) {
    return Subscribe(&H::OnInterShownEvent, std::move(c));
}
int ADSdkWrapper::OnInterstitialCloseEvent(std::function<void()> c) {
    return Subscribe(&H::OnInterCloseEvent, std::move(c));
}
int ADSdkWrapper::OnInterstitialLoadFailEvent(std::function<void()> c) {
    return Subscribe(&H::OnInterLoadFailEvent, std::move(c));
}
int ADSdkWrapper::OnInterstitialFailedToShowEvent(std::function<void()> c) {
    return Subscribe(&H::OnInterFailedToShowEvent, std::move(c));
}
int ADSdkWrapper::OnBannerLoadEvent(std::function<void()> c) {
    return Subscribe(&H::OnBannerLoadEvent, std::move(c));
}
int ADSdkWrapper::OnBannerLoadFailEvent(std::function<void()> c) {
    return Subscribe(&H::OnBannerLoadFailEvent, std::move(c));
}
// An unknown id, 0 or one already removed does nothing, so calling twice with the same id is
// harmless.
void ADSdkWrapper::Unsubscribe(int id) {
    auto& subscriptions = Subscriptions();
    const auto it = subscriptions.find(id);
    if (it == subscriptions.end()) return;
    (kit::AdsHandler::Instance().*(it->second.first)).Unsubscribe(it->second.second);
    // Erased last, since the call above still reads the event and the kit's id through the
    // iterator.
    subscriptions.erase(it);
}

void ADSdkWrapper::TrackCustomEvent(const std::string& name, std::vector<int32_t> values) {
    eng::Analytics().TrackCustomEvent(name, std::move(values));
}

void ADSdkWrapper::LevelTotalEvent() { eng::Analytics().LevelTotalEvent(); }

}  // namespace forge
