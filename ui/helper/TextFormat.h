#pragma once
// The fixed text formats of prices, percentages and fractions. Numbers print in the invariant general
// form (12.5, not 12,5), whatever the machine's locale.

#include <string>

#include "runtime/util/CsFormat.h"

namespace forge {

class TextFormat {
public:
    // "a/b".
    static std::string GetSplash(const std::string& a, const std::string& b) { return a + "/" + b; }
    // "$12.5".
    static std::string GetCurrency(float price) { return CsFormat("${0}", price); }
    // "12.5%".
    static std::string GetPercentage(float value) { return CsFormat("{0}%", value); }
};

class FormatUtil {
public:
    static std::string TwoVarSplash(const std::string& a, const std::string& b) { return CsFormat("{0}/{1}", a, b); }
};

}  // namespace forge
