/*
 * Keeps one shared backend for the process, a silent one until another is installed, so Haptics()
 * always has an object to return.
 */
#include "platform/engine/haptics/Haptics.h"

#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

class NoHaptics final : public IHaptics {
public:
    void Emphasis(float, float) override {}
};

std::shared_ptr<IHaptics>& InstalledHaptics() {
    static std::shared_ptr<IHaptics> haptics = std::make_shared<NoHaptics>();
    return haptics;
}

}  // namespace

void RecordingHaptics::Emphasis(float amplitude, float frequency) {
    // Makes room before adding: after 10001 pulses the deque holds 10000 and total reads 10001.
    if (pulses.size() >= kKeep) pulses.pop_front();
    pulses.push_back({amplitude, frequency, Time().frameCount});
    ++total;
}

std::shared_ptr<IHaptics> SetHaptics(std::shared_ptr<IHaptics> haptics) {
    // Copied before the slot changes, so the old backend outlives the swap and can be put back.
    auto previous = InstalledHaptics();
    InstalledHaptics() = haptics ? std::move(haptics) : std::make_shared<NoHaptics>();
    return previous;
}

IHaptics& Haptics() { return *InstalledHaptics(); }

}  // namespace forge::eng
