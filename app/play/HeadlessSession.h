#pragma once
// The game on the headless driver, as `forge --headless` runs it: the game's catalogues, the boot scene,
// the entry object and its start-up chain, then frames of the fixed step, with the scripted player when
// asked. Shared by the headless run and the speed benchmark.

#include <cstdint>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/StartUp.h"
#include "app/play/AutoPlayer.h"
#include "app/play/RunReport.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/MyInit.h"

namespace forge::app {

class HeadlessSession {
public:
    // Builds the driver and loads the boot scene; `problem` says why when it returns null.
    static std::unique_ptr<HeadlessSession> Open(const Options& options, std::string& problem);
    ~HeadlessSession();

    // Starts the entry object and runs frames until the start-up chain has ended, `limitFrames` have run or
    // a quit signal came; false when it failed (`problem` says why when the log has not said it already).
    bool StartUp(int64_t limitFrames, std::string& problem);
    // One frame, then the scripted player's turn, which keeps within `lastFrame` when one is given.
    void Step(int64_t lastFrame = INT64_MAX);

    // What the run has come to so far.
    RunReport Report() const;
    eng::HeadlessDriver& Driver() { return *driver_; }
    double StepSeconds() const { return driver_->Config().stepSeconds; }

private:
    HeadlessSession() = default;
    // Counts a change of the shown world since the last frame.
    void WatchShownWorld();

    bool autoplay_ = false;
    std::unique_ptr<eng::HeadlessDriver> driver_;
    MyInit entry_;
    std::unique_ptr<StartUpWatch> watch_;
    std::unique_ptr<AutoPlayer> player_;
    int32_t shownWorld_ = 0;
    int64_t worldSwitches_ = 0;
};

}  // namespace forge::app
