/*
 * Pins down the behaviour callers rely on in the runtime's containers: enumeration order and slot
 * reuse, refusal of changes during enumeration, pooling limits, and the results for missing keys.
 * CsDictionary is checked by hand-traced cases and against a std::map fed the same random
 * operations. The pool tests share a fixture that registers a new ObjectPool after a game reset,
 * and pooled lists draw on that pool too. The multimap test runs without the fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/common/RuntimeFixture.h"
#include "runtime/core/Game.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/ListComponent.h"
#include "runtime/entity/MultiMap.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/UnOrderMultiMap.h"
#include "runtime/entity/UnOrderMultiMapSet.h"

namespace forge {
namespace {

// Collects keys in enumeration order, unsorted, so a comparison with a literal vector tests the
// order as well as the contents.
template <typename Map>
std::vector<std::string> Keys(const Map& m) {
    std::vector<std::string> out;
    for (const auto& [k, v] : m) out.push_back(k);
    return out;
}

TEST(CsDictionaryTest, EnumeratesInInsertionOrderAndRefillsTheLastFreedSlotFirst) {
    CsDictionary<std::string, int> d;
    for (const char* k : {"d", "a", "c", "b"}) d.Add(k, 0);
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"d", "a", "c", "b"}));
    // The slots are d=0, a=1, c=2, b=3. Freeing 1 and then 3 means the next adds fill 3, then 1,
    // and only then open slot 4, which reads back as d, y, c, x, z.
    d.Remove("a");
    d.Remove("b");
    d.Add("x", 1);  // takes b's slot
    d.Add("y", 2);  // then a's
    d.Add("z", 3);  // then a new one at the end
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"d", "y", "c", "x", "z"}));
    d.Set("c", 9);  // a replaced value keeps its place
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"d", "y", "c", "x", "z"}));
    EXPECT_EQ(d.At("c"), 9);
    // A refused duplicate must leave the stored value alone, so x still maps to 1 afterwards.
    EXPECT_THROW(d.Add("x", 0), ArgumentException);
    EXPECT_EQ(d.At("x"), 1);
    EXPECT_THROW(d.At("nope"), KeyNotFoundException);
    d.Clear();
    d.Add("k", 0);
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"k"}));

    CsHashSet<int> s;
    for (int v : {5, 1, 3}) s.Add(v);
    // Unlike the dictionary's Add, the set's Add reports a duplicate by returning false. Below, 7
    // takes the middle slot that 1 left, giving 5, 7, 3.
    EXPECT_FALSE(s.Add(1));
    s.Remove(1);
    s.Add(7);
    EXPECT_EQ(std::vector<int>(s.begin(), s.end()), (std::vector<int>{5, 7, 3}));
}

TEST(CsDictionaryTest, ChangingItWhileEnumeratingThrowsAtTheNextStep) {
    CsDictionary<int, int> d;
    for (int i = 0; i < 3; ++i) d.Add(i, i);
    EXPECT_THROW(
        {
            for (auto& [k, v] : d) {
                // The add itself succeeds and the following step throws, so key 10 stays in d for
                // the loops below.
                if (k == 0) d.Add(10, 10);
            }
        },
        InvalidOperationException);
    EXPECT_THROW(
        {
            for (auto& [k, v] : d) {
                if (k == 1) d.Remove(2);
            }
        },
        InvalidOperationException);
    CsHashSet<int> s;
    s.Add(1);
    s.Add(2);
    EXPECT_THROW(
        {
            for (int v : s) s.Add(v + 10);
        },
        InvalidOperationException);
    // Breaking out right after a change is fine, as in C#.
    for (auto& [k, v] : d) {
        // Leaving the loop here means the iterator is never advanced, and advancing is where the
        // change would be noticed.
        d.Remove(k);
        break;
    }
}

// Past a few entries the dictionary finds keys through an index of its own; removals must leave every other
// key findable (the probe runs close up behind a removed key) and the order must stay the slots' one.
template <typename Hash>
void CheckAgainstAMap() {
    // The hash is a parameter so that the same operations can run with spread-out keys and with
    // keys that all collide.
    CsDictionary<int, int, Hash> d;
    std::map<int, int> expected;
    // The fixed seed repeats the same sequence on each run, so a reported step number can be
    // reproduced.
    std::mt19937 random(7);
    for (int step = 0; step < 4000; ++step) {
        // The 300 possible keys are multiples of 64. Where std::hash returns the int itself, they
        // share their low six bits, which crowds an index that selects by those bits.
        const int key = static_cast<int>(random() % 300) * 64;
        if (random() % 3 == 0) {
            // A failed ASSERT returns from this function only; the caller still goes on to its
            // next hash.
            ASSERT_EQ(d.Remove(key), expected.erase(key) == 1) << "step " << step;
        } else {
            // Neither TryAdd nor emplace replaces an existing value, so both sides keep the step
            // at which the key was first added.
            ASSERT_EQ(d.TryAdd(key, step), expected.emplace(key, step).second) << "step " << step;
        }
        // The sweep asks for all 300 keys, absent ones included, so it catches both a lost key and
        // one that survived its removal.
        if (step % 97 == 0) {
            for (int k = 0; k < 300 * 64; k += 64) {
                const int* found = d.Find(k);
                auto it = expected.find(k);
                ASSERT_EQ(found != nullptr, it != expected.end()) << "key " << k << " step " << step;
                if (found) {
                    ASSERT_EQ(*found, it->second);
                }
            }
            ASSERT_EQ(d.Count(), expected.size());
        }
    }
    // The random removals may have left free slots behind. Clear has to forget them, or the 20
    // keys added next would not enumerate as 0 to 19.
    d.Clear();
    EXPECT_EQ(d.Find(64), nullptr);
    for (int k = 0; k < 20; ++k) d.Add(k, k);
    std::vector<int> order;
    for (const auto& [k, v] : d) order.push_back(k);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(order[k], k);

    // Moved from, it is empty and usable; the new owner finds everything.
    CsDictionary<int, int, Hash> taken = std::move(d);
    EXPECT_EQ(taken.Count(), 20u);
    EXPECT_EQ(*taken.Find(19), 19);
    EXPECT_EQ(d.Count(), 0u);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(d.Find(19), nullptr);
    d.Add(19, 1);
    EXPECT_EQ(*d.Find(19), 1);
    // Move assignment onto a filled dictionary replaces its 20 entries with the single one from d.
    taken = std::move(d);
    EXPECT_EQ(taken.Count(), 1u);
    EXPECT_TRUE(d.Empty());
}

// With one hash value for every key, only key comparison can tell entries apart, and each removal
// happens inside a run of colliding keys.
struct OneBucketHash {
    size_t operator()(int) const { return 42; }
};

TEST(CsDictionaryTest, LargeDictionariesFindEveryKeyThroughRemovals) {
    CheckAgainstAMap<std::hash<int>>();
    CheckAgainstAMap<OneBucketHash>();  // every key in one probe run
}

struct Record {
    int value = 0;
};

class ObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the pool is registered, because the exact counts in these tests
        // need a pool that starts empty.
        test::ResetGame();
        pool_ = Game::AddSingleton<ObjectPool>();
    }
    void TearDown() override { test::ResetGame(); }
    ObjectPool* pool_ = nullptr;
};

TEST_F(ObjectPoolTest, KeepsAtMost1001OfATypeAndHandsThemOutOldestFirst) {
    std::unique_ptr<Record> a = pool_->Fetch<Record>();
    std::unique_ptr<Record> b = pool_->Fetch<Record>();
    EXPECT_NE(a.get(), b.get());

    // Addresses are noted before ownership moves to the pool, to prove identity later. The last
    // entry, index 1001, is the object beyond the limit; its address is never looked at again.
    std::vector<Record*> recycled;
    for (int i = 0; i < 1002; ++i) {
        auto r = std::make_unique<Record>();
        r->value = i;
        recycled.push_back(r.get());
        pool_->Recycle(std::move(r));
    }
    EXPECT_EQ(pool_->CountOf<Record>(), 1001u);
    // Each fetched record is deleted at the end of its iteration instead of being recycled, so the
    // pool drains to zero.
    for (int i = 0; i < 1001; ++i) {
        std::unique_ptr<Record> r = pool_->Fetch<Record>();
        ASSERT_EQ(r.get(), recycled[i]);
        EXPECT_EQ(r->value, i);  // the pool does not clean what it keeps
    }
    EXPECT_EQ(pool_->CountOf<Record>(), 0u);
    EXPECT_EQ(pool_->Fetch<Record>()->value, 0);  // a new one
}

TEST_F(ObjectPoolTest, AListComesBackEmptyAsTheSameObject) {
    ListComponent<int64_t>* first = nullptr;
    {
        auto list = ListComponent<int64_t>::Create();
        list->push_back(1);
        list->push_back(2);
        // Leaving this scope gives the list back to the pool; the raw pointer is kept just to
        // compare addresses.
        first = list.get();
    }
    auto again = ListComponent<int64_t>::Create();
    EXPECT_EQ(again.get(), first);
    EXPECT_TRUE(again->empty());
    // Given back on every way out of a scope, an exception included.
    try {
        auto list = ListComponent<std::string>::Create();
        list->push_back("x");
        throw InvalidOperationException("leaving");
    } catch (const InvalidOperationException&) {
    }
    // Objects are counted by exact type, so the int64_t list used above does not enter this count.
    EXPECT_EQ(pool_->CountOf<ListComponent<std::string>>(), 1u);
}

TEST(MultiMapTest, SortedKeysListsAndSharedEmpty) {
    MultiMap<int64_t, std::string> m;
    m.Add(5, "a");
    m.Add(5, "b");
    m.Add(3, "c");
    std::vector<int64_t> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int64_t>{3, 5}));
    EXPECT_EQ(m.GetOne(5), "a");
    EXPECT_EQ(m.GetAll(5), (std::vector<std::string>{"a", "b"}));
    // Equal addresses show that missing keys share one empty list instead of each getting its own.
    EXPECT_EQ(&m[7], &m[8]);
    EXPECT_TRUE(m[7].empty());
    // Removing the last value under a key drops the key too, so count(5) is then 0 and another
    // Remove returns false.
    EXPECT_TRUE(m.Remove(5, "a"));
    EXPECT_TRUE(m.Remove(5, "b"));
    EXPECT_FALSE(m.count(5));
    EXPECT_FALSE(m.Remove(5, "b"));
    EXPECT_EQ(m.GetOne(5), "");

    UnOrderMultiMap<int, int64_t> u;
    // Here a missing key yields a null pointer, not a shared empty list, so callers must check
    // before dereferencing. GetOne falls back to a zero value.
    EXPECT_EQ(u[1], nullptr);
    EXPECT_EQ(u.GetOne(1), 0);
    u.Add(1, 10);
    // Values are kept in a list, so the same pair added twice counts twice.
    u.Add(1, 10);
    EXPECT_EQ(u[1]->size(), 2u);
    EXPECT_TRUE(u.Contains(1, 10));

    UnOrderMultiMapSet<int, int> s;
    s.Add(1, 1);
    s.Add(1, 2);
    // The repeated pair (1, 2) is dropped, leaving three values under key 1 and two under key 2:
    // Count is 5 and KeyCount is 2.
    s.Add(1, 2);
    s.Add(1, 3);
    s.Add(2, 4);
    s.Add(2, 5);
    EXPECT_EQ(s.Count(), 5u);
    EXPECT_EQ(s.KeyCount(), 2u);
    // Reading a missing key gives an empty set and must not insert that key.
    EXPECT_TRUE(s[9].Empty());
    EXPECT_FALSE(s.GetDictionary().ContainsKey(9));
    EXPECT_TRUE(s.Remove(2, 4));
    EXPECT_TRUE(s.Remove(2, 5));
    EXPECT_FALSE(s.GetDictionary().ContainsKey(2));
}

}  // namespace
}  // namespace forge
