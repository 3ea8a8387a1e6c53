#pragma once
// Granting configured rewards (coins and diamonds into the wallet, battle props into the battle mode) and
// the weighted draw that the weighted rewards and the wheels use.

#include <cstdint>
#include <utility>
#include <vector>

#include "config/records/SharedRecords.h"

namespace forge {

class Scene;

// The rewards just granted, in order; the record owns its copy of the list.
struct RewardsEvent {
    std::vector<DocReward> dataList;
};

class RewardHelper {
public:
    // 10^Param * Count.
    static double GetRewardValue(Scene* scene, const DocReward& data);
    // Grants one reward by its type; a type other than none, money, diamond or prop (hammer coins included,
    // which their features grant by rules of their own) throws ArgumentOutOfRangeException.
    static void GetReward(Scene* scene, const DocReward& data);
    // Grants each in order, then publishes RewardsEvent when asked. A failing entry stops the walk (the
    // ones before it are granted) and nothing is published.
    static void GetRewards(Scene* scene, const std::vector<DocReward>& dataList, bool sendEvent);
    // Draws one entry by weight, grants it and publishes RewardsEvent with it alone. An empty list or one
    // whose weights are all 0 throws ArgumentOutOfRangeException and grants nothing.
    static void GetWeightedRandomReward(Scene* scene, const std::vector<DocRewardProbability>& list);
};

class ProbabilityHelper {
public:
    // The value of a pair drawn with chance weight / total weight; -1 when nothing can be drawn.
    static int32_t GetWeightedRandom(const std::vector<std::pair<int32_t, int32_t>>& weightedList);
};

}  // namespace forge
