#include "ui/widgets/ESGuideFinger.h"

namespace forge {

FORGE_WIDGET_VIEW(ESGuideFingerViewComponent);

namespace {

eng::Node* FingerObject(ESGuideFinger* self) {
    auto* view = self->GetComponent<ESGuideFingerViewComponent>();
    return view ? view->uiTransform.Get() : nullptr;
}

}  // namespace

ESGuideFinger* ESGuideFingerSystem::AddTo(Entity* owner, eng::Node* obj) {
    Ref<ESGuideFinger> widget = owner->AddChild<ESGuideFinger>();
    widget->AddComponent<ESGuideFingerViewComponent>(obj);
    return widget.get();
}

void ESGuideFingerSystem::ShowWindow(ESGuideFinger* self) {
    if (self->isShow) return;
    self->isShow = true;
    if (eng::Node* obj = FingerObject(self)) obj->SetActive(true);
}

void ESGuideFingerSystem::HideWindow(ESGuideFinger* self) {
    self->isShow = false;
    if (eng::Node* obj = FingerObject(self)) obj->SetActive(false);
}

}  // namespace forge
