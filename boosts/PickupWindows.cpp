#include "boosts/PickupWindows.h"

#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/ScenePublish.h"

namespace forge {

void PickupWindows::OpenCask(CaskCurrencyInEnvironmentViewComponent* view) {
    Ref<CaskCurrencyInEnvironment> cask(view ? view->GetParent<CaskCurrencyInEnvironment>() : nullptr);
    Ref<CaskCurrencyInEnvironmentInfo> info(cask ? cask->GetParent<CaskCurrencyInEnvironmentInfo>() : nullptr);
    if (!cask || !info || cask->IsDisposed() || info->IsDisposed()) return;
    CaskCurrencyInEnvironmentInfoSystem::CalRewardValue(info.get());
    CaskCurrencyInEnvironmentInfoSystem::ClaimReward(info.get());
    PublishInScene(info.get(), PickupClaimedEvent{false});
    CaskCurrencyInEnvironmentInfoSystem::RemoveOne(info.get(), cask.get());
}

void PickupWindows::OpenClock(ClockInEnvironmentComponent* clocks) {
    if (!clocks || clocks->IsDisposed()) return;
    if (clocks->isFirstTime) {
        ClockInEnvironmentComponentSystem::FirstClaimReward(clocks);
        PublishInScene(clocks, PickupClaimedEvent{true});
    } else {
        ClockInEnvironmentComponentSystem::StartNewOne(clocks);
    }
}

// The first end of a clock boost offers the extension; without its window the offer is declined at once, so
// the next clock cycle begins. A world without its clocks' view is left alone.
FORGE_EVENT(ClockInEnvironmentCountDownTimerStopEventOpenUI, SceneType::Client, ClockInEnvironmentActionStopEvent) {
    Ref<ClockInEnvironmentComponent> clocks = a.data;
    if (!clocks || clocks->IsDisposed() || !clocks->GetComponent<ClockInEnvironmentComponentViewComponent>()) co_return;
    if (clocks->isContinuance && !ClockInEnvironmentComponentSystem::HasActionRestTime(clocks))
        ClockInEnvironmentComponentSystem::StartNewOne(clocks.get());
    co_return;
}

}  // namespace forge
