/*
 * Creates the guide finger as a child entity with a view bound to its scene object, and switches
 * that object on and off. AddTo must come first, since showing and hiding reach the object through
 * the view it adds. FitUnderButton works on nodes alone and needs no finger entity.
 */
#include "ui/widgets/ESGuideFinger.h"

#include "platform/engine/ui/RectTransform.h"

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

// Has no early return, unlike ShowWindow: an object that was active from the start, while isShow
// was still false, is switched off too.
void ESGuideFingerSystem::HideWindow(ESGuideFinger* self) {
    self->isShow = false;
    if (eng::Node* obj = FingerObject(self)) obj->SetActive(false);
}

void ESGuideFingerSystem::FitUnderButton(eng::Node* fingerRoot, eng::Node& button) {
    eng::Node* canvas = fingerRoot ? fingerRoot->Find("3DCanvas") : nullptr;
    eng::Node* image = canvas ? canvas->Find("ES_GuideFinger") : nullptr;
    // Both nodes are looked up before either is changed, so an incomplete template is left
    // untouched.
    if (!canvas || !image) return;
    canvas->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Half the width moves the canvas from the button's middle to its right end: a button 200 wide
    // gives an offset of 100.
    eng::SetAnchoredPosition(*canvas, {eng::GetRectSize(button).x * 0.5f, 0.0f});
    image->SetActive(true);
}

}  // namespace forge
