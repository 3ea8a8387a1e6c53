#pragma once
// Reading a content file's JSON text.

#include <string_view>

#include "platform/engine/template/Json.h"

namespace forge::eng {

// The value of a whole JSON text: the very value that nlohmann's parser gives (the same kinds of number, keys
// in file order), read in one pass without its token buffer. A text it does not take the quick way (an
// error, a \u escape, a key given twice, a byte-order mark, a number out of range) goes to nlohmann's parser,
// so that the value, or the exception and its message, is always that parser's.
Json ParseJsonText(std::string_view text);

}  // namespace forge::eng
