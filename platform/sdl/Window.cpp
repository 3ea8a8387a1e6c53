#include "platform/sdl/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/sdl/DisplayCheck.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/X11Watch.h"

namespace forge::sdl {
namespace {

constexpr float kFirstFrameDelta = 1.0f / 60.0f;

}  // namespace

float CapFrameDelta(double seconds) {
    if (!(seconds > 0.0)) return 0.0f;  // also NaN
    return static_cast<float>(std::min(seconds, static_cast<double>(eng::FrameLoop::kMaxDeltaSeconds)));
}

std::unique_ptr<Window> Window::Open(const WindowDef& def, std::string& error) {
    std::unique_ptr<Window> w(new Window(def));
    // A click that focuses the window is also a tap; a fullscreen window stays up when focus moves away.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The driver the player named in the environment, if any.
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string asked = named ? named : "";
    // Where Wayland cannot be reached, SDL tries the others only (in its own order, or in the one the player
    // named): Wayland's library would say on standard error why it cannot connect, a second line beside the
    // game's one when no display can be opened at all, and a stray error beside a window that opens on X.
    const bool keptOffWayland = WaylandUnreachable();
    const std::string tried = !keptOffWayland ? asked
                              : asked.empty() ? std::string("x11,kmsdrm,offscreen,dummy")
                                              : WithoutDriver(asked, "wayland");
    if (tried.empty() && !asked.empty()) {
        error =
            "cannot start the display: SDL_VIDEODRIVER=\"" + asked +
            "\" names Wayland only, which cannot be reached without XDG_RUNTIME_DIR; run forge --headless to "
            "play without a window";
        return nullptr;
    }
    // Over the player's own SDL_VIDEODRIVER too, for the start of the video only.
    if (tried != asked) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, tried.c_str(), SDL_HINT_OVERRIDE);
    const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (tried != asked) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!started) {
        error = std::string("cannot start the display: ") + SDL_GetError();
        return nullptr;
    }
    // When it can reach no display, SDL takes its offscreen driver: the game would play on in a window that
    // nobody sees, holding its data folder, until it is killed.
    if (UnaskedUnseenDriver(SDL_GetCurrentVideoDriver(), asked.empty() ? nullptr : asked.c_str())) {
        error = UnreachableDisplayMessage();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return nullptr;
    }
    if (TTF_Init() != 0) {
        error = std::string("cannot start the font renderer: ") + TTF_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    w->started_ = true;

    int height = def.windowHeight;
    if (height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        height = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? usable.h * 9 / 10 : 960;
        height = std::clamp(height, 480, def.logicalHeight);
    }
    const int width = std::max(1, height * def.logicalWidth / def.logicalHeight);
    w->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE);
    if (!w->window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, std::max(1, def.logicalWidth / 8),
                             std::max(1, def.logicalHeight / 8));
    const Uint32 vsync = def.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    if (!w->renderer_) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!w->renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    // After the renderer: an OpenGL one makes SDL open the window anew.
    WatchX11(w->window_);
    SDL_RendererInfo info;
    // The drivers that show nothing claim a vsync but wait for no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    w->onX11_ = driver && std::string_view(driver) == "x11";
    const bool headlessDriver =
        driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    w->paced_ = headlessDriver || SDL_GetRendererInfo(w->renderer_, &info) != 0 ||
                (info.flags & SDL_RENDERER_PRESENTVSYNC) == 0;
    w->frame_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                  def.logicalWidth, def.logicalHeight);
    if (!w->frame_) {
        error = std::string("cannot create the frame texture: ") + SDL_GetError();
        return nullptr;
    }
    // The frame is shrunk into most windows: linear filtering keeps text legible.
    SDL_SetTextureScaleMode(w->frame_, SDL_ScaleModeLinear);
    w->painter_ = Painter::Create(w->renderer_, def.logicalWidth, def.logicalHeight, error);
    if (!w->painter_) return nullptr;
    if (def.fullscreen) w->SetFullscreen(true);
    return w;
}

Window::~Window() {
    // On X the window is left to the server, which takes a client's windows with its connection when the
    // program ends. SDL's close waits on the server (to hear that the window was hidden, and in a last round
    // trip on a second connection of its own): a server that goes in the middle of it (a quit signal and the
    // end of the session come together) would hold the game there at full speed for ever, or end it through
    // Xlib's exit. A window its display lost cannot be closed at all.
    if (onX11_) return;
    painter_.reset();
    if (frame_) SDL_DestroyTexture(frame_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) {
        IMG_Quit();
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        // The last one out also frees SDL's own state (hints, the event queue).
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }
    StopX11Watch();
}

void Window::PollEvents() {
    if (X11Loss() == DisplayLoss::Nothing) {
        SDL_Event event;
        if (minimised_ && SDL_WaitEventTimeout(&event, 100)) Handle(&event);
        while (X11Loss() == DisplayLoss::Nothing && SDL_PollEvent(&event)) Handle(&event);
    }
    // A window that its display lost is closed: the game quits through its save, as at the close button.
    if (X11Loss() == DisplayLoss::Nothing || lossReported_) return;
    lossReported_ = true;
    eng::EngineLogWarning(
        X11Loss() == DisplayLoss::Connection
            ? "the connection to the display was lost; the game ends as if its window were closed"
            : "another program destroyed the window; the game ends as if it were closed");
    if (!quit_) {
        quit_ = true;
        if (callbacks_.quit) callbacks_.quit();
    }
}

void Window::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    if (callbacks_.pause) callbacks_.pause(paused);
}

void Window::Pointer(PointerEvent::Phase phase, Vec2 position) {
    lastPointer_ = position;
    if (callbacks_.pointer) callbacks_.pointer(PointerEvent{phase, 0, position});
}

void Window::Handle(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    auto logical = [&](int x, int y) {
        // The centre of the pixel under the mouse.
        return WindowToLogical(CurrentLetterbox(), def_.logicalWidth, def_.logicalHeight,
                               static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    };
    switch (e.type) {
        case SDL_QUIT:
            if (!quit_) {
                quit_ = true;
                if (callbacks_.quit) callbacks_.quit();
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            SetPaused(minimised_);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (callbacks_.focus) callbacks_.focus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A finger must not stay down while another program has the mouse.
                    if (pressed_) {
                        pressed_ = false;
                        Pointer(PointerEvent::Phase::Up, lastPointer_);
                    }
                    if (callbacks_.focus) callbacks_.focus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (minimised_) {
                        minimised_ = false;
                        SetPaused(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!Fullscreen());
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // A press while the finger is still down means its release never reached us (a window manager
            // or another program took it): lift the finger where it was, so this press is a tap of its own.
            if (pressed_) {
                pressed_ = false;
                Pointer(PointerEvent::Phase::Up, lastPointer_);
            }
            const Vec2 p = logical(e.button.x, e.button.y);
            // A press on the bars beside the frame touches nothing.
            const Rect frame{0.0f, 0.0f, static_cast<float>(def_.logicalWidth),
                             static_cast<float>(def_.logicalHeight)};
            if (!frame.Contains(p)) break;
            pressed_ = true;
            Pointer(PointerEvent::Phase::Down, p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (pressed_) Pointer(PointerEvent::Phase::Move, logical(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !pressed_) break;
            pressed_ = false;
            Pointer(PointerEvent::Phase::Up, logical(e.button.x, e.button.y));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.windowID != SDL_GetWindowID(window_)) break;
            const Vec2 p = logical(e.wheel.mouseX, e.wheel.mouseY);
            // A scroll over the bars beside the frame moves nothing.
            const Rect frame{0.0f, 0.0f, static_cast<float>(def_.logicalWidth),
                             static_cast<float>(def_.logicalHeight)};
            if (!frame.Contains(p)) break;
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            const Vec2 steps{e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            if (callbacks_.wheel && (steps.x != 0.0f || steps.y != 0.0f))
                callbacks_.wheel(WheelEvent{p, steps});
            break;
        }
        default:
            break;
    }
}

float Window::BeginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    float delta = kFirstFrameDelta;
    if (lastCounter_ != 0) {
        delta = CapFrameDelta(static_cast<double>(now - lastCounter_) /
                              static_cast<double>(SDL_GetPerformanceFrequency()));
    }
    lastCounter_ = now;
    SDL_SetRenderTarget(renderer_, frame_);
    painter_->Clear(def_.background);
    inFrame_ = true;
    return delta;
}

void Window::Present() {
    if (!inFrame_) return;
    if (X11Loss() != DisplayLoss::Nothing) {
        // Nowhere to show it.
        painter_->EndFrame();
        inFrame_ = false;
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const Letterbox box = FitLetterbox(outW, outH, def_.logicalWidth, def_.logicalHeight);
    const SDL_Rect dest{box.x, box.y, box.w, box.h};
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, &dest);
    WaitForNextFrame();
    SDL_RenderPresent(renderer_);
    painter_->EndFrame();
    inFrame_ = false;
    presented_ = true;
}

void Window::WaitForNextFrame() {
    if (!paced_ || def_.maxFramesPerSecond <= 0) return;
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t interval = frequency / static_cast<uint64_t>(def_.maxFramesPerSecond);
    const uint64_t elapsed = SDL_GetPerformanceCounter() - lastPresent_;
    if (lastPresent_ != 0 && elapsed < interval)
        SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000 / frequency));
    lastPresent_ = SDL_GetPerformanceCounter();
}

Image Window::ReadFrame(std::string& error) {
    Image image;
    if (X11Loss() != DisplayLoss::Nothing) {
        error = "the window's display was lost";
        return image;
    }
    if (!presented_ || inFrame_) {
        error = presented_ ? "a frame is being drawn" : "no frame has been shown yet";
        return image;
    }
    image.width = def_.logicalWidth;
    image.height = def_.logicalHeight;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    SDL_SetRenderTarget(renderer_, frame_);
    const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                                        image.width * static_cast<int>(sizeof(Pixel)));
    SDL_SetRenderTarget(renderer_, nullptr);
    if (rc != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        return Image{};
    }
    return image;
}

bool Window::SaveScreenshot(const std::string& path, std::string& error) {
    Image image = ReadFrame(error);
    if (image.Empty()) return false;
    return SavePng(image, path, error);
}

namespace {

bool SdlFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

}  // namespace

bool Window::Fullscreen() const {
    // The window manager's word where it keeps one: it may have changed the state itself, unknown to SDL.
    if (const std::optional<bool> managed = X11WindowManagerFullscreen(window_)) return *managed;
    return SdlFullscreen(window_);
}

void Window::SetFullscreen(bool on) {
    // On X only a window manager makes a window fullscreen. Where none keeps the state, SDL's request goes
    // unanswered, yet SDL takes the window to be as large as the screen from then on, and keeps that size
    // when it goes back: the frame would be drawn for a screen the window is not, black or cut off, with the
    // clicks landing elsewhere, for the rest of the run. The window stays as it is.
    if (onX11_ && !X11WindowManagerFullscreen(window_)) {
        if (on && !unmanagedFullscreenReported_) {
            unmanagedFullscreenReported_ = true;
            eng::EngineLogWarning(
                "no window manager on this display shows windows fullscreen; the window stays as it is");
        }
        return;
    }
    // SDL drops a request for the state it believes the window is in, so a state that the window manager
    // changed behind its back is put right in SDL first (asking the window manager for what it shows).
    const bool now = Fullscreen();
    if (SdlFullscreen(window_) != now)
        SDL_SetWindowFullscreen(window_, now ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Letterbox Window::CurrentLetterbox() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return FitLetterbox(w, h, def_.logicalWidth, def_.logicalHeight);
}

void Window::Inject(const SyntheticInput& input) {
    SDL_Event e;
    SDL_zero(e);
    const Uint32 id = SDL_GetWindowID(window_);
    const int x = static_cast<int>(std::floor(input.x));
    const int y = static_cast<int>(std::floor(input.y));
    auto windowEvent = [&](Uint8 which) {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = which;
    };
    switch (input.kind) {
        case SyntheticInput::Kind::MouseDown:
        case SyntheticInput::Kind::MouseUp:
            e.type = input.kind == SyntheticInput::Kind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = id;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = input.kind == SyntheticInput::Kind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            break;
        case SyntheticInput::Kind::MouseMove:
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = id;
            e.motion.x = x;
            e.motion.y = y;
            break;
        case SyntheticInput::Kind::FocusGained:
            windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        case SyntheticInput::Kind::FocusLost:
            windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
            break;
        case SyntheticInput::Kind::Minimised:
            windowEvent(SDL_WINDOWEVENT_MINIMIZED);
            break;
        case SyntheticInput::Kind::Restored:
            windowEvent(SDL_WINDOWEVENT_RESTORED);
            break;
        case SyntheticInput::Kind::Close:
            e.type = SDL_QUIT;
            break;
        case SyntheticInput::Kind::ToggleFullscreen:
            e.type = SDL_KEYDOWN;
            e.key.windowID = id;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_F11;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            break;
        case SyntheticInput::Kind::Wheel:
            e.type = SDL_MOUSEWHEEL;
            e.wheel.windowID = id;
            e.wheel.x = static_cast<Sint32>(input.wheelX);
            e.wheel.y = static_cast<Sint32>(input.wheelY);
            e.wheel.preciseX = input.wheelX;
            e.wheel.preciseY = input.wheelY;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            e.wheel.mouseX = x;
            e.wheel.mouseY = y;
            break;
    }
    SDL_PushEvent(&e);
}

}  // namespace forge::sdl
