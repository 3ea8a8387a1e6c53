#pragma once
// The device's haptics: short emphasis pulses. The backend is installed once at start-up; headless runs
// and tests install the recording one.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

namespace forge::eng {

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // One emphasis pulse; amplitude and frequency are 0..1.
    virtual void Emphasis(float amplitude, float frequency) = 0;
};

class RecordingHaptics final : public IHaptics {
public:
    struct Pulse {
        float amplitude;
        float frequency;
        int64_t frame;  // the frame it was asked in
    };
    void Emphasis(float amplitude, float frequency) override;
    // The latest pulses (at most kKeep; long runs drop the oldest) and how many there were in all.
    static constexpr size_t kKeep = 10000;
    std::deque<Pulse> pulses;
    int64_t total = 0;
};

// Installs the haptics (null: one that does nothing); returns the previous one.
std::shared_ptr<IHaptics> SetHaptics(std::shared_ptr<IHaptics> haptics);
IHaptics& Haptics();

}  // namespace forge::eng
