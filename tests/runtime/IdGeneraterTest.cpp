#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/common/RuntimeFixture.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/time/TimeInfo.h"

namespace forge {
namespace {

constexpr int64_t kEpoch2020 = 1577836800000;

TEST(IdLayoutTest, KnownValues) {
    struct Case {
        uint32_t time;
        uint16_t value;
        int64_t id;
    };
    const Case ids[] = {
        {100, 5, 0x19000010005},
        {0, 0, 0x10000},
        {1, 65534, 0x40001FFFE},
        {0x3FFFFFFF, 0, static_cast<int64_t>(0xFFFFFFFC00010000ull)},
    };
    for (const Case& c : ids) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(IdStruct(c.time, 1, c.value).ToLong(), c.id);
        IdStruct back(c.id);
        EXPECT_EQ(back.Process, 1);
        EXPECT_EQ(back.Value, c.value);
        EXPECT_EQ(back.ToLong(), c.id);
        if (c.id >= 0) {
            EXPECT_EQ(back.Time, c.time);
        }
    }
    struct InstanceCase {
        uint32_t time;
        uint32_t value;
        int64_t id;
    };
    const InstanceCase instanceIds[] = {
        {100, 7, (int64_t{100} << 36) | (1 << 18) | 7},
        {0, 0, 0x40000},
        {2, 262142, 0x200007FFFE},
    };
    for (const InstanceCase& c : instanceIds) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(InstanceIdStruct(c.time, 1, c.value).ToLong(), c.id);
        InstanceIdStruct back(c.id);
        EXPECT_EQ(back.Time, c.time);
        EXPECT_EQ(back.Process, 1);
        EXPECT_EQ(back.Value, c.value);
    }
    EXPECT_EQ(InstanceIdStruct(1, 3).ToLong(), 0x40003);
    EXPECT_EQ(IdStruct(100, 1, 5).ToString(), "process: 1, time: 100, value: 5");
    EXPECT_EQ(InstanceIdStruct(100, 1, 7).ToString(), "process: 1, value: 7 time: 100");
}

class IdGeneraterTest : public ::testing::Test {
protected:
    void Start(int64_t nowMs, const std::string& zone = "UTC0") {
        test::ResetGame();
        clock_.reset();  // the old clock puts back what it replaced: let it go before the new one comes
        clock_ = std::make_unique<test::ClockScope>(nowMs, zone);
        time_ = Game::AddSingleton<TimeInfo>();
        ids_ = Game::AddSingleton<IdGenerater>();
    }
    void TearDown() override { test::ResetGame(); }
    void Tick(int64_t ms) {
        clock_->Clock().Advance(ms);
        time_->Update();
    }

    test::LogCapture log_;
    std::unique_ptr<test::ClockScope> clock_;
    TimeInfo* time_ = nullptr;
    IdGenerater* ids_ = nullptr;
};

TEST_F(IdGeneraterTest, CountersWithinAndAcrossSeconds) {
    // Second 100 since 2020, 300 ms into it.
    Start(kEpoch2020 + 100300);
    int64_t first = ids_->GenerateId();
    int64_t second = ids_->GenerateId();
    EXPECT_EQ(first, IdStruct(100, 1, 1).ToLong());  // the generator's own second starts at counter 1
    EXPECT_EQ(second, first + 1);

    Tick(1000);
    int64_t next = ids_->GenerateId();
    EXPECT_EQ(next, IdStruct(101, 1, 0).ToLong());

    // Instance ids count from 00:00 UTC on 1 January of the local year.
    int64_t epochThisYear = ids_->EpochThisYear();
    EXPECT_EQ(epochThisYear, 1577836800000);  // 2020-01-01: the local year of the fake clock
    uint32_t sec = static_cast<uint32_t>((time_->FrameTime - epochThisYear) / 1000);
    int64_t a = ids_->GenerateInstanceId();
    int64_t b = ids_->GenerateInstanceId();
    EXPECT_EQ(a, InstanceIdStruct(sec, 1, 0).ToLong());  // a later second than the start: counter 0
    EXPECT_EQ(b, a + 1);

    // A clock that steps back changes nothing: numbers go on rising.
    Tick(-5000);
    EXPECT_GT(ids_->GenerateId(), next);
    EXPECT_GT(ids_->GenerateInstanceId(), b);
    EXPECT_TRUE(log_.Errors().empty());
}

TEST_F(IdGeneraterTest, AFullSecondBorrowsTheNext) {
    Start(kEpoch2020 + 100300);
    for (int i = 0; i < 65534; ++i) ids_->GenerateId();
    EXPECT_EQ(ids_->IdValue(), 65534);
    int64_t borrowed = ids_->GenerateId();
    EXPECT_EQ(borrowed, IdStruct(101, 1, 0).ToLong());
    ASSERT_EQ(log_.Errors().size(), 1u);
    EXPECT_EQ(log_.Errors()[0].rfind("id count per sec overflow: 100 101\n", 0), 0u);
    EXPECT_EQ(ids_->GenerateId(), IdStruct(101, 1, 1).ToLong());

    int64_t last = 0;
    for (int i = 0; i < 262142; ++i) last = ids_->GenerateInstanceId();
    EXPECT_EQ(InstanceIdStruct(last).Value, 262142u);
    uint32_t sec = InstanceIdStruct(last).Time;
    int64_t next = ids_->GenerateInstanceId();
    EXPECT_EQ(next, InstanceIdStruct(sec + 1, 1, 0).ToLong());
    ASSERT_EQ(log_.Errors().size(), 2u);
    EXPECT_EQ(log_.Errors()[1].rfind("instanceid count per sec overflow: " + std::to_string(sec) + " " +
                                         std::to_string(sec + 1) + "\n",
                                     0),
              0u);
}

TEST_F(IdGeneraterTest, ARunOutSecondIsAnErrorUnlessASaveTookTheCounterThere) {
    // One frame issuing two seconds' worth of Ids runs out of its own second and of the borrowed one: both
    // are errors.
    Start(kEpoch2020 + 100300);
    for (int i = 0; i < 65535 * 2; ++i) ids_->GenerateId();
    EXPECT_EQ(ids_->LastIdTime(), 102u);
    EXPECT_EQ(log_.Errors().size(), 2u);

    // A save's Ids took the counter to second 500 while the clock reads 100: running out of it, and of the
    // seconds borrowed after it, is how the counter keeps clear of them.
    Start(kEpoch2020 + 100300);
    const size_t before = log_.Errors().size();
    ids_->KeepAbove(IdStruct(500, 1, 65000).ToLong());
    int64_t last = 0;
    for (int i = 0; i < 534; ++i) last = ids_->GenerateId();
    EXPECT_EQ(last, IdStruct(500, 1, 65534).ToLong());
    EXPECT_EQ(ids_->GenerateId(), IdStruct(501, 1, 0).ToLong());
    for (int i = 0; i < 65535; ++i) ids_->GenerateId();
    EXPECT_EQ(ids_->LastIdTime(), 502u);
    EXPECT_EQ(log_.Errors().size(), before);
}

TEST_F(IdGeneraterTest, AnIdReadFromASaveIsNeverIssuedAgainWhateverItsSign) {
    // A save from a clock ahead holds an Id 600 s past this run's: the next Id comes after it. From second
    // 2^29 (January 2037) the time's top bit is the sign bit of the Id, and such an Id is still ours.
    for (uint32_t second : {100u, (1u << 29) + 100}) {
        SCOPED_TRACE(second);
        Start(kEpoch2020 + int64_t{second} * 1000 + 300);
        const int64_t saved = IdStruct(second + 600, 1, 3).ToLong();
        ids_->KeepAbove(saved);
        EXPECT_EQ(ids_->GenerateId(), IdStruct(second + 600, 1, 4).ToLong());
        EXPECT_TRUE(log_.Errors().empty());
    }
}

TEST_F(IdGeneraterTest, StartInTheFirstSecondOfTheEpochWarnsAndUsesOne) {
    Start(kEpoch2020 + 400);  // second 0 since 2020 and since the start of 2020
    EXPECT_EQ(log_.Texts(eng::LogLevel::Warning),
              (std::vector<std::string>{"lastInstanceIdTime less than 0: 0", "lastIdTime less than 0: 0",
                                        "lastUnitIdTime less than 0: 0"}));
    EXPECT_EQ(ids_->LastIdTime(), 1u);
    EXPECT_EQ(ids_->LastInstanceIdTime(), 1u);
    EXPECT_NE(ids_->GenerateId(), 0);
}

TEST_F(IdGeneraterTest, UnitIdZones) {
    Start(kEpoch2020 + 100300);
    try {
        ids_->GenerateUnitId(1025);
        FAIL() << "zone 1025 accepted";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "zone > MaxZone: 1025");
    }
    // Zones whose bits would reach the time field are refused too.
    EXPECT_THROW(ids_->GenerateUnitId(1024), Exception);
    EXPECT_THROW(ids_->GenerateUnitId(-1), Exception);
    int64_t unit = ids_->GenerateUnitId(1023);
    EXPECT_EQ(unit, 1 | (1 << 16) | (int64_t{1023} << 24) | (int64_t{100} << 34));
}

TEST_F(IdGeneraterTest, TheYearIsTheLocalOne) {
    // 2025-12-31 23:30 UTC is already 2026 in a zone two hours east.
    Start(1767223800000, "EET-2");
    EXPECT_EQ(ids_->EpochThisYear(), 1767225600000);  // 2026-01-01 00:00 UTC
    // The instance time is then "negative" and wraps; ids still rise strictly.
    int64_t a = ids_->GenerateInstanceId();
    Tick(1000);
    int64_t b = ids_->GenerateInstanceId();
    EXPECT_GT(static_cast<uint64_t>(b), static_cast<uint64_t>(a));
}

}  // namespace
}  // namespace forge
