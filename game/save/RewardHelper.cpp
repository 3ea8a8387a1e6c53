/*
 * Turns configured rewards into wallet balances or battle props, and picks one entry from a
 * weighted list. Single, list and random grants all end in the same switch on the reward type. The
 * list and random paths publish RewardsEvent only after granting, so its handlers find the
 * balances already changed; a single grant publishes no RewardsEvent itself.
 */
#include "game/save/RewardHelper.h"

#include <cmath>
#include <limits>

#include "battle/model/BattlePropHelper.h"
#include "game/model/PublishEvent.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "runtime/core/Exception.h"
#include "runtime/entity/Scene.h"
#include "runtime/util/RandomGenerator.h"

namespace forge {

// Param is a power of ten and Count its factor: Param 3 with Count 5 gives 10^3 * 5 = 5000.
double RewardHelper::GetRewardValue(Scene*, const DocReward& data) {
    return std::pow(10.0, static_cast<double>(data.Param)) * static_cast<double>(data.Count);
}

void RewardHelper::GetReward(Scene* scene, const DocReward& data) {
    switch (data.Type) {
        case ERewardType::None:
            return;
        case ERewardType::Money:
            PlayerInfoComponentSystem::AddMoney(PlayerInfoComponentSystem::Get(scene),
                                                GetRewardValue(scene, data));
            return;
        case ERewardType::Diamond:
            PlayerInfoComponentSystem::AddDiamond(PlayerInfoComponentSystem::Get(scene),
                                                  GetRewardValue(scene, data));
            return;
        case ERewardType::Prop:
            // Here Param and Count are passed on as they stand, without the power of ten.
            BattlePropHelper::Get(scene, data.Param, data.Count);
            return;
        default:
            throw ArgumentOutOfRangeException(
                "Type",
                "reward type " + std::to_string(static_cast<int32_t>(data.Type)) + " cannot be granted here");
    }
}

void RewardHelper::GetRewards(Scene* scene, const std::vector<DocReward>& dataList, bool sendEvent) {
    // An unsupported type throws out of this loop: rewards before it stay granted and no event
    // follows.
    for (const DocReward& reward : dataList) GetReward(scene, reward);
    if (sendEvent) PublishEvent(scene, RewardsEvent{dataList});
}

void RewardHelper::GetWeightedRandomReward(Scene* scene, const std::vector<DocRewardProbability>& list) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    pairs.reserve(list.size());
    // Pairs each weight with its index, so the draw yields a position in the list.
    for (size_t i = 0; i < list.size(); ++i) pairs.emplace_back(static_cast<int32_t>(i), list[i].Probability);
    int32_t position = ProbabilityHelper::GetWeightedRandom(pairs);
    if (position < 0 || static_cast<size_t>(position) >= list.size()) {
        throw ArgumentOutOfRangeException("index", "no reward could be drawn from the list");
    }
    const DocReward& reward = list[static_cast<size_t>(position)].Reward;
    GetReward(scene, reward);
    PublishEvent(scene, RewardsEvent{{reward}});
}

int32_t ProbabilityHelper::GetWeightedRandom(const std::vector<std::pair<int32_t, int32_t>>& weightedList) {
    // Summed wide: weights that overflow 32 bits together are held at the largest draw range.
    int64_t total = 0;
    for (const auto& [value, weight] : weightedList) total += weight;
    if (total > std::numeric_limits<int32_t>::max()) total = std::numeric_limits<int32_t>::max();
    int64_t r = RandomGenerator::RandomNumber(0, static_cast<int32_t>(total));
    // Walks the weights, taking each off r until r falls inside one. With weights 2, 3, 5 and r =
    // 4: 4 is not below 2, r becomes 2, and 2 < 3 picks the second.
    for (const auto& [value, weight] : weightedList) {
        if (r < weight) return value;
        r -= weight;
    }
    // Reached when no weight covered r, as with an empty list; GetWeightedRandomReward turns it
    // into an exception.
    return -1;
}

}  // namespace forge
