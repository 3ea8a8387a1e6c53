#include "tests/app/TestXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <vector>

extern char** environ;

namespace forge::test {
namespace {

bool requestFailed = false;

int NoteError(Display*, XErrorEvent*) {
    requestFailed = true;
    return 0;
}

// Runs `act` on a connection of its own to `name`; false when the display cannot be opened or a request
// failed. The game makes and destroys windows of its own while it starts, and one of them can go between
// two requests: Xlib's own handler would end the test there, leaving the game and the server running.
bool OnDisplay(const std::string& name, const std::function<void(Display*)>& act) {
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return false;
    requestFailed = false;
    const XErrorHandler before = XSetErrorHandler(NoteError);
    act(display);
    XSync(display, False);
    XSetErrorHandler(before);
    XCloseDisplay(display);
    return !requestFailed;
}

}  // namespace

TestXServer::TestXServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    // The server writes the number of the display it found free to `ready`.
    std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                  "-screen",   "0",          "800x600x24",
                                  "-nolisten", "tcp",        "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (rc != 0) {
        server_ = 0;
        close(ready[0]);
        return;
    }
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    pollfd p{ready[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        Kill();
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
}

TestXServer::~TestXServer() {
    Kill();
}

void TestXServer::Kill() {
    if (server_ <= 0) return;
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
    server_ = 0;
}

void TestXServer::Stop() {
    if (server_ > 0) kill(server_, SIGSTOP);
}

unsigned long TestXServer::WindowOf(pid_t pid) const {
    ::Window found = 0;
    OnDisplay(name_, [&](Display* display) {
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (pidAtom == None ||
            !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
            return;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                   &items, &after, &value) == Success &&
                value && items == 1 && format == 32 &&
                *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid))
                found = children[i];
            if (value) XFree(value);
        }
        if (children) XFree(children);
    });
    return found;
}

bool TestXServer::DestroyWindow(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) { XDestroyWindow(display, window); });
}

bool TestXServer::KillClient(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) { XKillClient(display, window); });
}

bool TestXServer::Unmap(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) { XUnmapWindow(display, window); });
}

bool TestXServer::Focus(unsigned long window) const {
    return OnDisplay(name_, [&](Display* display) {
        XSetInputFocus(display, window ? window : PointerRoot, RevertToPointerRoot, CurrentTime);
    });
}

}  // namespace forge::test
