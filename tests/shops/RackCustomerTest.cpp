/*
 * Drives rack customers frame by frame, from being built at the entrance to leaving with what they
 * bought. Show starts the racks and the customer group, Place puts items on the racks, and RunMs
 * lets loads, waits and walks advance. The tests overwrite wantedCount on the customer that
 * Waiting returns, then look at the group's lists, the world's saleMoney and the leave events
 * counted by Leaves. SetUp gives every test a zeroed counter, a fixed random seed and two unlocked
 * tables. The timings rest on the fixture's cool-down of 2 s between customers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/model/BattleFieldComponent.h"
#include "battle/model/BattleWareHouseHelper.h"
#include "game/model/BattleGridSystem.h"
#include "runtime/events/AEvent.h"
#include "runtime/util/RandomGenerator.h"
#include "tests/shops/RackFixture.h"

namespace forge {
namespace {

using RackSet = WeaponRackComponentViewComponentSystem;
using Point = WeaponRackPointViewComponentSystem;
using Group = WeaponRackCustomerGroupViewComponentSystem;
using Customer = WeaponRackCustomerViewComponentSystem;

// The event handler below has no access to the fixture, so the count lives in a function static.
// It outlasts a single test, which is why SetUp has to zero it.
int& Leaves() {
    static int n = 0;
    return n;
}
FORGE_EVENT(CustomerLeaveWithItemEventCountInTest, SceneType::Client, CustomerLeaveWithItemEvent) {
    ++Leaves();
    co_return;
}

class RackCustomerTest : public test::RackTest {
protected:
    void SetUp() override {
        RackTest::SetUp();
        Leaves() = 0;
        // The fixed seed makes everything drawn from RandomGenerator repeat from run to run. Two
        // unlocked tables are the fewest that open the full range of 1 to 3 wanted items.
        RandomGenerator::Seed(7);
        features_->forgingTableUnlockCount = 2;
    }
    // Shows the world: racks and customers start, and the first customer is built at the entrance.
    void Show() {
        RackSet::Start(rackSet_);
        Group::Start(group_);
        // Start only begins building the first customer, which enters customerViewComponents once
        // its load is done. The five 20 ms frames here give it that time, so Waiting can be used
        // right after Show.
        RunMs(100);
    }
    // The customer at the head of the waiting queue, or null while the next one is still loading.
    // Tests keep the result in a Ref so that they can still ask IsDisposed after it has left.
    WeaponRackCustomerViewComponent* Waiting() {
        return group_->customerViewComponents.empty() ? nullptr : group_->customerViewComponents.front().get();
    }
    // Counts customers as soon as they are added as children, so one still loading is included
    // although customerViewComponents does not list it yet.
    size_t Children() { return group_->Children().Count(); }
};

TEST_F(RackCustomerTest, WantedCountRangeWidensFromTheSecondUnlockedTable) {
    struct Case {
        int unlocked, min, max;
    };
    // With no table or one table unlocked the range is 1 to 1. From two on it is the configured 1
    // to 3, and five tables widen it no further.
    for (Case c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 1, 3}, Case{5, 1, 3}}) {
        SCOPED_TRACE(c.unlocked);
        features_->forgingTableUnlockCount = c.unlocked;
        Ref<WeaponRackCustomerViewComponent> customer = group_->AddChild<WeaponRackCustomerViewComponent>();
        Customer::RefreshWantedCountRange(customer);
        EXPECT_EQ(customer->wantedCountRangeMin, c.min);
        EXPECT_EQ(customer->wantedCountRangeMax, c.max);
        customer->Dispose();
    }
    // The last case left five tables unlocked, so these 40 loads draw from 1 to 3. Comparing the
    // whole set shows that both ends can be drawn and that nothing outside them is.
    std::set<int> drawn;
    for (int i = 0; i < 40; ++i) {
        Ref<WeaponRackCustomerViewComponent> customer = group_->AddChild<WeaponRackCustomerViewComponent>();
        Await(Customer::Load(customer, group_->customerPoint.Get()));
        drawn.insert(customer->wantedCount);
        EXPECT_TRUE(customer->body) << "every customer has a body";
        EXPECT_TRUE(customer->itemPlacePoint);
        customer->Dispose();
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

// Bodies and armours go back to their pools with the customer; the next customer to wear one finds it
// shown and standing in its template's first state, as a new one would be.
TEST_F(RackCustomerTest, ALookWornBeforeComesBackAsNew) {
    // Node addresses tell pooled objects apart: a customer that gets a used node back leaves the
    // set at its old size.
    std::set<eng::Node*> bodies, armours;
    int armoured = 0;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        Ref<WeaponRackCustomerViewComponent> customer = group_->AddChild<WeaponRackCustomerViewComponent>();
        Await(Customer::Load(customer, group_->customerPoint.Get()));
        ASSERT_TRUE(customer->body);
        bodies.insert(customer->body.Get());
        std::vector<std::pair<eng::Node*, eng::Animator*>> looks{
            {customer->body.Get(), customer->bodyAnimator.Get()}};
        if (customer->armor) {
            ++armoured;
            armours.insert(customer->armor.Get());
            looks.emplace_back(customer->armor.Get(), customer->armorAnimator.Get());
        }
        for (auto [node, animator] : looks) {
            EXPECT_TRUE(node->ActiveInHierarchy());
            ASSERT_NE(animator, nullptr);
            // An animator without a named default state starts in its first clip, so that clip's
            // name is the expected state.
            const std::string first =
                animator->defaultState.empty() ? animator->clips.front().name : animator->defaultState;
            EXPECT_EQ(animator->CurrentState(), first);
            EXPECT_LE(animator->StateTime(), 0.02f) << "at most the frame a new one is built in";
            EXPECT_TRUE(animator->Calls().empty());
        }
        // Playing another animation for 100 ms moves the animators away from their first state.
        // Without it, a look that came back from the pool without being reset could pass
        // unnoticed.
        Customer::PlayBack(customer);
        RunMs(100);
        customer->Dispose();
        RunMs(20);
    }
    // Armour is optional, so at least two armoured customers are needed before the single armour
    // node below says anything about reuse.
    ASSERT_GE(armoured, 2);
    EXPECT_EQ(bodies.size(), 1u) << "one body serves every customer in turn";
    EXPECT_EQ(armours.size(), 1u);
}

// A customer that goes while its body is still being fetched leaves nothing on its figure: the next
// customer to get that figure wears one body, and the abandoned body waits in its pool.
TEST_F(RackCustomerTest, ACustomerGoneWhileItsBodyLoadsLeavesNoBodyOnItsFigure) {
    Ref<WeaponRackCustomerViewComponent> early = group_->AddChild<WeaponRackCustomerViewComponent>();
    // The task is kept instead of awaited, so the customer can be disposed between the arrival of
    // its figure and that of its body.
    CoTask<> load = Customer::Load(early, group_->customerPoint.Get());
    RunUntil([&] { return early->templateObjTransform.Get() != nullptr; }, 5);
    ASSERT_FALSE(load.IsCompleted()) << "the body is still on its way";
    // The address is noted before the disposal, to recognise the same figure when the pool hands
    // it to the next customer.
    eng::Node* figure = early->templateObjTransform.Get();
    early->Dispose();
    // The abandoned load has to run to its end here; only then would a late body have been hung on
    // the figure already back in the pool.
    Step(3);
    ASSERT_TRUE(load.IsCompleted());

    Ref<WeaponRackCustomerViewComponent> next = group_->AddChild<WeaponRackCustomerViewComponent>();
    Await(Customer::Load(next, group_->customerPoint.Get()));
    ASSERT_EQ(next->templateObjTransform.Get(), figure);
    eng::Node* mount = figure->Find("Root/史莱姆通用挂点");
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->ChildCount(), 1) << "only the new customer's body";
    EXPECT_EQ(next->body->Parent(), mount);
    EXPECT_TRUE(next->body->ActiveInHierarchy());
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RackCustomerTest, TheWaitingCustomerStartsOnTheItemThatCompletesItsWantAfterTheCoolDown) {
    Show();
    ASSERT_NE(Waiting(), nullptr);
    Ref<WeaponRackCustomerViewComponent> first = Waiting();
    // Replaces the drawn count, so that exactly the second item completes the want.
    first->wantedCount = 2;
    Place(101);
    RunMs(420);
    EXPECT_EQ(Waiting(), first.get()) << "one item is not enough";
    Place(101);
    RunMs(420);
    ASSERT_NE(Waiting(), first.get()) << "the second item starts it";
    RunMs(100);
    ASSERT_NE(Waiting(), nullptr) << "the next one comes to the entrance";
    Ref<WeaponRackCustomerViewComponent> second = Waiting();
    second->wantedCount = 1;
    EXPECT_FALSE(group_->canStartNextCustomer);

    Place(102);
    RunMs(420);
    EXPECT_EQ(Waiting(), second.get()) << "items landing in the cool-down start nobody";
    // The first customer started during an earlier run, and since then 100 + 420 + 1500 = 2020 ms
    // have passed, just over the 2 s cool-down.
    RunMs(1500);
    EXPECT_TRUE(group_->canStartNextCustomer);
    EXPECT_EQ(Waiting(), second.get()) << "the end of the cool-down alone starts nobody";
    // A start is tried when an item lands. The second customer already had the one item it wants,
    // yet it needs this further landing to set off.
    Place(102);
    RunMs(420);
    EXPECT_NE(Waiting(), second.get());
}

TEST_F(RackCustomerTest, ACustomerBuysWhatItWantsCarriesItOutAndGoes) {
    Show();
    Ref<WeaponRackCustomerViewComponent> buyer = Waiting();
    buyer->wantedCount = 2;
    // Table 101 delivers to rack 1 and table 102 to rack 3, so the buyer has to visit two racks to
    // get its two items.
    Place(101);
    Place(102);
    RunMs(420);
    const double before = world_->saleMoney;
    RunMs(6000);
    EXPECT_EQ(buyer->forgingTableItems.size(), 2u);
    EXPECT_GT(world_->saleMoney, before);
    EXPECT_EQ(RackSet::GetTotalItemCount(rackSet_), 0);
    // The walk to the exit gets its own four seconds, because the checks above need the buyer
    // still present with its items in hand.
    RunMs(4000);
    EXPECT_TRUE(buyer->IsDisposed()) << "it left by the exit";
    EXPECT_TRUE(items_[0]->IsDisposed()) << "with what it bought";
    EXPECT_EQ(Leaves(), 1);
    EXPECT_EQ(group_->customerViewComponentList.size(), 1u) << "only the next waiting customer is left";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The battle field with one stage to fight and grid 1 holding table 101's kind, one weapon a soldier.
void AddBattleField(testing::TableFiles& files, Scene* client) {
    DocBattleMap map;
    // The ids form a chain: map 1 lists chapter 1, chapter 1 starts at stage 11, and the free grid
    // 1 is the one grid there is to fill.
    map.Id = 1;
    map.BattleChapterIdList = {1};
    files[std::string(TbBattleMap::kFileKey)] = testing::KeyedFile(std::vector<DocBattleMap>{map});
    DocBattleChapter chapter;
    chapter.Id = 1;
    chapter.BattleStageStartId = 11;
    files[std::string(TbBattleChapter::kFileKey)] =
        testing::KeyedFile(std::vector<DocBattleChapter>{chapter});
    DocBattleStage stage;
    stage.Id = 11;
    files[std::string(TbBattleStage::kFileKey)] = testing::KeyedFile(std::vector<DocBattleStage>{stage});
    DocBattleGrid grid;
    grid.Id = 1;
    grid.IsFree = true;
    files[std::string(TbBattleGrid::kFileKey)] = testing::KeyedFile(std::vector<DocBattleGrid>{grid});
    const auto& rows = ConfigComponent::Instance()->tables->TbForgingItem.DataList();
    // The rows are copied out before the Tables object they come from is replaced below. Every
    // other field of the fixture's items stays as it was.
    std::vector<DocForgingItem> items(rows.begin(), rows.end());
    for (DocForgingItem& item : items) {
        item.GridNeedCount = 1;
        item.GridMaxCount = 20;
    }
    files[std::string(TbForgingItem::kFileKey)] = testing::KeyedFile(items);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files));
    // The component is added after the new tables are in place, and the selection then puts 101
    // into the empty grid 1, which the test checks through wareHouseGridId.
    client->AddComponent<BattleFieldComponent>();
    BattleWareHouseHelper::SelectItemToEmpty(client, 101);
}

TEST_F(RackCustomerTest, CustomersCarryWeaponsToTheBattleStageOnlyOnceTheBattleIntroIsDone) {
    AddBattleField(files_, Client());
    auto* field = Client()->GetComponent<BattleFieldComponent>();
    BattleGrid* grid = BattleGridHelper::GetBattleGrid(Client(), 1);
    ASSERT_EQ(grid->wareHouseGridId, 101);
    Show();
    // Both rounds share one world. The first must leave the grid at 0, so the 1 found after the
    // second comes from that round's buyer alone.
    for (bool introDone : {false, true}) {
        field->isOpenGuideComplete = introDone;
        Ref<WeaponRackCustomerViewComponent> buyer = Waiting();
        buyer->wantedCount = 2;
        Place(101);
        Place(102);
        RunMs(10420);
        ASSERT_TRUE(buyer->IsDisposed()) << "gone with its two weapons";
        EXPECT_FALSE(field->hasAddItemToGridByMove) << "no chapter view was walked through";
        // Only table 101's weapon has a grid.
        EXPECT_EQ(grid->currentCount, introDone ? 1 : 0);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RackCustomerTest, ACustomerFindingNothingLeftLeavesWithWhatItHas) {
    Show();
    Ref<WeaponRackCustomerViewComponent> buyer = Waiting();
    buyer->wantedCount = 1;
    Place(101);
    RunMs(420);
    // The buyer has to be on its way before its item is taken; otherwise the test would cover a
    // customer still waiting at the entrance.
    ASSERT_NE(Waiting(), buyer.get());
    // Someone else takes the item before the buyer gets there.
    Point::SaleItem(PointAt(1, 0));
    RunMs(8000);
    EXPECT_TRUE(buyer->IsDisposed());
    EXPECT_TRUE(buyer->forgingTableItems.empty());
    EXPECT_EQ(Leaves(), 1) << "leaving is announced also without items";
}

TEST_F(RackCustomerTest, HidingTheWorldDisposesEveryCustomerAndShowingItAgainBringsOne) {
    Show();
    Ref<WeaponRackCustomerViewComponent> walker = Waiting();
    walker->wantedCount = 1;
    Place(101);
    // Once the item has landed the walker sets off, and the remaining 100 ms bring the next
    // customer to the entrance. The hide then meets one customer walking and one waiting.
    RunMs(520);
    Ref<WeaponRackCustomerViewComponent> waiting = Waiting();
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting, walker);

    RackSet::Clear(rackSet_);
    Group::Clear(group_);
    EXPECT_TRUE(walker->IsDisposed());
    EXPECT_TRUE(waiting->IsDisposed());
    EXPECT_EQ(Children(), 0u);

    Show();
    EXPECT_EQ(group_->customerViewComponents.size(), 1u);
    EXPECT_TRUE(group_->canStartNextCustomer) << "the cancelled cool-down is over";
    // Eight seconds are long enough for a walker to reach the exit, as in the tests above, so a
    // count of 0 shows that its walk really ended.
    RunMs(8000);
    EXPECT_EQ(Leaves(), 0) << "the disposed walker never reaches the exit";
}

TEST_F(RackCustomerTest, ACustomerStillLoadingWhenTheWorldIsHiddenNeverJoins) {
    RackSet::Start(rackSet_);
    Group::Start(group_);
    // No frame has run since Start, so this child is still loading when Clear and the second Start
    // follow.
    ASSERT_EQ(Children(), 1u) << "the first customer is being built";
    Group::Clear(group_);
    Group::Start(group_);
    RunMs(200);
    EXPECT_EQ(group_->customerViewComponents.size(), 1u) << "only the new first customer waits";
    EXPECT_EQ(Children(), 1u);
    // A hide and no show: the load that outlives it adds nobody.
    Group::Clear(group_);
    RackSet::Start(rackSet_);
    Group::Start(group_);
    Group::Clear(group_);
    RunMs(200);
    EXPECT_EQ(Children(), 0u);
    EXPECT_TRUE(group_->customerViewComponents.empty());
}

}  // namespace
}  // namespace forge
