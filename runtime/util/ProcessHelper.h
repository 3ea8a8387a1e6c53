#pragma once
// Host processes. A process is started from an argument vector, never through a shell, with its standard
// output and error captured. Its exit is observed by polling on the main thread: ProcessHelper::Update reads
// the pipes (so a chatty process never blocks on a full pipe) and completes the waits of processes that
// exited; whoever waits for a process calls it once per frame.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/tasks/CoTask.h"

namespace forge {

class HostProcess {
public:
    HostProcess(pid_t pid, int stdoutFd, int stderrFd);
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;
    ~HostProcess();

    pid_t Id() const { return pid_; }
    // Reads what the pipes hold and checks, without blocking, whether the process has ended.
    bool HasExited();
    // The exit status; 128 + the signal number for a process ended by a signal. Valid once HasExited.
    int ExitCode() const { return exitCode_; }
    // The captured output not taken yet; taking it empties it.
    std::string TakeStandardOutput();
    std::string TakeStandardError();

private:
    void Drain();

    pid_t pid_;
    int stdoutFd_;
    int stderrFd_;
    bool exited_ = false;
    int exitCode_ = 0;
    std::string stdout_;
    std::string stderr_;
};

class ProcessHelper {
public:
    // Starts `exe` (searched on PATH unless it holds a '/') with `arguments` in `workingDirectory`. With
    // `waitExit`, also starts WaitExitAsync for it, detached. Any failure to start throws Exception
    // "dir: <full path>, command: <exe> <arguments>" with the cause nested.
    static std::shared_ptr<HostProcess> Run(const std::string& exe, const std::vector<std::string>& arguments,
                                            const std::string& workingDirectory = ".", bool waitExit = false);
    // Waits for the exit, then logs "process exit, exitcode: {0} {1} {2}" with the exit code and the rest of
    // the standard output and error (Log.Info).
    static CoTask<> WaitExitAsync(std::shared_ptr<HostProcess> process);
    // Completes when the process has exited: at once when it already has, else in a later Update.
    static CoTask<> WaitForExitAsync(std::shared_ptr<HostProcess> process);
    // Polls every waited process; completes the waits of those that have exited.
    static void Update();
};

}  // namespace forge
