#include "runtime/util/ProcessHelper.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "runtime/util/CsFormat.h"

extern char** environ;

namespace forge {
namespace {

struct Watch {
    std::shared_ptr<HostProcess> process;
    CoTask<> tcs;
};

std::vector<Watch>& Watches() {
    static std::vector<Watch> watches;
    return watches;
}

void ReadAvailable(int fd, std::string& into) {
    if (fd < 0) return;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;  // end of file, or nothing more for now
        }
    }
}

// Owns the two ends of a pipe until they are handed on.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (::pipe2(fd, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        ::fcntl(fd[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        for (int f : fd) {
            if (f >= 0) ::close(f);
        }
    }
    int TakeReadEnd() { return std::exchange(fd[0], -1); }
};

struct SpawnActions {
    posix_spawn_file_actions_t actions;
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

void Check(int error, const char* what) {
    if (error != 0) throw std::system_error(error, std::generic_category(), what);
}

std::shared_ptr<HostProcess> Spawn(const std::string& exe, const std::vector<std::string>& arguments,
                                   const std::string& workingDirectory) {
    // A path with a folder is taken from our own working directory, not the child's.
    std::string program = exe.find('/') != std::string::npos ? std::filesystem::absolute(exe).string() : exe;
    Pipe out, err;
    SpawnActions spawn;
    Check(posix_spawn_file_actions_adddup2(&spawn.actions, out.fd[1], STDOUT_FILENO), "dup2");
    Check(posix_spawn_file_actions_adddup2(&spawn.actions, err.fd[1], STDERR_FILENO), "dup2");
    Check(posix_spawn_file_actions_addchdir_np(&spawn.actions, workingDirectory.c_str()), "chdir");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    Check(posix_spawnp(&pid, program.c_str(), &spawn.actions, nullptr, argv.data(), environ), "spawn");
    return std::make_shared<HostProcess>(pid, out.TakeReadEnd(), err.TakeReadEnd());
}

}  // namespace

HostProcess::HostProcess(pid_t pid, int stdoutFd, int stderrFd) : pid_(pid), stdoutFd_(stdoutFd), stderrFd_(stderrFd) {}

HostProcess::~HostProcess() {
    if (stdoutFd_ >= 0) ::close(stdoutFd_);
    if (stderrFd_ >= 0) ::close(stderrFd_);
    // Reap it if it is done; one still running is left to the host.
    if (!exited_) ::waitpid(pid_, nullptr, WNOHANG);
}

void HostProcess::Drain() {
    ReadAvailable(stdoutFd_, stdout_);
    ReadAvailable(stderrFd_, stderr_);
}

bool HostProcess::HasExited() {
    Drain();
    if (exited_) return true;
    int status = 0;
    pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        exited_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : status;
        Drain();  // what it wrote just before ending
    } else if (r < 0 && errno == ECHILD) {
        exited_ = true;  // reaped elsewhere; the code is unknown
    }
    return exited_;
}

std::string HostProcess::TakeStandardOutput() {
    Drain();
    return std::exchange(stdout_, {});
}

std::string HostProcess::TakeStandardError() {
    Drain();
    return std::exchange(stderr_, {});
}

std::shared_ptr<HostProcess> ProcessHelper::Run(const std::string& exe, const std::vector<std::string>& arguments,
                                                const std::string& workingDirectory, bool waitExit) {
    std::shared_ptr<HostProcess> process;
    try {
        process = Spawn(exe, arguments, workingDirectory);
    } catch (...) {
        std::string command = exe;
        for (const std::string& a : arguments) command += " " + a;
        std::string dir = std::filesystem::absolute(workingDirectory).lexically_normal().string();
        std::throw_with_nested(Exception("dir: " + dir + ", command: " + command));
    }
    if (waitExit) WaitExitAsync(process).StartDetached();
    return process;
}

CoTask<> ProcessHelper::WaitExitAsync(std::shared_ptr<HostProcess> process) {
    CoTask<> exit = WaitForExitAsync(process);
    co_await exit;
    Log::Info(CsFormat("process exit, exitcode: {0} {1} {2}", process->ExitCode(), process->TakeStandardOutput(),
                       process->TakeStandardError()));
}

CoTask<> ProcessHelper::WaitForExitAsync(std::shared_ptr<HostProcess> process) {
    if (process->HasExited()) co_return;
    CoTask<> tcs = CoTask<>::Create(true);
    Watches().push_back({process, tcs});
    co_await tcs;
}

void ProcessHelper::Update() {
    // Collected first: a completed wait may start or finish other waits while it runs.
    std::vector<CoTask<>> done;
    auto& watches = Watches();
    for (std::size_t i = 0; i < watches.size();) {
        if (watches[i].process->HasExited()) {
            done.push_back(std::move(watches[i].tcs));
            watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (CoTask<>& t : done) {
        CoTask<> completing = std::move(t);
        completing.SetResult();
    }
}

}  // namespace forge
