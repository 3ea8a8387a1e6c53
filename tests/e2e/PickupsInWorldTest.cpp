// The casks and clocks of a whole game: once their gates open they spawn in the first world, and a tap on
// one in the world claims it once.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "boosts/PickupViews.h"
#include "game/model/FeatureComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "live/TutorialView.h"
#include "live/model/TutorialComponent.h"
#include "platform/engine/camera/Camera.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "tests/common/TempFolder.h"
#include "ui/camera/CameraComponent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class PickupsInWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        app::Options options;
        options.headless = true;
        options.seed = 5;
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        ASSERT_NE(session_, nullptr) << problem;
        ASSERT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
        auto* ui = game_->GetComponent<UIComponent>();
        if (auto* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(ui);
            window && UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(ui))
            Driver().Click(window->View()->E_YesButtonButton()->GetNode());
        // Not the tutorial's test: it is over, as in a game played past it.
        if (auto* guide = game_->GetComponent<GuideComponent>()) GuideComponentSystem::FinishGuide(guide);
        if (UIComponentSystem::IsWindowInVisible<UIGuide>(ui)) UIComponentSystem::HideWindow<UIGuide>(ui);
        world_ = game_->GetComponent<WorldComponent>()->currentWorld.get();
        ASSERT_NE(world_, nullptr);
    }
    void TearDown() override {
        session_.reset();
        eng::SetFiles(nullptr);
    }
    template <class F>
    bool PlayUntil(F done, double seconds) {
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (!done() && Driver().FramesRun() < last) session_->Step();
        return done();
    }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }
    // A tap on the screen point of a pickup's object.
    void TapOn(eng::Node* object) {
        eng::Camera* camera = game_->GetComponent<CameraComponent>()->mainCamera.Get();
        ASSERT_NE(camera, nullptr);
        const eng::Vec3 at = camera->WorldToScreenPoint(object->Position());
        Driver().Tap({at.x, at.y});
    }

    eng::testing::TempFolder folder_;
    std::unique_ptr<app::HeadlessSession> session_;
    Scene* game_ = nullptr;
    World* world_ = nullptr;
};

TEST_F(PickupsInWorldTest, ATapOnACaskAndOnAClockInTheWorldClaimsEachOnce) {
    auto* casks = world_->GetComponent<CaskCurrencyInEnvironmentComponent>();
    CaskCurrencyInEnvironmentInfo* money = CaskCurrencyInEnvironmentComponentSystem::GetInfo(casks, CaskCurrencyType::Money);
    ClockInEnvironmentComponent* clocks = world_->GetComponent<ClockInEnvironmentComponent>();
    ASSERT_NE(money, nullptr);
    ASSERT_NE(clocks, nullptr);
    // The gates open as the tables' levels would open them.
    money->GetComponent<FeatureComponent>()->unlock = true;
    clocks->GetComponent<FeatureComponent>()->unlock = true;
    CaskCurrencyInEnvironmentInfoSystem::CheckStartSpawnTimer(money);
    ClockInEnvironmentComponentSystem::CheckStartSpawnTimer(clocks);

    auto caskPlaced = [&] {
        if (money->caskCurrencyInEnvironments.empty()) return false;
        auto* view = money->caskCurrencyInEnvironments.front()->GetComponent<CaskCurrencyInEnvironmentViewComponent>();
        return view && view->templateObjTransform;
    };
    ASSERT_TRUE(PlayUntil(caskPlaced, 100));
    EXPECT_TRUE(money->isFirstTime);
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(world_);
    const double before = wallet->money;
    Ref<CaskCurrencyInEnvironment> cask = money->caskCurrencyInEnvironments.front();
    TapOn(cask->GetComponent<CaskCurrencyInEnvironmentViewComponent>()->templateObjTransform.Get());
    Driver().Step();
    EXPECT_TRUE(cask->IsDisposed());
    EXPECT_FALSE(money->isFirstTime);
    const double paid = wallet->money - before;
    EXPECT_GT(paid, 0);
    // The free point is back and the next cask is on its way; nothing is paid twice.
    EXPECT_NE(money->spawnTimerId, 0);
    Driver().Step(10);
    EXPECT_LE(wallet->money - before, paid * 1.01 + 1000);

    auto clockPlaced = [&] {
        if (clocks->clockInEnvironments.empty()) return false;
        auto* view = clocks->clockInEnvironments.front()->GetComponent<ClockInEnvironmentViewComponent>();
        return view && view->templateObjTransform;
    };
    ASSERT_TRUE(PlayUntil(clockPlaced, 200));
    Ref<ClockInEnvironment> clock = clocks->clockInEnvironments.front();
    TapOn(clock->GetComponent<ClockInEnvironmentViewComponent>()->templateObjTransform.Get());
    Driver().Step();
    EXPECT_TRUE(clock->IsDisposed());
    EXPECT_TRUE(clocks->clockInEnvironments.empty());
    EXPECT_FALSE(clocks->isFirstTime);
    EXPECT_TRUE(ClockInEnvironmentComponentSystem::HasActionRestTime(clocks));
    EXPECT_FLOAT_EQ(ClockInEnvironmentComponentSystem::GetMulValue(clocks), 0.5f);
}

}  // namespace
}  // namespace forge
