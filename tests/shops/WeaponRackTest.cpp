/*
 * Checks how items reach a rack point, stack up, are sold and send their coins to the chest. SetUp
 * starts the racks but not the customer group, so nothing is bought unless a test calls
 * Point::SaleItem itself. Items arrive through Place, AddNewItem or CatchCart, and join the stack
 * after a placement wait that the tests pass by running frames. Height and Shown read an item's
 * place and visibility from its view, Idle reads how many objects lie unused in a pool, and
 * SalesSeen counts the sale events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/views/MineCarViews.h"
#include "game/save/PlayerInfoEvents.h"
#include "runtime/events/AEvent.h"
#include "tests/shops/RackFixture.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "config/Tables.h"
#include "platform/engine/render/SpriteRenderer.h"

namespace forge {
namespace {

using RackSet = WeaponRackComponentViewComponentSystem;
using Rack = WeaponRackViewComponentSystem;
using Point = WeaponRackPointViewComponentSystem;
using Chest = TreasureChestViewComponentSystem;

// Raised by the event handler below, which cannot reach the fixture. The static outlasts a test,
// so SetUp resets it.
int& SalesSeen() {
    static int n = 0;
    return n;
}
FORGE_EVENT(SellWeaponEventCountInTest, SceneType::Client, SellWeaponEvent) {
    ++SalesSeen();
    co_return;
}

class WeaponRackTest : public test::RackTest {
protected:
    void SetUp() override {
        RackTest::SetUp();
        SalesSeen() = 0;
        RackSet::Start(rackSet_);
    }
    // Measured in world space from the point's root to the item's root. The item's view must have
    // a root, which a pooled view gives up while it is hidden deep in the stack.
    static float Height(ForgingTableItem* item, WeaponRackPointViewComponent* point) {
        auto* view = item->GetComponent<ForgingItemViewComponent>();
        return view->templateObjTransform->Position().y - point->templateObjTransform->Position().y;
    }
    static bool Shown(ForgingTableItem* item) {
        return item->GetComponent<ForgingItemViewComponent>()->templateObjTransform->ActiveSelf();
    }
    // Objects of this address lying unused in the pool. An address that has no stack yet counts as
    // 0.
    size_t Idle(const std::string& address) {
        auto* stack = ViewObjectPoolContainer::Instance->pools.Find(address);
        return stack ? stack->size() : 0;
    }
};

// The fade writes on the renderer of the item's current object: the object handed over by the pool, or a
// renderer put in place of a destroyed one, takes the next stroke, and the one left behind keeps its value.
TEST_F(WeaponRackTest, TheFadeFollowsTheItemObjectAndItsRenderer) {
    Ref<ForgingTableItem> item = NewItem(101);
    auto* view = item->GetComponent<ForgingItemViewComponent>();
    // Gives a bare node a renderer with a small sprite, because the fade is written to a
    // renderer's material and NewItem's nodes have none.
    auto dressed = [](eng::Node* node) {
        auto* renderer = node->Add<eng::SpriteRenderer>();
        renderer->sprite = std::make_shared<eng::Sprite>("item", eng::Sprite::Def{.file = "", .rect = {0, 0, 8, 8}});
        return renderer;
    };
    auto fadeOf = [&](eng::SpriteRenderer* r) { return r->GetMaterial().GetFloat(view->FadeAmount); };
    eng::SpriteRenderer* first = dressed(view->itemObject.Get());
    ForgingItemViewComponentSystem::RefreshItemProgress(view, 0.25f);
    EXPECT_EQ(fadeOf(first), 0.25f);

    // Stands for the pool handing over another object. The first renderer must keep 0.25, which
    // shows that the later stroke no longer reaches it.
    eng::Node* other = eng::Node::Create("物品", view->templateObjTransform.Get());
    eng::SpriteRenderer* second = dressed(other);
    view->itemObject = other;
    ForgingItemViewComponentSystem::RefreshItemProgress(view, 0.5f);
    EXPECT_EQ(fadeOf(second), 0.5f);
    EXPECT_EQ(fadeOf(first), 0.25f);

    // The node stays the same while its renderer is replaced, so remembering the node alone is not
    // enough to find the right renderer for the next stroke.
    other->GetWorld().Destroy(second);
    eng::SpriteRenderer* third = dressed(other);
    ForgingItemViewComponentSystem::RefreshItemProgress(view, 0.75f);
    EXPECT_EQ(fadeOf(third), 0.75f);
}

TEST_F(WeaponRackTest, ItemsStackUpwardsTheSeventhOnHiddenAndSellInArrivalOrder) {
    WeaponRackPointViewComponent* point = PointAt(1, 0);
    // One item at a time, each given the full placement wait, so that the order of arrival is
    // beyond doubt.
    for (int i = 0; i < 8; ++i) {
        Place(101);
        RunMs(420);
    }
    ASSERT_EQ(Point::GetCount(point), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Places are 0.3 apart: the item at index 5 stands at 1.5 and is the last one shown, while
        // those at 6 and 7 keep their heights but are hidden.
        EXPECT_NEAR(Height(items_[i], point), 0.3f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(Shown(items_[i]), i < 6);
        EXPECT_EQ(items_[i]->Parent(), point);
    }

    EXPECT_EQ(Point::SaleItem(point), items_[0]);
    // The rest moves down one place at once; the item now at index 5 comes into view.
    for (int i = 1; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown(items_[i]), i - 1 < 6);
        if (i - 1 < 6) {
            // Item 6 drops from index 6 to 5, so it is shown at 0.3 * 5 = 1.5. Item 7 moves to
            // index 6 and stays hidden.
            EXPECT_NEAR(Height(items_[i], point), 0.3f * static_cast<float>(i - 1), 1e-4f);
        }
    }
    for (int i = 1; i < 8; ++i) EXPECT_EQ(Point::SaleItem(point), items_[i]);
    EXPECT_FALSE(Point::SaleItem(point)) << "an empty point sells nothing";
    // One sale above and seven in the loop make 8; the attempt on the empty point raises no event.
    EXPECT_EQ(SalesSeen(), 8);
}

// An item's place is counted as it lands, before its placement wait; as it joins the stack after the wait
// it takes its true place: above one that landed with it, and down onto the place a sale emptied meanwhile.
TEST_F(WeaponRackTest, AnItemJoiningTheStackTakesItsTruePlace) {
    WeaponRackPointViewComponent* point = PointAt(1, 0);
    Place(101);
    Place(101);
    RunMs(200);
    EXPECT_EQ(Point::GetCount(point), 0) << "an item is counted only after its placement wait";
    RunMs(220);
    ASSERT_EQ(Point::GetCount(point), 2);
    EXPECT_NEAR(Height(items_[0], point), 0.0f, 1e-4f);
    EXPECT_NEAR(Height(items_[1], point), 0.3f, 1e-4f) << "landed together, one above the other";

    // The third item lands while two are stacked, so index 2, at 0.6, is counted for it. The sale
    // during its wait leaves one item on the point, and it has to join at index 1, at 0.3.
    Place(101);
    RunMs(200);
    EXPECT_EQ(Point::SaleItem(point), items_[0]) << "a sale while the third waits";
    EXPECT_NEAR(Height(items_[1], point), 0.0f, 1e-4f);
    RunMs(220);
    ASSERT_EQ(Point::GetCount(point), 2);
    EXPECT_NEAR(Height(items_[2], point), 0.3f, 1e-4f) << "no gap under it";

    // The seventh place and above hide; an item counted there that joins lower comes into view.
    for (int i = 0; i < 5; ++i) {
        Place(101);
        RunMs(420);
    }
    // Two items were left and five were added. The stack now runs from items_[1] to items_[7],
    // which puts items_[7] at index 6, the first hidden place.
    ASSERT_EQ(Point::GetCount(point), 7);
    EXPECT_FALSE(Shown(items_[7])) << "the seventh of the stack";
    // This is items_[8], landing above seven others. Two sales during its wait leave five, so it
    // joins at index 5: in view, at 0.3 * 5 = 1.5.
    Place(101);
    RunMs(200);
    Point::SaleItem(point);
    Point::SaleItem(point);
    RunMs(220);
    ASSERT_EQ(Point::GetCount(point), 6);
    EXPECT_TRUE(Shown(items_[8])) << "counted eighth, joined sixth";
    EXPECT_NEAR(Height(items_[8], point), 1.5f, 1e-4f);
}

// A frame long enough to end the placement wait and the slide to the counted place at once (a stutter, or
// a long --step-ms) leaves the item in its true place too.
TEST_F(WeaponRackTest, ALongFrameAtTheEndOfThePlacementWaitLeavesTheItemInItsPlace) {
    WeaponRackPointViewComponent* point = PointAt(1, 0);
    // Runs a single engine frame of 250 ms instead of the usual 20 ms ones, so that several timed
    // steps fall due within it.
    auto longFrame = [this] { driver_->GetEngine().RunFrame(0.25f); };
    Place(101);
    Place(101);
    // The run stops shortly before the wait ends. The 250 ms frame then carries the time to 530
    // ms, past both the wait and the slide.
    RunMs(280);
    longFrame();
    ASSERT_EQ(Point::GetCount(point), 2);
    EXPECT_NEAR(Height(items_[1], point), 0.3f, 1e-4f);

    Place(101);
    RunMs(200);
    // The sale lowers the third item's place from index 2 to index 1 during its wait, so a slide
    // that ended on the counted place would leave it at 0.6.
    Point::SaleItem(point);
    longFrame();
    longFrame();
    ASSERT_EQ(Point::GetCount(point), 2);
    EXPECT_NEAR(Height(items_[2], point), 0.3f, 1e-4f);
}

// What an item on a rack shows of itself.
struct ItemLook {
    bool shown = false, colourShown = false, groundShown = false;
    const eng::Sprite* groundSprite = nullptr;
    eng::Color groundColor;
    eng::Vec3 rootScale, colourScale, groundScale, rootTurn, colourTurn, groundTurn;
    float fade = 0;

    static ItemLook Of(ForgingItemViewComponent* view) {
        ItemLook l;
        eng::Node* root = view->templateObjTransform.Get();
        eng::Node* colour = view->itemObject.Get();
        eng::Node* ground = view->groundItemObject.Get();
        // A view whose objects are gone gives the default look, with a null groundSprite.
        if (!root || !colour || !ground) return l;
        l.shown = root->ActiveInHierarchy();
        l.colourShown = colour->ActiveSelf();
        l.groundShown = ground->ActiveSelf();
        l.groundSprite = ground->Get<eng::SpriteRenderer>()->sprite.get();
        l.groundColor = ground->Get<eng::SpriteRenderer>()->color;
        l.rootScale = root->LossyScale();
        l.colourScale = colour->LocalScale();
        l.groundScale = ground->LocalScale();
        l.rootTurn = root->EulerAngles();
        l.colourTurn = colour->LocalEulerAngles();
        l.groundTurn = ground->LocalEulerAngles();
        l.fade = colour->Get<eng::SpriteRenderer>()->GetMaterial().GetFloat(view->FadeAmount);
        return l;
    }
};

void ExpectSameLook(const ItemLook& a, const ItemLook& b) {
    EXPECT_EQ(a.shown, b.shown);
    EXPECT_EQ(a.colourShown, b.colourShown);
    EXPECT_EQ(a.groundShown, b.groundShown);
    EXPECT_EQ(a.groundSprite, b.groundSprite);
    // Two default looks would agree in every other field. This check makes the comparison fail
    // when both views had lost their objects.
    EXPECT_NE(a.groundSprite, nullptr);
    for (auto [x, y] : {std::pair{a.groundColor.r, b.groundColor.r}, {a.groundColor.a, b.groundColor.a},
                        {a.fade, b.fade}})
        EXPECT_FLOAT_EQ(x, y);
    for (auto [x, y] : {std::pair{a.rootScale, b.rootScale}, {a.colourScale, b.colourScale}, {a.groundScale, b.groundScale},
                        {a.rootTurn, b.rootTurn}, {a.colourTurn, b.colourTurn}, {a.groundTurn, b.groundTurn}})
        EXPECT_LT((x - y).Length(), 1e-3f) << x.x << "," << x.y << "," << x.z << " vs " << y.x << "," << y.y << "," << y.z;
}

TEST_F(WeaponRackTest, AnItemHiddenDeepInTheStackLendsItsViewToThePoolAndComesUpAsItWas) {
    // Items of table 101 show a sprite; each gets a pooled view as on the anvil and rides in as on a cart.
    std::vector<DocForgingItem> rows;
    // Replaces the whole item table, so every id the forging tables may refer to needs a row. Only
    // item 10 gets a template.
    for (int id : {10, 11, 12, 13, 14, 20, 21, 22}) {
        rows.emplace_back();
        rows.back().Id = id;
        rows.back().TemplatePath = id == 10 ? "T_Item_Dagger" : "";
    }
    files_[std::string(TbForgingItem::kFileKey)] = testing::KeyedFile(rows);
    ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
    WeaponRackPointViewComponent* point = PointAt(1, 0);
    // Looks the view up anew at each call, since the objects it refers to change as the item is
    // hidden and shown.
    auto view = [&](size_t i) { return items_[i]->GetComponent<ForgingItemViewComponent>(); };
    for (int i = 0; i < 9; ++i) {
        ForgingTable* table = Table(101);
        Ref<ForgingTableItem> item = table->AddChild<ForgingTableItem>(table->itemId);
        item->parentForgingTable = table;
        Ref<ForgingItemViewComponent> shown = item->AddComponent<ForgingItemViewComponent>();
        Await(ForgingItemViewComponentSystem::Load(shown, nullptr));
        ForgingItemViewComponentSystem::StopProgress(shown);
        // A scale other than 1 and a different turn for each item make it visible whether both
        // survive the trip through the pool.
        shown->templateObjTransform->SetLocalScale({0.6f, 0.6f, 0.6f});
        shown->templateObjTransform->SetLocalEulerAngles({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
        items_.push_back(item);
        Rack::AddNewItem(Rack(1), item, std::make_shared<CoCancellationToken>()).StartDetached();
        RunMs(420);
    }
    ASSERT_EQ(Point::GetCount(point), 9);
    // Items 0 to 5 keep their root objects; items 6 to 8 have given theirs back.
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(view(i)->templateObjTransform != nullptr, i < 6) << i;
    // Item 6 puts its object into the pool as it is hidden, item 7 is built from that object and
    // returns it, and item 8 does the same. One object is left, not three.
    EXPECT_EQ(Idle(kForgingItemTemplate), 1u) << "the hidden items took turns with one object";

    // The sale brings the seventh into view: it looks as its neighbour that was never hidden, only higher.
    Ref<ForgingTableItem> sold = Point::SaleItem(point);
    EXPECT_EQ(sold, items_[0]);
    ASSERT_TRUE(view(6)->templateObjTransform);
    EXPECT_NEAR(Height(items_[6], point), 0.3f * 5, 1e-4f);
    // Item 6 took the one idle object. The sold item has not given its own back yet, or the count
    // would be 1.
    EXPECT_EQ(Idle(kForgingItemTemplate), 0u);
    // Item 6 was turned by 60 degrees and item 5 by 50, so taking 10 off makes the two looks
    // comparable.
    ItemLook comeUp = ItemLook::Of(view(6)), neverHidden = ItemLook::Of(view(5));
    // Their turns differed on the carts (by 10 degrees an item) and stay as they were.
    comeUp.rootTurn.z -= 10.0f;
    ExpectSameLook(comeUp, neverHidden);
    EXPECT_TRUE(comeUp.shown);
    EXPECT_FALSE(view(7)->templateObjTransform);

    for (size_t i = 1; i < 9; ++i) EXPECT_EQ(Point::SaleItem(point), items_[i]) << "still sold in arrival order";
    EXPECT_EQ(SalesSeen(), 9);
}

TEST_F(WeaponRackTest, AnItemGoesToItsTablesPointWhicheverRackCaughtIt) {
    // Rack 0 in a case means that the item has no point to go to.
    struct Case {
        int table, catchingRack, rack, point;
    };
    // Table 201 names point 5 of rack 2, which has four points: its item is lost, never sold.
    for (Case c : {Case{101, 3, 1, 0}, Case{102, 1, 3, 2}, Case{201, 2, 0, 0}}) {
        SCOPED_TRACE(c.table);
        Place(c.table, c.catchingRack);
        RunMs(420);
        Ref<ForgingTableItem> item = items_.back();
        if (c.rack == 0) {
            EXPECT_TRUE(item->IsDisposed());
        } else {
            EXPECT_EQ(Point::GetCount(PointAt(c.rack, c.point)), 1);
            EXPECT_EQ(item->Parent(), PointAt(c.rack, c.point));
        }
    }
    // The items of tables 101 and 102; the lost one is not counted anywhere.
    EXPECT_EQ(RackSet::GetTotalItemCount(rackSet_), 2);
}

TEST_F(WeaponRackTest, ARackTakesTheItemOffACartAndRemovesTheCart) {
    auto cars = Table(101)->AddComponent<MineCarComponentViewComponent>();
    // Builds a cart as it rides the belt. The item is the cart's child, so disposing the cart
    // disposes the item too, unless a rack has moved it to a point first.
    auto ride = [&]() {
        Ref<MineCarViewComponent> car = MineCarComponentViewComponentSystem::NewCar(cars);
        car->templateObjTransform = eng::Node::Create("cart");
        car->forgingTableItem = NewItem(102);
        car->AddChild(car->forgingTableItem.get());
        return car;
    };
    Ref<MineCarViewComponent> car = ride();
    // SetUp has started the racks, so this one has to be cleared before it can let a cart pass.
    Rack::Clear(Rack(1));
    Rack::CatchCart(Rack(1), car->InstanceId()).StartDetached();
    RunMs(420);
    EXPECT_FALSE(car->IsDisposed()) << "a rack that is not started lets carts pass";

    RackSet::Start(rackSet_);
    // The same cart is offered again, which works because the first attempt left it untouched.
    Rack::CatchCart(Rack(1), car->InstanceId()).StartDetached();
    EXPECT_FALSE(car->templateObjTransform->ActiveSelf()) << "the cart stops and hides at once";
    RunMs(420);
    EXPECT_TRUE(car->IsDisposed());
    EXPECT_EQ(cars->mineCarDict.Count(), 0);
    EXPECT_FALSE(items_.back()->IsDisposed());
    // Rack 1 caught the cart, but the item comes from table 102 and so ends up on rack 3, point 2.
    EXPECT_EQ(items_.back()->Parent(), PointAt(3, 2));

    // A cart removed during the placement takes its item with it.
    Ref<MineCarViewComponent> second = ride();
    Rack::CatchCart(Rack(1), second->InstanceId()).StartDetached();
    // Only 100 ms of the placement have passed, so the item still belongs to the cart when the
    // cart is removed.
    RunMs(100);
    MineCarComponentViewComponentSystem::RemoveACar(cars, second->InstanceId());
    RunMs(400);
    EXPECT_TRUE(items_.back()->IsDisposed());
    // The one item counted here is the first cart's.
    EXPECT_EQ(Point::GetCount(PointAt(3, 2)), 1);
}

TEST_F(WeaponRackTest, ASaleCreditsTheWorldAndItsCoinReachesTheChest) {
    WeaponRackPointViewComponent* point = PointAt(1, 0);
    for (int i = 0; i < 2; ++i) Place(101);
    RunMs(420);
    const double before = world_->saleMoney;
    Point::SaleItem(point);
    Point::SaleItem(point);
    EXPECT_GT(world_->saleMoney, before);
    EXPECT_EQ(SalesSeen(), 2);
    // Bounds the flight from both sides: no coin has landed after 800 ms, and both have after 940
    // ms.
    RunMs(800);
    EXPECT_EQ(chest_->moneyCount, 0) << "the coins are still flying";
    RunMs(140);
    EXPECT_EQ(chest_->moneyCount, 2);
    // Two coins fall in the band from 1 to 10, which shows the second stage.
    EXPECT_TRUE(chest_->progress1->ActiveSelf());
    EXPECT_FALSE(chest_->progress0->ActiveSelf());
    // Coins and income texts go back to their pools after their animations, so the idle counts are
    // read only once those have had time to finish.
    RunMs(2000);
    EXPECT_EQ(Idle(kSaleCoinTemplate), 2u);
    EXPECT_EQ(Idle(kIncomeTextTemplate), 2u);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WeaponRackTest, HidingTheWorldCutsEveryCoinAndTextShortAndDropsTheItems) {
    WeaponRackPointViewComponent* point = PointAt(1, 0);
    for (int i = 0; i < 4; ++i) Place(101);
    RunMs(420);
    Point::SaleItem(point);
    // The gap puts the two flights at different stages. Both are still in the air when Clear is
    // called, 200 ms and 100 ms after their sales.
    RunMs(100);
    Point::SaleItem(point);
    RunMs(100);
    RackSet::Clear(rackSet_);
    EXPECT_EQ(RackSet::GetTotalItemCount(rackSet_), 0);
    EXPECT_TRUE(items_[2]->IsDisposed());
    EXPECT_TRUE(items_[3]->IsDisposed());
    EXPECT_EQ(Idle(kSaleCoinTemplate), 2u) << "both flights, not only the latest, end at once";
    EXPECT_EQ(Idle(kIncomeTextTemplate), 2u);
    // Longer than a whole flight, so a coin that was still under way would have reached the chest
    // by now.
    RunMs(1500);
    EXPECT_EQ(chest_->moneyCount, 0) << "a coin cut short adds nothing";

    Place(101);
    RunMs(420);
    EXPECT_EQ(Point::GetCount(point), 1) << "placing goes on; only catching carts stops";
}

TEST_F(WeaponRackTest, IncomeTextShowsTheBoostProduct) {
    struct Case {
        double income;
        float mul;
        const char* text;
    };
    // The multiplier changes the decoration, not the amount: 1500 at 1.5 still reads 1.5K. The
    // cases at 1.5 and below are plain, 2 and 2.5 add the factor at 120% size, and 3 and 8 use
    // 180%.
    for (Case c : {Case{12, 1.0f, "+12"}, Case{1500, 1.5f, "+1.5K"},
                   Case{12, 2.0f, "<color=#FFB000><size=120%>+12 x2</color>"},
                   Case{12, 2.5f, "<color=#FFB000><size=120%>+12 x2.5</color>"},
                   Case{12, 3.0f, "<color=#FFB000><size=180%>+12 x3</color>"},
                   Case{12, 8.0f, "<color=#FFB000><size=180%>+12 x8</color>"}}) {
        EXPECT_EQ(Point::IncomeText(c.income, c.mul), c.text);
    }
}

TEST_F(WeaponRackTest, TheChestShowsOneStagePerCountBand) {
    eng::Node* stages[] = {chest_->progress0.Get(), chest_->progress1.Get(), chest_->progress2.Get(),
                           chest_->progress3.Get()};
    // Returns the index of the active stage, or -1 if none is active, and fails the test if two
    // are active at once.
    auto shown = [&] {
        int on = -1;
        for (int i = 0; i < 4; ++i) {
            if (stages[i]->ActiveSelf()) {
                EXPECT_EQ(on, -1) << "only one stage shows";
                on = i;
            }
        }
        return on;
    };
    struct Case {
        int count, stage;
    };
    // From 21 to 30 the stages keep their state, so the second stays.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{10, 1}, Case{11, 2}, Case{20, 2}, Case{25, 2}, Case{30, 2},
                   Case{31, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.count);
        // The loop below only counts upwards, so the final case has to bring the count down from
        // 31 by hand.
        if (c.count == 0) chest_->moneyCount = 0;
        // The count climbs one coin at a time with a refresh after each, because the result can
        // depend on the stage before. 25 shows stage 2 only because 20 was passed on the way; a
        // jump from 0 would leave stage 0.
        while (chest_->moneyCount < c.count) {
            ++chest_->moneyCount;
            Chest::Refresh(chest_);
        }
        // For a count of 0 the loop does not run, so this call is the one that updates the stages.
        Chest::Refresh(chest_);
        EXPECT_EQ(shown(), c.stage);
    }
}

TEST_F(WeaponRackTest, AtMostFourChestEffectsPlayAndTheirCountNeverGoesBelowZero) {
    for (int i = 0; i < 5; ++i) Chest::AddCount(chest_);
    EXPECT_EQ(chest_->moneyCount, 5) << "every coin counts and animates";
    // The fifth coin finds four effects already counted. The places are taken at once, before the
    // effects themselves appear in runningVfx.
    EXPECT_EQ(chest_->currentVfxCount, 4);
    RunMs(100);
    EXPECT_EQ(chest_->runningVfx.size(), 4u);
    RunMs(1500);
    EXPECT_EQ(chest_->currentVfxCount, 0);
    EXPECT_EQ(Idle(kChestVfxTemplate), 4u);

    // Of the four idle effects three are taken and one stays in the pool, so 4 idle after the
    // disposal means that all three came back.
    for (int i = 0; i < 3; ++i) Chest::AddCount(chest_);
    RunMs(100);
    chest_->Dispose();
    EXPECT_EQ(chest_->currentVfxCount, 0);
    EXPECT_EQ(Idle(kChestVfxTemplate), 4u) << "the destroyed chest's effects all went back";
    // Runs past the time at which the effects would have ended by themselves, to show that their
    // end is not subtracted a second time.
    RunMs(2000);
    EXPECT_EQ(chest_->currentVfxCount, 0);
}

TEST_F(WeaponRackTest, CollectingEmptiesTheShownWorldsChestOnly) {
    for (int i = 0; i < 12; ++i) Chest::AddCount(chest_);
    // The handler goes by the current world, which the fixture does not set, so world_ has to be
    // made the shown one.
    worlds_->currentWorld = world_;
    // The three events cover nothing to collect, money rising from 5 to 9, and money falling from
    // 9 to 0. Only the last empties the chest.
    EventSystem::Instance()->Publish(Client(), SaleMoneyRefreshEvent{0, 0});
    EventSystem::Instance()->Publish(Client(), SaleMoneyRefreshEvent{5, 9});
    EXPECT_EQ(chest_->moneyCount, 12) << "new sales start no flight";
    EventSystem::Instance()->Publish(Client(), SaleMoneyRefreshEvent{9, 0});
    EXPECT_EQ(chest_->moneyCount, 0);
    EXPECT_TRUE(chest_->progress0->ActiveSelf());
}

}  // namespace
}  // namespace forge
