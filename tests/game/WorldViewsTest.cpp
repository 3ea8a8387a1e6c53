// The world on screen after a new game's start-up with this build's tables and content: every world built,
// the first one shown with its floors, tables, camera range and reset panel; a finished item rides its cart
// down the belts into the rack trigger, and so do the later carts that reuse a caught cart's view object and
// the carts that bunch up behind a slow one, through a pickup over the belt and down the floors' walls past
// their joints; the hand-off waits for a cart that is still loading and refuses a cart that has no view
// object; a line that opens off screen leaves the camera's pan range alone, and either end of that range
// shows a floor between the main screen's bottom panel and its bar; the belts of every world follow their own
// world's cart speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boosts/model/DoubleIncomeComponent.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/ResearchSystem.h"
#include "game/model/TimeFormat.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/ui/UIForgeTableUnlock.h"
#include "game/ui/UIMain.h"
#include "game/views/ConveyorViewComponent.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/MineCarViews.h"
#include "game/views/ProductionLineViews.h"
#include "game/views/WorldViews.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/physics/Physics2D.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/core/ClientSceneManagerComponent.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "shops/village/VillageViews.h"
#include "tests/common/NewGameFixture.h"
#include "tests/common/ScreenRect.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/camera/CameraTouchMove.h"
#include "ui/camera/TouchComponent.h"
#include "ui/effects/VisualHelpers.h"
#include "ui/pool/ViewObjectEntityIdComponent.h"
#include "ui/view/UIFindHelper.h"
#include "ui/widgets/UIUnlockButtonTemplate.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UILoading.h"

namespace forge {
namespace {

// A sprite's rectangle on the screen, as the camera sees it.
test::Rect SpriteScreenRect(const eng::Camera& camera, const eng::SpriteRenderer& r) {
    const eng::Sprite& sprite = *r.sprite;
    const float ppu = sprite.PixelsPerUnit() > 0.0f ? sprite.PixelsPerUnit() : 100.0f;
    const eng::Vec2 size = sprite.Size();
    const float x0 = -sprite.Pivot().x * size.x / ppu, y0 = -sprite.Pivot().y * size.y / ppu;
    test::Rect s{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const eng::Vec3 corner :
         {eng::Vec3{x0, y0, 0}, eng::Vec3{x0 + size.x / ppu, y0, 0}, eng::Vec3{x0, y0 + size.y / ppu, 0},
          eng::Vec3{x0 + size.x / ppu, y0 + size.y / ppu, 0}}) {
        const eng::Vec3 p = camera.WorldToScreenPoint(r.GetNode().TransformPoint(corner));
        s = {std::min(s.left, p.x), std::min(s.bottom, p.y), std::max(s.right, p.x), std::max(s.top, p.y)};
    }
    return s;
}

// Records the carts that enter a rack's trigger.
class RackProbe final : public eng::Behaviour {
public:
    std::vector<int64_t> carts;
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        if (eng::LayerToName(other.GetNode().Layer()) != "运输传送带的物体") return;
        if (auto* id = other.GetNode().Get<ViewObjectEntityIdComponent>()) carts.push_back(id->EntityInstanceId);
    }
};

class WorldViewsTest : public test::NewGameTest {
protected:
    // A new game whose first table forges, with a probe on the rack that catches its carts.
    RackProbe* StartFirstTableWatchingTheRack() {
        StartGame();
        eng::Node* rack = UIFindHelper::FindDeepChild(Environment(1), "武器架位置/武器架1");
        EXPECT_NE(rack, nullptr);
        if (!rack) return nullptr;
        auto* probe = rack->Add<RackProbe>();
        producing_ = StartFirstTable();
        view_ = producing_->GetComponent<ForgingTableProducingViewComponent>();
        cars_ = view_->GetComponent<MineCarComponentViewComponent>();
        return probe;
    }

    // Runs until the first table's first item rides its cart; none when it never does.
    MineCarViewComponent* FirstRidingCart() {
        MineCarViewComponent* riding = nullptr;
        driver_->RunUntil([&] {
            for (auto& [id, car] : cars_->mineCarDict)
                if (car->forgingTableItem) riding = car.get();
            return riding != nullptr;
        }, 1500);
        return riding;
    }

    // A new cart of the first table, loaded and given a new item: it rolls from the table's spawn point.
    // None when it got no view object.
    Ref<MineCarViewComponent> ReleaseACart() {
        Ref<MineCarViewComponent> car = MineCarComponentViewComponentSystem::NewCar(cars_);
        MineCarComponentViewComponentSystem::LoadCar(cars_, car).StartDetached();
        driver_->Step(3);
        if (!car->templateObjTransform) return nullptr;
        view_->currentStandByMineCarViewInstanceId = car->InstanceId();
        Ref<ForgingTableItem> item =
            ForgingTableProducingComponentSystem::NewItem(producing_, ForgingTableHelper::Get(game_, 1));
        ForgingTableProducingViewComponentSystem::TransportItemToCar(view_, item).StartDetached();
        return car;
    }

    // World 1's first cart-speed research; none when its first page has none.
    Research* CartSpeedResearch() {
        auto* research = WorldOf(1)->GetComponent<ResearchComponent>();
        for (const Ref<Research>& item :
             ResearchComponentSystem::GetPage(research, ResearchPageType::One)->researchList)
            if (ResearchItemSystem::DocResearch(item.get()).Type == ResearchType::minecar_speed_up)
                return item.get();
        return nullptr;
    }

    ForgingTableProducingComponent* producing_ = nullptr;
    ForgingTableProducingViewComponent* view_ = nullptr;
    MineCarComponentViewComponent* cars_ = nullptr;
};

TEST_F(WorldViewsTest, ANewGameBuildsEveryWorldAndShowsTheFirstWithItsFloorsTablesAndCamera) {
    StartGame();
    // Every configured world stands in the scene at its offset, locked ones included.
    for (auto [id, offset] : std::vector<std::pair<int, float>>{{1, 0.0f}, {2, 100.0f}, {3, 200.0f}}) {
        eng::Node* env = Environment(id);
        ASSERT_NE(env, nullptr) << "world " << id;
        EXPECT_FLOAT_EQ(env->Position().x, offset) << "world " << id;
        EXPECT_NE(FloorObject(id, WorldSystem::GetDocData(WorldOf(id)).ProductionLineId), nullptr) << "world " << id;
        EXPECT_NE(WorldViewComponentSystem::ResetPanelOf(WorldOf(id)), nullptr) << "world " << id;
    }
    EXPECT_EQ(worlds_->currentWorld.get(), WorldOf(1));

    // Line 1 is open, line 2 is the next to buy (its floor on, with its lock sign and no tables), line 3 hidden.
    ASSERT_TRUE(Line(1, 1)->isUnlock);
    EXPECT_TRUE(FloorObject(1, 1)->ActiveSelf());
    auto* second = ProductionLineViewComponentSystem::Of(Line(1, 2));
    EXPECT_TRUE(FloorObject(1, 2)->ActiveSelf());
    EXPECT_TRUE(second->unLockInfoTransform->ActiveSelf());
    EXPECT_FALSE(second->forgingTableStartPoint->ActiveSelf());
    EXPECT_FALSE(FloorObject(1, 3)->ActiveSelf());

    // The first table shows its unlocked face; the second its price, the third the forbidden sign.
    ForgingTableViewComponent* first = TableView(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->threeDCanvasTransform->ActiveSelf());
    EXPECT_TRUE(first->slime->ActiveSelf());
    EXPECT_NE(first->markObj.Get(), nullptr);
    EXPECT_NE(first->tableSpriteRenderer->sprite, nullptr);
    auto* secondSign = TableView(2)->GetComponent<UIUnlockButtonTemplate>();
    ASSERT_NE(secondSign, nullptr);
    EXPECT_TRUE(secondSign->_unlockCostText->GetNode().ActiveSelf());
    EXPECT_NE(secondSign->_unlockCostText->text.find("<sprite name=T_按钮_金币>"), std::string::npos);
    EXPECT_FALSE(TableView(2)->slime->ActiveSelf());
    EXPECT_TRUE(TableView(3)->GetComponent<UIUnlockButtonTemplate>()->_forbidUnlockImg->GetNode().ActiveSelf());

    // The camera is pinned to the world's x, and pans up over the unlocked floors only.
    auto* cameras = game_->GetComponent<CameraComponent>();
    EXPECT_FLOAT_EQ(cameras->mainCamera->GetNode().Position().x, 0.0f);
    TouchMoveData* pan = CameraHelper::TouchMove(game_)->InstanceData();
    EXPECT_FLOAT_EQ(pan->cameraOffsetMinRange.x, 0.0f);
    EXPECT_FLOAT_EQ(pan->cameraOffsetMaxRange.x, 0.0f);
    EXPECT_FLOAT_EQ(pan->cameraOffsetMaxRange.y, ProductionLineSystem::DocData(Line(1, 1)).AddCameraMoveRange.y);

    // The reset panel shows the price of the next reset.
    auto* panel = WorldViewComponentSystem::ResetPanelOf(WorldOf(1))->GetComponent<ESUpdateFactoryViewComponent>();
    EXPECT_FALSE(panel->E_MoneyValue()->text.empty());
}

TEST_F(WorldViewsTest, AFinishedItemRidesItsCartDownTheBeltsIntoTheRackTrigger) {
    RackProbe* probe = StartFirstTableWatchingTheRack();
    ASSERT_NE(probe, nullptr);

    // The finished item lies on a riding cart, its view on the cart's item point.
    MineCarViewComponent* riding = FirstRidingCart();
    ASSERT_NE(riding, nullptr);
    const int64_t cartId = riding->InstanceId();
    EXPECT_EQ(riding->forgingTableItem->Parent(), riding);
    EXPECT_TRUE(riding->rb2D->Simulated());
    auto* itemView = riding->forgingTableItem->GetComponent<ForgingItemViewComponent>();
    ASSERT_NE(itemView, nullptr);
    EXPECT_EQ(itemView->templateObjTransform->Parent(), riding->ItemPoint.Get());
    Ref<ForgingItemViewComponent> fade = itemView;
    // The next item has its own stand-by cart, still unseen.
    EXPECT_GE(cars_->mineCarDict.Count(), 2u);

    const float startX = riding->templateObjTransform->Position().x;
    driver_->RunUntil([&] { return !probe->carts.empty(); }, 3000);
    ASSERT_FALSE(probe->carts.empty()) << "the cart never reached the rack";
    EXPECT_EQ(probe->carts.front(), cartId);
    ASSERT_NE(Root::Instance()->Get(cartId), nullptr);
    EXPECT_GT(riding->templateObjTransform->Position().x, startX);
    // The last stroke's fade has reached its goal and stopped: items on the racks cost nothing a frame.
    ASSERT_TRUE(fade);
    EXPECT_FALSE(fade->isUpdate);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Caught carts go back to the pool and come out again as later items' carts: each ride starts from rest,
// so every cart of the table reaches the rack, the reused ones too.
TEST_F(WorldViewsTest, EveryCartOfATableReachesTheRackAlsoWhenItsViewObjectComesFromThePool) {
    RackProbe* probe = StartFirstTableWatchingTheRack();
    ASSERT_NE(probe, nullptr);

    std::vector<int64_t> released;
    std::vector<const eng::Node*> objects;
    driver_->RunUntil([&] {
        for (auto& [id, car] : cars_->mineCarDict) {
            if (!car->forgingTableItem || std::find(released.begin(), released.end(), id) != released.end()) continue;
            released.push_back(id);
            objects.push_back(car->templateObjTransform.Get());
        }
        return probe->carts.size() >= 6;
    }, 120 * 50);
    ASSERT_EQ(probe->carts.size(), 6u) << "released " << released.size() << " carts";
    // The first six released carts, in order; some of them rode on a view object that had been caught before.
    EXPECT_EQ(probe->carts, std::vector<int64_t>(released.begin(), released.begin() + 6));
    std::vector<const eng::Node*> firstSix(objects.begin(), objects.begin() + 6);
    std::sort(firstSix.begin(), firstSix.end());
    EXPECT_NE(std::adjacent_find(firstSix.begin(), firstSix.end()), firstSix.end()) << "no view object was reused";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Carts bunch up: a rare item's cart rolls slower and the next ones catch up with it, a table releases its
// cart where it stands, often next to one passing by. They ride on through each other instead of pushing
// one another off the belts, where nothing moves them any more.
TEST_F(WorldViewsTest, CartsThatCatchUpWithASlowCartAllReachTheRack) {
    RackProbe* probe = StartFirstTableWatchingTheRack();
    ASSERT_NE(probe, nullptr);

    // A slow cart, then five at the pace of a fast table.
    std::vector<int64_t> released;
    for (int i = 0; i < 6; ++i) {
        Ref<MineCarViewComponent> car = ReleaseACart();
        ASSERT_NE(car, nullptr);
        if (i == 0) car->rb2D->SetDrag(6.0f);  // as a rare item's cart, a third as fast
        released.push_back(car->InstanceId());
        driver_->Step(10);
    }
    auto caught = [&](int64_t id) { return std::count(probe->carts.begin(), probe->carts.end(), id); };
    driver_->RunUntil([&] { return std::all_of(released.begin(), released.end(), caught); }, 30 * 50);
    for (size_t i = 0; i < released.size(); ++i) EXPECT_EQ(caught(released[i]), 1) << "cart " << i;
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A cask or a clock floats where its spawn point is, over a belt as well: the carts ride on through its
// collider, which is there for taps, and a tap still finds it.
TEST_F(WorldViewsTest, CartsRideThroughAPickupFloatingOverTheBelt) {
    RackProbe* probe = StartFirstTableWatchingTheRack();
    ASSERT_NE(probe, nullptr);
    MineCarViewComponent* riding = FirstRidingCart();
    ASSERT_NE(riding, nullptr);
    const int64_t cartId = riding->InstanceId();

    // A pickup's collider a little ahead of the cart, across its way.
    const eng::Vec3 at = riding->templateObjTransform->Position() + eng::Vec3{1.0f, 0.0f, 0.0f};
    eng::Node* pickup = eng::Node::Create("pickup", Environment(1));
    pickup->SetLayer(eng::NameToLayer(kRayLayer));
    pickup->SetPosition(at);
    pickup->Add<eng::BoxCollider2D>()->SetSize({0.9f, 0.9f});

    driver_->RunUntil([&] { return !probe->carts.empty(); }, 3000);
    ASSERT_FALSE(probe->carts.empty()) << "the pickup held the cart up";
    EXPECT_EQ(probe->carts.front(), cartId);
    eng::Collider2D* tapped = eng::Physics2D::Current().OverlapPoint({at.x, at.y}, kRayLayer);
    ASSERT_NE(tapped, nullptr);
    EXPECT_EQ(&tapped->GetNode(), pickup);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Every floor has its own wall beside the down belt, overlapping the next floor's. The belts push carts
// against it, and a cart slides down it past each joint to the wall below instead of catching there.
TEST_F(WorldViewsTest, ACartSlidingDownTheWallPassesTheJointsBetweenTheFloors) {
    RackProbe* probe = StartFirstTableWatchingTheRack();
    ASSERT_NE(probe, nullptr);
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e30);
    UnlockEverything(WorldOf(1));
    std::vector<eng::BoxCollider2D*> walls;
    driver_->RunUntil([&] {
        walls.clear();
        for (eng::BoxCollider2D* box : Environment(1)->GetAllInChildren<eng::BoxCollider2D>())
            if (box->GetNode().Name() == "右墙") walls.push_back(box);
        return walls.size() >= 3;
    }, 200);
    ASSERT_GE(walls.size(), 3u) << "the floors' conveyors never showed";
    auto y = [](const eng::BoxCollider2D* box) { return box->GetNode().Position().y; };
    std::sort(walls.begin(), walls.end(), [&](auto* a, auto* b) { return y(a) > y(b); });
    const float wallFace = walls[0]->GetNode().Position().x - walls[0]->Size().x / 2;

    Ref<MineCarViewComponent> car = ReleaseACart();
    ASSERT_NE(car, nullptr);
    // On the top floor's down belt, against its wall, a little above the joint with the wall below.
    auto* cartBox = dynamic_cast<eng::BoxCollider2D*>(car->collider2D.Get());
    ASSERT_NE(cartBox, nullptr);
    const float cartHalfWidth = cartBox->Size().x / 2;
    const float joint = y(walls[1]) + walls[1]->Size().y / 2;
    car->templateObjTransform->SetPosition({wallFace - cartHalfWidth, joint + 0.5f, 0.0f});

    const int64_t id = car->InstanceId();
    auto caught = [&] { return std::find(probe->carts.begin(), probe->carts.end(), id) != probe->carts.end(); };
    driver_->RunUntil(caught, 30 * 50);
    EXPECT_TRUE(caught()) << "the cart stopped at " << car->templateObjTransform->Position().y;
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WorldViewsTest, TheHandOffWaitsForALoadingCartAndNeverRollsACartWithoutAView) {
    StartGame();
    ForgingTableProducingComponent* producing = StartFirstTable();
    auto* view = producing->GetComponent<ForgingTableProducingViewComponent>();
    auto* cars = view->GetComponent<MineCarComponentViewComponent>();
    Ref<ForgingTableItem> item = producing->CurrentItem;
    ASSERT_TRUE(item);
    // The item is done before its stand-by cart has its view object: it waits for the cart and rides it.
    MineCarViewComponent* standBy = MineCarComponentViewComponentSystem::GetACar(cars, view->currentStandByMineCarViewInstanceId);
    ASSERT_NE(standBy, nullptr);
    ASSERT_TRUE(standBy->isLoading);
    ForgingTableProducingViewComponentSystem::TransportItemToCar(view, item).StartDetached();
    driver_->Step(3);
    EXPECT_FALSE(item->IsDisposed());
    EXPECT_EQ(standBy->forgingTableItem.get(), item.get());
    EXPECT_TRUE(standBy->rb2D->Simulated());

    // A cart whose view object could not be made is dropped at the hand-off, with the item.
    Ref<MineCarViewComponent> broken = MineCarComponentViewComponentSystem::NewCar(cars);
    broken->templatePath = "没有这个矿车";
    MineCarComponentViewComponentSystem::LoadCar(cars, broken).StartDetached();
    driver_->Step(3);
    EXPECT_EQ(broken->templateObjTransform.Get(), nullptr);
    view->currentStandByMineCarViewInstanceId = broken->InstanceId();
    Ref<ForgingTableItem> lost = ForgingTableProducingComponentSystem::NewItem(producing, ForgingTableHelper::Get(game_, 1));
    ForgingTableProducingViewComponentSystem::TransportItemToCar(view, lost).StartDetached();
    driver_->Step(1);
    EXPECT_TRUE(lost->IsDisposed());
    EXPECT_EQ(MineCarComponentViewComponentSystem::GetACar(cars, broken->InstanceId()), nullptr);
}

TEST_F(WorldViewsTest, ABoughtFloorsCountdownPanelCountsDownAfterFramesHidden) {
    StartGame();
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e30);
    std::vector<Ref<ForgingTable>> tables;
    for (auto& [id, table] : Line(1, 1)->GetComponent<ForgingTableComponent>()->childWithConfigIdDict) tables.push_back(table);
    for (Ref<ForgingTable>& table : tables)
        if (!table->isUnlock) ForgingTableSystem::Unlock(table);
    Ref<ProductionLine> line = Line(1, 2);
    ProductionLineViewComponent* floor = ProductionLineViewComponentSystem::Of(line);
    ASSERT_NE(floor, nullptr);
    auto* panel = floor->GetComponent<ProductionLineCostTimeViewComponent>();
    ASSERT_NE(panel, nullptr);
    // Hidden for many frames first: the panel has nothing to count down then.
    driver_->Step(30);
    ASSERT_FALSE(panel->isShow);

    ProductionLineViewComponentSystem::Unlock(floor);
    ASSERT_FALSE(line->isUnlock);
    ASSERT_GT(line->unlockCostTime, 2.0f);
    ASSERT_TRUE(panel->isShow);
    eng::Text* rest = panel->esProductionLineUnlockInfo->GetComponent<ESProductionLineUnlockInfoViewComponent>()->E_RestTime();
    ASSERT_NE(rest, nullptr);
    // Shown, it writes the time left in each frame, the seconds as they go down included.
    driver_->Step(3);
    EXPECT_EQ(rest->text, TimeFormat::HourMinuteSecondFormat(line->unlockCostTime));
    const float before = line->unlockCostTime;
    driver_->RunUntil([&] { return line->unlockCostTime < before; }, 200);
    driver_->Step(1);
    ASSERT_LT(line->unlockCostTime, before);
    EXPECT_EQ(rest->text, TimeFormat::HourMinuteSecondFormat(line->unlockCostTime));
}

TEST_F(WorldViewsTest, ALineOpeningOffScreenLeavesThePanRangeOfWhatTheCameraShows) {
    StartGame();
    CameraTouchMove* pan = CameraHelper::TouchMove(game_);
    auto rise = [&](int line) { return ProductionLineSystem::DocData(Line(1, line)).AddCameraMoveRange.y; };
    // A line of the shown world opens: its floor joins the range.
    ProductionLineSystem::DoUnlock(Line(1, 2));
    EXPECT_FLOAT_EQ(pan->InstanceData()->cameraOffsetMaxRange.y, rise(1) + rise(2));

    // A countdown ends in a hidden world: the shown world keeps its range.
    ProductionLineSystem::DoUnlock(Line(2, 4));
    EXPECT_FLOAT_EQ(pan->InstanceData()->cameraOffsetMaxRange.y, rise(1) + rise(2));

    // One ends while the village holds the camera: the village keeps its range, and the world takes its
    // own, with the new floor, when the player comes back.
    VillageComponentView* village = VillageComponentViewSystem::Of(game_);
    ASSERT_NE(village, nullptr);
    VillageComponentViewSystem::Show(village);
    driver_->Step(30);
    TouchMoveData* villageRange = pan->InstanceData();
    ASSERT_EQ(villageRange, village->villageTouchMoveDataInst.get());
    const float villageTop = villageRange->cameraOffsetMaxRange.y;
    ProductionLineSystem::DoUnlock(Line(1, 3));
    EXPECT_FLOAT_EQ(villageRange->cameraOffsetMaxRange.y, villageTop);
    VillageComponentViewSystem::Hide(village).StartDetached();
    driver_->Step(30);
    EXPECT_FLOAT_EQ(pan->InstanceData()->cameraOffsetMaxRange.y, rise(1) + rise(2) + rise(3));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The top floor's lock sign and, once the line is paid for, its countdown panel stand under the top of the
// screen, where the currency bar, the quest and the side buttons lie over the world: at the camera's usual
// height every part of them shows clear of those, and the sign's label clear of its button.
TEST_F(WorldViewsTest, TheTopFloorsLockSignAndCountdownPanelShowClearOfTheInterfaceOverThem) {
    StartGame();
    ProductionLineSystem::DoUnlock(Line(1, 2));
    driver_->Step(5);
    ProductionLineViewComponent* floor = ProductionLineViewComponentSystem::Of(Line(1, 3));
    ASSERT_NE(floor, nullptr);
    ASSERT_TRUE(FloorObject(1, 3)->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(game_->GetComponent<CameraComponent>()->mainCamera->GetNode().Position().y, 0.0f);

    // The main screen's elements at the top, whether or not they show at this moment.
    eng::Node* panel = UIMainSystem::Of(game_)->View()->uiTransform->Find("Panel");
    ASSERT_NE(panel, nullptr);
    std::vector<std::pair<std::string, test::Rect>> above;
    for (const char* name : {"ES_Currency", "ES_Task", "E_SettingButton", "E_NoAdButton"})
        above.emplace_back(name, test::ScreenRectOf(*panel->Find(name)));
    for (const char* group : {"LeftGroup", "RightGroup"})
        for (eng::Node* n : panel->Find(group)->Children())
            above.emplace_back(n->Name(), test::ScreenRectOf(*n));
    auto clear = [&](eng::Node* node, const std::string& what) {
        if (!node) {
            ADD_FAILURE() << what << " not found";
            return test::Rect{};
        }
        EXPECT_TRUE(node->ActiveInHierarchy()) << what;
        const test::Rect s = test::ScreenRectOf(*node);
        EXPECT_GT(s.bottom, 0.0f) << what << " on the screen";
        for (const auto& [name, element] : above)
            EXPECT_FALSE(s.Overlaps(element)) << what << " under " << name;
        return s;
    };

    eng::Node* sign = floor->unLockInfoTransform.Get();
    const test::Rect text = clear(UIFindHelper::FindDeepChild(sign, "解锁描述"), "the sign's label");
    const test::Rect face = clear(UIFindHelper::FindDeepChild(sign, "解锁按钮"), "the sign's button");
    EXPECT_FALSE(text.Overlaps(face)) << "the label on the button";

    // Paid for once the second line's tables are all bought.
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e30);
    std::vector<Ref<ForgingTable>> tables;
    for (auto& [id, table] : Line(1, 2)->GetComponent<ForgingTableComponent>()->childWithConfigIdDict)
        tables.push_back(table);
    for (Ref<ForgingTable>& table : tables)
        if (!table->isUnlock) ForgingTableSystem::Unlock(table);
    ProductionLineViewComponentSystem::Unlock(floor);
    ASSERT_FALSE(Line(1, 3)->isUnlock) << "the line waits out its time";
    driver_->Step(3);
    auto* countdown = floor->GetComponent<ProductionLineCostTimeViewComponent>();
    ASSERT_NE(countdown, nullptr);
    ASSERT_TRUE(countdown->isShow);
    eng::Node* shown = countdown->templateObjTransform.Get();
    for (const char* part : {"Panel", "E_RestTime", "E_AdBtn", "E_GemBtn"})
        clear(UIFindHelper::FindDeepChild(shown, part), std::string("the countdown's ") + part);
    // Its two buttons stand side by side inside the panel's frame, clear of its edges.
    const test::Rect frame = test::ScreenRectOf(*UIFindHelper::FindDeepChild(shown, "Panel"));
    const test::Rect ad = test::ScreenRectOf(*UIFindHelper::FindDeepChild(shown, "E_AdBtn"));
    const test::Rect gem = test::ScreenRectOf(*UIFindHelper::FindDeepChild(shown, "E_GemBtn"));
    EXPECT_GT(ad.left, frame.left) << "the ad button within the frame";
    EXPECT_LT(gem.right, frame.right) << "the diamond button within the frame";
    EXPECT_FALSE(ad.Overlaps(gem));
    for (const test::Rect& button : {ad, gem}) {
        EXPECT_GT(button.bottom, frame.bottom);
        EXPECT_LT(button.top, frame.top);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The income per second stands just over the first floor's tables, below the casks' spawn points there: at
// the camera's usual height it shows clear of every part of those tables, all of them open.
TEST_F(WorldViewsTest, TheIncomePerSecondShowsClearOfTheFirstFloorsTables) {
    StartGame();
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e30);
    UnlockEverything(WorldOf(1));
    driver_->Step(10);
    eng::Camera* camera = game_->GetComponent<CameraComponent>()->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_FLOAT_EQ(camera->GetNode().Position().y, 0.0f) << "the camera at its usual height";
    eng::Node* income =
        UIMainSystem::Of(game_)->View()->uiTransform->Find("Panel/E_TotalIncomePerSecondText");
    ASSERT_NE(income, nullptr);
    ASSERT_TRUE(income->ActiveInHierarchy());
    const test::Rect text = test::ScreenRectOf(*income);

    int parts = 0;
    std::function<void(eng::Node&, const std::string&)> check = [&](eng::Node& n, const std::string& table) {
        if (!n.ActiveInHierarchy()) return;
        const auto* sprite = n.Get<eng::SpriteRenderer>();
        if (sprite && sprite->sprite) {
            ++parts;
            EXPECT_FALSE(text.Overlaps(SpriteScreenRect(*camera, *sprite)))
                << "the text on " << n.Name() << " of table " << table;
        }
        if (n.Get<eng::Graphic>()) {
            ++parts;
            EXPECT_FALSE(text.Overlaps(test::ScreenRectOf(n)))
                << "the text on " << n.Name() << " of table " << table;
        }
        for (eng::Node* child : n.Children()) check(*child, table);
    };
    for (auto& [id, table] : Line(1, 1)->GetComponent<ForgingTableComponent>()->childWithConfigIdDict) {
        ForgingTableViewComponent* view = ForgingTableViewComponentSystem::Of(table.get());
        ASSERT_NE(view, nullptr) << id;
        ASSERT_NE(view->templateObjTransform.Get(), nullptr) << id;
        check(*view->templateObjTransform, std::to_string(id));
    }
    EXPECT_GT(parts, 8) << "the tables' sprites and buttons were looked at";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The first floor stands at the bottom of the world and each floor opened above it lets the camera pan one
// floor higher: with one, two or three floors open, the camera at either end of its range shows a floor's
// tables whole between the main screen's bottom panel and its currency bar (the first floor at the bottom,
// the top open floor at the top), and the reset panel over the floors still on the screen at the top.
TEST_F(WorldViewsTest, EachEndOfThePanRangeShowsAFloorsTablesBetweenTheBottomPanelAndTheBar) {
    StartGame();
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e30);
    eng::Camera* camera = game_->GetComponent<CameraComponent>()->mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    UIMainViewComponent* main = UIMainSystem::Of(game_)->View();
    const float low = test::ScreenRectOf(main->E_BottomGroupImage()->GetNode()).top;
    const float high = test::ScreenRectOf(*main->ESCurrency()->View()->uiTransform).bottom;
    ASSERT_LT(low, high);
    eng::Node* resetPanel = Environment(1)->Find("ES_UpdateFactory/3DCanvas/Panel");
    ASSERT_NE(resetPanel, nullptr);

    // Everything of a floor's tables that shows, sprites and buttons, as one rectangle on the screen.
    auto tablesOf = [&](int line) {
        test::Rect all{INFINITY, INFINITY, -INFINITY, -INFINITY};
        auto add = [&](const test::Rect& r) {
            all = {std::min(all.left, r.left), std::min(all.bottom, r.bottom), std::max(all.right, r.right),
                   std::max(all.top, r.top)};
        };
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            if (!n.ActiveInHierarchy()) return;
            if (const auto* sprite = n.Get<eng::SpriteRenderer>(); sprite && sprite->sprite)
                add(SpriteScreenRect(*camera, *sprite));
            if (n.Get<eng::Graphic>()) add(test::ScreenRectOf(n));
            for (eng::Node* child : n.Children()) walk(*child);
        };
        for (auto& [id, table] : Line(1, line)->GetComponent<ForgingTableComponent>()->childWithConfigIdDict)
            if (ForgingTableViewComponent* view = ForgingTableViewComponentSystem::Of(table.get()))
                if (view->templateObjTransform) walk(*view->templateObjTransform);
        return all;
    };

    for (int open = 1; open <= 3; ++open) {
        ProductionLine* line = Line(1, open);
        if (!line->isUnlock) ProductionLineSystem::DoUnlock(line);
        std::vector<Ref<ForgingTable>> tables;
        for (auto& [id, table] : line->GetComponent<ForgingTableComponent>()->childWithConfigIdDict)
            tables.push_back(table);
        for (Ref<ForgingTable>& table : tables)
            if (!table->isUnlock) ForgingTableSystem::Unlock(table);
        driver_->Step(5);
        const TouchMoveData& range = *CameraHelper::TouchMove(game_)->InstanceData();
        struct End {
            const char* name;
            float y;
            int floor;
        };
        for (const End end : {End{"bottom", range.cameraOffsetMinRange.y, 1},
                              End{"top", range.cameraOffsetMaxRange.y, open}}) {
            CameraHelper::SetPosition(game_, {0.0f, end.y, 0.0f});
            const test::Rect shown = tablesOf(end.floor);
            ASSERT_LT(shown.bottom, shown.top) << "floor " << end.floor << " has tables on show";
            EXPECT_GE(shown.bottom, low) << open << " floors open, camera at the " << end.name << " (y "
                                         << end.y << "): floor " << end.floor << " under the bottom panel";
            EXPECT_LE(shown.top, high) << open << " floors open, camera at the " << end.name << " (y "
                                       << end.y << "): floor " << end.floor << " under the currency bar";
        }
        const test::Rect reset = test::ScreenRectOf(*resetPanel);
        EXPECT_TRUE(reset.bottom >= 0.0f && reset.top <= 1920.0f)
            << open << " floors open, camera at the top: the reset panel off the screen";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(WorldViewsTest, TheResetButtonRebuildsTheWorldsViewAndShowsItAgain) {
    StartGame();
    World* world = WorldOf(1);
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    PlayerInfoComponentSystem::AddMoney(wallet, 1e30);
    auto* lines = world->GetComponent<ProductionLineComponent>();
    UnlockEverything(world);
    driver_->Step(10);
    ASSERT_TRUE(WorldSystem::CanReset(world));
    // Panned up over the floors before the reset.
    CameraTouchMove* pan = CameraHelper::TouchMove(game_);
    pan->SetCameraTargetPos({0.0f, 8.0f, pan->CameraTargetPos().z});

    Ref<WorldViewComponent> old = world->GetComponent<WorldViewComponent>();
    eng::Ref<eng::Node> oldEnvironment = old->environmentObjTransform;
    Ref<ProductionLine> oldFirst = ProductionLineComponentSystem::GetFirst(lines);
    ESUpdateFactory* panel = WorldViewComponentSystem::ResetPanelOf(world);
    const int64_t oldPanelId = panel->Id;
    // Tapped as a player does, once the tables' unlock window is put away: the panel's world-space canvas
    // takes the finger.
    UIComponent* ui = game_->GetComponent<UIComponent>();
    UIComponentSystem::HideWindow<UIForgeTableUnlock>(ui);
    driver_->Step(120);
    driver_->Click(panel->GetComponent<ESUpdateFactoryViewComponent>()->E_UnlockBtn()->GetNode());
    bool mainHiddenBehindLoading = false;
    driver_->RunUntil([&] {
        if (UIComponentSystem::IsWindowInVisible<UILoading>(ui) && !UIComponentSystem::IsWindowInVisible<UIMain>(ui))
            mainHiddenBehindLoading = true;
        auto* now = world->GetComponent<WorldViewComponent>();
        return now && now != old.get() && WorldViewComponentSystem::ResetPanelOf(world);
    }, 600);
    driver_->Step(120);

    EXPECT_EQ(world->resetTimes, 1);
    EXPECT_TRUE(old->IsDisposed());
    EXPECT_EQ(oldEnvironment.Get(), nullptr);
    EXPECT_TRUE(oldFirst->IsDisposed());
    auto* rebuilt = world->GetComponent<WorldViewComponent>();
    ASSERT_NE(rebuilt, nullptr);
    ASSERT_NE(rebuilt->environmentObjTransform.Get(), nullptr);
    EXPECT_FLOAT_EQ(rebuilt->environmentObjTransform->Position().x, 0.0f);
    // The new model's first floor and table are open and on screen; the camera dropped to the floor.
    ProductionLine* first = ProductionLineComponentSystem::GetFirst(world->GetComponent<ProductionLineComponent>());
    ASSERT_NE(ProductionLineViewComponentSystem::Of(first), nullptr);
    EXPECT_TRUE(ProductionLineViewComponentSystem::Of(first)->templateObjTransform->ActiveSelf());
    EXPECT_TRUE(TableView(1)->threeDCanvasTransform->ActiveSelf());
    EXPECT_FLOAT_EQ(pan->CameraTargetPos().y, 0.0f);
    EXPECT_FLOAT_EQ(game_->GetComponent<CameraComponent>()->mainCamera->GetNode().Position().y, 0.0f);
    EXPECT_FALSE(UIComponentSystem::IsWindowInVisible<UILoading>(ui));
    EXPECT_TRUE(mainHiddenBehindLoading) << "the main screen steps aside while the world is rebuilt";
    EXPECT_TRUE(UIComponentSystem::IsWindowInVisible<UIMain>(ui));
    // The panel shows the next reset's price.
    auto* newPanel = WorldViewComponentSystem::ResetPanelOf(world)->GetComponent<ESUpdateFactoryViewComponent>();
    EXPECT_EQ(newPanel->E_MoneyValue()->text, NumberUnitConversion::ToUnit(WorldSystem::GetResetMoneyCost(world), 1000));
    // The old panel let go of its button pictures: resets do not pile up loads.
    for (const auto& [key, handle] : game_->GetComponent<AddressableContainerComponent>()->handles)
        EXPECT_NE(key.Item1, oldPanelId) << "still held for the old panel: " << key.Item2;
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// The belts run at the cart speed of their own world, refreshed when a cart-speed research is bought and when
// the speed-up is claimed or ends, in every world; the belts of a locked floor are off and keep their speed.
TEST_F(WorldViewsTest, EachWorldsBeltsFollowItsCartSpeedThroughResearchAndTheSpeedUp) {
    StartGame();
    // World 2 stays hidden, with its first floor open.
    ASSERT_TRUE(WorldComponentSystem::UnlockWorld(worlds_, 2));
    WorldSystem::UnlockFirst(WorldOf(2));
    driver_->Step(2);
    auto belts = [&](int world, int line) {
        std::vector<float> speeds;
        ConveyorViewComponent* conveyor = ConveyorViewComponentSystem::Of(Line(world, line));
        eng::Node* point = conveyor ? conveyor->transportConveyorPoint.Get() : nullptr;
        if (point)
            for (Conveyor2D* belt : point->GetAllInChildren<Conveyor2D>(true)) speeds.push_back(belt->speed);
        return speeds;
    };
    auto expect = [&](const char* when, float openFirst, float lockedSecond, float hiddenFirst) {
        SCOPED_TRACE(when);
        for (auto [line, speed] :
             {std::pair{belts(1, 1), openFirst}, {belts(1, 2), lockedSecond}, {belts(2, 4), hiddenFirst}}) {
            ASSERT_FALSE(line.empty());
            for (float s : line) EXPECT_FLOAT_EQ(s, speed);
        }
    };
    const float base = UniversalConfigTable().TransportConveyorBaseSpeed();
    const float twice = UniversalConfigTable().TransportSpeedUpMulValue();
    expect("as built", base, base, base);

    // Faster carts in world 1.
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e12);
    Research* carts = CartSpeedResearch();
    ASSERT_NE(carts, nullptr);
    ASSERT_TRUE(ResearchSystem::Unlock(carts));
    const float faster = base * (ResearchItemSystem::DocResearch(carts).AddValue + 1.0f);
    expect("after the research", faster, base, base);

    auto* speedUp = game_->GetComponent<TransportSpeedUpComponent>();
    TransportSpeedUpComponentSystem::AddRestTime(speedUp, 2);
    EventSystem::Instance()->Publish(game_, TransportSpeedUpClaimEvent{});
    expect("while sped up", faster * twice, base, base * twice);
    ASSERT_TRUE(
        driver_->RunUntil([&] { return !TransportSpeedUpComponentSystem::HasRestTime(speedUp); }, 500));
    expect("once the speed-up is over", faster, base, base);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A floor opened after its world's belts were last refreshed runs at the cart speed of that moment: the
// research bought while it was locked, and the speed-up while it runs.
TEST_F(WorldViewsTest, AFloorOpenedLaterRunsItsBeltsAtTheCartSpeedOfThatMoment) {
    StartGame();
    auto belts = [&](int line) {
        std::vector<float> speeds;
        ConveyorViewComponent* conveyor = ConveyorViewComponentSystem::Of(Line(1, line));
        eng::Node* point = conveyor ? conveyor->transportConveyorPoint.Get() : nullptr;
        if (point)
            for (Conveyor2D* belt : point->GetAllInChildren<Conveyor2D>(true)) speeds.push_back(belt->speed);
        return speeds;
    };
    PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(game_), 1e12);
    Research* carts = CartSpeedResearch();
    ASSERT_NE(carts, nullptr);
    ASSERT_TRUE(ResearchSystem::Unlock(carts));
    const float faster = UniversalConfigTable().TransportConveyorBaseSpeed() *
                         (ResearchItemSystem::DocResearch(carts).AddValue + 1.0f);
    const float twice = UniversalConfigTable().TransportSpeedUpMulValue();

    ProductionLineSystem::DoUnlock(Line(1, 2));
    driver_->Step(2);
    ASSERT_FALSE(belts(2).empty());
    for (float s : belts(2)) EXPECT_FLOAT_EQ(s, faster) << "opened after the research";

    auto* speedUp = game_->GetComponent<TransportSpeedUpComponent>();
    TransportSpeedUpComponentSystem::AddRestTime(speedUp, 2);
    EventSystem::Instance()->Publish(game_, TransportSpeedUpClaimEvent{});
    ProductionLineSystem::DoUnlock(Line(1, 3));
    driver_->Step(2);
    ASSERT_FALSE(belts(3).empty());
    for (float s : belts(3)) EXPECT_FLOAT_EQ(s, faster * twice) << "opened while sped up";
    ASSERT_TRUE(
        driver_->RunUntil([&] { return !TransportSpeedUpComponentSystem::HasRestTime(speedUp); }, 500));
    for (float s : belts(3)) EXPECT_FLOAT_EQ(s, faster) << "once the speed-up is over";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Money changes refresh only the reset panel of the world on screen: a world switched to shows its own panel
// as it stands now, grey once the money went elsewhere, green once money earned elsewhere pays for its reset.
TEST_F(WorldViewsTest, AWorldSwitchedToShowsItsResetButtonAsItStandsNow) {
    StartGame();
    World* first = WorldOf(1);
    World* second = WorldOf(2);
    PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(game_);
    PlayerInfoComponentSystem::AddMoney(wallet, 1e30);
    ASSERT_TRUE(WorldComponentSystem::UnlockWorld(worlds_, 2));
    UnlockEverything(second);
    driver_->Step(10);
    auto face = [&] {
        auto* view =
            WorldViewComponentSystem::ResetPanelOf(second)->GetComponent<ESUpdateFactoryViewComponent>();
        auto* image = view->E_UnlockBtn()->Get<eng::Image>();
        return image && image->sprite ? image->sprite->Name() : std::string();
    };
    auto switchTo = [&](World* world) {
        WorldViewComponentSystem::Hide(worlds_->currentWorld->GetComponent<WorldViewComponent>())
            .StartDetached();
        WorldComponentSystem::SetCurrentWorld(worlds_, world);
        WorldViewComponentSystem::Show(world->GetComponent<WorldViewComponent>()).StartDetached();
        driver_->Step(2);
    };
    ASSERT_EQ(face(), "T_按钮_绿");
    // Spent while the first world is on screen.
    PlayerInfoComponentSystem::AddMoney(wallet, -wallet->money);
    ASSERT_FALSE(WorldSystem::CanReset(second));
    switchTo(second);
    EXPECT_EQ(face(), "T_按钮_绿_灰色") << "after the money was spent in the first world";
    switchTo(first);
    PlayerInfoComponentSystem::AddMoney(wallet, 1e30);
    ASSERT_TRUE(WorldSystem::CanReset(second));
    switchTo(second);
    EXPECT_EQ(face(), "T_按钮_绿") << "after money was earned in the first world";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace forge
