/*
 * Shows one of two buttons on a gate pillar and turns either click into the same opening. OnGet
 * goes straight to OnOpen, while OnAd gets there through a rewarded ad's callback. OnOpen opens
 * the gate, runs the added callbacks and then settles the first-opening flag, which lives on the
 * battlefield component and is what ShowWindow reads to pick the button. The pillar must be set in
 * data before a click, since the gate is found through it.
 */
#include "battle/views/ESDoubleGateADBtn.h"

#include "battle/model/BattleFieldComponent.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "store/model/AdComponent.h"
#include "store/model/AdViewComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"

namespace forge {

FORGE_WIDGET_VIEW(ESDoubleGateADBtnViewComponent);
FORGE_TEMPLATE_VIEW(ESDoubleGateADBtnViewComponent, "ES_DoubleGateADBtn");

namespace {

// Null for a missing or disposed button, so OnOpen can ask again after its callbacks have run.
ESDoubleGateADBtnViewComponent* ViewOf(ESDoubleGateADBtn* self) {
    return self && !self->IsDisposed() ? self->View() : nullptr;
}

BattleFieldComponent* Field(ESDoubleGateADBtn* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    return scene ? scene->GetComponent<BattleFieldComponent>() : nullptr;
}

bool AdsRemoved(ESDoubleGateADBtn* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    return ads && ads->isRemoveAll;
}

void ShowNode(eng::Behaviour* element, bool shown) {
    ViewBehaviourExtension::SetActive(element, shown);
}

void OpenGateOf(BattleGatePillar* pillar) {
    if (auto* gate = pillar ? pillar->GetParent<BattleDoubleGate>() : nullptr)
        BattleDoubleGateSystem::OpenAll(gate);
}

}  // namespace

void ESDoubleGateADBtnSystem::RegisterUIEvent(ESDoubleGateADBtn* self) {
    auto* view = ViewOf(self);
    if (!view) return;
    if (eng::Button* ad = view->E_DoubleGateADBtnButton()) ad->onClick.AddListener(WhileAlive(self, &OnAd));
    if (eng::Button* get = view->E_DoubleGateGetBtnButton())
        get->onClick.AddListener(WhileAlive(self, &OnGet));
}

void ESDoubleGateADBtnSystem::ShowWindow(ESDoubleGateADBtn* self, Entity*) {
    auto* view = ViewOf(self);
    if (!view) return;
    BattleFieldComponent* field = Field(self);
    // With no battlefield this is false, which gives the free button and the finger. The two
    // conditions below are exact opposites, so one button shows: guided with ads still on gives ad
    // yes, free no; guided with ads removed gives ad no, free yes.
    const bool guided = field && field->isDoubleGateGuideComplete;
    const bool adsRemoved = AdsRemoved(self);
    ShowNode(view->E_DoubleGateADBtnButton(), guided && !adsRemoved);
    ShowNode(view->E_DoubleGateGetBtnButton(), !guided || adsRemoved);
    if (ESGuideFinger* finger = view->ES_GuideFinger()) {
        if (guided)
            ESGuideFingerSystem::HideWindow(finger);
        else
            ESGuideFingerSystem::ShowWindow(finger);
    }
}

void ESDoubleGateADBtnSystem::OnAd(ESDoubleGateADBtn* self) {
    // The ad finishes later, when button or pillar may be gone, so the callback holds ids and
    // looks both up again. If only the pillar is left, the gate opens without the button's
    // callbacks and without touching the intro flag.
    const int64_t buttonId = self->InstanceId();
    const int64_t pillarId = self->data ? self->data->InstanceId() : 0;
    AdViewComponentSystem::ShowRewarded(
        AdViewComponentSystem::Of(SceneHelper::DomainScene(self)), AdType::BattleGatePillarReward,
        [buttonId, pillarId] {
            // A watched ad opens the gate even when its stage moved on while the ad played.
            if (auto* button = FindLive<ESDoubleGateADBtn>(buttonId))
                OnOpen(button);
            else
                OpenGateOf(FindLive<BattleGatePillar>(pillarId));
        },
        nullptr, true);
}

void ESDoubleGateADBtnSystem::OnGet(ESDoubleGateADBtn* self) {
    OnOpen(self);
}

void ESDoubleGateADBtnSystem::OnOpen(ESDoubleGateADBtn* self) {
    Ref<ESDoubleGateADBtn> keep = self;
    // Fetched before the callbacks, because one of them may dispose the button and self is not
    // used after they run.
    BattleFieldComponent* field = Field(self);
    OpenGateOf(self->data.get());
    if (self->action) {
        // A copy: a callback may add another or dispose the button.
        std::function<void()> callbacks = self->action;
        callbacks();
    }
    if (!field || field->IsDisposed() || field->isDoubleGateGuideComplete) return;
    field->isDoubleGateGuideComplete = true;
    auto* view = ViewOf(keep.get());
    if (ESGuideFinger* finger = view ? view->ES_GuideFinger() : nullptr)
        ESGuideFingerSystem::HideWindow(finger);
}

void ESDoubleGateADBtnSystem::AddListenser(ESDoubleGateADBtn* self, std::function<void()> callback) {
    if (!callback) return;
    // The first callback is stored as it is, since calling an empty std::function throws. Later
    // ones wrap the chain: adding A, B, C gives ((A, B), C), which runs A, B, C.
    if (!self->action) {
        self->action = std::move(callback);
        return;
    }
    self->action = [first = std::move(self->action), next = std::move(callback)] {
        first();
        next();
    };
}

void ESDoubleGateADBtnSystem::SetActive(ESDoubleGateADBtn* self, bool active) {
    if (auto* view = ViewOf(self)) ViewBehaviourExtension::SetActiveEx(view->uiTransform.Get(), active);
}

}  // namespace forge
