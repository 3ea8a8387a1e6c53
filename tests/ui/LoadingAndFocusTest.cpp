/*
 * Checks that the loading and transition windows open with their elements bound, and that
 * application focus and pause changes reach the game as events. The two event handlers write to
 * one shared list, which SetUp empties, and the focus test compares that list with the calls it
 * made on the driver's loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/common/UiFixture.h"
#include "runtime/events/AEvent.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/AppFocusSingleton.h"
#include "ui/windows/UILoading.h"

namespace forge {
namespace {

// The handlers are defined outside the fixture and cannot reach its members, so they share this
// function-local list. It outlives a single test, hence the clearing in SetUp.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

FORGE_EVENT(AppFocusEventTestRecord, SceneType::Client, AppFocusEvent) {
    Seen().push_back(a.isFocus ? "focus" : "blur");
    co_return;
}
FORGE_EVENT(AppPauseEventTestRecord, SceneType::Client, AppPauseEvent) {
    Seen().push_back(a.isPause ? "pause" : "resume");
    co_return;
}

class LoadingAndFocusTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        Seen().clear();
    }
};

TEST_F(LoadingAndFocusTest, LoadingAndTransitionWindowsOpenOnTheNormalLayerWithTheirElements) {
    Await(UIComponentSystem::ShowWindow<UILoading>(UI()));
    Await(UIComponentSystem::ShowWindow<UITransition>(UI()));
    UILoading* loading = UIComponentSystem::GetWindow<UILoading>(UI());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(UIComponentSystem::GetWindow(UI(), &UILoading::StaticType())->WindowType, UIWindowType::Normal);
    EXPECT_EQ(loading->View()->uiTransform->Parent(), Find("Global/UIRoot/NormalRoot"));
    EXPECT_NE(loading->View()->E_LoadingTextLabel(), nullptr);
    EXPECT_NE(UIComponentSystem::GetWindow<UITransition>(UI())->View()->E_ImageImage(), nullptr);

    // Unloading drops the view's references: a getter then reports the missing root.
    UILoadingViewComponent* view = loading->View();
    // Held through a Ref so the view can still be called once its window is closed.
    Ref<UILoadingViewComponent> keep = view;
    UIComponentSystem::CloseWindow<UILoading>(UI());
    ClearLog();
    EXPECT_EQ(keep->E_LoadingTextLabel(), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"uiTransform is null."});
}

TEST_F(LoadingAndFocusTest, FocusAndPausePublishOnlyOnceTheRelayIsAdded) {
    driver_->Loop().Focus(false);
    driver_->Loop().Pause(true);
    // Neither call above is kept for later: the list checked at the end starts with the first call
    // made after the singleton was added.
    EXPECT_TRUE(Seen().empty());
    // The handlers are registered for the Client scene type, so the relay is given the client
    // scene to publish in.
    Game::AddSingleton<AppFocusSingleton>()->scene = Client();
    driver_->Loop().Pause(true);
    driver_->Loop().Pause(false);
    driver_->Loop().Focus(false);
    driver_->Loop().Focus(true);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"pause", "resume", "blur", "focus"}));
}

}  // namespace
}  // namespace forge
