#include <gtest/gtest.h>

#include "runtime/core/Exception.h"
#include "runtime/core/StackTrace.h"

namespace forge {
namespace {

TEST(Exception, TextCarriesTypeMessageAndOrigin) {
    try {
        throw InvalidOperationException("TaskT_TransitionToFinal_AlreadyCompleted");
    } catch (const Exception& e) {
        std::string text = e.ToString();
        EXPECT_EQ(
            text.rfind("System.InvalidOperationException: TaskT_TransitionToFinal_AlreadyCompleted\n   at ",
                       0),
            0u)
            << text;
        EXPECT_EQ(ExceptionText(e),
                  "System.InvalidOperationException: TaskT_TransitionToFinal_AlreadyCompleted");
        EXPECT_EQ(text, ExceptionText(e) + "\n" + ExceptionTrace(e));
    }
    ArgumentOutOfRangeException range("addHours", "Input hours must between 0 and 23");
    EXPECT_STREQ(range.what(), "Input hours must between 0 and 23 (Parameter 'addHours')");
    EXPECT_EQ(range.ParamName(), "addHours");
    EXPECT_EQ(ExceptionText(std::logic_error("x")), "std::logic_error: x");
    EXPECT_EQ(ExceptionTrace(std::logic_error("x")), "");
}

// A failure that wraps another reads as one sentence, the place in the data included, and every stack
// trace comes after it: a text quoted inside a message never carries a trace into the middle.
TEST(Exception, TheWholeMessageComesBeforeEveryTrace) {
    IOException inner("the disk is full");
    inner.SetWhere("file Save/SaveFile1.data");
    Exception outer("SaveToDisk failed", std::make_exception_ptr(inner));
    EXPECT_EQ(ExceptionText(outer),
              "System.Exception: SaveToDisk failed ---> System.IO.IOException: the disk is full (file "
              "Save/SaveFile1.data)");
    const std::string text = outer.ToString();
    ASSERT_EQ(text.rfind(ExceptionText(outer) + "\n   at ", 0), 0u) << text;
    EXPECT_NE(text.find("\n   --- End of inner exception stack trace ---\n   at "), std::string::npos)
        << text;

    // A caught failure of another kind than ours still shows its message in the chain.
    Exception wrapsOther("start-up failed", std::make_exception_ptr(std::runtime_error("no tables")));
    EXPECT_EQ(ExceptionText(wrapsOther),
              "System.Exception: start-up failed ---> std::runtime_error: no tables");
}

TEST(StackTrace, SplitsALoggedTextIntoItsMessageAndTrace) {
    struct Case {
        const char* text;
        const char* message;
        const char* trace;
    };
    const Case cases[] = {
        {"plain", "plain", ""},
        {"went wrong\n   at f()\n   at g()\n", "went wrong", "   at f()\n   at g()"},
        // A message that quotes a failure over two lines stays whole, on one line.
        {"{\"a\":1}\nSystem.Exception: bad\n   at f()", "{\"a\":1} System.Exception: bad", "   at f()"},
        {"outer ---> inner\n   at f()\n   --- End of inner exception stack trace ---\n   at g()",
         "outer ---> inner", "   at f()\n   --- End of inner exception stack trace ---\n   at g()"},
        {"windows line\r\nnext\n\n", "windows line next", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const MessageAndTrace split = SplitStackTrace(c.text);
        EXPECT_EQ(split.message, c.message) << c.text;
        EXPECT_EQ(split.trace, c.trace) << c.text;
    }
    // The real thing: a trace as the runtime records it.
    const std::string recorded = StackTraceText();
    EXPECT_EQ(SplitStackTrace("message\n" + recorded).message, "message");
}

}  // namespace
}  // namespace forge
