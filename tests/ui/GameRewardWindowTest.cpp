/*
 * Drives the reward window from announcement to confirmation and checks the lines it shows. A test
 * hands a list to UIGameRewardHelper::ShowUI, steps some frames while the window loads and fills,
 * reads the lines back as text, then clicks the confirm button. Confirming hides the window,
 * returns its lines to the view pool and lets the next waiting list open. Lines are reused between
 * showings, so what a line displayed earlier can matter to a later one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/reward/UIGameReward.h"
#include "ui/window/UIComponent.h"

namespace forge {
namespace {

constexpr const char* kWindow = "Global/UIRoot/OtherRoot/UI_GameReward";

DocReward Reward(ERewardType type, int32_t count, int32_t param, std::string image) {
    DocReward r;
    r.Type = type;
    r.Count = count;
    r.Param = param;
    r.Image = std::move(image);
    return r;
}

class GameRewardWindowTest : public test::UiTest {
protected:
    // Despite its wording, the call is taken as true while the window is shown: the tests expect
    // true after opening and false after confirming.
    bool Visible() { return UIComponentSystem::IsWindowInVisible<UIGameReward>(UI()); }
    // Goes through the window and its view without checks, so it may be used only once the window
    // has been loaded.
    ESGameRewardGroup* Group() { return UIComponentSystem::GetWindow<UIGameReward>(UI())->View()->ESGameRewardGroup(); }
    eng::Node* GroupNode() { return Find(std::string(kWindow) + "/E_Bg/ES_GameRewardGroup/EG_Group"); }
    // "count sprite" of each line shown, in order.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        eng::Node* group = GroupNode();
        // Before the window exists there is no group node, and the result is simply an empty list.
        if (!group) return out;
        for (eng::Node* line : group->Children()) {
            if (!line->ActiveInHierarchy()) continue;
            auto* image = line->Find("E_Bg/E_Image")->Get<eng::Image>();
            out.push_back(line->Find("E_Bg/E_Count")->Get<eng::Text>()->text + " " +
                          (image->sprite ? image->sprite->Name() : "-"));
        }
        return out;
    }
    void Confirm() { driver_->Click(std::string(kWindow) + "/E_Bg/E_YesButton"); }
};

// The money rewards carry a Param of 3 and still read "5", so only Count reaches the text. The two
// equal ones are not merged, and the last, with count 0 and no picture, still gets its line.
TEST_F(GameRewardWindowTest, ShowsOneLinePerRewardInOrderWithItsPictureAndConfiguredCount) {
    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 30, 0, "T_货币钻石"),
                                          Reward(ERewardType::Money, 5, 3, "T_按钮_金币"),
                                          Reward(ERewardType::Money, 5, 3, "T_按钮_金币"),
                                          Reward(ERewardType::Prop, 0, 0, "")});
    Step(10);
    ASSERT_TRUE(Visible());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"30 T_货币钻石", "5 T_按钮_金币", "5 T_按钮_金币", "0 -"}))
        << "no unit and no power of ten; equal rewards stay two lines; no picture keeps the template's";
    auto* image = GroupNode()->GetChild(0)->Find("E_Bg/E_Image")->Get<eng::Image>();
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(Group()->childList.size(), 4u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(GameRewardWindowTest, ConfirmingGivesTheLinesBackAndDisposesTheRecord) {
    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 1, 0, "T_货币钻石"),
                                          Reward(ERewardType::Diamond, 2, 0, "T_货币钻石")});
    Step(10);
    // The record, the line nodes and the owner's id are all taken before the click, because the
    // group's list is empty afterwards.
    Ref<GameRewardInfo> record = Group()->data;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Parent(), Group()) << "the record moves under the group while shown";
    std::vector<eng::Node*> lines = GroupNode()->Children();
    ASSERT_EQ(lines.size(), 2u);
    const int64_t spriteOwner = Group()->childList[0]->Id;

    Confirm();
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(record->IsDisposed());
    EXPECT_TRUE(Group()->childList.empty());
    for (eng::Node* line : lines) EXPECT_EQ(line->Parent(), ViewObjectPoolContainer::Instance->poolRoot.Get());
    // The picture's handle is keyed by the id of the line that loaded it, so it has to be released
    // together with that line.
    EXPECT_FALSE(ClientAssets()->handles.ContainsKey(HandleKey{spriteOwner, "T_货币钻石"})) << "a line's picture goes with it";

    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 7, 0, "")});
    Step(10);
    EXPECT_EQ(Lines(), std::vector<std::string>{"7 T_货币钻石"}) << "a pooled line keeps the picture it last showed";
    // The pool hands out the line returned last: lines[0] and then lines[1] went in, so lines[1]
    // comes out first.
    EXPECT_EQ(GroupNode()->GetChild(0), lines[1]) << "the line comes back from the pool";
}

// Covers both moments at which a list can arrive too early, while the window is still loading and
// while it is open. Each confirmation must bring up exactly the next list, in the order of the
// calls.
TEST_F(GameRewardWindowTest, ListsAnnouncedWhileTheWindowIsOpenShowOneAfterAnother) {
    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 1, 0, "")});
    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 2, 0, "")});  // still loading
    Step(10);
    UIGameRewardHelper::ShowUI(Client(), {});  // open: waits too
    EXPECT_EQ(Lines(), std::vector<std::string>{"1 -"});
    Confirm();
    Step(10);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Lines(), std::vector<std::string>{"2 -"});
    Confirm();
    Step(10);
    EXPECT_TRUE(Visible()) << "an empty list still opens the window";
    EXPECT_TRUE(Lines().empty());
    Confirm();
    Step(10);
    EXPECT_FALSE(Visible());
    // Looks for records still attached to the client once all three lists have been confirmed.
    for (const auto& [id, child] : Client()->Children())
        EXPECT_EQ(dynamic_cast<GameRewardInfo*>(child.get()), nullptr) << "no record is left behind";
}

TEST_F(GameRewardWindowTest, AHideDuringTheFillingStopsIt) {
    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 1, 0, ""), Reward(ERewardType::Diamond, 2, 0, ""),
                                          Reward(ERewardType::Diamond, 3, 0, "")});
    // Stops at the first frame with a line in the list, at most 20 frames on. One of three lines
    // being there proves that the click lands in the middle of the filling.
    driver_->RunUntil([&] { return Visible() && !Group()->childList.empty(); }, 20);
    ASSERT_EQ(Group()->childList.size(), 1u);
    Confirm();
    // Gives the interrupted filling time to add its other two lines, were it still running.
    Step(10);
    EXPECT_TRUE(Group()->childList.empty());
    UIGameRewardHelper::ShowUI(Client(), {Reward(ERewardType::Diamond, 9, 0, "")});
    Step(10);
    EXPECT_EQ(Lines(), std::vector<std::string>{"9 -"}) << "no stale line of the earlier showing";
}

}  // namespace
}  // namespace forge
