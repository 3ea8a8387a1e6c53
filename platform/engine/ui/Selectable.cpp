/*
 * Turns clicks on buttons and toggles into events, and lets toggles in a group switch each other
 * off. A click counts only while the control is interactable, but code calling SetIsOn skips that
 * check. Toggles join their group's list while enabled, and the group reads that list to find
 * which of them are on. Woken buttons go into one shared list whose version moves with its
 * contents.
 */
#include "platform/engine/ui/Selectable.h"

#include <algorithm>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && EffectiveGroup(GetNode()).interactable;
}

namespace {
std::vector<Button*>& AwokenButtons() {
    static std::vector<Button*> buttons;
    return buttons;
}
uint64_t awokenButtonsVersion = 0;
}  // namespace

Button::~Button() {
    // A button that never woke is not in the list, so freeing it leaves the version alone.
    if (std::erase(AwokenButtons(), this) != 0) ++awokenButtonsVersion;
}
void Button::Awake() {
    AwokenButtons().push_back(this);
    ++awokenButtonsVersion;
}
const std::vector<Button*>& Button::Awoken() { return AwokenButtons(); }
uint64_t Button::AwokenVersion() { return awokenButtonsVersion; }

void Button::OnPointerClick(PointerEventData& /*event*/) {
    if (IsInteractable()) onClick.Invoke();
}

void Toggle::OnPointerClick(PointerEventData& /*event*/) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    // The group has a say only while both the toggle and the group are enabled; otherwise the
    // value changes freely.
    ToggleGroup* group = IsActiveAndEnabled() ? group_.Get() : nullptr;
    if (group && !group->IsActiveAndEnabled()) group = nullptr;
    // The last toggle on in a group that must keep one on stays on.
    if (!on && group && !group->allowSwitchOff) {
        const auto others = group->ActiveToggles();
        if (std::all_of(others.begin(), others.end(), [this](Toggle* t) { return t == this; })) return;
    }
    // Stored before the others are turned off and before listeners run, so they already see the
    // new value. With A on, turning B on notifies A's listeners with false first, then B's with
    // true.
    isOn_ = on;
    ShowGraphic();
    if (on && group) group->TurnOthersOff(*this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->canvasAlpha = isOn_ ? 1.0f : 0.0f;
}

ToggleGroup* Toggle::Group() const { return group_.Get(); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
    group_ = group;
    // A disabled toggle just keeps the reference and registers in OnEnable.
    if (group && IsActiveAndEnabled()) {
        group->Register(*this);
        if (isOn_) group->TurnOthersOff(*this, true);
    }
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) g->Register(*this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

void Toggle::OnCloned(const CloneMap& map) {
    graphic = map.Remap(graphic);
    group_ = map.Remap(group_);
}

void ToggleGroup::Register(Toggle& t) {
    // Registering twice keeps one entry and the original place in the order.
    if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&t)) == toggles_.end()) toggles_.push_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) { std::erase(toggles_, Ref<Toggle>(&t)); }

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.Get(); t && t->IsOn()) out.push_back(t);
    return out;
}

// Writes isOn_ directly rather than through Set, so the keep-one-on rule cannot block the switch.
void ToggleGroup::TurnOthersOff(Toggle& on, bool notify) {
    for (Toggle* t : ActiveToggles())
        if (t != &on) {
            t->isOn_ = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

// Ignores allowSwitchOff: even a group that must keep one on ends with none.
void ToggleGroup::SetAllTogglesOff(bool notify) {
    for (Toggle* t : ActiveToggles()) {
        t->isOn_ = false;
        t->ShowGraphic();
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ReadToggleFields(Toggle& t, FieldReader& f) {
    f.Read("interactable", t.interactable);
    bool on = t.IsOn();
    // On a fresh toggle neither graphic nor group is read yet, so no group rule applies here and
    // OnEnable brings the graphic in line.
    if (f.Read("isOn", on)) t.SetIsOnWithoutNotify(on);
    f.ReadBehaviour("graphic", t.graphic);
    // Resolved before the tree wakes, so the toggle joins its group in OnEnable.
    f.ReadBehaviour("group", t.group_);
}

namespace {

void ReadButton(Button& b, FieldReader& f) { f.Read("interactable", b.interactable); }
void ReadToggleGroup(ToggleGroup& g, FieldReader& f) { f.Read("allowSwitchOff", g.allowSwitchOff); }

}  // namespace

FORGE_REGISTER_BEHAVIOUR(Button, "Button", &ReadButton);
FORGE_REGISTER_BEHAVIOUR(Toggle, "Toggle", &ReadToggleFields);
FORGE_REGISTER_BEHAVIOUR(ToggleGroup, "ToggleGroup", &ReadToggleGroup);

}  // namespace forge::eng

