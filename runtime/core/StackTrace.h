#pragma once
// The current call stack as text, one frame per line ("   at <function>"), innermost first, and the split
// of a logged text into its message and the trace after it.

#include <initializer_list>
#include <string>
#include <string_view>

namespace forge {

// Leaves out this function, then `skipFrames` more frames, then every further leading frame whose qualified
// function name contains one of `skipNames` ("forge::Logger::"), so that a facade never shows its own
// frames whether or not the compiler inlined or tail-called them. Names need the program linked -rdynamic.
std::string StackTraceText(int skipFrames = 0, std::initializer_list<std::string_view> skipNames = {});

// A logged text taken apart into its message and the stack trace after it. The trace starts at the first
// line that is a frame ("   at ...") or an inner failure's end marker ("   --- ..."). The message's own line
// breaks (a failure that quotes another) become spaces, so that it reads as one line.
struct MessageAndTrace {
    std::string message;
    std::string trace;
};
MessageAndTrace SplitStackTrace(std::string_view text);

}  // namespace forge
