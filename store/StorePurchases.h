#pragma once
// Granting what the store sold, exactly once per transaction. For each transaction the store delivers
// (IAPTransactionEvent):
//
//   1. a transaction id already in the save's ledger (delivered again at a start, restored, or repeated by
//      the store) is finished with the store and granted nothing; one whose grant this run could not save
//      yet is saved first, and stays unfinished while that save fails;
//   2. a product that no store row owns is logged as an error, announced as a failure and left unfinished
//      (a build that sells it grants it then);
//   3. otherwise the owning row is granted once per unit of the quantity, the id goes into the ledger, the
//      save is written at once, and only then is the transaction finished and IAPPurchaseSuccessEvent
//      published. A save that fails leaves the transaction unfinished, so the store delivers it again.
//
// A game killed anywhere in between grants the transaction once: before the write nothing of it is on disk
// and the store delivers it again; after the write the ledger holds it.
//
// The settings window's restore button (RestorePurchaseEvent) shows the wait window for a restore and then
// asks the store to restore.

#include <cstdint>
#include <functional>
#include <string>

#include "store/model/IAPWrapper.h"

namespace forge {

class Scene;

class StorePurchases {
public:
    static void OnTransaction(Scene* scene, const IAPTransactionEvent& transaction);

    // Counted over the run, for its report.
    struct Counters {
        int64_t purchasesAsked = 0;
        int64_t transactionsGranted = 0;
        int64_t unitsGranted = 0;
        int64_t duplicatesFinished = 0;
        int64_t unowned = 0;
        int64_t restoresAsked = 0;
        int64_t freeDiamondClaims = 0;
        // The free prop box opened, the main screen's free diamonds claimed, the pass window shown.
        int64_t propBoxOpenings = 0;
        int64_t mainScreenDiamondClaims = 0;
        int64_t passWindowShows = 0;
        // Time warps and profit boosts paid for in the store.
        int64_t timeWarpsBought = 0;
        int64_t profitBoostsBought = 0;
    };
    static Counters& RunCounters();

    // A purchase button's three steps: analytics, the purchase.
    static void Buy(const std::string& productId);

    // For tests: called at each step of a grant ("granted" before the write, "saved" after it).
    static std::function<void(const char* step)>& StepHook();
};

}  // namespace forge
