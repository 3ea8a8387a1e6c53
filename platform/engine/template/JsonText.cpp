/*
 * Turns JSON text into a Json value with a recursive-descent reader, and hands whatever that
 * reader declines to nlohmann's parser. ParseJsonText makes one reader per text; Document reads a
 * single value and demands that only space surrounds it. Value picks a routine from the first
 * character, and Object and Array call back into it for their contents, all moving one cursor
 * forward. Finished members and elements wait on stacks shared by the nesting levels until their
 * container closes. A JsonTextDetour drops the half-built value and the stacks together, so the
 * second parse owes nothing to the first.
 */
#include "platform/engine/template/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace forge::eng {
namespace {

// Thrown where the quick reader stops: the library's parser reads the text again from the start.
struct JsonTextDetour {};

// Deeper nesting than any content file has; the library's parser, which does not recurse, takes it.
constexpr int kQuickJsonMaxDepth = 256;

// Borrows the text: p_ and end_ point into the caller's buffer, which has to outlive the reader.
// One object reads one text, since nothing rewinds p_ or empties the stacks after a throw.
class QuickJsonReader {
public:
    explicit QuickJsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    Json Document() {
        SkipSpace();
        Json value;
        Value(value, 0);
        SkipSpace();
        if (p_ != end_) throw JsonTextDetour{};
        return value;
    }

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Throws at the end of the text, so a caller may step over the returned character without a
    // bounds check of its own.
    char Peek() const {
        if (p_ == end_) throw JsonTextDetour{};
        return *p_;
    }

    // Expects the space before the value to be skipped already, and leaves p_ just past the value.
    // depth counts the containers around it: the 2 in [[2]] is read with depth 2.
    void Value(Json& out, int depth) {
        switch (Peek()) {
            case '{':
                Object(out, depth + 1);
                return;
            case '[':
                Array(out, depth + 1);
                return;
            case '"': {
                std::string s;
                String(s);
                out = std::move(s);
                return;
            }
            case 't':
                Literal("true");
                out = true;
                return;
            case 'f':
                Literal("false");
                out = false;
                return;
            case 'n':
                Literal("null");
                out = nullptr;
                return;
            default:
                // Characters that start no value land here too; Number throws when it finds no
                // digit.
                Number(out);
        }
    }

    void Literal(std::string_view word) {
        // The length is compared first so that the view stays inside the text. What follows the
        // word is the caller's concern: in "truex" the x is refused there.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            throw JsonTextDetour{};
        p_ += word.size();
    }

    void Object(Json& out, int depth) {
        // Levels 1 to 256 are read here and the 257th detours, which bounds the recursion.
        if (depth > kQuickJsonMaxDepth) throw JsonTextDetour{};
        ++p_;  // '{'
        out = Json::object();
        SkipSpace();
        if (Peek() == '}') {
            ++p_;
            return;
        }
        // The members gather on one stack shared by every level, and move into the object once it is whole:
        // the object's pairs have constant keys, which a growing object would copy.
        const size_t first = members_.size();
        // Entries below first belong to enclosing objects. In {"c":2,"a":{"b":1}} the inner object
        // has first at 1: b sits at index 1, is moved out, and the cut back to 1 frees that place
        // for a.
        for (;;) {
            // Also stops a trailing comma, as in {"a":1,}.
            if (Peek() != '"') throw JsonTextDetour{};
            std::string key;
            String(key);
            SkipSpace();
            if (Peek() != ':') throw JsonTextDetour{};
            ++p_;
            SkipSpace();
            // Read into a local, not into a slot on the stack: nested objects push onto the same
            // vector, and its growth would leave a reference to the slot dangling.
            Json value;
            Value(value, depth);
            members_.emplace_back(std::move(key), std::move(value));
            SkipSpace();
            const char c = Peek();
            ++p_;
            if (c == '}') break;
            if (c != ',') throw JsonTextDetour{};
            SkipSpace();
        }
        const size_t count = members_.size() - first;
        // The emplace_back below appends without looking for the key, so a repeated key has to be
        // caught before the members are moved.
        if (HasDuplicateKey(first, count)) throw JsonTextDetour{};
        auto& object = out.get_ref<Json::object_t&>();
        object.reserve(count);
        for (size_t i = first; i < members_.size(); ++i)
            object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        // Leaves the enclosing object's members on top again, and keeps the capacity for the next
        // object.
        members_.resize(first);
    }

    bool HasDuplicateKey(size_t first, size_t count) {
        // Up to 12 keys are compared pair by pair, at most 66 comparisons. Larger objects sort
        // their keys, which brings equal ones side by side.
        if (count <= 12) {
            for (size_t i = first; i < first + count; ++i)
                for (size_t j = first; j < i; ++j)
                    if (members_[i].first == members_[j].first) return true;
            return false;
        }
        // The views point into the strings in members_, so they hold only until that vector
        // changes.
        keys_.clear();
        for (size_t i = first; i < first + count; ++i) keys_.emplace_back(members_[i].first);
        std::sort(keys_.begin(), keys_.end());
        return std::adjacent_find(keys_.begin(), keys_.end()) != keys_.end();
    }

    void Array(Json& out, int depth) {
        if (depth > kQuickJsonMaxDepth) throw JsonTextDetour{};
        ++p_;  // '['
        out = Json::array();
        // Stays valid while the elements are read, because out is a local of the caller and not a
        // slot in elements_.
        auto& array = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (Peek() == ']') {
            ++p_;
            return;
        }
        // Gathered like an object's members, so that the array is allocated once at its final size.
        const size_t first = elements_.size();
        for (;;) {
            // A value must follow each comma: in [1,] the bracket reaches Number, which throws.
            Json value;
            Value(value, depth);
            elements_.push_back(std::move(value));
            SkipSpace();
            const char c = Peek();
            ++p_;
            if (c == ']') break;
            if (c != ',') throw JsonTextDetour{};
            SkipSpace();
        }
        array.reserve(elements_.size() - first);
        for (size_t i = first; i < elements_.size(); ++i) array.push_back(std::move(elements_[i]));
        elements_.resize(first);
    }

    // The length of the well-formed UTF-8 sequence at `s` (a lead byte of 0x80 or more), or 0.
    static size_t Utf8Length(const unsigned char* s, const unsigned char* end) {
        auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        const unsigned char c = s[0];
        const ptrdiff_t left = end - s;
        // C0 and C1 could only begin overlong forms, so the range opens at C2.
        if (in(c, 0xC2, 0xDF)) return left >= 2 && in(s[1], 0x80, 0xBF) ? 2 : 0;
        if (in(c, 0xE0, 0xEF)) {
            if (left < 3) return 0;
            // After E0 a second byte below A0 would be overlong, and after ED one above 9F would
            // encode a surrogate.
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = c == 0xED ? 0x9F : 0xBF;
            return in(s[1], lo, hi) && in(s[2], 0x80, 0xBF) ? 3 : 0;
        }
        if (in(c, 0xF0, 0xF4)) {
            if (left < 4) return 0;
            // After F0 a second byte below 90 would be overlong, and after F4 one above 8F would
            // pass U+10FFFF.
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = c == 0xF4 ? 0x8F : 0xBF;
            return in(s[1], lo, hi) && in(s[2], 0x80, 0xBF) && in(s[3], 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // Copies whole runs, with run marking the first byte not yet copied. For "ab\ncd" it appends
    // ab at the backslash, then the newline, and cd at the closing quote.
    void String(std::string& out) {
        ++p_;  // '"'
        const char* run = p_;
        for (;;) {
            if (p_ == end_) throw JsonTextDetour{};
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return;
            }
            if (c < 0x20) throw JsonTextDetour{};
            if (c < 0x80 && c != '\\') {
                ++p_;
                continue;
            }
            if (c >= 0x80) {
                const size_t n = Utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                            reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) throw JsonTextDetour{};
                p_ += n;
                continue;
            }
            // A backslash: what came before it is kept, then the escaped character.
            out.append(run, p_);
            ++p_;
            switch (Peek()) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: throw JsonTextDetour{};  // \u, or not an escape
            }
            ++p_;
            run = p_;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    void Number(Json& out) {
        const char* start = p_;
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) throw JsonTextDetour{};
        // A leading zero stands alone: 01 is read as 0, and the caller then throws at the 1.
        // from_chars would accept it.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) throw JsonTextDetour{};
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) throw JsonTextDetour{};
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        // Whole numbers are signed when written with a minus and unsigned otherwise; one too large for its
        // kind is read as a floating-point number.
        if (integral) {
            if (negative) {
                Json::number_integer_t v = 0;
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return;
                }
            } else {
                Json::number_unsigned_t v = 0;
                // 18446744073709551616 is one more than 64 unsigned bits can hold; from_chars
                // reports that, and control falls through to the floating-point read.
                if (auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                    out = v;
                    return;
                }
            }
        }
        Json::number_float_t v = 0;
        auto r = std::from_chars(start, p_, v);
        // 1e999 is out of range for a double and detours instead of being stored as infinity.
        if (r.ec != std::errc() || r.ptr != p_ || !std::isfinite(v)) throw JsonTextDetour{};
        out = v;
    }

    const char* p_;
    const char* end_;
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<Json> elements_;
    std::vector<std::string_view> keys_;
};

}  // namespace

// No JSON value begins with the byte EF, so testing that one byte is enough. Only detours are
// caught below; another exception, such as a failed allocation, reaches the caller.
Json ParseJsonText(std::string_view text) {
    // A byte-order mark, which the library's parser skips, sends the text there too.
    if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF) return Json::parse(text);
    try {
        return QuickJsonReader(text).Document();
    } catch (const JsonTextDetour&) {
        return Json::parse(text);
    }
}

}  // namespace forge::eng
