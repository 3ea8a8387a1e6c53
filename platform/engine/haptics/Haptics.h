#pragma once
// The device's haptics: short emphasis pulses. The backend is installed once at start-up; headless runs
// and tests install the recording one.

#include <cstdint>
#include <memory>
#include <vector>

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
    std::vector<Pulse> pulses;
};

// Installs the haptics (null: one that does nothing); returns the previous one.
std::shared_ptr<IHaptics> SetHaptics(std::shared_ptr<IHaptics> haptics);
IHaptics& Haptics();

}  // namespace forge::eng
