/*
 * Swaps a simulated ad network in beneath the ad view for each test, then lets the test advance
 * the driver past loads and ads and query elements by root plus path.
 */
#include "tests/game/OfferWindowFixture.h"

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/services/ads/AdService.h"

namespace forge::test {

void OfferWindowTest::SetUp() {
    WindowTest::SetUp();
    // The view subscribes to the network installed when it is added.
    ads_->RemoveComponent<AdViewComponent>();
    network_ = std::make_shared<eng::SimulatedAdNetwork>();
    eng::SetAds(network_);
    ads_->AddComponent<AdViewComponent>();
    counter_ = ads_->AddComponent<AdInterstitialCounterComponent>();
    ads_->AddComponent<AdInterstitialLoopComponent>();
}

void OfferWindowTest::TearDown() {
    WindowTest::TearDown();
    // Uninstalled only after the base teardown, so the network stays in place while that runs.
    eng::SetAds(nullptr);
}

// Converts milliseconds to steps of 20; the division rounds down, so 1010 gives 50, and the two
// extra steps cover the remainder.
void OfferWindowTest::LoadFirstAds() { Step(static_cast<int>(network_->Config().loadMs / 20) + 2); }

void OfferWindowTest::ThroughAnAd() { Step(static_cast<int>(network_->Config().rewardedMs / 20) + 20); }

// Root and path are joined as they are, so the path must bring its own separator.
eng::Node* OfferWindowTest::At(const char* root, const std::string& path) { return Find(std::string(root) + path); }

bool OfferWindowTest::ShownAt(const char* root, const std::string& path) {
    eng::Node* n = At(root, path);
    return n && n->ActiveInHierarchy();
}

bool OfferWindowTest::Tappable(const char* root, const std::string& path) {
    eng::Node* n = At(root, path);
    auto* b = n ? n->Get<eng::Button>() : nullptr;
    // A non-null button implies a non-null node, so the later checks can dereference it.
    return b && n->ActiveInHierarchy() && b->IsInteractable();
}

std::string OfferWindowTest::TextAt(const char* root, const std::string& path) {
    eng::Node* n = At(root, path);
    auto* t = n ? n->Get<eng::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
}

void OfferWindowTest::Tap(const char* root, const std::string& path) { driver_->Click(std::string(root) + path); }

}  // namespace forge::test
