// Loads the desktop module when a window is asked for (see DesktopRun.h).

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "app/DesktopRun.h"

namespace forge::app {

#ifdef FORGE_HAS_DESKTOP

int RunDesktop(const Options& o) {
    // Next to the program, wherever it was started from.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path module = (ec ? std::filesystem::path(".") : self.parent_path()) / FORGE_DESKTOP_MODULE;
    // Every symbol now: one that the program lacks is a failure here, not in the middle of the game.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Fail("the desktop window needs its module, which cannot be loaded (" + std::string(::dlerror()) +
                    "); build the target forge_desktop, or run with --headless");
    using Run = int (*)(const Options&);
    const auto run = reinterpret_cast<Run>(::dlsym(handle, "forge_run_desktop"));
    if (!run) return Fail("the desktop module " + module.string() + " has no forge_run_desktop; rebuild it");
    // The module stays loaded until the process ends: the game's objects may still point into it.
    return run(o);
}

#else

int RunDesktop(const Options&) {
    return Fail("this build of forge has no desktop window; run with --headless");
}

#endif

}  // namespace forge::app
