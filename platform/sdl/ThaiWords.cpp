/*
 * Decodes UTF-8 into the wide characters libthai searches, keeping each one's byte offset, then
 * maps the breaks it reports back to bytes.
 */
#include "platform/sdl/ThaiWords.h"

#include <thai/thbrk.h>
#include <thai/thwbrk.h>

#include "platform/sdl/Utf8.h"

namespace forge::sdl {

bool IsThai(char32_t cp) {
    return cp >= 0x0E01 && cp <= 0x0E5B;
}

// A null path makes libthai load its default dictionary.
ThaiWords::ThaiWords() : brk_(th_brk_new(nullptr)) {}

ThaiWords::~ThaiWords() {
    if (brk_) th_brk_delete(brk_);
}

std::vector<size_t> ThaiWords::Starts(std::string_view text) {
    std::vector<size_t> starts;
    if (!brk_) return starts;
    std::vector<thwchar_t> wide;
    std::vector<size_t> offsets;
    bool thai = false;
    for (size_t pos = 0; pos < text.size();) {
        offsets.push_back(pos);
        const char32_t cp = NextCodePoint(text, pos);
        thai = thai || IsThai(cp);
        wide.push_back(static_cast<thwchar_t>(cp));
    }
    if (!thai) return starts;
    // libthai stops at this zero; it has no entry in `offsets`, so the bound below excludes it.
    wide.push_back(0);
    std::vector<int> breaks(wide.size());
    const int found = th_brk_wc_find_breaks(brk_, wide.data(), breaks.data(), breaks.size());
    for (int i = 0; i < found; ++i) {
        // Index of the character that starts a word: with four Thai letters of 3 bytes each, a
        // break at 2 yields byte 6.
        const auto at = static_cast<size_t>(breaks[static_cast<size_t>(i)]);
        // Only breaks inside a run of Thai: the others are at blanks or at a change of script already.
        if (at > 0 && at < offsets.size() && IsThai(static_cast<char32_t>(wide[at - 1])) &&
            IsThai(static_cast<char32_t>(wide[at])))
            starts.push_back(offsets[at]);
    }
    return starts;
}

}  // namespace forge::sdl
