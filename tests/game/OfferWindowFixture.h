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
    void SetUp() override;
    void TearDown() override;
    void LoadFirstAds();
    // Runs through a rewarded ad.
    void ThroughAnAd();

    eng::Node* At(const char* root, const std::string& path);
    bool ShownAt(const char* root, const std::string& path);
    bool Tappable(const char* root, const std::string& path);
    // The text of the element, "<none>" when it has none.
    std::string TextAt(const char* root, const std::string& path);
    void Tap(const char* root, const std::string& path);

    std::shared_ptr<eng::SimulatedAdNetwork> network_;
    Ref<AdInterstitialCounterComponent> counter_;
};

}  // namespace forge::test
