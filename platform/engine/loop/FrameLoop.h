#pragma once
// One frame of the game, in a fixed order that the backends drive:
//   time -> asset completions -> physics steps and trigger callbacks -> input -> behaviours' Update ->
//   entry Update -> tweens -> behaviours' LateUpdate -> entry LateUpdate -> animators ->
//   destroyed objects reclaimed -> draw.
// The engine does the time, behaviour, animator and reclaim work itself; everything else (the asset pump,
// physics, input, the runtime's entry, tweens, drawing) joins as hooks of its phase.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/fwd.h"

namespace forge::eng {

enum class FramePhase {
    Assets,
    Physics,
    Input,
    Update,
    EntryUpdate,
    Tweens,
    LateUpdate,
    EntryLateUpdate,
    Animators,
    Reclaim,
    Draw,  // the last: the frame loop keeps a list of hooks for each phase up to it
};

class FrameLoop {
public:
    // Longest frame the game sees: a stall (a debugger, a slow disk) becomes one 1/3 s frame.
    static constexpr float kMaxDeltaSeconds = 1.0f / 3.0f;

    using Hook = std::function<void()>;
    explicit FrameLoop(World& world);

    // Runs `hook` every frame in `phase`, after the engine's own work of that phase and after the hooks
    // added before it. Returns an id for RemoveHook. A hook that throws is logged; the frame goes on.
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int id);

    // Runs one frame of `unscaledSeconds` (capped at kMaxDeltaSeconds).
    void RunFrame(float unscaledSeconds);
    int64_t FramesRun() const { return framesRun_; }

    // Application notifications from the backend, passed to every listener in the order they were added.
    void AddFocusListener(std::function<void(bool hasFocus)> listener);
    void AddPauseListener(std::function<void(bool paused)> listener);
    void AddQuitListener(std::function<void()> listener);
    void Focus(bool hasFocus);
    void Pause(bool paused);
    // Tells the quit listeners once and marks the loop as finished; backends stop running frames.
    void Quit();
    bool QuitRequested() const { return quit_; }

private:
    struct HookEntry {
        // On the heap, so that the hook stays where it is while a hook it runs adds hooks and so moves
        // the list.
        std::unique_ptr<const Hook> hook;
        int id;
        // Removed while hooks were running: it runs no more, and is dropped once no hook is running.
        bool removed = false;
    };
    void RunPhase(FramePhase phase);
    void RunHooks(FramePhase phase);

    World& world_;
    std::array<std::vector<HookEntry>, static_cast<size_t>(FramePhase::Draw) + 1> hooks_;  // by phase
    int nextHookId_ = 1;
    int runningHooks_ = 0;       // RunHooks calls under way (a hook may run a frame of its own)
    bool hooksRemoved_ = false;  // some entry is marked removed: a frame's end drops such entries
    int64_t framesRun_ = 0;
    std::vector<std::function<void(bool)>> focusListeners_;
    std::vector<std::function<void(bool)>> pauseListeners_;
    std::vector<std::function<void()>> quitListeners_;
    bool quit_ = false;
};

}  // namespace forge::eng
