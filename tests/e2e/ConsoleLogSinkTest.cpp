#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/StartUp.h"
#include "platform/engine/log/EngineLog.h"
#include "runtime/core/Exception.h"
#include "runtime/core/Log.h"
#include "tests/common/NewGameFixture.h"

namespace forge {
namespace {

// What the console shows of the log, standard output and standard error apart.
class ConsoleCapture {
public:
    ConsoleCapture()
        : out_(open_memstream(&outText_, &outSize_)),
          err_(open_memstream(&errText_, &errSize_)),
          sink_(std::make_shared<app::ConsoleLogSink>(out_, err_)),
          scope_(sink_) {}
    app::ConsoleLogSink& Sink() { return *sink_; }
    ~ConsoleCapture() {
        std::fclose(out_);
        std::fclose(err_);
        std::free(outText_);
        std::free(errText_);
    }
    std::string Err() {
        std::fflush(err_);
        return std::string(errText_, errSize_);
    }
    std::string Out() {
        std::fflush(out_);
        return std::string(outText_, outSize_);
    }

private:
    char* outText_ = nullptr;
    char* errText_ = nullptr;
    size_t outSize_ = 0;
    size_t errSize_ = 0;
    std::FILE* out_;
    std::FILE* err_;
    std::shared_ptr<app::ConsoleLogSink> sink_;
    app::LogSinkScope scope_;
};

// A message that quotes a megabyte of a damaged file, each end of the cut inside a two-byte character, and
// then says what the game did.
std::string Repeated(const std::string& text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

std::string AMegabyteQuoted() {
    std::string text = "unknown discriminator \"";
    while (text.size() < (1u << 20)) text += "\xc3\xa9";
    return text + "\"; both are left as they are";
}

// Every warning and error reaches standard error whole, once and on one line, however the text was put
// together: a message that quotes a failure, a failure that wraps another, a message of several lines; and
// what the terminal could not show or would take for its commands is a '?'. One that quotes a damaged file
// at length is cut short, at a character, and says how much it left out.
TEST(ConsoleLogSink, ShowsEachMessageWholeOnOneLine) {
    IOException cause("the disk is full");
    cause.SetWhere("file Save/SaveFile1.data.tmp");
    Exception wrapped("SaveToDisk failed", std::make_exception_ptr(cause));
    const std::string sentence = "the save file Save/SaveFile1.data cannot be read (" + ExceptionText(cause) +
                                 "); loaded its backup and kept it as Save/SaveFile1.data.unreadable-5";

    struct Case {
        const char* name;
        void (*log)(const Exception& wrapped, const std::string& sentence);
        std::string line;
    };
    const Case cases[] = {
        {"a failure that wraps another", [](const Exception& e, const std::string&) { Log::Error(e); },
         "forge: error: System.Exception: SaveToDisk failed ---> System.IO.IOException: the disk is full "
         "(file "
         "Save/SaveFile1.data.tmp)\n"},
        {"a sentence that quotes a failure", [](const Exception&, const std::string& s) { Log::Error(s); },
         "forge: error: " + sentence + "\n"},
        {"a warning of two lines",
         [](const Exception&, const std::string&) { Log::Warning("first\nsecond"); },
         "forge: warning: first second\n"},
        {"a failure whose message quotes a text of two lines",
         [](const Exception&, const std::string&) {
             Log::Error(Exception("{\"Id\": 1}\nSystem.FormatException: no number"));
         },
         "forge: error: System.Exception: {\"Id\": 1} System.FormatException: no number\n"},
        {"a message that quotes bytes of a damaged file: no UTF-8, an escape, a one-byte CSI, a surrogate",
         [](const Exception&, const std::string&) {
             Log::Warning(
                 "last read: '\"PLAY\xc5R', '\x1b[2J', '\xc2\x9b' and '\xed\xa0\x80', not 'é' or '\t'");
         },
         "forge: warning: last read: '\"PLAY?R', '?[2J', '?' and '\?\?\?', not 'é' or '\t'\n"},
        {"a message that quotes a megabyte",
         [](const Exception&, const std::string&) { Log::Warning(AMegabyteQuoted()); },
         "forge: warning: unknown discriminator \"" + Repeated("\xc3\xa9", 1524) + " ... (" +
             std::to_string(AMegabyteQuoted().size() - 3071 - 1024) + " bytes left out) ... " +
             Repeated("\xc3\xa9", 498) + "\"; both are left as they are\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleCapture console;
        c.log(wrapped, sentence);
        EXPECT_EQ(console.Err(), c.line);
        EXPECT_EQ(console.Out(), "");
    }
}

// A start-up that fails logs each step of its failure on the way out; the player gets the last error alone,
// the one that says why the game stopped. A start-up that ends well shows everything it held, in order.
TEST(ConsoleLogSink, AFailedStartUpShowsOnlyItsLastError) {
    for (const bool failed : {true, false}) {
        SCOPED_TRACE(failed ? "failed" : "started");
        ConsoleCapture console;
        console.Sink().HoldBack();
        Log::Warning("the save file is missing; loaded its backup");
        Log::Error(std::string("BsonHelper2.Deserialize IO System.IO.EndOfStreamException: cut"));
        Log::Error(IOException("the save file cannot be read, nor its backup"));
        eng::EngineLog(eng::LogLevel::Plain, "plain entries are not held");
        EXPECT_EQ(console.Err(), "") << "nothing is shown while the start-up runs";
        EXPECT_EQ(console.Out(), "plain entries are not held\n");
        console.Sink().EndHoldBack(failed);
        const std::string last =
            "forge: error: System.IO.IOException: the save file cannot be read, nor its backup\n";
        EXPECT_EQ(console.Err(),
                  failed ? last
                         : "forge: warning: the save file is missing; loaded its backup\n"
                           "forge: error: BsonHelper2.Deserialize IO System.IO.EndOfStreamException: "
                           "cut\n" +
                               last);
        Log::Warning("later");
        EXPECT_EQ(console.Err().substr(console.Err().rfind("forge:")), "forge: warning: later\n")
            << "after the start-up the console shows each entry at once";
    }
}

// A failure that comes again and again (the minute save on a full disk) is one line, not one a minute; so
// is one that names the temporary file of each write, whose name is drawn afresh every time.
TEST(ConsoleLogSink, AWarningOrErrorThatComesAgainIsShownOnce) {
    ConsoleCapture console;
    const char* drawn[] = {"a1B2c3", "Zz9yX8", "000000"};
    for (int i = 0; i < 3; ++i) {
        Log::Error(std::string("SaveToDisk IO cannot write Save/SaveFile1.data.tmp: No space left on device"));
        Log::Warning("the clock went back");
        Log::Error("the purchase of pack failed (cannot write Store/SimulatedAccount.txt.tmp-" +
                   std::string(drawn[i]) + ": No space left on device)");
        eng::EngineLog(eng::LogLevel::Plain, "plain");
    }
    Log::Error(std::string("another failure"));
    Log::Error(std::string("cannot write Store/SimulatedAccount.txt.tmp-a1B2c3d: a longer name is another"));
    EXPECT_EQ(
        console.Err(),
        "forge: error: SaveToDisk IO cannot write Save/SaveFile1.data.tmp: No space left on device\n"
        "forge: warning: the clock went back\n"
        "forge: error: the purchase of pack failed (cannot write Store/SimulatedAccount.txt.tmp-a1B2c3: "
        "No space left on device)\n"
        "forge: error: another failure\n"
        "forge: error: cannot write Store/SimulatedAccount.txt.tmp-a1B2c3d: a longer name is another\n");
    EXPECT_EQ(console.Out(), "plain\nplain\nplain\n") << "plain lines are shown each time";
}

using StartUpWatchTest = test::NewGameTest;

// The window asks every frame whether the start failed: an error logged while the game plays or quits
// must not turn a good start into a failed one (the program would end with 2, as if it had not started).
TEST_F(StartUpWatchTest, AnErrorLoggedAfterAGoodStartIsNoFailureOfIt) {
    app::StartUpWatch watch;
    StartGame();
    EXPECT_FALSE(watch.Failed());
    Log::Error("a window failed while the game played");
    EXPECT_FALSE(watch.Failed());
}

}  // namespace
}  // namespace forge
