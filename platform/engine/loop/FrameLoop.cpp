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
    if (hook) hooks_[at].push_back({std::make_unique<const Hook>(std::move(hook)), id});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    // Let go after the walk: what the hook holds may add or remove hooks as it goes.
    std::unique_ptr<const Hook> gone;
    for (auto& phase : hooks_)
        for (auto& h : phase) {
            if (h.id != id || h.removed) continue;
            // Marked, not erased, while hooks run: the hook may be removing itself, and RunHooks walks
            // the list by position.
            h.removed = true;
            hooksRemoved_ = true;
            if (runningHooks_ == 0) gone = std::move(h.hook);
        }
}

void FrameLoop::RunHooks(FramePhase phase) {
    std::vector<HookEntry>& list = hooks_[static_cast<size_t>(phase)];
    ++runningHooks_;
    // The hook is reached through its own heap cell: a hook that adds hooks moves the list, not the hook,
    // and a removed one lives on until no hook runs.
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed) GuardedCall(*list[i].hook);
    --runningHooks_;
}

// Phases without hooks (most of them in a headless frame) cost only the look.
inline void FrameLoop::RunPhase(FramePhase phase) {
    if (!hooks_[static_cast<size_t>(phase)].empty()) RunHooks(phase);
}

void FrameLoop::RunFrame(float unscaledSeconds) {
    if (!(unscaledSeconds >= 0.0f)) unscaledSeconds = 0.0f;  // also NaN
    BeginFrame(std::min(unscaledSeconds, kMaxDeltaSeconds));
    RunPhase(FramePhase::Assets);
    RunPhase(FramePhase::Physics);
    RunPhase(FramePhase::Input);
    world_.RunUpdate();
    RunPhase(FramePhase::Update);
    RunPhase(FramePhase::EntryUpdate);
    RunPhase(FramePhase::Tweens);
    world_.RunLateUpdate();
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::EntryLateUpdate);
    world_.RunAnimate(Time().deltaTime);
    RunPhase(FramePhase::Animators);
    world_.ReclaimDestroyed();
    RunPhase(FramePhase::Reclaim);
    RunPhase(FramePhase::Draw);
    if (hooksRemoved_ && runningHooks_ == 0) {
        hooksRemoved_ = false;
        // The removed hooks are let go once the lists are whole again: what one holds may add or remove
        // hooks as it goes.
        std::vector<std::unique_ptr<const Hook>> gone;
        for (auto& list : hooks_)
            for (auto& h : list)
                if (h.removed && h.hook) gone.push_back(std::move(h.hook));
        for (auto& list : hooks_) std::erase_if(list, [](const HookEntry& h) { return h.removed; });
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
