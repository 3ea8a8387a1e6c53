#include "runtime/util/CsFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/core/Exception.h"

namespace forge {
namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";
constexpr int kMaxPrecision = 99;

struct Spec {
    char letter = 0;  // 0: the default form
    int precision = -1;
};

Spec ParseSpec(std::string_view spec) {
    Spec s;
    if (spec.empty()) return s;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) throw FormatException(kBadSpecifier);
    s.letter = c;
    if (spec.size() > 1) {
        int p = 0;
        for (char d : spec.substr(1)) {
            if (d < '0' || d > '9') throw FormatException(kBadSpecifier);
            p = p * 10 + (d - '0');
            if (p > kMaxPrecision) throw FormatException(kBadSpecifier);
        }
        s.precision = p;
    }
    return s;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Decimal digits of a number as d1 d2 ... dn x 10^(scale - n): "0.d1d2...dn" times 10^scale.
struct Digits {
    std::string digits;  // no leading zeros; empty for zero
    int scale = 0;
    bool negative = false;
};

void TrimTrailingZeros(Digits& n) {
    while (!n.digits.empty() && n.digits.back() == '0') n.digits.pop_back();
    if (n.digits.empty()) n.scale = 0;
}

// Parses to_chars' scientific output "[-]d[.ddd]e[+-]xx".
template <typename F>
Digits ScientificDigits(F value, int significant /* 0: shortest */) {
    char buf[64];
    std::to_chars_result r = significant > 0
        ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1)
        : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
    Digits n;
    std::size_t i = 0;
    if (text[i] == '-') {
        n.negative = true;
        ++i;
    }
    std::size_t e = text.find('e');
    for (; i < e; ++i) {
        if (text[i] != '.') n.digits += text[i];
    }
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    n.scale = exponent + 1;
    TrimTrailingZeros(n);
    return n;
}

Digits IntegerDigits(std::uint64_t magnitude, bool negative) {
    Digits n;
    n.negative = negative;
    if (magnitude == 0) return n;
    n.digits = std::to_string(magnitude);
    n.scale = static_cast<int>(n.digits.size());
    TrimTrailingZeros(n);
    return n;
}

// Keeps `decimals` digits after the point, rounding half away from zero on the digit string.
void RoundAtDecimals(Digits& n, int decimals) {
    int keep = n.scale + decimals;
    if (keep < 0) {
        n.digits.clear();
    } else if (keep < static_cast<int>(n.digits.size())) {
        bool up = n.digits[static_cast<std::size_t>(keep)] >= '5';
        n.digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && n.digits[static_cast<std::size_t>(i)] == '9') {
                n.digits.pop_back();
                --i;
            }
            if (i < 0) {
                n.digits = "1";
                ++n.scale;
            } else {
                ++n.digits[static_cast<std::size_t>(i)];
            }
        }
    }
    TrimTrailingZeros(n);
    if (n.digits.empty()) n.negative = false;  // "-0.0" reads as a fault on screen
}

std::string Fixed(const Digits& n, int decimals, bool groups) {
    std::string integer;
    for (int i = 0; i < n.scale; ++i) {
        integer += i < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(i)] : '0';
    }
    if (integer.empty()) integer = "0";
    if (groups) {
        for (int pos = static_cast<int>(integer.size()) - 3; pos > 0; pos -= 3) {
            integer.insert(static_cast<std::size_t>(pos), 1, ',');
        }
    }
    std::string out = n.negative ? "-" : "";
    out += integer;
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) {
            int at = n.scale + i;
            out += at >= 0 && at < static_cast<int>(n.digits.size()) ? n.digits[static_cast<std::size_t>(at)] : '0';
        }
    }
    return out;
}

// The shortest round-trip form: positional unless the exponent is large or the number small.
std::string General(const Digits& n, int roundTripDigits, char expChar) {
    std::string out = n.negative ? "-" : "";
    if (n.digits.empty()) return out + "0";
    int count = static_cast<int>(n.digits.size());
    int maxDigits = count > roundTripDigits ? count : roundTripDigits;
    if (n.scale > maxDigits || n.scale < -3) {
        out += n.digits[0];
        if (count > 1) {
            out += '.';
            out += n.digits.substr(1);
        }
        int exponent = n.scale - 1;
        out += expChar;
        out += exponent < 0 ? '-' : '+';
        std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
        if (e.size() < 2) e.insert(0, 1, '0');
        return out + e;
    }
    if (n.scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n.scale), '0');
        return out + n.digits;
    }
    for (int i = 0; i < n.scale; ++i) out += i < count ? n.digits[static_cast<std::size_t>(i)] : '0';
    if (count > n.scale) {
        out += '.';
        out += n.digits.substr(static_cast<std::size_t>(n.scale));
    }
    return out;
}

template <typename F>
std::string FormatFloating(F value, const Spec& spec, int roundTripDigits, int significant) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char letter = Upper(spec.letter);
    switch (letter) {
        case 0:
        case 'G':
        case 'R': {
            if (spec.precision > 0) break;  // G with a precision is not needed by the game
            Digits n = ScientificDigits(value, 0);
            if (value == 0) n.negative = std::signbit(value);
            return General(n, roundTripDigits, spec.letter == 'g' || spec.letter == 'r' ? 'e' : 'E');
        }
        case 'F':
        case 'N': {
            int decimals = spec.precision < 0 ? 2 : spec.precision;
            Digits n = value == 0 ? Digits{} : ScientificDigits(value, significant);
            RoundAtDecimals(n, decimals);
            return Fixed(n, decimals, letter == 'N');
        }
        default:
            break;
    }
    throw FormatException(kBadSpecifier);
}

std::string FormatInteger(std::uint64_t magnitude, bool negative, std::uint64_t bits, int bytes, const Spec& spec) {
    char letter = Upper(spec.letter);
    switch (letter) {
        case 0:
        case 'G':
        case 'D': {
            if (letter == 'G' && spec.precision > 0) break;
            std::string digits = std::to_string(magnitude);
            if (letter == 'D' && spec.precision > static_cast<int>(digits.size())) {
                digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
            }
            return negative ? "-" + digits : digits;
        }
        case 'X': {
            if (bytes < 8) bits &= (std::uint64_t{1} << (bytes * 8)) - 1;
            const char* hex = spec.letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
            std::string out;
            do {
                out.insert(out.begin(), hex[bits & 0xF]);
                bits >>= 4;
            } while (bits != 0);
            if (spec.precision > static_cast<int>(out.size())) {
                out.insert(0, static_cast<std::size_t>(spec.precision) - out.size(), '0');
            }
            return out;
        }
        case 'F':
        case 'N': {
            int decimals = spec.precision < 0 ? 2 : spec.precision;
            return Fixed(IntegerDigits(magnitude, negative), decimals, letter == 'N');
        }
        default:
            break;
    }
    throw FormatException(kBadSpecifier);
}

// Padding counts characters, not bytes, so aligned columns of Chinese text line up.
std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string FormatArg::Format(std::string_view spec) const {
    switch (kind_) {
        case Kind::Bool:
            return u_ ? "True" : "False";
        case Kind::Text:
            return text_;
        case Kind::Signed: {
            std::uint64_t magnitude = s_ < 0 ? 0 - static_cast<std::uint64_t>(s_) : static_cast<std::uint64_t>(s_);
            return FormatInteger(magnitude, s_ < 0, static_cast<std::uint64_t>(s_), bytes_, ParseSpec(spec));
        }
        case Kind::Unsigned:
            return FormatInteger(u_, false, u_, bytes_, ParseSpec(spec));
        case Kind::Double:
            return FormatFloating(d_, ParseSpec(spec), 17, 15);
        case Kind::Float:
            return FormatFloating(f_, ParseSpec(spec), 9, 7);
    }
    return {};
}

std::string CsFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException(kBadFormat);
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // "{" index [spaces] ["," [spaces] ["-"] width [spaces]] [":" spec] "}"
        ++i;
        if (i >= n || !IsDigit(format[i])) throw FormatException(kBadFormat);
        std::size_t index = 0;
        while (i < n && IsDigit(format[i])) {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            if (index > 1000000) throw FormatException(kBadFormat);
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        int width = 0;
        bool left = false;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            if (i < n && format[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || !IsDigit(format[i])) throw FormatException(kBadFormat);
            while (i < n && IsDigit(format[i])) {
                width = width * 10 + (format[i] - '0');
                if (width > 1000000) throw FormatException(kBadFormat);
                ++i;
            }
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            std::size_t start = ++i;
            while (i < n && format[i] != '}' && format[i] != '{') ++i;
            spec = format.substr(start, i - start);
        }
        if (i >= n || format[i] != '}') throw FormatException(kBadFormat);
        ++i;
        if (index >= args.size()) {
            throw FormatException(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        }
        std::string text = args[index].Format(spec);
        std::size_t length = Utf8Length(text);
        std::size_t w = static_cast<std::size_t>(width);
        if (length < w && !left) out.append(w - length, ' ');
        out += text;
        if (length < w && left) out.append(w - length, ' ');
    }
    return out;
}

}  // namespace forge
