/*
 * Checks that configuration records survive a trip through TableWriter and TableReader, and that
 * their ids, field counts and text form stay fixed. Filler walks a record through Visit and gives
 * its fields numbered values; ExpectRoundTrip writes that record, reads it back and compares. A
 * round trip alone would not notice a writer and a reader that agreed on the same wrong order, so
 * the golden test spells out expected bytes by hand. Changing the layout of a pinned record means
 * changing its bytes or count here too.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "config/Tables.h"
#include "tests/common/TableFixtures.h"

namespace forge {
namespace {

using testing::Bytes;

// Fills every field with a value of its own, so that two fields read in the wrong order never compare
// equal.
struct Filler {
    // Shared by all overloads, so the numbering runs on through nested records and list elements.
    int next = 1;

    void Fill(std::int32_t& v) { v = next++ * 1000 + 7; }
    // The shift puts the number above the low 32 bits, so a long cut to an int on the way would
    // not compare equal: the first one is 2^33 + 5.
    void Fill(std::int64_t& v) { v = (std::int64_t(next++) << 33) + 5; }
    void Fill(float& v) { v = float(next++) + 0.25f; }
    void Fill(double& v) { v = double(next++) + 0.125; }
    void Fill(bool& v) { v = (next++ % 2) == 0; }
    // Ends in one character of three UTF-8 bytes, so a length counted in characters instead of
    // bytes would break the round trip.
    void Fill(std::string& v) { v = "s" + std::to_string(next++) + "\xE9\x94\xBB"; }
    void Fill(float2& v) { Fill(v.x), Fill(v.y); }
    void Fill(float3& v) { Fill(v.x), Fill(v.y), Fill(v.z); }
    void Fill(IntFloatMap& v) {
        // Each pair takes a new number as its key, because a repeated key makes the map
        // unreadable.
        v.Insert(next++, 0.5f);
        v.Insert(next++, 0.75f);
    }
    template <ConfigEnum E>
    void Fill(E& v) {
        v = E(next++ % 3);
    }
    template <class T>
    void Fill(std::vector<T>& v) {
        v.resize(2);
        for (T& e : v) Fill(e);
    }
    template <ConfigRecord R>
    void Fill(R& r) {
        // Nested records come back to this overload through Fill(f), and lists come through the
        // vector overload.
        r.Visit([this](const char*, auto& f) { Fill(f); });
    }
};

template <class Table>
void ExpectRoundTrip(const char* name) {
    using R = typename Table::RecordType;
    SCOPED_TRACE(name);
    R record;
    Filler{}.Fill(record);
    TableWriter w;
    WriteRecord(w, record);
    // A marker behind the record: if the reader stops early or runs on, the next int is not 99 or
    // the read throws.
    w.WriteInt(99);
    TableReader r(w.Bytes());
    R back(r);
    EXPECT_EQ(back, record) << back.ToString();
    EXPECT_EQ(r.ReadInt(), 99) << "the record read too few or too many bytes";
    EXPECT_EQ(back.GetTypeId(), ConfigTypeId(R::kConfigName));
}

TEST(Records, EveryRecordRoundTripsThroughWriterAndReader) {
// Expands to one ExpectRoundTrip call for each entry of FORGE_CONFIG_TABLES, so a table added to
// that list is tested with no edit here.
#define FORGE_ROUND_TRIP_(Name, Type) ExpectRoundTrip<::forge::Type>(#Name);
    FORGE_CONFIG_TABLES(FORGE_ROUND_TRIP_)
#undef FORGE_ROUND_TRIP_
}

TEST(Records, TypeIdsHashTheConfigurationName) {
    EXPECT_EQ(DocWorld::kTypeId, 898731354);
    EXPECT_EQ(DocReward::kTypeId, 1938626151);
    EXPECT_EQ(store::DocRemoveAd::kTypeId, 759377778);
    EXPECT_EQ(store::DocRemoveAd::kConfigName, "store.DocRemoveAd");
}

TEST(Records, FieldCountsArePinned) {
    EXPECT_EQ(UniversalConfig::kFieldCount, 71u);
    EXPECT_EQ(DocL10N::kFieldCount, 17u);
    EXPECT_EQ(UnlockFeatureConfig::kFieldCount, 11u);
}

// Fields whose place is easy to get wrong, pinned by their bytes.
TEST(Records, GoldenBytesOfTrickyFieldOrders) {
    {
        // The repair shop's research stores Type sixth; the other two store it last.
        DocRepairShopResearch repair;
        repair.Id = 1, repair.NextId = 2, repair.Name = "n", repair.Desc = "d", repair.UpgradeCost = 3;
        repair.Type = RepairShopResearchType::Gem, repair.Value = 1.0f, repair.IconPath = "i";
        TableWriter w;
        WriteRecord(w, repair);
        // The 2 after the cost 3 is Gem; 1.0f follows as 00 00 80 3F, low byte first. In the
        // weapon record below, the type byte stands at the very end.
        EXPECT_EQ(w.Bytes(), (Bytes{1, 2, 1, 'n', 1, 'd', 3, 2, 0, 0, 0x80, 0x3F, 1, 'i'}));

        DocWeaponShopResearch weapon;
        weapon.Id = 1, weapon.NextId = 2, weapon.Name = "n", weapon.Desc = "d", weapon.UpgradeCost = 3;
        weapon.Type = WeaponShopResearchType::DeliverySpawnIntervalShortened, weapon.Value = 1.0f;
        weapon.IconPath = "i";
        TableWriter v;
        WriteRecord(v, weapon);
        EXPECT_EQ(v.Bytes(), (Bytes{1, 2, 1, 'n', 1, 'd', 3, 0, 0, 0x80, 0x3F, 1, 'i', 2}));
    }
    {
        // Eleven pairs inline: exactly 22 compact ints.
        UnlockFeatureConfig unlock;
        int n = 0;
        // The lambda accepts only UnlockFeatureStruct, so a field of another type in this record
        // stops the test from compiling.
        unlock.Visit([&](const char*, UnlockFeatureStruct& s) {
            s.ConditionValue1 = ++n;
            s.ConditionValue2 = 100 + n;
        });
        TableWriter w;
        WriteRecord(w, unlock);
        Bytes expected;
        // Both numbers of a pair stay below 128 and take one byte each: 1, 101, 2, 102, up to 11,
        // 111.
        for (int i = 1; i <= 11; ++i) expected.insert(expected.end(), {std::uint8_t(i), std::uint8_t(100 + i)});
        EXPECT_EQ(w.Bytes(), expected);
    }
    {
        // A skill's actions: each action inline, its three parameter lists one after the other.
        DocBattleSkill skill;
        skill.Id = 7;
        DocBattleAction& a = skill.Actions.emplace_back();
        a.Id = 1, a.Name = "A", a.InvokeTime = 300, a.Params = {5}, a.Params2 = {"x"}, a.Params3 = {{1, 0, 0}};
        TableWriter w;
        WriteRecord(w, skill);
        // Id 7, one action, then its id 1, the name with its length, and 300 as the two bytes 0x81
        // 0x2C.
        Bytes expected = {7, 1, 1, 1, 'A', 0x81, 0x2C};
        expected.insert(expected.end(), 24, 0);  // Position and Scale, all zero
        // Each list has its own count: one int 5, one string of length 1, then one vector whose x
        // is 1.0f and whose y and z are zero.
        expected.insert(expected.end(), {1, 5, 1, 1, 'x', 1, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(w.Bytes(), expected);
    }
    {
        // A wheel slot is its reward inline, then the weight.
        DocTurntable wheel;
        wheel.Id = 2;
        auto& slot = wheel.Rewards.emplace_back();
        slot.Reward.Id = 3, slot.Reward.Type = TurntableRewardType::Redouble, slot.Reward.Sprite = "s";
        slot.Reward.Count = 2.0f, slot.Reward.Param = 4, slot.Weight = 9;
        TableWriter w;
        WriteRecord(w, wheel);
        // Wheel id 2, one slot, reward id 3, type 4, the sprite, 2.0f as 00 00 00 40, param 4 and
        // last the weight 9.
        EXPECT_EQ(w.Bytes(), (Bytes{2, 1, 3, 4, 1, 's', 0, 0, 0, 0x40, 4, 9}));
    }
    {
        // The value after the list of the universal row is OfflineIncomeCalDuration.
        UniversalConfig u;
        u.CustomerWantItemCountRange = {};
        u.OfflineIncomeCalDuration = 60;
        TableWriter w;
        WriteRecord(w, u);
        TableReader r(w.Bytes());
        UniversalConfig back(r);
        EXPECT_EQ(back.OfflineIncomeCalDuration, 60);
        EXPECT_TRUE(back.CustomerWantItemCountRange.empty());
    }
}

TEST(Records, TextFormListsEveryFieldWithATrailingComma) {
    DocReward reward;
    reward.Id = 1, reward.Type = ERewardType::Money, reward.Image = "T_金币", reward.Count = 25, reward.Param = 3;
    EXPECT_EQ(reward.ToString(), "{ Id:1,Type:Money,Image:T_金币,Count:25,Param:3,}");

    DocRewardProbability entry;
    entry.Reward = reward;
    // No member has the value 9, so the text form falls back to the number.
    entry.Reward.Type = ERewardType(9);
    entry.Probability = 4;
    EXPECT_EQ(entry.ToString(), "{ Reward:{ Id:1,Type:9,Image:T_金币,Count:25,Param:3,},Probability:4,}");

    DocBattleAction action;
    action.Params = {1, 2};
    action.Position = {1.5f, 0, -2};
    EXPECT_EQ(action.ToString(),
              "{ Id:0,Name:,InvokeTime:0,Position:float3(1.5f, 0f, -2f),Scale:float3(0f, 0f, 0f),Params:[1,2],"
              "Params2:[],Params3:[],}");
}

}  // namespace
}  // namespace forge
