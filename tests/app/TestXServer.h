#pragma once
// An X server of a test's own (Xvfb on a free display) and what other programs on it do to a window. Xlib
// stays in TestXServer.cpp: its headers define names such as None and Status as macros.

#include <sys/types.h>

#include <string>
#include <vector>

namespace forge::test {

class TestXServer {
public:
    // Starts Xvfb; Name() is empty when it cannot be started (not installed).
    TestXServer();
    // Ends the server when it still runs.
    ~TestXServer();
    TestXServer(const TestXServer&) = delete;
    TestXServer& operator=(const TestXServer&) = delete;

    // The display's name for DISPLAY (":N").
    const std::string& Name() const { return name_; }
    // Ends the server at once, under whatever still uses it.
    void Kill();
    // Stops the server: its clients' requests go unanswered until it is killed.
    void Stop();

    // The top-level window of the process `pid` (by its _NET_WM_PID); 0 while it has none.
    unsigned long WindowOf(pid_t pid) const;
    // From a client of its own: destroys the window, or has the server close the connection that made it
    // (what a desktop's kill does).
    bool DestroyWindow(unsigned long window) const;
    bool KillClient(unsigned long window) const;
    // Hides the window, as a minimise does for the program that shows it.
    bool Unmap(unsigned long window) const;
    // Gives the keyboard focus to the window, or with 0 takes it away from every window.
    bool Focus(unsigned long window) const;
    // Sends a press and release of the key (an X keysym name such as "F11") to the window.
    bool PressKey(unsigned long window, const char* key) const;
    // The pixels of the window that are not black, as the server shows it; -1 when it cannot be read (gone
    // or not shown).
    long LitPixels(unsigned long window) const;

private:
    pid_t server_ = 0;
    std::string name_;
};

// What an EWMH window manager keeps and hears of fullscreen, on a connection of its own to a TestXServer, and
// nothing more: it moves and sizes no window. It says on the root window that a window manager runs and
// keeps fullscreen states, sets a window's state when the test says so (as a window manager does by its own
// key), and records what programs ask of it.
class TestWindowManager {
public:
    explicit TestWindowManager(const TestXServer& x);
    ~TestWindowManager();
    TestWindowManager(const TestWindowManager&) = delete;
    TestWindowManager& operator=(const TestWindowManager&) = delete;

    // Connected and announced on the root window.
    bool Ready() const { return display_ != nullptr; }
    // Shows the window fullscreen or not, as far as the state goes.
    bool SetFullscreen(unsigned long window, bool on);
    // The fullscreen requests made for `window` (true: show it fullscreen) since the last call: those that
    // come within `quietMs` of each other, after waiting up to `firstMs` for the first.
    std::vector<bool> FullscreenRequests(unsigned long window, int firstMs = 10000, int quietMs = 500);
    // Sends a press and release of the key (an X keysym name such as "F11") to the window.
    bool PressKey(unsigned long window, const char* key);

private:
    void* display_ = nullptr;  // Xlib's Display
    unsigned long check_ = 0;  // the window manager's check window
};

}  // namespace forge::test
