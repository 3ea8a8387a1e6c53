#include "publisher/analytics/KitTypes.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace forge::kit {

double PriceTimes100(const StoreProduct& product) {
    const std::string& text = product.localizedPrice;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    double whole = 0.0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
        whole = whole * 10 + (text[i] - '0');
    double hundredths = 0.0;
    double rest = 0.0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int place = 0;
        double scale = 0.1;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++place, digits = true) {
            if (place < 2) {
                hundredths = hundredths * 10 + (text[i] - '0');
            } else {
                rest += (text[i] - '0') * scale;
                scale /= 10;
            }
        }
        if (place == 1) hundredths *= 10;
    }
    if (!digits || i != text.size()) return 0.0;
    const double value = whole * 100 + hundredths + rest;
    return negative ? -value : value;
}

double PriceValue(const StoreProduct& product) {
    return PriceTimes100(product) / 100.0;
}

bool HasKnownRevenue(const AdInfo& info) {
    return std::isfinite(info.revenue) && info.revenue >= 0;
}

std::string InvariantText(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

std::string InvariantText(float value) {
    if (!std::isfinite(value)) return InvariantText(static_cast<double>(value));
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

}  // namespace forge::kit

#include "platform/services/Services.h"
#include "publisher/support/QZLog.h"

namespace forge::kit {

void SaveKitPrefs(const char* tag) {
    // The kit saves after each change it keeps: a preferences file that cannot be written (a folder in its
    // place, a full disk) is said once, not at every ad and event, until a save goes through again. The
    // preferences installed afresh (another data folder) are said afresh too.
    static std::optional<uint64_t> failing;  // which preferences, by their install
    try {
        eng::Prefs().Save();
        failing.reset();
    } catch (const std::exception& e) {
        if (failing != eng::PrefsInstalls())
            QZLog::LogW(tag, std::string("Saving preferences failed: ") + e.what());
        failing = eng::PrefsInstalls();
    }
}

}  // namespace forge::kit
