#include "platform/engine/loop/FrameLoop.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/Guard.h"
#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {

FrameLoop::FrameLoop(World& world) : world_(world) {}

int FrameLoop::AddHook(FramePhase phase, Hook hook) {
    const int id = nextHookId_++;
    const auto at = static_cast<size_t>(phase);
    if (at >= hooks_.size()) {
        EngineLogError("frame loop: a hook of an unknown phase is never run");
        return id;
    }
    if (!hook) hooksCleared_ = true;
    hooks_[at].push_back({id, hook ? std::make_shared<const Hook>(std::move(hook)) : nullptr});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    // Cleared, not erased: the hook may be removing itself while RunHooks walks the list.
    for (auto& phase : hooks_)
        for (auto& h : phase)
            if (h.id == id) {
                h.hook = nullptr;
                hooksCleared_ = true;
            }
}

void FrameLoop::RunHooks(FramePhase phase) {
    std::vector<HookEntry>& list = hooks_[static_cast<size_t>(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].hook) continue;
        // Held here: the hook may add hooks, which moves the list, or remove itself.
        const std::shared_ptr<const Hook> hook = list[i].hook;
        GuardedCall(*hook);
    }
}

void FrameLoop::RunFrame(float unscaledSeconds) {
    if (!(unscaledSeconds >= 0.0f)) unscaledSeconds = 0.0f;  // also NaN
    BeginFrame(std::min(unscaledSeconds, kMaxDeltaSeconds));
    RunHooks(FramePhase::Assets);
    RunHooks(FramePhase::Physics);
    RunHooks(FramePhase::Input);
    world_.RunUpdate();
    RunHooks(FramePhase::Update);
    RunHooks(FramePhase::EntryUpdate);
    RunHooks(FramePhase::Tweens);
    world_.RunLateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::EntryLateUpdate);
    world_.RunAnimate(Time().deltaTime);
    RunHooks(FramePhase::Animators);
    world_.ReclaimDestroyed();
    RunHooks(FramePhase::Reclaim);
    RunHooks(FramePhase::Draw);
    if (hooksCleared_) {
        hooksCleared_ = false;
        for (auto& list : hooks_) std::erase_if(list, [](const HookEntry& h) { return !h.hook; });
    }
    ++framesRun_;
}

void FrameLoop::AddFocusListener(std::function<void(bool)> listener) { focusListeners_.push_back(std::move(listener)); }
void FrameLoop::AddPauseListener(std::function<void(bool)> listener) { pauseListeners_.push_back(std::move(listener)); }
void FrameLoop::AddQuitListener(std::function<void()> listener) { quitListeners_.push_back(std::move(listener)); }

void FrameLoop::Focus(bool hasFocus) {
    const auto listeners = focusListeners_;
    for (const auto& l : listeners) GuardedCall([&] { l(hasFocus); });
}

void FrameLoop::Pause(bool paused) {
    const auto listeners = pauseListeners_;
    for (const auto& l : listeners) GuardedCall([&] { l(paused); });
}

void FrameLoop::Quit() {
    if (quit_) return;
    quit_ = true;
    const auto listeners = quitListeners_;
    for (const auto& l : listeners) GuardedCall(l);
}

}  // namespace forge::eng
