#pragma once
// stand-in (replaced by the ads): The one call behind every ad-gated reward. The ad network is not built yet, so no rewarded ad is ever
// ready: with ads bought off (and the caller asking for it) the reward is granted at once; otherwise
// nothing is granted.
//
//     AdViewComponentSystem::ShowRewarded(AdViewComponentSystem::Of(scene), AdType::Forging_reset_reward,
//                                         [id] { ... }, nullptr, true);

#include <functional>
#include <string>

#include "runtime/entity/Entity.h"

namespace forge {

class Scene;

// Placement names of the rewarded ads.
struct AdType {
    static constexpr const char* Transport_speedup_reward = "KDV_Ad_Reward_10";
    static constexpr const char* Double_coin_reward = "KDV_Ad_Reward_11";
    static constexpr const char* Forging_reset_reward = "KDV_Ad_Reward_15";
};

// A component of AdComponent, added at start-up.
class AdViewComponent final : public Entity, public IAwake<> {
    FORGE_ENTITY(AdViewComponent, Entity)
};

class AdViewComponentSystem {
public:
    // The scene's ad view, or none.
    static AdViewComponent* Of(Scene* scene);
    // Runs `success` at once when ads are removed and `grantAtOnceWhenRemoved` is set; otherwise no ad is
    // ready and nothing runs. A missing view counts as ads on. Always true.
    static bool ShowRewarded(AdViewComponent* self, const std::string& placement, std::function<void()> success,
                             std::function<void()> fail, bool grantAtOnceWhenRemoved);
};

}  // namespace forge
