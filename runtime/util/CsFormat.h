#pragma once
// The game's text formatting: composite formats as the game's texts and tables write them ("{0}", "{0:D2}",
// "{1:F1}", "{0:N0}", "{0,5}", "{0,-5}", "{{" and "}}"), with fixed invariant rules, independent of the C and
// C++ locale (which is never touched):
// - integers of every width print in decimal; D[n] pads with zeros; X[n]/x[n] is hexadecimal of the value's
//   own width (two's complement for negatives); F[n] and N[n] add n decimals (2 when n is left out), N with
//   "," between thousands;
// - double and float print their shortest round-trip form ("0.1", "1E+20", "1E-05", "-0", "NaN",
//   "Infinity"); F[n]/N[n] round to 15 (double) or 7 (float) significant digits, then half away from zero at
//   the n-th decimal, and drop the sign of a result that rounds to zero;
// - bool prints "True"/"False"; strings and chars as they are; enums as their number unless an ADL function
//   `EnumName(e)` gives a name; any type with a `ToString()` member through it.
// Unsupported format specifiers and malformed formats throw FormatException.

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace forge {

class FormatArg {
public:
    enum class Kind { Bool, Signed, Unsigned, Double, Float, Text };

    FormatArg(bool v) : kind_(Kind::Bool), u_(v) {}
    FormatArg(char v) : kind_(Kind::Text), text_(1, v) {}
    template <std::signed_integral I>
    FormatArg(I v) : kind_(Kind::Signed), s_(v), bytes_(sizeof(I)) {}
    template <std::unsigned_integral U>
        requires(!std::same_as<U, bool>)
    FormatArg(U v) : kind_(Kind::Unsigned), u_(v), bytes_(sizeof(U)) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    template <typename E>
        requires std::is_enum_v<E>
    FormatArg(E v) : FormatArg(FromEnum(v)) {}
    template <typename T>
        requires requires(const T& t) {
            { t.ToString() } -> std::convertible_to<std::string>;
        }
    FormatArg(const T& v) : kind_(Kind::Text), text_(v.ToString()) {}

    // The value formatted with a standard format specifier ("" for the default form).
    std::string Format(std::string_view spec) const;
    // The same, written at the end of `out`; on a bad specifier it throws and leaves `out` as it was.
    void AppendTo(std::string& out, std::string_view spec) const;

private:
    template <typename E>
    static FormatArg FromEnum(E v) {
        if constexpr (requires { EnumName(v); }) {
            return FormatArg(std::string_view(EnumName(v)));
        } else {
            return FormatArg(static_cast<std::underlying_type_t<E>>(v));
        }
    }

    Kind kind_;
    union {
        std::int64_t s_;
        std::uint64_t u_ = 0;
        double d_;
        float f_;
    };
    int bytes_ = 8;
    std::string text_;
};

// Fills `format` with `args`; throws FormatException on a malformed format or an index without argument.
std::string CsFormatArgs(std::string_view format, std::span<const FormatArg> args);

template <typename... Args>
std::string CsFormat(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return CsFormatArgs(format, {});
    } else {
        const FormatArg list[] = {FormatArg(args)...};
        return CsFormatArgs(format, list);
    }
}

// One value with a format specifier, as `value.ToString("F1")` would give it.
inline std::string CsToString(const FormatArg& value, std::string_view spec = {}) { return value.Format(spec); }

}  // namespace forge
