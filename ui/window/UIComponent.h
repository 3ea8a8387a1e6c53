#pragma once
// The window manager on the client scene: it loads window layouts by address, places them under the five
// layer roots of "Global/UIRoot" and drives each window through its handler (IAUIEventHandler.h). Windows
// stay loaded once shown and are only deactivated when hidden; CloseWindow unloads one. There is no back
// stack: whoever hides a window names it.
//
//     co_await UIComponentSystem::ShowWindow<UILoading>(ui);        // or .StartDetached()
//     UIComponentSystem::HideWindow<UILoading>(ui);
//     UIMain* main = UIComponentSystem::GetWindow<UIMain>(ui);       // none while absent or loading
//
// Show, hide and close announce ShowWindowEvent, HideWindowEvent and CloseWindowEvent on the client scene.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "runtime/entity/CsDictionary.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIWindow.h"

namespace forge {

class UIComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIComponent, Entity)

    // Every window record: loading, hidden or visible.
    CsDictionary<WindowKey, Ref<UIWindow>> allWindows;
    // The windows shown now.
    CsDictionary<WindowKey, Ref<UIWindow>> visibleWindowsDic;
    // The layout address of each registered window.
    CsDictionary<WindowKey, std::string> windowIdPaths;
    // One handler per registered window, made when the component wakes.
    CsDictionary<WindowKey, IAUIEventHandler*> uiEventHandlers;

    eng::Ref<eng::Node> UnderRoot;
    eng::Ref<eng::Node> NormalRoot;
    eng::Ref<eng::Node> FixedRoot;
    eng::Ref<eng::Node> PopUpRoot;
    eng::Ref<eng::Node> OtherRoot;

    // The handler instances behind uiEventHandlers.
    std::vector<std::unique_ptr<TypedObject>> handlerInstances;
};

class UIComponentSystem {
public:
    // The window manager of the scene the entity belongs to, or null.
    static UIComponent* Of(Entity* entity);

    // Shows the window, loading it first when it has no record. A visible window changes nothing (the
    // context is ignored). While the window is loading, further requests finish at once and only the first
    // shows it, with its own context. An unregistered key fails the task. A failed load fails the task and
    // forgets the record, so a later show tries again.
    static CoTask<> ShowWindow(UIComponent* self, WindowKey windowId, Entity* contextData = nullptr);
    template <class T>
    static CoTask<> ShowWindow(UIComponent* self, Entity* contextData = nullptr) {
        return ShowWindow(self, &T::StaticType(), contextData);
    }

    // Hides a visible window; it stays loaded. A window still loading ends its load hidden; anything else
    // does nothing.
    static void HideWindow(UIComponent* self, WindowKey windowId);
    template <class T>
    static void HideWindow(UIComponent* self) {
        HideWindow(self, &T::StaticType());
    }
    // Hides, then unloads.
    static void CloseWindow(UIComponent* self, WindowKey windowId);
    template <class T>
    static void CloseWindow(UIComponent* self) {
        CloseWindow(self, &T::StaticType());
    }
    // Releases the layout instance and forgets the window; a later show makes a new record.
    static void UnloadWindow(UIComponent* self, WindowKey windowId);

    static UIWindow* GetWindow(UIComponent* self, WindowKey windowId);
    // The window's logic component; none when there is no record or it is still loading.
    template <class T>
    static T* GetWindow(UIComponent* self) {
        UIWindow* window = GetWindow(self, &T::StaticType());
        return window ? window->GetComponent<T>() : nullptr;
    }
    // True when the window is shown now (the name is kept from the window manager's first callers).
    static bool IsWindowInVisible(UIComponent* self, WindowKey windowId);
    template <class T>
    static bool IsWindowInVisible(UIComponent* self) {
        return IsWindowInVisible(self, &T::StaticType());
    }
    static IAUIEventHandler* GetUIEventHandler(UIComponent* self, WindowKey windowId);

    // The layer root of a layer; any other value throws ArgumentOutOfRangeException for "windowType".
    static eng::Node* GetTargetRoot(UIComponent* self, UIWindowType windowType);
    // Moves the window's instance under `root` (local placement kept, scale 1); nothing when either is missing.
    static void SetRoot(UIWindow* window, eng::Node* root);

    // The steps behind ShowWindow and UnloadWindow.
    static CoTask<> LoadWindowObject(UIComponent* self, UIWindow* window);
    static void RealShowWindow(UIComponent* self, UIWindow* window, Entity* contextData);
    static void UnloadAsset(UIComponent* self, UIWindow* window);
};

}  // namespace forge
