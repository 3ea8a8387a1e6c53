#include "game/model/ChildChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/entity/CsDictionary.h"

namespace forge {
namespace {

// A line or a table as the chain sees it: its config id and whether it is unlocked.
struct Link : RefCounted {
    Link(int32_t id, bool unlocked) : configId(id), isUnlock(unlocked) {}
    virtual ~Link() = default;
    int32_t configId;
    bool isUnlock;
};
// Something else among the children.
struct Stranger : RefCounted {
    virtual ~Stranger() = default;
};

struct Row {
    int32_t Id;
    int32_t NextId;
};
struct Rows {
    std::deque<Row> rows;
    const Row* GetOrDefault(int32_t id) const {
        for (const Row& r : rows)
            if (r.Id == id) return &r;
        return nullptr;
    }
    const std::deque<Row>& DataList() const { return rows; }
};

// The owner as a load leaves it: its children in saved order.
struct Chain {
    int32_t firstConfigId = 1;
    int32_t UnlockChildIndex = -1;
    std::vector<std::pair<int64_t, Ref<RefCounted>>> saved;
    CsDictionary<int32_t, Ref<Link>> childWithConfigIdDict;
    CsDictionary<int32_t, Ref<Link>> childWithConfigIdDictIsUnlock;
    std::vector<std::pair<int64_t, Ref<RefCounted>>>& Children() { return saved; }
};

std::vector<int32_t> Ids(const CsDictionary<int32_t, Ref<Link>>& map) {
    std::vector<int32_t> ids;
    for (auto& [id, link] : map) ids.push_back(id);
    return ids;
}

TEST(ChildChainTest, ALoadFollowsTheChainWhateverTheSavedOrder) {
    struct Case {
        std::string what;
        std::deque<Row> rows;
        std::vector<int32_t> saved;  // config ids, in saved order; the even ones are unlocked
        std::vector<int32_t> want;
    };
    const std::vector<Case> cases = {
        {"saved reversed", {{1, 2}, {2, 3}, {3, 0}}, {3, 2, 1}, {1, 2, 3}},
        {"saved shuffled", {{1, 2}, {2, 3}, {3, 0}}, {3, 1, 2}, {1, 2, 3}},
        {"a chain that loops", {{1, 2}, {2, 1}}, {2, 1}, {1, 2}},
        {"a row gone from the tables", {{1, 2}, {3, 0}}, {3, 2, 1}, {1, 3, 2}},
        {"a child no row reaches", {{1, 2}, {2, 0}}, {99, 2, 1}, {1, 2, 99}},
        {"no first row", {{5, 6}, {6, 0}}, {6, 5}, {6, 5}},
        {"nothing saved", {{1, 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        Chain chain;
        for (int32_t id : c.saved) chain.saved.emplace_back(id, Ref<RefCounted>(new Link(id, id % 2 == 0)));
        chain.saved.emplace_back(0, Ref<RefCounted>(new Stranger()));
        chain::Rebuild<Link>(&chain, Rows{c.rows});
        EXPECT_EQ(Ids(chain.childWithConfigIdDict), c.want) << c.what;
        std::vector<int32_t> unlocked;
        for (int32_t id : c.want)
            if (id % 2 == 0) unlocked.push_back(id);
        EXPECT_EQ(Ids(chain.childWithConfigIdDictIsUnlock), unlocked) << c.what;
        EXPECT_EQ(chain.UnlockChildIndex, static_cast<int32_t>(unlocked.size())) << c.what;
    }
}

// Two children with one config id make a damaged save: the load fails instead of keeping either.
TEST(ChildChainTest, TwoChildrenWithOneIdFailTheLoad) {
    for (int32_t twin : {1, 7}) {
        Chain chain;
        for (int32_t id : {1, 2, 7, twin}) chain.saved.emplace_back(id, Ref<RefCounted>(new Link(id, true)));
        EXPECT_ANY_THROW(chain::Rebuild<Link>(&chain, Rows{{{1, 2}, {2, 0}}})) << "twin " << twin;
    }
}

}  // namespace
}  // namespace forge
