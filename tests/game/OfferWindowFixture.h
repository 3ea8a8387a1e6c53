#pragma once
// The offer windows on the headless engine: the window fixture with a simulated ad network behind the ad
// view, the interstitial counter (a decline counts toward it) and loop, and finders for a window's elements
// under its root path.

#include <memory>
#include <string>

#include "platform/services/Services.h"
#include "store/model/AdInterstitialComponents.h"
#include "tests/game/MainScreenFixture.h"

namespace forge::test {

class OfferWindowTest : public WindowTest {
protected:
    // The window fixture with the simulated ads; a test sets up its game, then calls LoadFirstAds().
    void SetUp() override {
        WindowTest::SetUp();
        // The view subscribes to the network installed when it is added.
        ads_->RemoveComponent<AdViewComponent>();
        network_ = std::make_shared<eng::SimulatedAdNetwork>();
        eng::SetAds(network_);
        ads_->AddComponent<AdViewComponent>();
        counter_ = ads_->AddComponent<AdInterstitialCounterComponent>();
        ads_->AddComponent<AdInterstitialLoopComponent>();
    }
    void TearDown() override {
        WindowTest::TearDown();
        eng::SetAds(nullptr);
    }
    void LoadFirstAds() { Step(static_cast<int>(network_->Config().loadMs / 20) + 2); }
    // Runs through a rewarded ad.
    void ThroughAnAd() { Step(static_cast<int>(network_->Config().rewardedMs / 20) + 20); }

    eng::Node* At(const char* root, const std::string& path) { return Find(std::string(root) + path); }
    bool ShownAt(const char* root, const std::string& path) {
        eng::Node* n = At(root, path);
        return n && n->ActiveInHierarchy();
    }
    bool Tappable(const char* root, const std::string& path) {
        eng::Node* n = At(root, path);
        auto* b = n ? n->Get<eng::Button>() : nullptr;
        return b && n->ActiveInHierarchy() && b->IsInteractable();
    }
    std::string TextAt(const char* root, const std::string& path) {
        eng::Node* n = At(root, path);
        auto* t = n ? n->Get<eng::Text>() : nullptr;
        return t ? t->text : std::string("<none>");
    }
    void Tap(const char* root, const std::string& path) { driver_->Click(std::string(root) + path); }

    std::shared_ptr<eng::SimulatedAdNetwork> network_;
    Ref<AdInterstitialCounterComponent> counter_;
};

}  // namespace forge::test
