#pragma once
// Just enough UTF-8 for laying out text: walking code points and the properties line breaking needs.

#include <cstddef>
#include <string_view>

namespace forge::sdl {

// Reads the code point that starts at `pos` and moves `pos` past it. A malformed or truncated sequence
// yields U+FFFD and consumes one byte, so a damaged string still draws.
char32_t NextCodePoint(std::string_view text, size_t& pos);

// Marks that attach to the character before them (combining accents, Thai vowel and tone marks, joiners and
// variation selectors): text is never split in front of one.
bool IsAttachingMark(char32_t cp);

// Han, kana, Hangul, CJK punctuation and full-width forms: a line may break before and after each of them.
bool IsWideBreakable(char32_t cp);

}  // namespace forge::sdl
