/*
 * Joins a window, the engine, the scene renderer and three modal overlays into one frame loop.
 * Input arrives through window callbacks while events are polled, passes the overlays first and
 * reaches the engine's finger queue only when none of them takes it. Painting happens inside the
 * engine's own draw phase, through a hook that works only while a window frame is open. The
 * window's painter is shared by the renderer and the overlays, and the hook and callbacks hold a
 * plain pointer to the driver, so the order of construction and teardown matters.
 */
#include "platform/sdl/DesktopDriver.h"

#include <algorithm>
#include <chrono>

#include "platform/engine/assets/Catalog.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/input/Fingers.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/AudioBackend.h"
#include "platform/sdl/ConsentOverlay.h"
#include "platform/sdl/PurchaseOverlay.h"

namespace forge::sdl {

// An early return destroys a half-built driver, so the destructor has to cope with members that
// are still null. If the engine fails to load after the sound was opened, that same path puts the
// previous audio backend back.
std::unique_ptr<DesktopDriver> DesktopDriver::Open(const DesktopConfig& config, std::string& error) {
    std::unique_ptr<DesktopDriver> d(new DesktopDriver());
    d->config_ = config;
    d->window_ = Window::Open(config.window, error);
    if (!d->window_) return nullptr;
    if (config.sound) {
        std::string warning;
        d->audio_ = SdlAudio::Open(warning);
        if (!warning.empty()) eng::EngineLogWarning(warning);
        if (d->audio_) {
            d->backend_ = std::make_shared<SdlAudioBackend>(*d->audio_);
            d->previousAudio_ = eng::SetAudioBackend(d->backend_);
        }
    }
    const int w = d->window_->LogicalWidth();
    const int h = d->window_->LogicalHeight();
    eng::Screen() = eng::ScreenInfo{w, h, {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h)}};
    // A person's run differs each time, as on a phone; headless runs keep their fixed seed.
    eng::Random::InitState(
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    try {
        d->engine_ =
            std::make_unique<eng::Engine>(eng::EngineConfig{config.catalogs, config.assetLatencyFrames});
    } catch (const eng::AssetError& e) {
        error = e.what();
        return nullptr;
    }
    d->renderer_ = std::make_unique<SceneRenderer>(d->window_->painter());
    d->adOverlay_ = std::make_unique<AdOverlay>(d->window_->painter());
    d->purchaseOverlay_ = std::make_unique<PurchaseOverlay>(d->window_->painter());
    d->consentOverlay_ = std::make_unique<ConsentOverlay>(d->window_->painter());
    // The driver lives on the heap, so this address stays good when the unique_ptr is handed to
    // the caller.
    DesktopDriver* self = d.get();
    // Later calls paint over earlier ones, which puts the consent sheet on top. The pointer
    // callback asks the overlays in the reverse order, so the topmost one gets the touch first;
    // keep the two in step.
    d->engine_->Loop().AddHook(eng::FramePhase::Draw, [self] {
        if (!self->drawing_) return;
        self->renderer_->Draw();
        self->adOverlay_->Draw();
        self->purchaseOverlay_->Draw();
        self->consentOverlay_->Draw();
    });

    WindowCallbacks callbacks;
    callbacks.focus = [self](bool focus) { self->SetFocus(focus); };
    callbacks.pause = [self](bool paused) {
        // The game stands still while minimised, and its sound with it: the music too.
        if (self->audio_) self->audio_->SetPaused(paused);
        self->Loop().Pause(paused);
    };
    callbacks.quit = [self] { self->Loop().Quit(); };
    callbacks.pointer = [self](const PointerEvent& e) {
        // The consent form, a purchase sheet or an ad on screen takes the touches.
        if (self->consentOverlay_->OnPointer(e)) return;
        if (self->purchaseOverlay_->OnPointer(e)) return;
        if (self->adOverlay_->OnPointer(e)) return;
        const eng::FingerPhase phase = e.phase == PointerEvent::Phase::Down   ? eng::FingerPhase::Down
                                       : e.phase == PointerEvent::Phase::Move ? eng::FingerPhase::Move
                                                                              : eng::FingerPhase::Up;
        // The window's logical frame is the engine's screen: the positions carry over as they are.
        eng::Fingers().Push({phase, e.finger, e.position});
        if (phase == eng::FingerPhase::Up) {
            self->gameFinger_.reset();
        } else if (phase == eng::FingerPhase::Down || self->gameFinger_) {
            self->gameFinger_ = e.position;
        }
    };
    callbacks.wheel = [self](const WheelEvent& e) {
        if (self->consentOverlay_->Showing() || self->purchaseOverlay_->Showing() ||
            self->adOverlay_->Showing())
            return;
        // Wheel up shows what lies above, as a finger dragged down does.
        eng::Fingers().Scroll({e.position, e.steps * -kWheelStepPixels});
    };
    d->window_->SetCallbacks(std::move(callbacks));
    return d;
}

DesktopDriver::~DesktopDriver() {
    // The overlays and the renderer go before the window whose painter they were given, and the
    // backend goes before the audio device it was built on.
    consentOverlay_.reset();
    purchaseOverlay_.reset();
    adOverlay_.reset();
    renderer_.reset();
    engine_.reset();
    // Without a backend nothing was swapped in at opening, and previousAudio_ holds nothing worth
    // restoring.
    if (backend_) eng::SetAudioBackend(previousAudio_);
    backend_.reset();
    audio_.reset();
    window_.reset();
}

void DesktopDriver::SetFocus(bool focus) {
    // Repeats are dropped, so a focus event from the window after the first pass has already
    // reported focus does not notify the loop twice.
    if (focus == focused_) return;
    focused_ = focus;
    Loop().Focus(focus);
}

void DesktopDriver::LiftGameFingerUnderASheet() {
    if (!gameFinger_ || !(adOverlay_->Showing() || purchaseOverlay_->Showing() || consentOverlay_->Showing()))
        return;
    // The release uses the last recorded position, and clearing it afterwards means one lift for
    // each press.
    eng::Fingers().Push({eng::FingerPhase::Up, 0, *gameFinger_});
    gameFinger_.reset();
}

bool DesktopDriver::RunFrame() {
    if (!started_) {
        started_ = true;
        SetFocus(true);
    }
    window_->PollEvents();
    if (window_->QuitRequested() || Loop().QuitRequested()) return false;
    // Returns before any time is measured or added, so a time limit given to Run does not advance
    // while the window is minimised.
    if (window_->Paused()) return true;
    // Comes after polling and before the engine's frame, so the engine has the release queued when
    // the frame starts.
    LiftGameFingerUnderASheet();
    const float measured = window_->BeginFrame();
    const float delta = config_.fixedStepSeconds ? *config_.fixedStepSeconds : measured;
    drawing_ = true;
    engine_->RunFrame(delta);
    drawing_ = false;
    window_->Present();
    // Counts time with a cap: with the limit at 1/3 s, a frame that took 0.5 s adds only 1/3 s.
    gameSeconds_ += std::min(delta, eng::FrameLoop::kMaxDeltaSeconds);
    return !Loop().QuitRequested();
}

// The limit is compared with the driver's running total, which is not reset here: after a run of
// 10 seconds, a second call with 10 returns without a frame. The loop is told to quit in either
// case.
void DesktopDriver::Run(std::optional<double> seconds, const std::function<bool()>& stop) {
    // A microsecond of slack: five steps of 0.02f sum to a hair under 0.1.
    while (!(seconds && gameSeconds_ + 1e-6 >= *seconds) && !(stop && stop())) {
        if (!RunFrame()) break;
    }
    Loop().Quit();
}

}  // namespace forge::sdl
