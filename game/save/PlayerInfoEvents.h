#pragma once
// The wallet's refresh events, published on the client scene after every change of a balance (also when
// the value stayed the same). Handlers re-read the balances themselves.

namespace forge {

struct MoneyRefreshEvent {};
struct DiamondRefreshEvent {};
struct HammerCoinRefreshEvent {};

// A world's pending sale money changed. An increase carries {0, 0}; setting it (collecting) carries the
// previous and the new value.
struct SaleMoneyRefreshEvent {
    double oldValue = 0;
    double newValue = 0;
};

}  // namespace forge
