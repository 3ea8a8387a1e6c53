#include <gtest/gtest.h>

#include "runtime/core/Exception.h"

namespace forge {
namespace {

TEST(Exception, TextCarriesTypeMessageAndOrigin) {
    try {
        throw InvalidOperationException("TaskT_TransitionToFinal_AlreadyCompleted");
    } catch (const Exception& e) {
        std::string text = e.ToString();
        EXPECT_EQ(text.rfind("System.InvalidOperationException: TaskT_TransitionToFinal_AlreadyCompleted", 0), 0u);
        EXPECT_EQ(ExceptionText(e), text);
    }
    ArgumentOutOfRangeException range("addHours", "Input hours must between 0 and 23");
    EXPECT_STREQ(range.what(), "Input hours must between 0 and 23 (Parameter 'addHours')");
    EXPECT_EQ(range.ParamName(), "addHours");
    EXPECT_EQ(ExceptionText(std::logic_error("x")), "std::logic_error: x");
}

}  // namespace
}  // namespace forge
