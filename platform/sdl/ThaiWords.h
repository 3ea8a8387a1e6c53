#pragma once
// Where words begin inside Thai text, which is written without spaces between its words: libthai finds them
// with its dictionary, so a line breaks between two words rather than between two letters of one.

#include <cstddef>
#include <string_view>
#include <vector>

typedef struct _ThBrk ThBrk;

namespace forge::sdl {

// The Thai block: consonants, vowels, tone marks and digits.
bool IsThai(char32_t cp);

class ThaiWords {
public:
    ThaiWords();
    ~ThaiWords();
    ThaiWords(const ThaiWords&) = delete;
    ThaiWords& operator=(const ThaiWords&) = delete;

    // Whether the dictionary loaded; without it no word is found and Thai lines break between letters.
    bool Available() const { return brk_ != nullptr; }
    // The byte offsets in `text` (UTF-8) at which a Thai word follows another Thai character, ascending.
    std::vector<size_t> Starts(std::string_view text);

private:
    ThBrk* brk_ = nullptr;
};

}  // namespace forge::sdl
