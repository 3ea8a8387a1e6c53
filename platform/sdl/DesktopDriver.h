#pragma once
// The desktop backend: the same engine and frame loop as headless, in a window. Each frame handles the
// window's events (the mouse is finger 0 and so the interface pointer, its wheel a scroll; focus,
// minimising and closing reach the frame loop's focus, pause and quit notifications), runs the engine's frame
// with the measured delta (capped at 1/3 s) or a fixed step, draws the scene in the frame's draw phase and
// shows it. While the window is minimised the game is paused, no frames run and every sound is held.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/ConsentOverlay.h"
#include "platform/sdl/PurchaseOverlay.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Window.h"

namespace forge::eng {
class IAudioBackend;
}

namespace forge::sdl {

class SdlAudio;
class SdlAudioBackend;

struct DesktopConfig {
    std::vector<std::filesystem::path> catalogs;
    WindowDef window;
    std::optional<float> fixedStepSeconds;  // every frame advances this much; unset: the measured time
    int assetLatencyFrames = 0;
    bool sound = true;  // off: the engine's audio sources stay silent
};

class DesktopDriver {
public:
    // A wheel step scrolls as a drag of this many logical pixels.
    static constexpr float kWheelStepPixels = 100.0f;

    // Opens the window and the sound, installs the SDL audio backend for the driver's lifetime, sets the
    // engine's screen to the window's logical frame, seeds the engine's random numbers from the time and
    // makes the engine. Null with one clear `error` line when the window or a catalogue cannot be opened; a
    // missing sound device only logs a warning.
    static std::unique_ptr<DesktopDriver> Open(const DesktopConfig& config, std::string& error);
    // Ends the engine first (its sounds stop), then puts the previous audio backend back and closes the
    // window.
    ~DesktopDriver();
    DesktopDriver(const DesktopDriver&) = delete;
    DesktopDriver& operator=(const DesktopDriver&) = delete;

    eng::Engine& GetEngine() { return *engine_; }
    eng::FrameLoop& Loop() { return engine_->Loop(); }
    Window& GetWindow() { return *window_; }
    SceneRenderer& Renderer() { return *renderer_; }
    AdOverlay& GetAdOverlay() { return *adOverlay_; }
    PurchaseOverlay& GetPurchaseOverlay() { return *purchaseOverlay_; }
    ConsentOverlay& GetConsentOverlay() { return *consentOverlay_; }

    // One pass: the window's events, then (unless paused) one engine frame, drawn and shown. The first pass
    // tells the frame loop that the window has the focus. False once the run is over: the window was closed
    // or the frame loop quit.
    bool RunFrame();
    // Runs passes until the run is over, `stop` (when given, asked before every pass) holds or, when
    // `seconds` is set, until that much game time (the frames' unscaled deltas) has run; then tells the
    // frame loop to quit.
    void Run(std::optional<double> seconds, const std::function<bool()>& stop = {});

    double GameSeconds() const { return gameSeconds_; }
    int64_t FramesRun() const { return engine_->Loop().FramesRun(); }

private:
    DesktopDriver() = default;
    void SetFocus(bool focus);
    // An ad or a purchase sheet has come up over a press of the game's: the sheet takes the release, so the
    // game's finger is lifted where it was, as a lost focus lifts it.
    void LiftGameFingerUnderASheet();

    DesktopConfig config_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlAudio> audio_;
    std::shared_ptr<SdlAudioBackend> backend_;
    std::shared_ptr<eng::IAudioBackend> previousAudio_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::unique_ptr<AdOverlay> adOverlay_;
    std::unique_ptr<PurchaseOverlay> purchaseOverlay_;
    std::unique_ptr<ConsentOverlay> consentOverlay_;
    bool drawing_ = false;  // inside a window frame: the draw hook may paint
    bool started_ = false;
    bool focused_ = false;
    std::optional<Vec2> gameFinger_;  // where finger 0 is down in the game, while it is
    double gameSeconds_ = 0.0;
};

}  // namespace forge::sdl
