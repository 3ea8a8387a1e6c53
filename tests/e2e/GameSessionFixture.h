#pragma once
// A whole game on the headless engine in a data folder of its own, started up for a minute of frames, for
// the tests that play it by taps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "app/play/HeadlessSession.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "live/TutorialView.h"
#include "live/model/TutorialComponent.h"
#include "platform/services/Services.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Scene.h"
#include "tests/common/LocalNoon.h"
#include "tests/common/TempFolder.h"
#include "ui/window/UIComponent.h"

namespace forge::test {

class GameSessionTest : public ::testing::Test {
protected:
    // Opens the game with `seed` (played by the scripted player with `autoplay`) and runs its start-up; a
    // fatal failure when either fails.
    void OpenGame(uint64_t seed, bool autoplay = false) {
        eng::SetFiles(std::make_shared<eng::FileStore>(folder_.Path()));
        app::Options options;
        options.headless = true;
        options.seed = seed;
        options.autoplay = autoplay;
        options.clockOffsetSeconds = SecondsToLocalNoon();
        std::string problem;
        session_ = app::HeadlessSession::Open(options, problem);
        ASSERT_NE(session_, nullptr) << problem;
        ASSERT_TRUE(session_->StartUp(50 * 60, problem)) << problem;
        game_ = ClientSceneManagerComponentSystem::Get(ClientSceneManagerComponent::Instance, 1);
        ASSERT_NE(game_, nullptr);
    }
    void TearDown() override {
        session_.reset();
        eng::SetFiles(nullptr);
    }
    // Plays frames until `done` holds or `seconds` of frames have run; whether it holds.
    template <class F>
    bool PlayUntil(F done, double seconds) {
        const int64_t last = Driver().FramesRun() + static_cast<int64_t>(std::lround(seconds * 50));
        while (!done() && Driver().FramesRun() < last) session_->Step();
        return done();
    }
    eng::HeadlessDriver& Driver() { return session_->Driver(); }
    UIComponent* Ui() { return game_->GetComponent<UIComponent>(); }
    // Closes the table-unlock window a purchase (or the start-up) may show.
    void DismissUnlockWindow() {
        UIComponent* ui = Ui();
        if (auto* window = UIComponentSystem::GetWindow<UIForgeTableUnlock>(ui);
            window && UIComponentSystem::IsWindowInVisible<UIForgeTableUnlock>(ui))
            Driver().Click(window->View()->E_YesButtonButton()->GetNode());
    }
    // Buys the next `count` tables of a line (the wallet must hold their price), putting each one's unlock
    // window away; a fatal failure when a table is missing or refused.
    void UnlockNextTables(ForgingTableComponent* tables, int count) {
        for (int i = 0; i < count; ++i) {
            ForgingTable* next = ForgingTableComponentSystem::GetNextToUnlockChild(tables);
            ASSERT_NE(next, nullptr);
            ASSERT_TRUE(ForgingTableSystem::Unlock(next));
            Driver().Step(5);
            DismissUnlockWindow();
        }
    }
    // The tutorial is over, as in a game played past it.
    void FinishTutorial() {
        if (auto* guide = game_->GetComponent<GuideComponent>()) GuideComponentSystem::FinishGuide(guide);
        UIComponent* ui = Ui();
        if (UIComponentSystem::IsWindowInVisible<UIGuide>(ui)) UIComponentSystem::HideWindow<UIGuide>(ui);
    }

    eng::testing::TempFolder folder_;
    std::unique_ptr<app::HeadlessSession> session_;
    Scene* game_ = nullptr;
};

}  // namespace forge::test
