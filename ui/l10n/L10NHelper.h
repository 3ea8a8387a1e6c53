#pragma once
// Every text a player reads is looked up by its source key in the localisation table, in the language
// chosen in ConfigComponent::CurrentLanguageType: languages 1 and 3 to 15 read their own column, any other
// value (0, 2, 16, ...) reads English. A key without a row gives "" (an empty text, never the key); an
// empty cell stays empty (no fallback to another column).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/LanguageType.h"
#include "runtime/util/CsFormat.h"

namespace forge {

class DocL10N;

// The format arguments of a localised text ({0}, {1}, ...).
using L10NArgs = std::vector<FormatArg>;

class L10NHelper {
public:
    // The text of `key` (trimmed of white space, Unicode blanks included) in the current language, with
    // every backslash-n of the cell turned into a line feed.
    static std::string GetValue(std::string_view key);
    // GetValue, filled with `args` when there is at least one (a placeholder beyond them throws
    // FormatException); without arguments the text comes back unformatted, braces and all.
    static std::string GetValueParam(std::string_view key, std::span<const FormatArg> args);

    // The cell of `row` that `language` reads.
    static const std::string& Column(const DocL10N& row, LanguageType language);
    // `text` without the white space at both ends.
    static std::string_view Trim(std::string_view text);
};

}  // namespace forge
