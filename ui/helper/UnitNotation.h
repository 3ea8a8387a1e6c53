#pragma once
// Amounts of money in unit notation ("1.23K"). The rule belongs to the player-state subsystem, which sits
// above the interface layer: it installs its formatter here when it starts, and the interface widgets that
// write money call through.

#include <functional>
#include <string>

namespace forge {

class UnitNotation {
public:
    using Formatter = std::function<std::string(double value, int step)>;
    // Replaces the formatter (null removes it).
    static void Install(Formatter formatter);
    static bool IsInstalled();
    // The installed formatter's text; throws InvalidOperationException when none is installed.
    static std::string ToUnit(double value, int step);
};

}  // namespace forge
