/*
 * Feeds a fixed product table to the publisher kit's purchase manager and turns the kit's
 * callbacks into scene events. Data goes out once through Init. Results come back later, when the
 * pump component's update drives the platform store and the kit calls the lambdas subscribed here.
 * The catalogue and the list of unsubscribers are function-level statics, so they outlive a scene,
 * while the scene itself is held by instance id. Purchase, RestorePurchase and Finish return
 * nothing; a caller learns the outcome from the events.
 */
#include "store/model/IAPWrapper.h"

#include <functional>

#include "platform/services/Services.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"

namespace forge {

namespace {

// Built on first use, so it does not depend on the initialisation order of other globals.
std::vector<IAPData>& IAPList() {
    static std::vector<IAPData> list;
    return list;
}

// The callbacks keep an id rather than a Scene pointer because a subscription can outlast its
// scene. Once the id finds no live scene, or no event system exists, the event is dropped
// silently.
template <class E>
void PublishOnStoreScene(int64_t sceneId, E event) {
    Scene* scene = FindLive<Scene>(sceneId);
    if (scene && EventSystem::Instance()) EventSystem::Instance()->Publish(scene, std::move(event));
}

}  // namespace

FORGE_UPDATE_SYSTEM(IAPPumpComponentUpdateSystem, IAPPumpComponent) { eng::Purchases().Pump(); }

void IAPWrapper::AddIAPData() {
    using T = IAPData::ProductType;
    struct Row {
        // The strings are literals, so the static table can hold bare pointers; IAPData gets them
        // when the list is filled below.
        const char* id;
        T type;
        // The number and its text are separate entries that have to be changed together. The text
        // spares formatting a float: 1.99f goes with "1.99", which becomes "$1.99" below.
        float price;
        const char* priceText;
        const char* rewardType;
        int32_t rewardNum;
        const char* icon;
    };
    // The type decides what a restore can bring back: the NonConsumable rows are tarnvok_noads2,
    // tarnvok_iap17 and tarnvok_iap18.
    static const Row kRows[] = {
        {"tarnvok_iap1", T::Consumable, 1.99f, "1.99", "Diamond", 50, "diamond_13"},
        {"tarnvok_iap2", T::Consumable, 4.99f, "4.99", "Diamond", 150, "diamond_14"},
        {"tarnvok_iap3", T::Consumable, 9.99f, "9.99", "Diamond", 350, "diamond_15"},
        {"tarnvok_iap4", T::Consumable, 19.99f, "19.99", "Diamond", 750, "diamond_16"},
        {"tarnvok_iap5", T::Consumable, 49.99f, "49.99", "Diamond", 1950, "diamond_17"},
        {"tarnvok_iap6", T::Consumable, 99.99f, "99.99", "Diamond", 4250, "diamond_18"},
        {"tarnvok_noads1", T::Consumable, 4.99f, "4.99", "NoAds1", 1, "ads06"},
        {"tarnvok_noads2", T::NonConsumable, 9.99f, "9.99", "NoAds2", 1, "ads07"},
        {"tarnvok_iap7", T::Consumable, 4.99f, "4.99", "Props", 50, "Props_1"},
        {"tarnvok_iap8", T::Consumable, 9.99f, "9.99", "Props", 350, "Props_2"},
        {"tarnvok_iap9", T::Consumable, 0.99f, "0.99", "Props", 750, "Props_3"},
        {"tarnvok_iap10", T::Consumable, 0.99f, "0.99", "Props", 750, "Props_4"},
        {"tarnvok_iap11", T::Consumable, 0.99f, "0.99", "Props", 750, "Props_5"},
        {"tarnvok_iap12", T::Consumable, 2.99f, "2.99", "Props", 750, "Props_6"},
        {"tarnvok_iap13", T::Consumable, 2.99f, "2.99", "Props", 750, "Props_7"},
        {"tarnvok_iap14", T::Consumable, 2.99f, "2.99", "Props", 750, "Props_8"},
        {"tarnvok_iap15", T::Consumable, 0.99f, "0.99", "HammerCoin", 50, "Store_SingleForgeCoin"},
        {"tarnvok_iap16", T::Consumable, 4.99f, "4.99", "HammerCoin", 150, "Store_ForgeCoin"},
        {"tarnvok_iap17", T::NonConsumable, 1.99f, "1.99", "AutoForgeSlime", 1, "Store_AutoForgeSlime"},
        {"tarnvok_iap18", T::NonConsumable, 0.99f, "0.99", "DailyForgeBattlePass", 1, "BP_BPIcon"},
    };
    std::vector<IAPData>& list = IAPList();
    // Init may run again; without the clear a second run would leave forty entries instead of
    // twenty.
    list.clear();
    for (const Row& r : kRows)
        list.push_back({r.id, r.type, r.price, std::string("$") + r.priceText, r.rewardType, r.rewardNum, r.icon});
}

void IAPWrapper::Init(Scene* scene) {
    AddIAPData();
    // With no scene the id is 0 and the pump below is not added.
    const int64_t sceneId = scene ? scene->InstanceId() : 0;
    kit::QZIAPManager& kit = kit::QZIAPManager::Instance();
    // One subscription of each at a time: a second Init replaces the first's.
    static std::vector<std::function<void()>> unsubscribe;
    for (const auto& leave : unsubscribe) leave();
    unsubscribe.clear();
    // The parameter is a reference to the kit's own event, so the stored closure still refers to
    // that event after this call returns.
    const auto keep = [&](auto& event, int id) {
        unsubscribe.push_back([&event, id] { event.Unsubscribe(id); });
    };
    keep(kit.PurchasePendingEvent, kit.PurchasePendingEvent.Subscribe([sceneId](const std::string& id) {
        PublishOnStoreScene(sceneId, IAPPurchasePendingEvent{id});
    }));
    keep(kit.PurchaseStateChangeEvent, kit.PurchaseStateChangeEvent.Subscribe([sceneId] {
        PublishOnStoreScene(sceneId, IAPRefreshPurchViewEvent{});
    }));
    // The units go on with the transaction: a purchase of N is granted N times.
    keep(kit.PurchaseSuccessEvent,
         kit.PurchaseSuccessEvent.Subscribe(
             [sceneId](const std::string& id, int32_t count, const std::string& transactionId) {
                 // The kit passes the product id first, the event takes the transaction id first.
                 // Both are strings, so a swap would compile unnoticed.
                 PublishOnStoreScene(sceneId, IAPTransactionEvent{transactionId, id, count});
             }));
    keep(kit.PurchaseFailedEvent, kit.PurchaseFailedEvent.Subscribe([sceneId](const std::string& id) {
        PublishOnStoreScene(sceneId, IAPPurchaseFailEvent{id});
    }));
    keep(kit.PurchaseRestoreResultEvent, kit.PurchaseRestoreResultEvent.Subscribe([sceneId](bool result) {
        PublishOnStoreScene(sceneId, IAPPurchaseRestoreResultEvent{result});
    }));
    // The check keeps a repeated Init on the same scene from adding a second pump.
    if (scene && !scene->GetComponent<IAPPumpComponent>()) scene->AddComponent<IAPPumpComponent>();
    // Comes last, so that the subscriptions are in place for whatever the kit reports while it
    // starts.
    kit.Init(IAPList());
}

void IAPWrapper::Purchase(const std::string& id) {
    kit::QZIAPManager::Instance().Purchase(id);
}
void IAPWrapper::RestorePurchase() {
    kit::QZIAPManager::Instance().RestorePurchase();
}
// To be called after the save holds the transaction: a finished one is no longer owed by the
// store, so a crash before the save would lose the goods.
void IAPWrapper::Finish(const std::string& transactionId) {
    kit::QZIAPManager::Instance().ConfirmPendingPurchase(transactionId);
}

const IAPData* IAPWrapper::GetIAPData(const std::string& id) {
    return kit::QZIAPManager::Instance().GetIAPData(id);
}

// The kit's: the catalogue it was first handed, with the store's price texts.
const std::vector<IAPData>& IAPWrapper::GetDataList() {
    return kit::QZIAPManager::Instance().IAPList();
}

}  // namespace forge
