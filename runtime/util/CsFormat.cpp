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

// Decimal digits of a number as d1 d2 ... dn x 10^(scale - n): "0.d1d2...dn" times 10^scale. The longest
// digit strings are a shortest double (17 digits) and a 64-bit integer (20 digits).
struct Digits {
    char digits[24];  // no leading zeros; none for zero
    int count = 0;
    int scale = 0;
    bool negative = false;

    std::string_view View() const { return {digits, static_cast<std::size_t>(count)}; }
};

void TrimTrailingZeros(Digits& n) {
    while (n.count > 0 && n.digits[n.count - 1] == '0') --n.count;
    if (n.count == 0) n.scale = 0;
}

// Parses to_chars' scientific output "[-]d[.ddd]e[+-]xx".
template <typename F>
Digits ScientificDigits(F value, int significant /* 0: shortest */) {
    char buf[64];
    std::to_chars_result r = significant > 0
        ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1)
        : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    Digits n;
    if (*p == '-') {
        n.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p) {
        if (*p != '.') n.digits[n.count++] = *p;
    }
    ++p;
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < r.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    n.scale = (negativeExponent ? -exponent : exponent) + 1;
    TrimTrailingZeros(n);
    return n;
}

Digits IntegerDigits(std::uint64_t magnitude, bool negative) {
    Digits n;
    n.negative = negative;
    if (magnitude == 0) return n;
    n.count = static_cast<int>(std::to_chars(n.digits, n.digits + sizeof n.digits, magnitude).ptr - n.digits);
    n.scale = n.count;
    TrimTrailingZeros(n);
    return n;
}

// Keeps `decimals` digits after the point, rounding half away from zero on the digit string.
void RoundAtDecimals(Digits& n, int decimals) {
    int keep = n.scale + decimals;
    if (keep < 0) {
        n.count = 0;
    } else if (keep < n.count) {
        bool up = n.digits[keep] >= '5';
        n.count = keep;
        if (up) {
            while (n.count > 0 && n.digits[n.count - 1] == '9') --n.count;
            if (n.count == 0) {
                n.digits[0] = '1';
                n.count = 1;
                ++n.scale;
            } else {
                ++n.digits[n.count - 1];
            }
        }
    }
    TrimTrailingZeros(n);
    if (n.count == 0) n.negative = false;  // "-0.0" reads as a fault on screen
}

char DigitAt(const Digits& n, int at) {
    return at >= 0 && at < n.count ? n.digits[at] : '0';
}

void AppendFixed(std::string& out, const Digits& n, int decimals, bool groups) {
    if (n.negative) out += '-';
    if (n.scale <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < n.scale; ++i) {
            if (groups && i > 0 && (n.scale - i) % 3 == 0) out += ',';
            out += DigitAt(n, i);
        }
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) out += DigitAt(n, n.scale + i);
    }
}

// The shortest round-trip form: positional unless the exponent is large or the number small.
void AppendGeneral(std::string& out, const Digits& n, int roundTripDigits, char expChar) {
    if (n.negative) out += '-';
    if (n.count == 0) {
        out += '0';
        return;
    }
    const std::string_view digits = n.View();
    int maxDigits = n.count > roundTripDigits ? n.count : roundTripDigits;
    if (n.scale > maxDigits || n.scale < -3) {
        out += digits[0];
        if (n.count > 1) {
            out += '.';
            out += digits.substr(1);
        }
        int exponent = n.scale - 1;
        out += expChar;
        out += exponent < 0 ? '-' : '+';
        char e[8];
        char* end = std::to_chars(e, e + sizeof e, exponent < 0 ? -exponent : exponent).ptr;
        if (end - e < 2) out += '0';
        out.append(e, end);
        return;
    }
    if (n.scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n.scale), '0');
        out += digits;
        return;
    }
    if (n.count <= n.scale) {
        out += digits;
        out.append(static_cast<std::size_t>(n.scale - n.count), '0');
        return;
    }
    out += digits.substr(0, static_cast<std::size_t>(n.scale));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(n.scale));
}

template <typename F>
void AppendFloating(std::string& out, F value, const Spec& spec, int roundTripDigits, int significant) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char letter = Upper(spec.letter);
    // G with a precision is not needed by the game
    const bool general = letter == 0 || ((letter == 'G' || letter == 'R') && spec.precision <= 0);
    if (!general && letter != 'F' && letter != 'N') throw FormatException(kBadSpecifier);
    if (general) {
        Digits n = ScientificDigits(value, 0);
        if (value == 0) n.negative = std::signbit(value);
        AppendGeneral(out, n, roundTripDigits, spec.letter == 'g' || spec.letter == 'r' ? 'e' : 'E');
    } else {
        int decimals = spec.precision < 0 ? 2 : spec.precision;
        Digits n = value == 0 ? Digits{} : ScientificDigits(value, significant);
        RoundAtDecimals(n, decimals);
        AppendFixed(out, n, decimals, letter == 'N');
    }
}

void AppendInteger(std::string& out, std::uint64_t magnitude, bool negative, std::uint64_t bits, int bytes,
                   const Spec& spec) {
    char letter = Upper(spec.letter);
    switch (letter) {
        case 0:
        case 'G':
        case 'D': {
            if (letter == 'G' && spec.precision > 0) break;
            char digits[24];
            const int count =
                static_cast<int>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
            if (negative) out += '-';
            if (letter == 'D' && spec.precision > count)
                out.append(static_cast<std::size_t>(spec.precision - count), '0');
            out.append(digits, static_cast<std::size_t>(count));
            return;
        }
        case 'X': {
            if (bytes < 8) bits &= (std::uint64_t{1} << (bytes * 8)) - 1;
            const char* hex = spec.letter == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
            char digits[16];
            int count = 0;
            do {
                digits[15 - count++] = hex[bits & 0xF];
                bits >>= 4;
            } while (bits != 0);
            if (spec.precision > count) out.append(static_cast<std::size_t>(spec.precision - count), '0');
            out.append(digits + 16 - count, static_cast<std::size_t>(count));
            return;
        }
        case 'F':
        case 'N': {
            int decimals = spec.precision < 0 ? 2 : spec.precision;
            AppendFixed(out, IntegerDigits(magnitude, negative), decimals, letter == 'N');
            return;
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

void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
    switch (kind_) {
        case Kind::Bool:
            out += u_ ? "True" : "False";
            return;
        case Kind::Text:
            out += text_;
            return;
        case Kind::Signed: {
            std::uint64_t magnitude = s_ < 0 ? 0 - static_cast<std::uint64_t>(s_) : static_cast<std::uint64_t>(s_);
            AppendInteger(out, magnitude, s_ < 0, static_cast<std::uint64_t>(s_), bytes_, ParseSpec(spec));
            return;
        }
        case Kind::Unsigned:
            AppendInteger(out, u_, false, u_, bytes_, ParseSpec(spec));
            return;
        case Kind::Double:
            AppendFloating(out, d_, ParseSpec(spec), 17, 15);
            return;
        case Kind::Float:
            AppendFloating(out, f_, ParseSpec(spec), 9, 7);
            return;
    }
}

std::string FormatArg::Format(std::string_view spec) const {
    std::string out;
    AppendTo(out, spec);
    return out;
}

std::string CsFormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t i = 0;
    const std::size_t n = format.size();
    while (i < n) {
        // Plain text up to the next brace goes over in one piece.
        std::size_t end = i;
        while (end < n && format[end] != '{' && format[end] != '}') ++end;
        if (end != i) {
            out.append(format.data() + i, end - i);
            i = end;
            continue;
        }
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatException(kBadFormat);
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
        const std::size_t start = out.size();
        args[index].AppendTo(out, spec);
        std::size_t w = static_cast<std::size_t>(width);
        if (w == 0) continue;
        std::size_t length = Utf8Length(std::string_view(out).substr(start));
        if (length < w && !left) out.insert(start, w - length, ' ');
        if (length < w && left) out.append(w - length, ' ');
    }
    return out;
}

}  // namespace forge
