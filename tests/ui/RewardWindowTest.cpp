/*
 * Drives the reward window from request to take and checks what the player sees and what other
 * systems are told. A test builds a UIRewardInfo, opens it through ShowReward, steps frames until
 * the window and its lines have loaded, then clicks the button. Event handlers write tracking,
 * currency flights and the hiding of the window into one shared list, so a single comparison
 * checks both content and order. The remaining tests cover requests that overlap and a line that
 * finishes loading too late.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/events/AEvent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/reward/RewardEvents.h"
#include "ui/reward/UIReward.h"
#include "ui/window/UIComponent.h"
#include "ui/window/WindowEvents.h"

namespace forge {
namespace {

// One list for all handlers, in the order the events arrive. It is static and survives a test, so
// SetUp clears it, and a test that loops over cases clears it again for each case.
std::vector<std::string>& Announced() {
    static std::vector<std::string> lines;
    return lines;
}

// Stand for the analytics service and the main screen's currency bar.
FORGE_EVENT(CustomAnalyticsEventRewardTestRecord, SceneType::Client, CustomAnalyticsEvent) {
    Announced().push_back("track " + a.eventName);
    co_return;
}
FORGE_EVENT(CurrencyFlyEventRewardTestRecord, SceneType::Client, CurrencyFlyEvent) {
    // Indexed by the numeric value of the currency kind, so the names must stay in the order of
    // that enum.
    static const char* const kinds[] = {"money", "diamond", "hammer"};
    Announced().push_back(std::string("fly ") + kinds[static_cast<int>(a.kind)] + " " + std::to_string(a.count));
    co_return;
}
FORGE_EVENT(HideWindowEventRewardTestRecord, SceneType::Client, HideWindowEvent) {
    // Hide events of other windows are ignored; the window is recognised by the address of its
    // static type.
    if (a.data->WindowId == &UIReward::StaticType()) Announced().push_back("hidden");
    co_return;
}

constexpr const char* kRewardWindow = "Global/UIRoot/OtherRoot/UI_Reward";

class RewardWindowTest : public test::UiTest {
protected:
    void SetUp() override {
        test::UiTest::SetUp();
        Announced().clear();
        UseL10N({Row("奖励界面/描述", "Thank you")});
    }

    // A request with one line of `type` (none for None) showing `text`.
    Ref<UIRewardInfo> Info(UIRewardInfoItemType type, std::string text = "120", int32_t vfx = 0, std::string desc = {},
                           std::string bigImage = {}) {
        // The request is a child of the client scene and stays alive until it is disposed, which
        // ShowReward's task does after the take.
        Ref<UIRewardInfo> info = Client()->AddChild<UIRewardInfo>();
        UIRewardInfoSystem::Set(info.get(), std::move(bigImage), std::move(desc));
        if (type != UIRewardInfoItemType::None)
            UIRewardInfoItemSystem::Set(UIRewardInfoSystem::AddItem(info.get()), type, "", "", std::move(text), vfx);
        return info;
    }
    UIReward* Window() { return UIComponentSystem::GetWindow<UIReward>(UI()); }
    // Despite the wording of IsWindowInVisible, true means that the window is showing.
    bool Visible() { return UIComponentSystem::IsWindowInVisible<UIReward>(UI()); }
    eng::Node* Group() { return Find(std::string(kRewardWindow) + "/E_Bg/Group/EG_Group"); }
    // The texts of the lines now shown, in order.
    std::vector<std::string> Lines() {
        // Each entry is the line's node name and its text, such as "ES_RewardType3:120", or "?"
        // when the text node is not found. Inactive children are skipped, and a missing group
        // gives an empty list, so this can be called before the window exists.
        std::vector<std::string> out;
        eng::Node* group = Group();
        if (!group) return out;
        for (eng::Node* line : group->Children()) {
            if (!line->ActiveSelf()) continue;
            eng::Node* text = line->Find("E_RewardText1");
            out.push_back(line->Name() + ":" + (text ? text->Get<eng::Text>()->text : "?"));
        }
        return out;
    }
    void Take() { driver_->Click(std::string(kRewardWindow) + "/E_Bg/E_YesButton"); }
};

TEST_F(RewardWindowTest, EachLineTypeShowsItsWidgetAndFliesItsCurrencyOnTake) {
    struct Case {
        UIRewardInfoItemType type;
        int32_t vfx;
        std::string line;
        std::vector<std::string> announced;
    };
    // The vfx number sets how many icons fly: 30 gives "fly diamond 30", while 0 falls back to 15
    // for money and 5 for diamonds or hammers. Type5 and Type6 fly nothing, even when Type6 is
    // given 9.
    const std::vector<Case> cases = {
        {UIRewardInfoItemType::Type3, 0, "ES_RewardType3:120", {"track KDV_Ad_Reward_107", "fly money 15", "hidden"}},
        {UIRewardInfoItemType::Type2, 30, "ES_RewardType2:120", {"track KDV_Ad_Reward_107", "fly diamond 30", "hidden"}},
        {UIRewardInfoItemType::Type2, 0, "ES_RewardType2:120", {"track KDV_Ad_Reward_107", "fly diamond 5", "hidden"}},
        {UIRewardInfoItemType::Type4, 0, "ES_RewardType4:120", {"track KDV_Ad_Reward_107", "fly hammer 5", "hidden"}},
        {UIRewardInfoItemType::Type5, 0, "ES_RewardType5:120", {"track KDV_Ad_Reward_107", "hidden"}},
        {UIRewardInfoItemType::Type6, 9, "ES_RewardType6:120", {"track KDV_Ad_Reward_107", "hidden"}},
    };
    // All cases go through the same window in turn, so a line left over from one case would show
    // up in the Lines check of the next.
    for (const Case& c : cases) {
        Announced().clear();
        Ref<UIRewardInfo> info = Info(c.type, "120", c.vfx);
        CoTask<> opener = UIRewardHelper::ShowReward(Client(), info);
        Step(3);
        ASSERT_TRUE(Visible());
        EXPECT_EQ(Lines(), std::vector<std::string>{c.line}) << c.line;
        // Fetched before the take, because afterwards the line has left the group and can no
        // longer be found there.
        eng::Node* lineObj = Group()->GetChild(0);
        Take();
        EXPECT_EQ(Announced(), c.announced) << c.line;
        EXPECT_FALSE(Visible());
        // No frame is stepped after the click: the opener has to finish within the take itself.
        EXPECT_TRUE(opener.IsCompleted());
        EXPECT_TRUE(info->IsDisposed()) << "the opener disposes its request";
        EXPECT_TRUE(Window()->childEntityList.empty());
        ASSERT_NE(lineObj, nullptr);
        EXPECT_EQ(lineObj->Parent(), ViewObjectPoolContainer::Instance->poolRoot.Get()) << "the line went back to its pool";
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RewardWindowTest, PictureDescriptionAndGlowFollowTheRequest) {
    // Type None adds no line, so this request consists of a picture and a description only.
    Ref<UIRewardInfo> info = Info(UIRewardInfoItemType::None, "", 0, "奖励界面/描述", "RewardBig_Diamond");
    CoTask<> opener = UIRewardHelper::ShowReward(Client(), info);
    Step(2);
    ASSERT_TRUE(Visible());
    eng::Node* root = Find(std::string(kRewardWindow) + "/E_Bg/EG_BigImageRoot");
    eng::Node* picture = root ? root->Find("RewardBig_Diamond") : nullptr;
    ASSERT_NE(picture, nullptr) << "the large picture sits under its root";
    EXPECT_FALSE(Group()->ActiveSelf()) << "no lines: the group is hidden";
    eng::Node* desc = Find(std::string(kRewardWindow) + "/E_Bg/Group/E_DescText");
    EXPECT_TRUE(desc->ActiveSelf());
    EXPECT_EQ(desc->Get<eng::Text>()->text, "Thank you");

    eng::Node* glow = Find(std::string(kRewardWindow) + "/E_Bg/EG_BigImageRoot/E_GlowImage");
    const float before = glow->LocalEulerAngles().z;
    Step(50);  // one second: a quarter turn, clockwise
    // Adding 360 before fmod keeps the result positive when the angle wraps. Going from 30 to 300
    // gives 30 - 300 + 360 = 90, and going from 200 to 110 gives 450, which fmod brings back to
    // 90.
    EXPECT_NEAR(std::fmod(before - glow->LocalEulerAngles().z + 360.0f, 360.0f), 90.0f, 0.5f);

    // An engine reference turns empty once its node is gone, so it can be tested after the take
    // where a plain pointer would dangle.
    eng::Ref<eng::Node> kept = picture;
    Take();
    EXPECT_FALSE(kept) << "the picture is released at the take";
    EXPECT_EQ(Announced(), (std::vector<std::string>{"track KDV_Ad_Reward_107", "hidden"}));
    EXPECT_NEAR(glow->LocalEulerAngles().z, 0.0f, 0.01f) << "the glow is rewound";

    // The next request without a description hides the text.
    Ref<UIRewardInfo> plain = Info(UIRewardInfoItemType::Type5, "1");
    CoTask<> second = UIRewardHelper::ShowReward(Client(), plain);
    Step(3);
    EXPECT_FALSE(desc->ActiveSelf());
    EXPECT_TRUE(Group()->ActiveSelf());
    // The picture of the first request must not reappear when the window is opened again.
    EXPECT_EQ(root->Find("RewardBig_Diamond"), nullptr);
}

TEST_F(RewardWindowTest, TheOpenerResumesBeforeTheWindowHides) {
    Ref<UIRewardInfo> info = Info(UIRewardInfoItemType::Type3);
    bool visibleWhenResumed = false;
    // Opens the window by hand instead of through ShowReward, to record the moment the wait ends.
    // The lambda has to stay a named local: its captures live in the lambda object, not in the
    // coroutine, and are still used after the coroutine resumes.
    auto opener = [&]() -> CoTask<> {
        co_await UIComponentSystem::ShowWindow<UIReward>(UI(), info.get());
        co_await ObjectWaitSystem::Wait<Wait_UIRewardHide>(Client()->GetComponent<ObjectWait>());
        visibleWhenResumed = Visible();
        Announced().push_back("resumed");
    };
    CoTask<> task = opener();
    Step(3);
    Take();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(visibleWhenResumed);
    // "resumed" before "hidden" is the order under test: code waiting on Wait_UIRewardHide runs
    // while the window is still visible.
    EXPECT_EQ(Announced(), (std::vector<std::string>{"track KDV_Ad_Reward_107", "fly money 15", "resumed", "hidden"}));
}

TEST_F(RewardWindowTest, ASecondOpenerIsShownItsRewardAfterTheFirstIsTaken) {
    Ref<UIRewardInfo> first = Info(UIRewardInfoItemType::Type2, "10");
    Ref<UIRewardInfo> second = Info(UIRewardInfoItemType::Type4, "20");
    CoTask<> a = UIRewardHelper::ShowReward(Client(), first);
    CoTask<> b = UIRewardHelper::ShowReward(Client(), second);
    Step(3);
    // Both requests are already open, but only the line of the first may show.
    EXPECT_EQ(Lines(), std::vector<std::string>{"ES_RewardType2:10"});
    Take();
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_FALSE(b.IsCompleted());
    // The second request needs frames of its own to show and load its line after the first take.
    Step(3);
    EXPECT_TRUE(Visible()) << "the second request shows once the first is taken";
    EXPECT_EQ(Lines(), std::vector<std::string>{"ES_RewardType4:20"});
    EXPECT_FALSE(second->IsDisposed());
    Take();
    EXPECT_TRUE(b.IsCompleted());
    EXPECT_TRUE(second->IsDisposed());
    EXPECT_FALSE(Visible());
    // The "hidden" in the middle shows that the window really closes between the two rewards
    // instead of swapping its content.
    EXPECT_EQ(Announced(), (std::vector<std::string>{"track KDV_Ad_Reward_107", "fly diamond 5", "hidden",
                                                     "track KDV_Ad_Reward_107", "fly hammer 5", "hidden"}));
    EXPECT_TRUE(Errors().empty());

    // The window is free again: a later request shows at once.
    CoTask<> c = UIRewardHelper::ShowReward(Client(), Info(UIRewardInfoItemType::Type6, "30"));
    Step(3);
    EXPECT_EQ(Lines(), std::vector<std::string>{"ES_RewardType6:30"});
}

TEST_F(RewardWindowTest, ALineThatArrivesAfterTheTakeGoesBackToItsPool) {
    Ref<UIRewardInfo> info = Info(UIRewardInfoItemType::Type3);
    CoTask<> opener = UIRewardHelper::ShowReward(Client(), info);
    // Stops at the first frame in which the window is visible. A fixed number of steps, like the 3
    // used elsewhere, would let the line finish loading and miss the case.
    driver_->RunUntil([&] { return Visible(); }, 10);  // the window is up, its line still loading
    ASSERT_TRUE(Lines().empty());
    Take();
    // Gives the pending load time to finish after the window has closed.
    Step(3);
    EXPECT_TRUE(opener.IsCompleted());
    EXPECT_TRUE(Window()->childEntityList.empty());
    EXPECT_TRUE(Lines().empty());
    std::vector<eng::Ref<ViewPoolObject>> idle;
    // The pool is looked up by the line's prefab name; exactly one idle object means the late line
    // was returned once and not lost.
    ASSERT_TRUE(ViewObjectPoolContainer::Instance->pools.TryGetValue("ES_RewardType3", idle));
    EXPECT_EQ(idle.size(), 1u) << "the late line waits in its pool";
}

}  // namespace
}  // namespace forge
