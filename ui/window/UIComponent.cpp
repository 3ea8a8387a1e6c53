/*
 * Keeps a record for each window and takes it through loading, showing, hiding and unloading by
 * calling its handler at each stage. On waking, the component finds the layer roots and fills the
 * handler and address tables. ShowWindow creates a record and awaits LoadWindowObject when there
 * is none, then RealShowWindow activates the instance. allWindows holds the records in any state,
 * while visibleWindowsDic holds those shown. IsLoading and hideRequested carry requests that
 * arrive during a load over to the ShowWindow call that started it.
 */
#include "ui/window/UIComponent.h"

#include "platform/engine/core/World.h"
#include "platform/engine/log/EngineLog.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/ScenePublish.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/CsFormat.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/assets/AssetWait.h"
#include "ui/window/WindowEvents.h"

namespace forge {
namespace {

// Null without a current world; a layer root left empty this way makes SetRoot leave the instance
// where it is.
eng::Node* FindRoot(const char* path) {
    eng::World* world = eng::World::TryCurrent();
    return world ? world->Find(path) : nullptr;
}

// Forgets a record whose load failed, so that the next show loads the window afresh.
void DropFailedWindow(UIComponent* self, UIWindow* window) {
    Ref<UIWindow> keep = window;
    // The window may have been unloaded and requested anew during the load, and the newer record
    // under the same key must stay.
    if (Ref<UIWindow>* recorded = self->allWindows.Find(window->WindowId); recorded && recorded->get() == window) {
        self->allWindows.Remove(window->WindowId);
    }
    if (eng::Node* instance = window->UIViewObject.Get()) {
        AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponentSystem::OfScene(self), instance);
    }
    window->UIViewObject.Reset();
    window->Dispose();
}

}  // namespace

std::string UIWindow::ViewName() const {
    return "UIWindow(" + (WindowId ? WindowId->shortName : std::string("none")) + ")";
}

FORGE_AWAKE_SYSTEM(UIComponentAwakeSystem, UIComponent) {
    self->UnderRoot = FindRoot("Global/UIRoot/UnderRoot");
    self->NormalRoot = FindRoot("Global/UIRoot/NormalRoot");
    self->FixedRoot = FindRoot("Global/UIRoot/FixedRoot");
    self->PopUpRoot = FindRoot("Global/UIRoot/PopupRoot");
    self->OtherRoot = FindRoot("Global/UIRoot/OtherRoot");
    for (const TypeInfo* type : EventSystem::Instance()->GetTypes<AUIEventAttribute>()) {
        for (const AUIEventAttribute* attribute : type->GetAttributes<AUIEventAttribute>(false)) {
            // One instance is made per attribute, so a class that declares two windows gets two
            // handlers.
            std::unique_ptr<TypedObject> instance = type->CreateInstance();
            auto* handler = dynamic_cast<IAUIEventHandler*>(instance.get());
            if (!handler) throw InvalidOperationException("window handler is no IAUIEventHandler: " + type->shortName);
            // Two handlers for one window stop the awake here (the dictionary refuses the second key).
            self->uiEventHandlers.Add(attribute->WindowID, handler);
            self->windowIdPaths.Add(attribute->WindowID, attribute->WindowPath);
            // uiEventHandlers holds plain pointers, so the instances must live as long as the
            // component. Moving the unique_ptr does not move the object, and the pointer stored
            // above stays valid.
            self->handlerInstances.push_back(std::move(instance));
        }
    }
}

FORGE_DESTROY_SYSTEM(UIComponentDestroySystem, UIComponent) {
    // Copied first, because BeforeUnload runs handler code that may change allWindows during the
    // loop.
    std::vector<Ref<UIWindow>> windows;
    for (auto& [key, window] : self->allWindows) windows.push_back(window);
    // Each window gets BeforeUnload and gives its instance back, without OnHideWindow and without
    // hide or close events.
    for (const Ref<UIWindow>& window : windows) UIComponentSystem::UnloadAsset(self, window.get());
    self->allWindows.Clear();
    self->visibleWindowsDic.Clear();
}

UIComponent* UIComponentSystem::Of(Entity* entity) {
    Scene* scene = SceneHelper::DomainScene(entity);
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

CoTask<> UIComponentSystem::ShowWindow(UIComponent* self, WindowKey windowId, Entity* contextData) {
    // The manager and the context entity may be disposed while the layout loads, so both are held
    // by Ref across the wait.
    Ref<UIComponent> keep = self;
    Ref<Entity> context = contextData;
    Ref<UIWindow> window = GetWindow(self, windowId);
    if (self->visibleWindowsDic.ContainsKey(windowId)) co_return;
    if (!window && self->windowIdPaths.ContainsKey(windowId)) {
        window = self->AddChild<UIWindow>();
        window->WindowId = windowId;
        // Recorded before the load, so that a second request finds it.
        self->allWindows.Add(windowId, window);
        CoTask<> load = LoadWindowObject(self, window.get());
        try {
            co_await load;
        } catch (...) {
            // Removes the record before the error reaches the caller; otherwise a later show would
            // find it still marked as loading and finish without showing anything.
            DropFailedWindow(keep.get(), window.get());
            throw;
        }
        // Unloaded, or the window manager went, while the layout loaded.
        if (keep->IsDisposed() || window->IsDisposed()) co_return;
        // Show, hide and show again during one load sets this flag and then clears it, so the
        // window appears, with the context of the first show.
        if (window->hideRequested) {
            // Hidden before it could show: it stays loaded, inactive, and nothing is announced.
            window->hideRequested = false;
            if (eng::Node* t = window->UITransform(); t && t->ActiveSelf()) t->SetActive(false);
            co_return;
        }
    }
    // Reached without a window only when the key has neither a record nor a layout address.
    if (!window) {
        throw InvalidOperationException("window is not registered: " + (windowId ? windowId->shortName : std::string("none")));
    }
    // Another ShowWindow call is waiting for this load and will show the window itself.
    if (window->IsLoading) {
        // The latest request wins over a hide asked for during the load.
        window->hideRequested = false;
        co_return;
    }
    // Reached both by a window that has just loaded and by a hidden one shown again.
    RealShowWindow(self, window.get(), context.get());
}

CoTask<> UIComponentSystem::LoadWindowObject(UIComponent* self, UIWindow* window) {
    const std::string* path = self->windowIdPaths.Find(window->WindowId);
    if (!path) {
        eng::EngineLogError(CsFormat("{0} is not Exist!", window->ViewName()));
        co_return;
    }
    Ref<UIComponent> keep = self;
    Ref<UIWindow> record = window;
    // Set before the wait, since this is how HideWindow and further ShowWindow calls recognise a
    // load in progress.
    record->IsLoading = true;
    AddressableContainerComponent* assets = AddressableContainerComponentSystem::RequireOfScene(self);
    eng::Ref<eng::Node> instance = co_await AddressableContainerComponentSystem::InstantiateAsync(assets, *path);
    // This and any error thrown by the handler steps below end up in the catch block of
    // ShowWindow.
    if (!instance) throw AssetLoadException("the layout of " + record->ViewName() + " gave no object");
    if (keep->IsDisposed() || record->IsDisposed()) {
        // Nobody wants this window any more: its instance goes back at once.
        AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponentSystem::OfScene(keep.get()),
                                                             instance.Get());
        co_return;
    }
    // Recorded before the handler runs, so that DropFailedWindow can release the instance when one
    // of the steps below throws.
    record->UIViewObject = instance;
    IAUIEventHandler* handler = GetUIEventHandler(keep.get(), record->WindowId);
    // Must come before the placement, which reads the WindowType that the handler sets here.
    handler->OnInitWindowData(record.get());
    SetRoot(record.get(), GetTargetRoot(keep.get(), record->WindowType));
    // A newly loaded window draws above the others of its layer; showing again keeps its place.
    if (eng::Node* t = record->UITransform()) t->SetAsLastSibling();
    // Components come before event registration, because handlers such as PlainWindowHandler fetch
    // their logic component when they register.
    handler->OnInitComponent(record.get());
    handler->OnRegisterUIEvent(record.get());
    // Cleared only after the last handler step, so a hide requested from within these steps is
    // still remembered.
    record->IsLoading = false;
}

// The instance is active before OnShowWindow runs. The window counts as visible only once the
// handler has returned, and the event comes last, so its listeners already find the window in
// visibleWindowsDic.
void UIComponentSystem::RealShowWindow(UIComponent* self, UIWindow* window, Entity* contextData) {
    Ref<UIWindow> keep = window;
    if (eng::Node* t = window->UITransform(); t && !t->ActiveSelf()) t->SetActive(true);
    GetUIEventHandler(self, window->WindowId)->OnShowWindow(window, contextData);
    self->visibleWindowsDic.Set(window->WindowId, keep);
    PublishInScene(self, ShowWindowEvent{keep});
}

void UIComponentSystem::HideWindow(UIComponent* self, WindowKey windowId) {
    Ref<UIWindow>* visible = self->visibleWindowsDic.Find(windowId);
    if (!visible) {
        // Nothing can be deactivated yet; ShowWindow acts on this mark when the load ends.
        if (UIWindow* loading = GetWindow(self, windowId); loading && loading->IsLoading) loading->hideRequested = true;
        return;
    }
    // Copied because the Remove below drops the entry that visible points to, while the event
    // still needs the window.
    Ref<UIWindow> window = *visible;
    if (!window || window->IsDisposed()) return;
    if (eng::Node* t = window->UITransform(); t && t->ActiveSelf()) t->SetActive(false);
    GetUIEventHandler(self, windowId)->OnHideWindow(window.get());
    self->visibleWindowsDic.Remove(windowId);
    PublishInScene(self, HideWindowEvent{window});
}

// For a window still loading, the hide only leaves a mark and the unload disposes the record. When
// the layout arrives, LoadWindowObject sees the disposed record and gives the instance back.
void UIComponentSystem::CloseWindow(UIComponent* self, WindowKey windowId) {
    HideWindow(self, windowId);
    UnloadWindow(self, windowId);
}

// Does not touch visibleWindowsDic, so a visible window has to be hidden first, as CloseWindow
// does. Without a record nothing happens and no event is sent.
void UIComponentSystem::UnloadWindow(UIComponent* self, WindowKey windowId) {
    Ref<UIWindow> window = GetWindow(self, windowId);
    if (!window) return;
    UnloadAsset(self, window.get());
    // Forgotten before the event and disposed after it: listeners receive a window that is not yet
    // disposed, though GetWindow no longer finds it.
    self->allWindows.Remove(windowId);
    PublishInScene(self, CloseWindowEvent{window});
    window->Dispose();
}

void UIComponentSystem::UnloadAsset(UIComponent* self, UIWindow* window) {
    // Runs before the release, while the handler can still reach the layout. It also runs for a
    // window unloaded in mid-load, when OnInitComponent has not been called yet, so handlers
    // cannot rely on their components here.
    if (IAUIEventHandler* handler = GetUIEventHandler(self, window->WindowId)) handler->BeforeUnload(window);
    if (eng::Node* instance = window->UIViewObject.Get()) {
        AddressableContainerComponentSystem::ReleaseInstance(AddressableContainerComponentSystem::OfScene(self), instance);
    }
    window->UIViewObject.Reset();
}

// Also returns windows that are hidden or still loading.
UIWindow* UIComponentSystem::GetWindow(UIComponent* self, WindowKey windowId) {
    Ref<UIWindow>* found = self->allWindows.Find(windowId);
    return found ? found->get() : nullptr;
}

bool UIComponentSystem::IsWindowInVisible(UIComponent* self, WindowKey windowId) {
    return self->visibleWindowsDic.ContainsKey(windowId);
}

// Null for an unregistered key. Loading and showing use the result unchecked, because ShowWindow
// makes records only for keys in windowIdPaths, which is filled together with the handlers.
IAUIEventHandler* UIComponentSystem::GetUIEventHandler(UIComponent* self, WindowKey windowId) {
    IAUIEventHandler** found = self->uiEventHandlers.Find(windowId);
    return found ? *found : nullptr;
}

// May return null when the root was not found at waking; only a value outside the five layers
// throws.
eng::Node* UIComponentSystem::GetTargetRoot(UIComponent* self, UIWindowType windowType) {
    switch (windowType) {
        case UIWindowType::Under: return self->UnderRoot.Get();
        case UIWindowType::Normal: return self->NormalRoot.Get();
        case UIWindowType::Fixed: return self->FixedRoot.Get();
        case UIWindowType::PopUp: return self->PopUpRoot.Get();
        case UIWindowType::Other: return self->OtherRoot.Get();
    }
    throw ArgumentOutOfRangeException("windowType", "Specified argument was out of the range of valid values.");
}

void UIComponentSystem::SetRoot(UIWindow* window, eng::Node* root) {
    eng::Node* t = window->UITransform();
    if (!t || !root) return;
    // False keeps the local placement of the layout instead of its world position.
    t->SetParent(root, false);
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace forge
