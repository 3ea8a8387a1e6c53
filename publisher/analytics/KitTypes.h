#pragma once
// What the kit's analytics pass around: a store product as the purchase manager reports it, and the ad
// network's record of one paid impression.

#include <string>

namespace forge::kit {

struct StoreProduct {
    std::string id;
    std::string transactionId;
    std::string currency;
    // The localized price as the store writes it, an exact decimal ("1.99").
    std::string localizedPrice;
};

// The price of `product` in hundredths, exactly: "1.99" gives 199 (digits past the second decimal count as
// a fraction). Text that is no decimal number gives 0.
double PriceTimes100(const StoreProduct& product);
// The price as a double.
double PriceValue(const StoreProduct& product);

enum class AdKind { Rewarded, Interstitial, Banner };

struct AdInfo {
    std::string adUnitId;
    std::string adFormat;
    std::string networkName;
    std::string placement;
    std::string networkPlacement;
    std::string revenuePrecision;
    std::string countryCode;
    double revenue = -1.0;  // negative: not known
};

// True when `info` carries a revenue the kit may count: a finite number, zero or more.
bool HasKnownRevenue(const AdInfo& info);

// A number as invariant text, round-trip ("0.1", "12").
std::string InvariantText(double value);
// A single-precision number as its shortest invariant text (2.4f gives "2.4").
std::string InvariantText(float value);

}  // namespace forge::kit

namespace forge::kit {

// Saves the platform preferences; a failure is logged with `tag` and the values stay for the next save.
void SaveKitPrefs(const char* tag);

}  // namespace forge::kit
