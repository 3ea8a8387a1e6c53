// The main screen over the world views of a new game with this build's tables and content: the new-line
// button shows when the next line can be bought and its floor is far from the camera, and its tap eases the
// camera to that floor; leaving the app (pause or focus lost) saves and reports how far the player came; the
// income per second follows a change of language.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/SaveComponent.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "platform/engine/camera/Camera.h"
#include "platform/services/Services.h"
#include "tests/common/NewGameFixture.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

class MainScreenOverWorldsTest : public test::NewGameTest {
protected:
    // Every table of the first line bought, so that the second line is the next to buy.
    void BuyTheFirstLine() {
        PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e9);
        std::vector<Ref<ForgingTable>> tables;
        for (auto& [id, table] : Line(1, 1)->GetComponent<ForgingTableComponent>()->childWithConfigIdDict)
            tables.push_back(table);
        for (Ref<ForgingTable>& table : tables) {
            if (!table->isUnlock) {
                ASSERT_TRUE(ForgingTableSystem::Unlock(table));
            }
        }
        // The tables' unlock window put away, so that the main screen takes the finger.
        UIComponentSystem::HideWindow<UIForgeTableUnlock>(game_->GetComponent<UIComponent>());
        driver_->Step(5);
    }
    UIMain* Main() { return UIMainSystem::Of(game_); }
    eng::Button* NewLineButton() { return Main()->View()->E_NewProductionLineUnlockButtonButton(); }
    eng::Node& CameraNode() { return game_->GetComponent<CameraComponent>()->mainCamera->GetNode(); }
    // The camera straight in front of the next floor, `distance` away.
    void CameraBefore(eng::Node* floor, float distance) {
        const eng::Vec3 at = floor->Position();
        CameraNode().SetPosition({at.x, at.y, at.z - distance});
    }
};

TEST_F(MainScreenOverWorldsTest, TheNewLineButtonShowsFarFromAnAffordableNextLine) {
    StartGame();
    BuyTheFirstLine();
    eng::Node* floor = FloorObject(1, 2);
    ASSERT_NE(floor, nullptr);
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    const double price = ProductionLineSystem::GetUnlockCost(Line(1, 2));
    struct Case {
        float distance;
        double money;
        bool shown;
    };
    const Case cases[] = {
        {18.0f, price, false},
        {18.01f, price, true},
        {40.0f, price, true},
        {40.0f, price - 1, false},
        {5.0f, price, false},
    };
    for (const Case& c : cases) {
        wallet->money = c.money;
        CameraBefore(floor, c.distance);
        UIMainSystem::RefreshNewProductionLineUnlock(Main());
        EXPECT_EQ(NewLineButton()->GetNode().ActiveInHierarchy(), c.shown) << c.distance << " away, money " << c.money;
    }
}

TEST_F(MainScreenOverWorldsTest, TheNewLineButtonTakesTheCameraToTheNextFloorWithinThePanRange) {
    StartGame();
    BuyTheFirstLine();
    eng::Node* floor = FloorObject(1, 2);
    ASSERT_NE(floor, nullptr);
    CameraTouchMove* pan = CameraHelper::TouchMove(game_);
    const float floorY = floor->Position().y;
    struct Case {
        float maxY;
        float targetY;
    };
    // Five above the floor, or the top of the pan range when that lies lower.
    const Case cases[] = {{floorY + 20.0f, floorY + 5.0f}, {floorY + 2.0f, floorY + 2.0f}};
    for (const Case& c : cases) {
        pan->InstanceData()->cameraOffsetMaxRange.y = c.maxY;
        CameraBefore(floor, 30.0f);
        UIMainSystem::RefreshNewProductionLineUnlock(Main());
        ASSERT_TRUE(NewLineButton()->GetNode().ActiveInHierarchy());
        const eng::Vec3 before = CameraNode().Position();
        driver_->Click(NewLineButton()->GetNode());
        EXPECT_FALSE(NewLineButton()->GetNode().ActiveInHierarchy()) << "the tap puts the button away";
        EXPECT_FLOAT_EQ(pan->CameraTargetPos().y, c.targetY);
        EXPECT_FLOAT_EQ(pan->CameraTargetPos().x, before.x);
        driver_->Step(150);
        EXPECT_NEAR(CameraNode().Position().y, c.targetY, 0.05f) << "the camera eased to the floor";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The income per second is written with its unit ("/s"), which a change of language rewrites at once.
TEST_F(MainScreenOverWorldsTest, TheIncomePerSecondFollowsAChangeOfLanguage) {
    StartGame();
    UIMainSystem::RefreshPerSecondTotalIncome(Main());
    const eng::Text* income = Main()->View()->E_TotalIncomePerSecondTextText();
    const std::string english = income->text;
    ASSERT_FALSE(english.empty());
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::ChineseSimplified);
    const std::string chinese = income->text;
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::English);
    EXPECT_NE(chinese, english) << "the unit in Chinese";
    EXPECT_EQ(income->text, english) << "and in English again";
}

TEST_F(MainScreenOverWorldsTest, LeavingTheAppSavesAndReportsHowFarThePlayerCame) {
    StartGame();
    ForgingTable* table = ForgingTableHelper::Get(game_, 1);
    ASSERT_TRUE(table->isUnlock);
    auto* io = game_->GetComponent<SaveComponent>()->GetComponent<SaveFileIOComponent>();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool leaves;
    };
    const Case cases[] = {
        {"pause", [this] { driver_->Loop().Pause(true); }, true},
        {"resume", [this] { driver_->Loop().Pause(false); }, false},
        {"focus lost", [this] { driver_->Loop().Focus(false); }, true},
        {"focus back", [this] { driver_->Loop().Focus(true); }, false},
    };
    auto analytics = std::make_shared<eng::RecordingAnalytics>();
    std::shared_ptr<eng::IAnalytics> previous = eng::SetAnalytics(analytics);
    for (const Case& c : cases) {
        analytics->Clear();
        const int64_t writes = io->writesDone;
        c.act();
        driver_->Step();
        std::vector<std::vector<int32_t>> quits;
        for (const auto& sent : analytics->Sent())
            if (sent.name == "KDV_Ad_Reward_6") quits.push_back(sent.values);
        if (c.leaves) {
            EXPECT_EQ(io->writesDone, writes + 1) << c.what;
            ASSERT_EQ(quits.size(), 1u) << c.what;
            EXPECT_EQ(quits[0], (std::vector<int32_t>{1, Line(1, 1)->configId, table->configId, table->level})) << c.what;
        } else {
            EXPECT_EQ(io->writesDone, writes) << c.what;
            EXPECT_TRUE(quits.empty()) << c.what;
        }
    }
    eng::SetAnalytics(previous);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
