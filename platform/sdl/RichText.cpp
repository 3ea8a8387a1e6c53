/*
 * Turns text with tags into a flat list of spans, each carrying its own colour and size, so that a
 * reader of the list needs no tag state. Parser walks the text once and keeps a stack of colours
 * and one of sizes: the top styles the next span, the bottom holds the base style. A tag that is
 * unknown or malformed is not an error; its characters are shown as text.
 */
#include "platform/sdl/RichText.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace forge::sdl {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Takes off one pair of matching quotes and keeps spaces inside them. A lone or mismatched quote
// stays. The result is a view into the caller's characters, not a copy.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::optional<int> ParseInt(std::string_view s) {
    s = Unquote(s);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be the number, so "12px" gives nothing rather than 12. Overflow is
    // reported through ec and is refused too.
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// Unlike ParseInt this does not trim or unquote; the values it gets were already unquoted by
// SplitAttributes.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// The attributes of a tag body such as `sprite name="a b" index=2` or `sprite=0`: the first item is the tag's
// name with an optional value, the rest are key=value pairs.
struct Attribute {
    // Both views point into the tag's body and are valid only as long as the parsed text is.
    std::string_view key;
    std::string_view value;
    // Tells `size=` with an empty value from a bare `size`.
    bool hasValue = false;
};

// `sprite name="a b" index=2` gives three items: sprite without a value, name with a b, and index
// with 2.
std::vector<Attribute> SplitAttributes(std::string_view body) {
    std::vector<Attribute> out;
    size_t i = 0;
    while (i < body.size()) {
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        if (i >= body.size()) break;
        size_t k = i;
        while (k < body.size() && body[k] != '=' && !std::isspace(static_cast<unsigned char>(body[k]))) ++k;
        Attribute a{body.substr(i, k - i), {}, false};
        i = k;
        if (i < body.size() && body[i] == '=') {
            ++i;
            a.hasValue = true;
            size_t v = i;
            if (v < body.size() && (body[v] == '"' || body[v] == '\'')) {
                // A quoted value runs to its closing quote and so may contain spaces. Without a
                // closing quote it takes the rest of the body.
                const size_t close = body.find(body[v], v + 1);
                i = close == std::string_view::npos ? body.size() : close + 1;
            } else {
                while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
            }
            a.value = Unquote(body.substr(v, i - v));
        }
        out.push_back(a);
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    // Each stack starts with the base style and Pop leaves the last entry, so back() and front()
    // are valid throughout.
    Parser(float baseSize, Color baseColor, bool markup)
        : colors_{baseColor}, sizes_{baseSize}, markup_(markup) {}

    // Moves the spans out at the end, so a Parser serves for one text.
    std::vector<TextSpan> Run(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            const char ch = text[i];
            if (ch == '\n') {
                Push(TextSpan::Kind::LineBreak, {}, -1);
                ++i;
            } else if (ch == '\r') {
                ++i;  // "\r\n" from files written on other systems
            } else if (ch == '<') {
                const size_t close = text.find('>', i + 1);
                // When no tag is recognised, just the "<" becomes text and scanning goes on behind
                // it. "a < b" therefore survives, and a valid tag later in the text is still
                // found.
                if (markup_ && close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                } else {
                    AddText("<");
                    ++i;
                }
            } else {
                const size_t next = text.find_first_of("<\n\r", i);
                const size_t end = next == std::string_view::npos ? text.size() : next;
                AddText(text.substr(i, end - i));
                i = end;
            }
        }
        return std::move(spans_);
    }

private:
    bool Tag(std::string_view body) {
        body = Trim(body);
        // Push returns nothing; the comma makes the whole expression true, meaning that the tag
        // was consumed.
        if (EqualsNoCase(body, "br")) return Push(TextSpan::Kind::LineBreak, {}, -1), true;
        if (EqualsNoCase(body, "/color")) return Pop(colors_), true;
        if (EqualsNoCase(body, "/size")) return Pop(sizes_), true;
        const std::vector<Attribute> attrs = SplitAttributes(body);
        if (attrs.empty()) return false;
        const Attribute& head = attrs.front();
        // Further attributes make the tag unknown, so it is shown as text.
        if (EqualsNoCase(head.key, "color") && head.hasValue && attrs.size() == 1) {
            Color c;
            if (!ParseHexColor(head.value, c)) return false;
            // The base alpha carries fades (a canvas group's alpha); a tag's colour must not undo them.
            colors_.push_back(WithAlpha(c, colors_.front().a));
            return true;
        }
        if (EqualsNoCase(head.key, "size") && head.hasValue && attrs.size() == 1) {
            std::optional<float> size = SizeValue(head.value);
            if (!size) return false;
            sizes_.push_back(*size);
            return true;
        }
        if (EqualsNoCase(head.key, "sprite")) {
            std::string name;
            int index = -1;
            if (head.hasValue) {  // `<sprite=0>` picks by index; `<sprite="asset" ...>` names a sprite sheet
                // A value that is no number is passed over without failing the tag, since a name
                // or index may still follow.
                if (auto n = ParseInt(head.value)) index = *n;
            }
            for (size_t a = 1; a < attrs.size(); ++a) {
                if (EqualsNoCase(attrs[a].key, "name")) name = std::string(attrs[a].value);
                if (EqualsNoCase(attrs[a].key, "index")) {
                    auto n = ParseInt(attrs[a].value);
                    if (!n) return false;
                    index = *n;
                }
            }
            if (name.empty() && index < 0) return false;
            // A name wins over an index: the index is passed on only when there is no name, and is
            // -1 otherwise.
            Push(TextSpan::Kind::Sprite, name, name.empty() ? index : -1);
            return true;
        }
        return false;
    }

    // A percentage refers to the base size, a signed value to the current one. With base 36 inside
    // `<size=50>`, 50% gives 18, +10 gives 60, and -60 stops at 0. Nothing is returned for
    // unreadable values, or for negative percentages.
    std::optional<float> SizeValue(std::string_view v) const {
        const float base = sizes_.back();
        if (!v.empty() && v.back() == '%') {
            auto pct = ParseFloat(v.substr(0, v.size() - 1));
            if (!pct || *pct < 0) return std::nullopt;
            return sizes_.front() * *pct / 100.0f;
        }
        if (!v.empty() && (v.front() == '+' || v.front() == '-')) {
            auto delta = ParseFloat(v.substr(1));
            if (!delta) return std::nullopt;
            const float size = v.front() == '+' ? base + *delta : base - *delta;
            return size > 0 ? size : 0.0f;
        }
        std::string_view number = v;
        if (number.size() > 2 && number.substr(number.size() - 2) == "px") number.remove_suffix(2);
        auto abs = ParseFloat(number);
        if (!abs || *abs < 0) return std::nullopt;
        return *abs;
    }

    template <class T>
    static void Pop(std::vector<T>& stack) {
        if (stack.size() > 1) stack.pop_back();  // a closing tag without an opening one changes nothing
    }

    // Joins text to the previous span when the style is unchanged, so a literal "<" does not split
    // a word into pieces. Exact float comparison works because spans copy their style from the
    // stacks.
    void AddText(std::string_view s) {
        if (s.empty()) return;
        if (!spans_.empty()) {
            TextSpan& last = spans_.back();
            if (last.kind == TextSpan::Kind::Text && SameStyle(last)) {
                last.text += s;
                return;
            }
        }
        Push(TextSpan::Kind::Text, std::string(s), -1);
    }

    bool SameStyle(const TextSpan& s) const {
        const Color& c = colors_.back();
        return s.size == sizes_.back() && s.color.r == c.r && s.color.g == c.g && s.color.b == c.b &&
               s.color.a == c.a;
    }

    void Push(TextSpan::Kind kind, std::string text, int index) {
        spans_.push_back({kind, std::move(text), index, colors_.back(), sizes_.back()});
    }

    std::vector<Color> colors_;
    std::vector<float> sizes_;
    std::vector<TextSpan> spans_;
    bool markup_;
};

}  // namespace

// Accepts # followed by 3, 4, 6 or 8 hex digits, and writes `out` only on success, so a caller's
// colour survives a failure.
bool ParseHexColor(std::string_view text, Color& out) {
    text = Trim(text);
    if (text.empty() || text.front() != '#') return false;
    text.remove_prefix(1);
    int digits[8];
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        digits[i] = HexDigit(text[i]);
        if (digits[i] < 0) return false;
    }
    // Alpha keeps this 1 when the text gives three channels only.
    float ch[4] = {1, 1, 1, 1};
    const bool shortForm = text.size() <= 4;
    const size_t count = shortForm ? text.size() : text.size() / 2;
    for (size_t i = 0; i < count; ++i) {
        // Multiplying by 17 doubles a short digit: 8 becomes 136, the same as 88 in the long form,
        // and f becomes 255.
        const int v = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
        ch[i] = static_cast<float>(v) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

std::vector<TextSpan> ParseRichText(std::string_view text, float baseSize, Color baseColor, bool markup) {
    return Parser(baseSize, baseColor, markup).Run(text);
}

}  // namespace forge::sdl
