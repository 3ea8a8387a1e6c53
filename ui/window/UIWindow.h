#pragma once
// One window record of the window manager: which window it is, its layout instance and its layer. A record
// is a plain child of UIComponent; the window's handler adds the window's logic component to it (and the
// view component to that), so disposing the record disposes them too.

#include <cstdint>
#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/core/Type.h"
#include "runtime/entity/Entity.h"

namespace forge {

// The layer a window is placed on; each selects one layer root. No other value is valid.
enum class UIWindowType : int32_t {
    Under = 0,
    Normal = 1,
    Fixed = 2,
    PopUp = 3,
    Other = 4,
};

// A window is identified by the class of its logic component (UIMain for the main screen): the same key
// names the handler, the layout address, the record and the component the handler adds.
using WindowKey = const TypeInfo*;

class UIWindow final : public Entity, public IAwake<> {
    FORGE_ENTITY(UIWindow, Entity)

    WindowKey WindowId = nullptr;
    // The instance of the window's layout; empty until the load completes and after it is released.
    eng::Ref<eng::Node> UIViewObject;
    // From the start of the load until the handler's registration step has run.
    bool IsLoading = false;
    UIWindowType WindowType = UIWindowType::Under;
    // A hide asked for while the window was still loading: the load then ends with the window hidden.
    bool hideRequested = false;

    eng::Node* UITransform() const { return UIViewObject.Get(); }
    bool IsLoad() const { return static_cast<bool>(UIViewObject); }

    // "UIWindow(UIMain)".
    std::string ViewName() const override;
};

}  // namespace forge
