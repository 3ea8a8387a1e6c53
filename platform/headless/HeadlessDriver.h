#pragma once
// The headless backend: the same engine and frame loop as the desktop, with nothing drawn. The screen is a
// fixed 1080 x 1920 portrait, every frame is the same fixed step, the engine's random numbers start from a
// fixed seed and the device clock is a fake one that moves with the frames. Sounds, haptic pulses and the
// log are recorded for the caller to read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/haptics/Haptics.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {

// A driver call that cannot do what a player could not do either (click a covered button); the message says why.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HeadlessConfig {
    std::vector<std::filesystem::path> catalogs;
    float stepSeconds = 0.02f;
    uint64_t seed = 1;
    int assetLatencyFrames = 0;
    int64_t clockStartUtcMs = 1767225600000;  // 2026-01-01 00:00 UTC
    std::string clockZone = "UTC0";
    bool echoLog = false;  // also pass log entries to the sink that was installed before
};

class HeadlessDriver {
public:
    // Installs the recorders and the fake clock for its lifetime; the previous ones come back after it.
    explicit HeadlessDriver(HeadlessConfig config = {});
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    Engine& GetEngine() { return *engine_; }
    World& GetWorld() { return engine_->GetWorld(); }
    AssetSystem& Assets() { return engine_->Assets(); }
    FrameLoop& Loop() { return engine_->Loop(); }
    const HeadlessConfig& Config() const { return config_; }

    // Runs `frames` frames of the fixed step.
    void Step(int frames = 1);
    // Runs frames until `done` holds (tested before every frame) or `limitFrames` have run; returns
    // whether it held.
    bool RunUntil(const std::function<bool()>& done, int limitFrames);
    int64_t FramesRun() const { return engine_->Loop().FramesRun(); }

    // The scene as text, one node per line, indented by depth:
    //   name (inactive) [layer] #tag {Behaviour, Other(off)}
    // the layer shown where it differs from the parent's, the tag where it is set.
    std::string DumpTree() const;

    // Finger 0, through the same input step and pointer dispatcher as a player's finger; each event gets a
    // frame of its own. Screen points are pixels, origin bottom-left, y up.
    // Touches down at the point and lifts there.
    void Tap(Vec2 screenPoint);
    // Presses at `from`, moves to `to` in `steps` equal moves and lifts there.
    void Drag(Vec2 from, Vec2 to, int steps = 10);
    // Taps the centre of the button (or toggle) at the absolute path "Root/a/b". Throws DriverError when the
    // node is missing or inactive, has no button, the button is not interactable, its centre is off the
    // screen, or another raycast target covers its centre.
    void Click(std::string_view path);
    // The same for a node in hand, for buttons whose paths are not unique (one per table of a line).
    void Click(Node& node);
    // Click, or false (and no tap) where Click would throw: for a player that looks whether it can tap.
    bool TryClick(Node& node);
    // Presses the button's centre as Click would, keeps the finger still there for `frames` frames and lifts
    // it: for buttons that act while held. Throws as Click does.
    void Hold(Node& node, int frames);
    // Hold, or false (and no press) where Hold would throw.
    bool TryHold(Node& node, int frames);
    // The screen point Click would tap, or none where Click would throw; nothing is tapped.
    std::optional<Vec2> ClickPoint(Node& node);
    // The absolute path "Root/a/b" of a node, as Click takes it.
    static std::string PathOf(const Node& node);

    RecordingAudioBackend& Sounds() { return *sounds_; }
    RecordingHaptics& HapticPulses() { return *haptics_; }
    CapturingLogSink& Log() { return *log_; }
    FakeDeviceClock& Clock() { return *clock_; }

private:
    HeadlessConfig config_;
    std::shared_ptr<RecordingAudioBackend> sounds_;
    std::shared_ptr<RecordingHaptics> haptics_;
    std::shared_ptr<CapturingLogSink> log_;
    std::shared_ptr<ILogSink> tee_;
    std::shared_ptr<FakeDeviceClock> clock_;
    std::shared_ptr<IAudioBackend> previousAudio_;
    std::shared_ptr<IHaptics> previousHaptics_;
    std::shared_ptr<ILogSink> previousLog_;
    std::shared_ptr<IDeviceClock> previousClock_;
    std::unique_ptr<Engine> engine_;
    int64_t clockCarryMicros_ = 0;
};

}  // namespace forge::eng
