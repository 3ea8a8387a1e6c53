/*
 * Turns pointer events into press callbacks and a repeating hold. A press starts a timer whose end
 * sets two flags: one says the hold is running, the other that the next repeat is due. The update
 * fires the repeat, clears the due flag and starts another timer to set it again. Release, exit
 * and disabling all end the hold by the same routine, which cancels both timers.
 */
#include "ui/helper/UIButton.h"

#include <utility>

#include "platform/engine/core/Guard.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/FieldReader.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/time/TimerComponent.h"

namespace forge {
namespace {

void ReadUIButton(UIButton& b, eng::FieldReader& f) {
    f.Read("enableLongPress", b.enableLongPress);
    f.Read("longPressTime", b.longPressTime);
    f.Read("longPressActionTime", b.longPressActionTime);
}

void CallAll(const std::vector<UIButton::Action>& actions) {
    // Iterates over a copy, so a callback may add or remove callbacks; such changes count from the
    // next call.
    const std::vector<UIButton::Action> snapshot = actions;
    for (const auto& a : snapshot)
        if (a) eng::GuardedCall(a);
}

// The button may be destroyed while a wait runs: it is found again through its handle.
CoTask<> StartHoldAfter(eng::Ref<UIButton> button, int64_t ms, std::shared_ptr<CoCancellationToken> token,
                        std::function<void(UIButton&)> after) {
    TimerComponent* timers = TimerComponent::Instance();
    if (!timers) co_return;
    co_await timers->WaitAsync(ms, token);
    if (UIButton* b = button.Get()) after(*b);
}

}  // namespace

FORGE_REGISTER_BEHAVIOUR(UIButton, "UIButton", &ReadUIButton);

UIButton::UIButton(const UIButton& other)
    : eng::Behaviour(other),
      enableLongPress(other.enableLongPress),
      longPressTime(other.longPressTime),
      longPressActionTime(other.longPressActionTime) {}

void UIButton::OnPointerDown(eng::PointerEventData&) {
    _isPressed = true;
    _hasLeft = false;
    CallAll(pointDownAction);
    if (!enableLongPress) return;
    auto token = std::make_shared<CoCancellationToken>();
    _longPressCancelToken = token;
    StartHoldAfter(this, longPressTime, token, [token](UIButton& b) {
        // Checks this press's own token, not the member, which a newer press may have replaced; a
        // hold that ended during the wait must not start.
        if (token->IsDispose()) return;
        b._isLongPress = true;
        b._isLongPressAction = true;
    }).StartDetached();
}

void UIButton::Update() {
    if (!_isLongPress || !enableLongPress) return;
    if (_longPressAction.empty() || !_isLongPressAction) return;
    CallAll(_longPressAction);
    _isLongPressAction = false;
    auto token = std::make_shared<CoCancellationToken>();
    _longPressActionCancelToken = token;
    // The pause ends early when the hold ends; the next hold may then fire at once.
    StartHoldAfter(this, longPressActionTime, token, [](UIButton& b) { b._isLongPressAction = true; }).StartDetached();
}

void UIButton::OnPointerUp(eng::PointerEventData& event) {
    if (enableLongPress) EndHold();
    // The pressed flag is cleared before any callback runs, so a callback that disables the button
    // doesn't trigger the cancel callbacks as well. A release without a recorded press calls
    // nothing.
    if (!std::exchange(_isPressed, false)) return;
    // A finger that left the button, or whose drag a list or the world took, has changed its mind.
    CallAll(event.eligibleForClick && !_hasLeft ? pointUpAction : pointCancelAction);
}

void UIButton::OnPointerExit(eng::PointerEventData&) {
    if (enableLongPress) EndHold();
    // Stays set until the next press, so coming back onto the button neither revives the hold nor
    // counts as a click.
    if (_isPressed) _hasLeft = true;
}

void UIButton::OnDisable() {
    if (enableLongPress) EndHold();
    if (_isPressed) {
        _isPressed = false;
        CallAll(pointCancelAction);
    }
}

void UIButton::EndHold() {
    _isLongPress = false;
    for (auto* token : {&_longPressCancelToken, &_longPressActionCancelToken}) {
        if (*token && !(*token)->IsDispose()) (*token)->Cancel();
    }
}

}  // namespace forge
