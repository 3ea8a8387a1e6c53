#include "platform/headless/HeadlessDriver.h"

#include <cmath>

#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Screen.h"

namespace forge::eng {
namespace {

void Dump(const Node& n, int depth, int parentLayer, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += n.Name();
    if (!n.ActiveSelf()) out += " (inactive)";
    // The layer is printed only where it differs from the parent's; roots are compared with layer
    // 0.
    if (n.Layer() != parentLayer) out += " [" + LayerToName(n.Layer()) + "]";
    if (n.Tag() != "Untagged") out += " #" + n.Tag();
    std::string behaviours;
    for (const auto& b : n.Behaviours()) {
        if (!b->IsAlive()) continue;
        behaviours += behaviours.empty() ? "" : ", ";
        behaviours += b->TypeName();
        if (!b->Enabled()) behaviours += "(off)";
    }
    if (!behaviours.empty()) out += " {" + behaviours + "}";
    out += '\n';
    for (const Node* c : n.Children()) Dump(*c, depth + 1, n.Layer(), out);
}

// Records every entry, and passes it on when the run should still show its log.
class TeeSink final : public ILogSink {
public:
    TeeSink(std::shared_ptr<CapturingLogSink> record, bool echo) : record_(std::move(record)), echo_(echo) {}
    void SetNext(std::shared_ptr<ILogSink> next) { next_ = std::move(next); }
    void Write(LogLevel level, const std::string& text) override {
        record_->Write(level, text);
        if (echo_ && next_) next_->Write(level, text);
    }

private:
    std::shared_ptr<CapturingLogSink> record_;
    std::shared_ptr<ILogSink> next_;
    bool echo_;
};

}  // namespace

HeadlessDriver::HeadlessDriver(HeadlessConfig config)
    : config_(std::move(config)),
      sounds_(std::make_shared<RecordingAudioBackend>()),
      haptics_(std::make_shared<RecordingHaptics>()),
      log_(std::make_shared<CapturingLogSink>()),
      clock_(std::make_shared<FakeDeviceClock>(config_.clockStartUtcMs, config_.clockZone)) {
    previousAudio_ = SetAudioBackend(sounds_);
    previousHaptics_ = SetHaptics(haptics_);
    auto tee = std::make_shared<TeeSink>(log_, config_.echoLog);
    tee_ = tee;
    previousLog_ = SetLogSink(tee_);
    // The earlier sink is known only once SetLogSink has returned it, so the tee is linked to it
    // afterwards.
    tee->SetNext(previousLog_);
    previousClock_ = SetDeviceClock(clock_);
    Screen() = ScreenInfo{};
    Random::InitState(config_.seed);
    engine_ = std::make_unique<Engine>(EngineConfig{config_.catalogs, config_.assetLatencyFrames});
    // The wall clock moves with the frames, at the start of each one, so both agree on elapsed time.
    // Counted in whole microseconds: 0.02f is not exactly 0.02, and flooring its milliseconds would lose
    // one every frame.
    const int64_t stepMicros = std::llround(static_cast<double>(config_.stepSeconds) * 1e6);
    // The remainder below a millisecond is carried over. A step of 16667 microseconds advances the
    // clock by 16, 17 and 17 ms over three frames, leaving carries of 667, 334 and 1.
    engine_->Loop().AddHook(FramePhase::Assets, [this, stepMicros] {
        clockCarryMicros_ += stepMicros;
        clock_->Advance(clockCarryMicros_ / 1000);
        clockCarryMicros_ %= 1000;
    });
}

HeadlessDriver::~HeadlessDriver() {
    engine_.reset();
    SetDeviceClock(previousClock_);
    SetLogSink(previousLog_);
    SetHaptics(previousHaptics_);
    SetAudioBackend(previousAudio_);
}

void HeadlessDriver::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame(config_.stepSeconds);
}

// Tests the condition before each frame and once more after the last, so a limit of 0 runs no
// frame and just reports the current state.
bool HeadlessDriver::RunUntil(const std::function<bool()>& done, int limitFrames) {
    for (int i = 0; i < limitFrames; ++i) {
        if (done()) return true;
        engine_->RunFrame(config_.stepSeconds);
    }
    return done();
}

std::string HeadlessDriver::DumpTree() const {
    std::string out;
    for (const Node* r : engine_->GetWorld().Roots()) Dump(*r, 0, 0, out);
    return out;
}

}  // namespace forge::eng
