#include "store/StorePurchases.h"

#include <algorithm>

#include "game/save/SaveComponentSystem.h"
#include "platform/services/Services.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "store/StoreTrades.h"
#include "store/model/AdNames.h"
#include "store/model/InGameStoreComponent.h"
#include "store/windows/UIIAPWait.h"
#include "ui/window/UIComponent.h"
#include "ui/windows/UISetting.h"

namespace forge {

namespace {

// A grant is written twice before the store may forget it: the first write puts it into the main file, the
// second keeps that file as the backup and writes the main file again. A main file found damaged at the next
// start then loads a backup that holds the grant as well.
void SaveGrant(Scene* scene) {
    SaveFileIOComponentSytsem::SaveImmediateTwice(SaveComponentSystem::FileIO(scene));
}

// The saves were failing already, and said why: a disk that stays full fails the grant of every purchase
// alike, and each one still comes again at the next start.
bool SaveFailureSaid(Scene* scene) {
    auto* saves = scene->GetComponent<SaveComponent>();
    auto* io = saves ? saves->GetComponent<SaveFileIOComponent>() : nullptr;
    return io && io->saveFailureSaid;
}

}  // namespace

StorePurchases::Counters& StorePurchases::RunCounters() {
    static Counters counters;
    return counters;
}

std::function<void(const char*)>& StorePurchases::StepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}

void StorePurchases::Buy(const std::string& productId) {
    ++RunCounters().purchasesAsked;
    eng::Analytics().TrackCustomTextEvent(CustomEventType::ClickPurchaseItem, {productId});
    IAPWrapper::Purchase(productId);
}

void StorePurchases::OnTransaction(Scene* scene, const IAPTransactionEvent& t) {
    auto* ledger = InGameStoreHelper::FamilyOf<PurchaseLedgerComponent>(scene);
    if (!ledger) {
        Log::Error("a store transaction " + t.transactionId + " came before the store model; left for the next start");
        return;
    }
    if (InGameStoreHelper::LedgerHas(ledger, t.transactionId)) {
        auto unsaved = std::find(ledger->unsavedIds.begin(), ledger->unsavedIds.end(), t.transactionId);
        if (unsaved != ledger->unsavedIds.end()) {
            // Granted in this run, but its save failed: only a save that holds it lets the store forget it.
            const bool said = SaveFailureSaid(scene);
            try {
                SaveGrant(scene);
            } catch (const std::exception& e) {
                if (!said) {
                    Log::Error(
                        std::string("store transaction ") + t.transactionId +
                        " came again before its grant was saved, and the save failed again: " + e.what());
                }
                return;
            }
            ledger->unsavedIds.erase(std::find(ledger->unsavedIds.begin(), ledger->unsavedIds.end(), t.transactionId));
        }
        ++RunCounters().duplicatesFinished;
        IAPWrapper::Finish(t.transactionId);
        return;
    }
    if (!StoreTradesSystem::Owns(scene, t.id)) {
        ++RunCounters().unowned;
        Log::Error("the store sold " + t.id + " (transaction " + t.transactionId +
                   "), which no store row owns: nothing is granted and the transaction stays open");
        EventSystem::Instance()->Publish(scene, IAPPurchaseFailEvent{t.id});
        return;
    }
    // A store that reports no units still sold one.
    const int32_t units = t.quantity > 0 ? t.quantity : 1;
    for (int32_t i = 0; i < units; ++i) StoreTradesSystem::GrantOne(scene, t.id);
    ledger->transactionIds.push_back(t.transactionId);
    if (StepHook()) StepHook()("granted");
    const bool said = SaveFailureSaid(scene);
    try {
        SaveGrant(scene);
    } catch (const std::exception& e) {
        // The grant stays in the game; unfinished, the transaction comes again at the next start, where the
        // ledger of the save that is then on disk decides.
        if (!said) {
            Log::Error(std::string("the grant of store transaction ") + t.transactionId +
                       " could not be saved: " + e.what());
        }
        ledger->unsavedIds.push_back(t.transactionId);
        return;
    }
    if (StepHook()) StepHook()("saved");
    IAPWrapper::Finish(t.transactionId);
    ++RunCounters().transactionsGranted;
    RunCounters().unitsGranted += units;
    EventSystem::Instance()->Publish(scene, IAPPurchaseSuccessEvent{t.id, units});
}

FORGE_EVENT(IAPTransactionEventStoreGrant, SceneType::Client, IAPTransactionEvent) {
    StorePurchases::OnTransaction(scene, a);
    co_return;
}

// The wait window for the restore is up before the store is asked.
FORGE_EVENT(RestorePurchaseEventStoreRestore, SceneType::Client, RestorePurchaseEvent) {
    UIComponent* ui = scene ? scene->GetComponent<UIComponent>() : nullptr;
    if (ui) {
        Ref<IAPRestoreContext> context = scene->AddChild<IAPRestoreContext>();
        CoTask<> shown = UIComponentSystem::ShowWindow<UIIAPWait>(ui, context.get());
        co_await shown;
        if (!context->IsDisposed()) context->Dispose();
    }
    ++StorePurchases::RunCounters().restoresAsked;
    IAPWrapper::RestorePurchase();
}

}  // namespace forge
