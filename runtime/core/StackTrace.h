#pragma once
// The current call stack as text, one frame per line ("   at <function>"), innermost first.

#include <initializer_list>
#include <string>
#include <string_view>

namespace forge {

// Leaves out this function, then `skipFrames` more frames, then every further leading frame whose qualified
// function name contains one of `skipNames` ("forge::Logger::"), so that a facade never shows its own
// frames whether or not the compiler inlined or tail-called them. Names need the program linked -rdynamic.
std::string StackTraceText(int skipFrames = 0, std::initializer_list<std::string_view> skipNames = {});

}  // namespace forge
