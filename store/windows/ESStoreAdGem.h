#pragma once
// The main screen's free-diamond button: pays the store's free diamonds for a rewarded ad without opening the
// store, spending the same daily claims as the store's free-diamond row. It shows only while its feature is
// unlocked, ads are not removed and claims are left, and hides for 30 seconds of real time after each claim.
//
// The main screen knows nothing of the store: its store refresh publishes UIMainStoreRefreshEvent, on which
// the button (a component of the main screen's logic component, bound to its layout cell) is made on first
// use and redrawn.

#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ViewBinding.h"

namespace forge {

class UIMain;

class ESStoreAdGemViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESStoreAdGemViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Button, E_StoreAdGemBtnButton, "E_StoreAdGemBtn")
    FORGE_VIEW_ELEMENT(eng::Text, E_StoreAdGemTextText, "E_StoreAdGemBtn/E_StoreAdGemText")
};

class ESStoreAdGem final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ESStoreAdGem, Entity)
    // True while the 30-second hide after a claim runs.
    bool hasReappearTimer = false;
    // The token of the last hide started.
    std::shared_ptr<CoCancellationToken> cancellationToken;
    ESStoreAdGemViewComponent* View() { return GetComponent<ESStoreAdGemViewComponent>(); }
};

class ESStoreAdGemSystem {
public:
    // The main screen's button, made and registered on first use; none without the main screen's cell.
    static ESStoreAdGem* Of(UIMain* main);
    static void RegisterUIEvent(ESStoreAdGem* self);
    static void ShowWindow(ESStoreAdGem* self) { Refresh(self); }
    static void Refresh(ESStoreAdGem* self);
    static void OnStoreAdGem(ESStoreAdGem* self);
    static CoTask<> StartReappearTimer(ESStoreAdGem* self);
    static void StopReappearTimer(ESStoreAdGem* self);
    static bool HasReappearTimer(const ESStoreAdGem* self) { return self->hasReappearTimer; }
    // The hide after a claim, ms of real time.
    static constexpr int64_t kReappearMs = 30000;
};

}  // namespace forge
