/*
 * Turns a text key into the string shown in the current language. GetValueParam calls GetValue,
 * which trims the key, finds its row, lets Column choose the cell and then expands the line-feed
 * escapes; formatting comes last, so a backslash-n inside an argument is not expanded. Trim works
 * on UTF-8 bytes, decoding forwards from the start and stepping back over continuation bytes from
 * the end. No result is cached here, so a call after a language change reads the new column.
 */
#include "ui/l10n/L10NHelper.h"

#include <cstdint>

#include "config/ConfigComponent.h"

namespace forge {
namespace {

// Reads the code point that starts at `i`; `length` gets its byte count (1 for a malformed byte).
char32_t DecodeAt(std::string_view s, size_t i, size_t& length) {
    const auto b = static_cast<unsigned char>(s[i]);
    length = 1;
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text counts as one malformed byte; U+FFFD is not white
    // space, so trimming stops there.
    if (extra == 0 || i + extra >= s.size()) return 0xFFFD;
    // The lead byte keeps its low 6 - extra bits and each continuation byte adds six: E3 80 80 has
    // extra 2, so cp goes 3, 0xC0, 0x3000, the ideographic space.
    char32_t cp = b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (c & 0x3F);
    }
    length = static_cast<size_t>(extra) + 1;
    return cp;
}

// The characters that C#'s Trim removes (Char.IsWhiteSpace).
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The start of the code point that ends just before `end`.
size_t StartBefore(std::string_view s, size_t end) {
    size_t i = end - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && end - i < 4) --i;
    return i;
}

}  // namespace

std::string_view L10NHelper::Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t length = 1;
        if (!IsWhiteSpace(DecodeAt(text, begin, length))) break;
        begin += length;
    }
    size_t end = text.size();
    while (end > begin) {
        const size_t start = StartBefore(text, end);
        size_t length = 1;
        const char32_t c = DecodeAt(text, start, length);
        // The decoded character must end exactly at `end`. A blank followed by a stray
        // continuation byte does not, and cutting at its start would drop the stray byte as well.
        if (start + length != end || !IsWhiteSpace(c)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

const std::string& L10NHelper::Column(const DocL10N& row, LanguageType language) {
    switch (language) {
        case LanguageType::ChineseSimplified: return row.CN;
        case LanguageType::English: return row.EN;
        case LanguageType::ChineseTraditional: return row.ZHTW;
        case LanguageType::German: return row.DE;
        case LanguageType::Spanish: return row.ES;
        case LanguageType::French: return row.FR;
        case LanguageType::Indonesian: return row.ID;
        case LanguageType::Italian: return row.IT;
        case LanguageType::Japanese: return row.JA;
        case LanguageType::Korean: return row.KO;
        case LanguageType::Portuguese: return row.PT;
        case LanguageType::Russian: return row.RU;
        case LanguageType::Thai: return row.TH;
        case LanguageType::Turkish: return row.TR;
        case LanguageType::Vietnamese: return row.VI;
    }
    return row.EN;
}

std::string L10NHelper::GetValue(std::string_view key) {
    ConfigComponent* config = ConfigComponent::Instance();
    Tables* tables = config ? ConfigComponentSystem::GetTables(config) : nullptr;
    if (!tables) return {};
    const DocL10N* row = tables->TbL10N.GetOrDefault(std::string(Trim(key)));
    if (!row) return {};
    const std::string& cell = Column(*row, config->CurrentLanguageType);
    std::string out;
    out.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // A backslash before another character, or at the very end, is copied as it is; the size
        // check keeps the look-ahead inside the cell.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += cell[i];
        }
    }
    return out;
}

std::string L10NHelper::GetValueParam(std::string_view key, std::span<const FormatArg> args) {
    std::string text = GetValue(key);
    if (args.empty()) return text;
    return CsFormatArgs(text, args);
}

}  // namespace forge
