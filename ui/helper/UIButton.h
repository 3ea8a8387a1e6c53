#pragma once
// Press-and-hold on a button: placed next to a button in a layout, it calls its down callbacks on every
// press and, with long press enabled, repeats the hold action while the pointer stays down: first in the
// first frame after longPressTime ms of holding, then in the first frame after each longPressActionTime ms
// pause. Release, dragging the pointer off the button, or deactivation end the hold. Only the release of
// a press that stayed on the button calls the up callbacks; a press that ends otherwise calls the cancel
// callbacks instead: released after the pointer was dragged off the button (back on it or not), its drag
// taken by a list or by the world's pan (at once), or the button deactivated under the pressing finger,
// which then gets no release (at once). The waits are on the real-time timers.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/ui/PointerEvents.h"
#include "runtime/tasks/CoCancellationToken.h"

namespace forge {

class UIButton final : public eng::Behaviour, public eng::PointerHandler {
public:
    using Action = std::function<void()>;

    bool enableLongPress = false;
    int64_t longPressTime = 300;        // ms before the hold starts
    int64_t longPressActionTime = 100;  // ms between two repeats
    std::vector<Action> pointDownAction;
    std::vector<Action> pointUpAction;
    // Run when a press ends without a release on the button (see above).
    std::vector<Action> pointCancelAction;

    UIButton() = default;
    // A copy (a cloned layout) keeps the settings; callbacks and state belong to the code that set them.
    UIButton(const UIButton& other);

    void AddLongPressAction(Action action) { _longPressAction.push_back(std::move(action)); }
    bool IsLongPress() const { return _isLongPress; }
    // A feature clears it to stop the repeat early (an upgrade that can no longer be paid).
    void IsLongPress(bool value) { _isLongPress = value; }

    uint32_t PointerEvents() const override {
        return eng::pointer_event::kDown | eng::pointer_event::kUp | eng::pointer_event::kExit;
    }
    void OnPointerDown(eng::PointerEventData& event) override;
    void OnPointerUp(eng::PointerEventData& event) override;
    void OnPointerExit(eng::PointerEventData& event) override;
    void OnDisable() override;
    void Update() override;

private:
    void EndHold();

    std::vector<Action> _longPressAction;
    bool _isLongPress = false;
    bool _isLongPressAction = false;
    bool _isPressed = false;
    bool _hasLeft = false;  // the pointer left the button during this press
    std::shared_ptr<CoCancellationToken> _longPressCancelToken;
    std::shared_ptr<CoCancellationToken> _longPressActionCancelToken;
};

}  // namespace forge
