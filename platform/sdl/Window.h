#pragma once
// The desktop window: a resizable window showing a fixed logical frame (1080 x 1920 portrait), letterboxed,
// with a fullscreen toggle (F11). Each frame is drawn into an off-screen texture of the logical size, which
// is then scaled into the window; so drawing, screenshots and mouse positions are all in logical pixels
// whatever the window's size. Window focus, minimising and closing, and the mouse as finger 0, reach the game
// through callbacks from PollEvents.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/DrawTypes.h"
#include "platform/sdl/Image.h"
#include "platform/sdl/Letterbox.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace forge::sdl {

class Painter;

struct WindowDef {
    std::string title = "forge";
    int logicalWidth = 1080;
    int logicalHeight = 1920;
    int windowHeight = 0;  // window pixels; 0: most of the display's usable height
    bool vsync = true;
    // Without a vsync (the offscreen driver claims one but waits for nothing), Present waits so that frames
    // come at most this many times a second instead of spinning a core; 0: no limit.
    int maxFramesPerSecond = 60;
    bool fullscreen = false;
    Color background = Rgba8(30, 34, 44);  // what an empty frame shows
};

struct PointerEvent {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    int finger = 0;  // the mouse is always finger 0
    Vec2 position;   // logical pixels, origin bottom-left, y up
};

// The mouse wheel (or a touchpad's scroll) over the frame.
struct WheelEvent {
    Vec2 position;  // logical pixels, origin bottom-left, y up
    Vec2 steps;     // wheel steps: x to the right, y away from the user (up)
};

struct WindowCallbacks {
    std::function<void(bool)> focus;  // the window gained (true) or lost (false) the keyboard focus
    std::function<void(bool)> pause;  // minimised or sent to the background (true), shown again (false)
    std::function<void()> quit;       // the window was closed; called once
    std::function<void(const PointerEvent&)> pointer;
    std::function<void(const WheelEvent&)> wheel;
};

// Input a program or test can feed through the same path as a person's: it is queued as an SDL event and
// handled by the next PollEvents. Window positions are window pixels from the top-left corner.
struct SyntheticInput {
    enum class Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        FocusGained,
        FocusLost,
        Minimised,
        Restored,
        Close,
        ToggleFullscreen,
        Wheel
    };
    Kind kind = Kind::MouseDown;
    float x = 0.0f;
    float y = 0.0f;
    float wheelX = 0.0f;  // Wheel: steps to the right
    float wheelY = 0.0f;  // Wheel: steps away from the user
};

// A measured frame time made safe for the game: at most a third of a second (after a stall, a drag of the
// window or a wake from sleep), never negative, 0 for NaN.
float CapFrameDelta(double seconds);

class Window {
public:
    // Starts SDL's video, opens the window, the renderer and the fonts. Null with one clear `error` line when
    // any of them fails.
    static std::unique_ptr<Window> Open(const WindowDef& def, std::string& error);
    // Closes the window and SDL's video; on X it leaves them to the server, as the program ends after it.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetCallbacks(WindowCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Handles every waiting event. While minimised it first waits up to 100 ms for one, so a hidden game does
    // not spin.
    void PollEvents();
    bool QuitRequested() const { return quit_; }
    bool Paused() const { return paused_; }

    // Starts a frame: clears the logical frame and returns the time since the previous BeginFrame, capped
    // (the first frame reports a nominal 1/60 s).
    float BeginFrame();
    Painter& painter() { return *painter_; }
    // Shows the frame in the window, letterboxed.
    void Present();

    // The frame shown by the last Present, at logical size; empty with `error` set before the first Present
    // or while a frame is being drawn.
    Image ReadFrame(std::string& error);
    bool SaveScreenshot(const std::string& path, std::string& error);

    void SetFullscreen(bool on);
    // The state the window is in now, whoever set it (F11, or the window manager on its own).
    bool Fullscreen() const;
    // Where the frame sits in the window, in window pixels.
    Letterbox CurrentLetterbox() const;
    int LogicalWidth() const { return def_.logicalWidth; }
    int LogicalHeight() const { return def_.logicalHeight; }

    void Inject(const SyntheticInput& input);
    // SDL's own window, for what is asked of SDL itself (tests).
    SDL_Window* SdlWindow() const { return window_; }

private:
    explicit Window(const WindowDef& def) : def_(def) {}
    void Handle(const void* event);
    void SetPaused(bool paused);
    void Pointer(PointerEvent::Phase phase, Vec2 position);

    WindowDef def_;
    WindowCallbacks callbacks_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    std::unique_ptr<Painter> painter_;
    bool started_ = false;  // SDL's subsystems are up and must be shut down
    bool onX11_ = false;    // on SDL's X11 driver: the close is left to the server
    bool quit_ = false;
    bool lossReported_ = false;  // the display lost the window (X11Watch.h), and the log has said so
    bool unmanagedFullscreenReported_ = false;  // the log has said that no window manager can go fullscreen
    bool paused_ = false;
    bool minimised_ = false;
    bool pressed_ = false;
    Vec2 lastPointer_;
    bool inFrame_ = false;
    bool presented_ = false;
    uint64_t lastCounter_ = 0;
    void WaitForNextFrame();
    bool paced_ = true;  // no vsync holds frames back: Present waits itself
    uint64_t lastPresent_ = 0;
};

}  // namespace forge::sdl
