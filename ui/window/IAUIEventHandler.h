#pragma once
// How a feature declares a window: a small stateless handler class that supplies the window's layer and
// builds its logic in six steps, registered with the window's key and layout address:
//
//     FORGE_UI_WINDOW_HANDLER(UILoadingEventHandler, UILoading, "UI_Loading")
//         void OnInitWindowData(UIWindow* w) override { w->WindowType = UIWindowType::Normal; }
//         void OnInitComponent(UIWindow* w) override { w->AddComponent<UILoading>()->AddComponent<UILoadingViewComponent>(); }
//         ...
//     };
//
// The window manager makes one instance of every registered handler class when it wakes.

#include <string>

#include "runtime/core/Type.h"
#include "runtime/entity/Entity.h"
#include "ui/window/UIWindow.h"

namespace forge {

class Entity;

// Marks a window handler class: the window key and the layout address ("UI_" and the window name without
// its leading "UI").
class AUIEventAttribute final : public BaseAttribute {
public:
    AUIEventAttribute(WindowKey windowId, std::string windowPath) : WindowID(windowId), WindowPath(std::move(windowPath)) {}
    const WindowKey WindowID;
    const std::string WindowPath;
};

class IAUIEventHandler : public TypedObject {
public:
    // Once per load, right after the layout instance exists: set the layer.
    virtual void OnInitWindowData(UIWindow* uiWindow) = 0;
    // Once per load, after the instance is placed: add the logic component and its view component.
    virtual void OnInitComponent(UIWindow* uiWindow) = 0;
    // Once per load, after OnInitComponent: bind buttons and lists.
    virtual void OnRegisterUIEvent(UIWindow* uiWindow) = 0;
    // At every show, with the context entity of that show (may be null).
    virtual void OnShowWindow(UIWindow* uiWindow, Entity* contextData) = 0;
    // At every hide.
    virtual void OnHideWindow(UIWindow* uiWindow) = 0;
    // Before the layout instance is released.
    virtual void BeforeUnload(UIWindow* uiWindow) = 0;
};

// The handler of a window that needs nothing beyond the protocol: its layer; its logic component Window
// with the view View; System::RegisterUIEvent at registration and System::ShowWindow at every show.
template <class Window, class View, class System, UIWindowType Layer>
class PlainWindowHandler : public IAUIEventHandler {
public:
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = Layer; }
    void OnInitComponent(UIWindow* uiWindow) override { uiWindow->AddComponent<Window>()->template AddComponent<View>(); }
    void OnRegisterUIEvent(UIWindow* uiWindow) override { System::RegisterUIEvent(uiWindow->GetComponent<Window>()); }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        System::ShowWindow(uiWindow->GetComponent<Window>(), contextData);
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

}  // namespace forge

// Declares and registers the handler class `Handler` of the window whose logic component is `Window`, with
// the layout at `Path`. The body follows and is closed with `};`.
#define FORGE_UI_WINDOW_HANDLER(Handler, Window, Path) \
    FORGE_CLASS(Handler, (::forge::AUIEventAttribute(&Window::StaticType(), Path)), ::forge::IAUIEventHandler)

// Declares and registers a PlainWindowHandler (complete: no body follows).
#define FORGE_UI_PLAIN_WINDOW_HANDLER(Handler, Window, Path, View, System, Layer)                                  \
    FORGE_CLASS(Handler, (::forge::AUIEventAttribute(&Window::StaticType(), Path)),                              \
                ::forge::PlainWindowHandler<Window, View, System, ::forge::UIWindowType::Layer>)                  \
    }
