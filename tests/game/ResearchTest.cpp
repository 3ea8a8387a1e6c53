// A world's research: the offer of the five cheapest locked items, what each purchase costs and pays, the
// sums the formulas read, the red dot, and research read back from a save (including a save that holds
// only the empty research component of earlier builds).

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/model/ResearchSystem.h"
#include "live/model/UnlockFeatureComponent.h"
#include "runtime/serialize/BsonHelper.h"
#include "tests/common/GameFixture.h"

namespace forge {
namespace {

// The offer as a handler of ResearchUnlockEvent sees it.
std::vector<int32_t> g_offerSeenByHandler;

// The handler has no access to the test object, so it leaves the offer in a global for the test to
// read after the purchase.
FORGE_EVENT(ResearchUnlockEventTestRecordOffer, SceneType::Client, ResearchUnlockEvent) {
    // Cleared for each event, so the list shows the last purchase only, and stays empty if the
    // event has no item or the item has no page.
    g_offerSeenByHandler.clear();
    if (auto* page = a.data ? a.data->GetParent<ResearchPage>() : nullptr)
        for (const Ref<Research>& item : page->researchToUnlockList) g_offerSeenByHandler.push_back(item->configId);
    co_return;
}

class ResearchTest : public test::GameTest {
protected:
    void SetUp() override {
        test::GameTest::SetUp();
        NewGame();
        flags_ = scene_->AddComponent<UnlockFeatureComponent>();
    }

    ResearchComponent* ResearchOf(int world) { return WorldOf(world)->GetComponent<ResearchComponent>(); }
    // Null when the component has no page, a state the save test brings about on purpose.
    ResearchPage* Page(int world = 1) { return ResearchComponentSystem::GetPage(ResearchOf(world), ResearchPageType::One); }
    // Searches the current page on each call and returns null for an id that is not on it. Tests
    // call it again after a reset or a load, since an item pointer taken earlier belongs to the
    // old page.
    Research* Item(int id, int world = 1) {
        for (const Ref<Research>& item : Page(world)->researchList)
            if (item->configId == id) return item.get();
        return nullptr;
    }
    // Keeps the order of the list, so comparing ids also checks how the offer is sorted.
    static std::vector<int32_t> Ids(const std::vector<Ref<Research>>& list) {
        std::vector<int32_t> out;
        for (const Ref<Research>& item : list) out.push_back(item->configId);
        return out;
    }
    // Prices scale with the world, so tests state them as multiples of this value rather than as
    // fixed amounts.
    double Mul(int world = 1) { return WorldSystem::GetMulValue(WorldOf(world)); }

    Ref<UnlockFeatureComponent> flags_;
};

TEST_F(ResearchTest, ANewWorldOffersItsFiveCheapestLockedItemsAndTheOfferMovesOnAsTheyAreBought) {
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->researchList.size(), 7u);
    EXPECT_EQ(Ids(Page()->researchToUnlockList), (std::vector<int32_t>{1003, 1002, 1001, 1004, 1005}));
    EXPECT_EQ(Page(2)->researchList.size(), 1u) << "each world has its own page";

    wallet_->money = 1e9;
    // Both currencies are needed, because 1003 is priced in diamonds and the others bought here
    // must not fail for want of money.
    wallet_->diamond = 1e9;
    for (int id : {1002, 1001, 1004, 1005}) ASSERT_TRUE(ResearchSystem::Unlock(Item(id)));
    // Four of the seven items are bought, so three are left and the offer is shorter than five.
    // 1003 keeps its place at the front while 1006 and 1007 move up from behind.
    EXPECT_EQ(Ids(Page()->researchToUnlockList), (std::vector<int32_t>{1003, 1006, 1007}));
    for (int id : {1003, 1006, 1007}) ASSERT_TRUE(ResearchSystem::Unlock(Item(id)));
    EXPECT_TRUE(Page()->researchToUnlockList.empty());
    EXPECT_EQ(ResearchPageSystem::GetFirst(Page()), nullptr);
    EXPECT_EQ(ResearchSystem::GetRedDotCount(Page()), 0);
}

TEST_F(ResearchTest, EachPurchaseTakesItsPriceOnceInItsOwnCurrency) {
    struct Case {
        const char* what;
        int id;
        // Chooses the call: UnlockByGem takes the fixed diamond price, Unlock the item's own price
        // in its own currency.
        bool byGem;
        double money, diamond;
        bool bought;
        double moneyAfter, diamondAfter;
    };
    const double m = Mul();
    // Amounts sit right at the limits. 1002 costs 100 times the world value, so one less must
    // fail; the diamond offer on 1001 takes 10 down to 6, a price of 4, so 3 must fail.
    const Case cases[] = {
        {"money exactly the price", 1002, false, 100 * m, 0, true, 0, 0},
        {"more money than the price", 1002, false, 250 * m, 9, true, 150 * m, 9},
        {"money short by one", 1002, false, 100 * m - 1, 0, false, 100 * m - 1, 0},
        {"a diamond item costs its price times the world in diamonds", 1003, false, 0, 5 * m + 2, true, 0, 2},
        {"the diamond offer costs its fixed diamonds", 1001, true, 7, 10, true, 7, 6},
        {"the diamond offer with too few diamonds", 1001, true, 1e9, 3, false, 1e9, 3},
    };
    for (const Case& c : cases) {
        // A new world component for each case makes the item locked again after a case that bought
        // it.
        scene_->RemoveComponent<WorldComponent>();
        worlds_ = scene_->AddComponent<WorldComponent>();
        wallet_->money = c.money;
        wallet_->diamond = c.diamond;
        // Looked up only after the rebuild, because the previous case's item went with its world.
        Research* item = Item(c.id);
        const bool bought = c.byGem ? ResearchSystem::UnlockByGem(item) : ResearchSystem::Unlock(item);
        EXPECT_EQ(bought, c.bought) << c.what;
        EXPECT_EQ(item->isUnlock, c.bought) << c.what;
        EXPECT_DOUBLE_EQ(wallet_->money, c.moneyAfter) << c.what;
        EXPECT_DOUBLE_EQ(wallet_->diamond, c.diamondAfter) << c.what;
        // With a full wallet, a refusal below can only mean that the item is already bought, not
        // that money is short.
        wallet_->money = wallet_->diamond = 1e12;
        if (c.bought) {
            EXPECT_FALSE(ResearchSystem::Unlock(item)) << c.what << ": bought once only";
            EXPECT_FALSE(ResearchSystem::UnlockByGem(item)) << c.what;
            EXPECT_EQ(wallet_->money, 1e12) << c.what;
        }
    }
}

TEST_F(ResearchTest, TheDiamondOfferRebuildsTheOfferBeforeItsEventGoesOut) {
    wallet_->diamond = 100;
    ASSERT_TRUE(ResearchSystem::UnlockByGem(Item(1003)));
    // 1003 is gone and 1006 has filled the fifth place. An event sent before the rebuild would
    // still have shown 1003 at the front and no 1006.
    EXPECT_EQ(g_offerSeenByHandler, (std::vector<int32_t>{1002, 1001, 1004, 1005, 1006}));
    wallet_->money = 1e9;
    // The ordinary purchase keeps the same order: 1002 has left and 1007 has come in by the time
    // the handler runs.
    ASSERT_TRUE(ResearchSystem::Unlock(Item(1002)));
    EXPECT_EQ(g_offerSeenByHandler, (std::vector<int32_t>{1001, 1004, 1005, 1006, 1007}));
}

TEST_F(ResearchTest, TheFormulasTakeTheSumsOfUnlockedItemsOfTheirTypeAndCondition) {
    WorldSystem::UnlockFirst(WorldOf(1));
    ForgingTable* table = Table(101);  // line 1
    auto* n = NumericalCalculationComponent::Instance();
    // Baselines are read before anything is bought. The checks below compare with them, so they
    // hold whatever the fixture's own numbers are.
    const double income = NumericalCalculationComponentSystem::GetIncome(n, table);
    const float speed = NumericalCalculationComponentSystem::GetHammerSpeed(n, table);
    const int32_t rare = NumericalCalculationComponentSystem::GetRareItemRate(n, table);
    const float carts = NumericalCalculationComponentSystem::GetConvoeySpeed(n, WorldOf(1));
    wallet_->money = wallet_->diamond = 1e12;
    // Line 2's price and speed items and a rare item with a condition change nothing here.
    for (int id : {1005, 1006, 1007}) ASSERT_TRUE(ResearchSystem::Unlock(Item(id)));
    // The items that must not count are bought first. The later factors are still measured from
    // the same baselines, so a wrong share from these would show there too.
    EXPECT_DOUBLE_EQ(NumericalCalculationComponentSystem::GetIncome(n, table), income);
    EXPECT_FLOAT_EQ(NumericalCalculationComponentSystem::GetHammerSpeed(n, table), speed);
    EXPECT_EQ(NumericalCalculationComponentSystem::GetRareItemRate(n, table), rare);

    for (int id : {1001, 1002, 1003, 1004}) ASSERT_TRUE(ResearchSystem::Unlock(Item(id)));
    EXPECT_NEAR(NumericalCalculationComponentSystem::GetIncome(n, table), income * 1.5, income * 1e-6);
    // The sum is added to one: item 1002 gives 0.25, so the speed becomes 1.25 times the baseline.
    EXPECT_FLOAT_EQ(NumericalCalculationComponentSystem::GetHammerSpeed(n, table), speed * 1.25f);
    EXPECT_EQ(NumericalCalculationComponentSystem::GetRareItemRate(n, table), rare + 2) << "2.5 truncated";
    EXPECT_FLOAT_EQ(NumericalCalculationComponentSystem::GetConvoeySpeed(n, WorldOf(1)), carts * 1.2f);
    EXPECT_FLOAT_EQ(ResearchComponentSystem::GetTotalOneTypeSum(ResearchOf(2), ResearchType::minecar_speed_up, 0), 0.0f)
        << "the other world's research is its own";
}

// A rare-item research whose bonus is beyond any count.
class HugeRareResearchTest : public ResearchTest {
protected:
    void SetUp() override {
        // Calls the base fixture directly and skips ResearchTest::SetUp, which would start the
        // game on the unchanged rows. The new tables must be in place before NewGame.
        test::GameTest::SetUp();
        const auto& before = ConfigComponent::Instance()->tables->TbResearch.DataList();
        // The rows are copied because the list belongs to the Tables object that is replaced
        // below.
        std::vector<DocResearch> rows(before.begin(), before.end());
        for (DocResearch& r : rows) {
            // Far above 2147483647, the top of int32_t. Converting such a float straight to an
            // integer is undefined in C++, so the rate has to be limited before the conversion.
            if (r.Id == 1003) r.AddValue = 1e30f;
        }
        files_[std::string(TbResearch::kFileKey)] = testing::KeyedFile(rows);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>(testing::LoaderOver(files_));
        NewGame();
        flags_ = scene_->AddComponent<UnlockFeatureComponent>();
    }
};

TEST_F(HugeRareResearchTest, TheRareRateStopsAtTheTopOfItsRange) {
    WorldSystem::UnlockFirst(WorldOf(1));
    wallet_->diamond = 100;
    ASSERT_TRUE(ResearchSystem::UnlockByGem(Item(1003)));
    EXPECT_EQ(NumericalCalculationComponentSystem::GetRareItemRate(NumericalCalculationComponent::Instance(),
                                                                   Table(101)),
              std::numeric_limits<int32_t>::max());
}

TEST_F(ResearchTest, TheRedDotCountsAffordableOffersAndTheOpenDiamondOffer) {
    const double m = Mul();
    // 1005 costs more than this, and 1003 wants 5 times the world value in diamonds, so three of
    // the five offers count.
    wallet_->money = 400 * m;  // 1002, 1001 and 1004 of the offer
    wallet_->diamond = 3;      // the diamond offer of 1003, not its own price
    EXPECT_EQ(ResearchSystem::GetRedDotCount(Page()), 3);
    // The 3 diamonds were enough before as well, but the diamond offer counts only once its button
    // is unlocked: 3 becomes 4.
    flags_->isResearchAdButtonUnlock = true;
    EXPECT_EQ(ResearchSystem::GetRedDotCount(Page()), 4);
    EXPECT_EQ(ResearchSystem::GetTotalRedDotCount(ResearchOf(1)), 4);
    wallet_->money = 1e12;
    wallet_->diamond = 1e12;
    // The page still holds seven locked items, all within reach of this wallet, but only the five
    // on offer can add to the dot.
    EXPECT_EQ(ResearchSystem::GetRedDotCount(Page()), 6) << "five offers and the diamond offer";
}

TEST_F(ResearchTest, ResearchComesBackFromTheSaveAndAnEmptyComponentOfEarlierBuildsGetsItsPage) {
    BsonHelper::Init();
    wallet_->money = 1e9;
    ASSERT_TRUE(ResearchSystem::Unlock(Item(1002)));
    // World 2 as earlier builds saved it: a research component without a page.
    ResearchComponent* old = ResearchOf(2);
    // Loops over a copy, so disposing of an item cannot disturb the loop if the page's own list
    // changes. The page is disposed of after its items.
    for (const Ref<Research>& item : std::vector<Ref<Research>>(Page(2)->researchList)) item->Dispose();
    Page(2)->Dispose();
    // Page(2) finds the page through the component, so the entry is cleared last. The assertion
    // below makes sure that the saved state really has no page.
    old->researchPageDict.Clear();
    ASSERT_EQ(ResearchComponentSystem::GetPage(old, ResearchPageType::One), nullptr);

    const std::vector<uint8_t> saved = BsonHelper::Serialize(*worlds_);
    scene_->RemoveComponent<WorldComponent>();
    Ref<WorldComponent> loaded = BsonHelper::Deserialize<WorldComponent>(saved);
    ASSERT_TRUE(loaded);
    scene_->AddComponent(loaded.get());
    // Until this line worlds_ refers to the removed component, and the second save below
    // serializes through it.
    worlds_ = loaded;

    EXPECT_TRUE(Item(1002)->isUnlock);
    // The offer fits the loaded state: 1002 is bought and stays out, and 1006 has the fifth place.
    EXPECT_EQ(Ids(Page()->researchToUnlockList), (std::vector<int32_t>{1003, 1001, 1004, 1005, 1006}));
    EXPECT_FLOAT_EQ(ResearchComponentSystem::GetTotalOneTypeSum(ResearchOf(1), ResearchType::all_forging_speed_up, 0), 0.25f);
    ASSERT_NE(Page(2), nullptr) << "the empty component is filled in";
    EXPECT_EQ(Ids(Page(2)->researchList), (std::vector<int32_t>{2001}));

    // What was filled in is saved with the world.
    const std::vector<uint8_t> again = BsonHelper::Serialize(*worlds_);
    scene_->RemoveComponent<WorldComponent>();
    Ref<WorldComponent> reloaded = BsonHelper::Deserialize<WorldComponent>(again);
    scene_->AddComponent(reloaded.get());
    worlds_ = reloaded;
    // World 2 has one item, so a count of 1 shows that the filled-in page was saved with its item,
    // and that loading did not fill it in a second time.
    EXPECT_EQ(Page(2)->Children().Count(), 1u);
}

TEST_F(ResearchTest, AWorldResetStartsAFreshPageAndRefundsNothing) {
    wallet_->money = 1e9;
    ASSERT_TRUE(ResearchSystem::Unlock(Item(1002)));
    // Read after the purchase, so a refund would show as a higher balance at the end.
    const double money = wallet_->money;
    // A reset is these two calls in this order: the old components go with their purchases, then
    // new ones are added with a new page.
    WorldSystem::RemoveComponents(WorldOf(1));
    WorldSystem::AddComponents(WorldOf(1));
    EXPECT_FALSE(Item(1002)->isUnlock);
    // Back to 0 from the 0.25 that item 1002 gave, so the sum does not outlive the page.
    EXPECT_EQ(ResearchComponentSystem::GetTotalOneTypeSum(ResearchOf(1), ResearchType::all_forging_speed_up, 0), 0.0f);
    EXPECT_EQ(wallet_->money, money);
}

}  // namespace
}  // namespace forge
