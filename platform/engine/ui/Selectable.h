#pragma once
// Controls the player presses: buttons and toggles. A control responds only while it is interactable: its
// own flag, its behaviour enabled on an active node, and every canvas group above it interactable. A
// control that does not respond still covers what lies under it.

#include <cstdint>
#include <vector>

#include "platform/engine/core/Behaviour.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/UiEvent.h"

namespace forge::eng {

class FieldReader;
class Graphic;
class ToggleGroup;

class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable = true;

    bool IsInteractable() const;
    uint32_t PointerEvents() const override { return pointer_event::kClick; }
};

class Button : public Selectable {
public:
    UiEvent<> onClick;

    ~Button() override;
    void Awake() override;
    void OnPointerClick(PointerEventData& event) override;

    // Every button woken and not yet freed, in no particular order (what a scripted player looks through
    // instead of the whole tree).
    static const std::vector<Button*>& Awoken();
    // Moves on whenever a button joins or leaves that list.
    static uint64_t AwokenVersion();
};

class Toggle : public Selectable {
public:
    UiEvent<bool> onValueChanged;  // once per change of isOn, with the new value
    Ref<Graphic> graphic;          // the check mark, shown while on

    bool IsOn() const { return isOn_; }
    // Changes the value and notifies when it changed. In a group that allows no switch-off, the last toggle
    // on stays on; turning one on turns the others of its group off (each notifying).
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& event) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class ToggleGroup;
    friend void ReadToggleFields(Toggle& t, FieldReader& f);
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;  // the members that are on
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle& t);
    void Unregister(Toggle& t);
    void TurnOthersOff(Toggle& on, bool notify);

    std::vector<Ref<Toggle>> toggles_;  // enabled members in the order they joined
};

}  // namespace forge::eng
