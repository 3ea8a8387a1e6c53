#pragma once
// Views of windows and sub-widgets. A view component is an entity that also derives from ViewBinding: it
// knows the root of its layout (uiTransform) and declares one getter per named element it reads, which
// finds the element on first use and remembers it:
//
//     class UILoadingViewComponent final : public Entity, public ViewBinding, public IAwake<>, public IDestroy {
//         FORGE_ENTITY(UILoadingViewComponent, Entity)
//         FORGE_VIEW_ELEMENT(eng::Text, E_LoadingTextLabel, "E_LoadingText")
//         FORGE_VIEW_WIDGET(ESGetButton, ESGetButtonViewComponent, ESGetButton, "Panel/ES_GetButton")
//     };
//     FORGE_WINDOW_VIEW(UILoadingViewComponent, UILoading)   // in its .cpp: binds it to its window
//
// A window view takes its root from the UIWindow two levels up (view -> logic component -> window) when it
// is added; a sub-widget view (FORGE_WIDGET_VIEW) is added with its root node as the awake argument.
// Getters called while the view has no root log "uiTransform is null." and give none; an element the
// layout lacks gives none (and is searched for again at the next call). Disposing the view clears it all.

#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/log/EngineLog.h"
#include "runtime/entity/Entity.h"
#include "runtime/events/SystemTypes.h"
#include "ui/view/UIFindHelper.h"
#include "ui/view/ViewDeclarations.h"
#include "ui/window/UIWindow.h"

namespace forge {

class ViewBinding;

namespace detail {

class ViewSlot {
public:
    explicit ViewSlot(ViewBinding* owner);
    virtual ~ViewSlot() = default;
    ViewSlot(const ViewSlot&) = delete;
    ViewSlot& operator=(const ViewSlot&) = delete;
    virtual void Clear() = 0;
};

template <class K>
bool HasKind(const eng::Node& node) {
    if constexpr (std::is_same_v<K, eng::Node>) {
        return true;
    } else {
        return node.Get<K>() != nullptr;
    }
}

}  // namespace detail

template <class K>
class ElementSlot final : public detail::ViewSlot {
public:
    using ViewSlot::ViewSlot;
    eng::Ref<K> ref;
    void Clear() override { ref.Reset(); }
};

template <class W>
class WidgetSlot final : public detail::ViewSlot {
public:
    using ViewSlot::ViewSlot;
    Ref<W> ref;
    // The widget lives under its view and goes with it; a view cleared early takes its widgets along.
    void Clear() override {
        if (ref && !ref->IsDisposed()) ref->Dispose();
        ref.reset();
    }
};

class ViewBinding {
public:
    // The root of the view's layout.
    eng::Ref<eng::Node> uiTransform;

    // Clears every remembered element, disposes the sub-widgets and forgets the root.
    void DestroyWidget() {
        for (detail::ViewSlot* slot : slots_) slot->Clear();
        uiTransform.Reset();
    }

    // The root, or null after logging "uiTransform is null.".
    eng::Node* BoundRoot() const {
        eng::Node* root = uiTransform.Get();
        if (!root) eng::EngineLogError("uiTransform is null.");
        return root;
    }

    template <class K>
    K* BindElement(ElementSlot<K>& slot, std::string_view path) {
        eng::Node* root = BoundRoot();
        if (!root) return nullptr;
        if (K* cached = slot.ref.Get()) return cached;
        K* found = UIFindHelper::FindDeepChild<K>(root, path);
        slot.ref = found;
        return found;
    }

    template <class W, class V>
    W* BindWidget(Entity* view, WidgetSlot<W>& slot, std::string_view path) {
        eng::Node* root = BoundRoot();
        if (!root) return nullptr;
        if (slot.ref && !slot.ref->IsDisposed()) return slot.ref.get();
        eng::Node* found = UIFindHelper::FindDeepChild(root, path);
        if (!found) return nullptr;
        Ref<W> widget = view->AddChild<W>();
        widget->template AddComponent<V>(found);
        slot.ref = widget;
        return widget.get();
    }

protected:
    ViewBinding() = default;
    ViewBinding(const ViewBinding&) = delete;
    ViewBinding& operator=(const ViewBinding&) = delete;
    ~ViewBinding() = default;

private:
    friend class detail::ViewSlot;
    std::vector<detail::ViewSlot*> slots_;
};

inline detail::ViewSlot::ViewSlot(ViewBinding* owner) { owner->slots_.push_back(this); }

// The window of a window view: the UIWindow two levels up.
inline UIWindow* WindowOfView(Entity* view) {
    Entity* logic = view ? view->Parent() : nullptr;
    return logic ? dynamic_cast<UIWindow*>(logic->Parent()) : nullptr;
}

}  // namespace forge

// In a view's class body: the getter `Getter()` of the component `Kind` on the element at `Path` (eng::Node
// for a group's rectangle).
#define FORGE_VIEW_ELEMENT(Kind, Getter, Path)                                                            \
    ::forge::ElementSlot<Kind> Getter##Slot_{this};                                                       \
    Kind* Getter() { return this->BindElement<Kind>(Getter##Slot_, Path); }                          \
    inline static const bool Getter##Declared_ = ::forge::ViewDeclarations::AddElement(                  \
        {&ForgeSelf::StaticType, #Getter, Path, #Kind, &::forge::detail::HasKind<Kind>});

// In a view's class body: the getter `Getter()` of the sub-widget `Widget` (with view `WidgetView`) whose
// root is the element at `Path`; the widget is made on first use as a child of the view. Widget classes
// live in namespace forge: the getter usually has the widget's own name (ESCurrency), so the macro names the
// class by its qualified name.
#define FORGE_VIEW_WIDGET(Widget, WidgetView, Getter, Path)                                                  \
    ::forge::WidgetSlot<::forge::Widget> Getter##Slot_{this};                                                \
    ::forge::Widget* Getter() { return this->BindWidget<::forge::Widget, WidgetView>(this, Getter##Slot_, Path); } \
    inline static const bool Getter##Declared_ =                                                             \
        ::forge::ViewDeclarations::AddWidget({&ForgeSelf::StaticType, #Getter, Path, &WidgetView::StaticType});

// In a .cpp: the awake and destroy systems of the view `View` of window `Window`, and its declaration.
#define FORGE_WINDOW_VIEW(View, Window)                                                                  \
    FORGE_AWAKE_SYSTEM(View##AwakeSystem, View) {                                                         \
        if (::forge::UIWindow* window = ::forge::WindowOfView(self)) self->uiTransform = window->UITransform(); \
    }                                                                                                    \
    FORGE_DESTROY_SYSTEM(View##DestroySystem, View) { self->DestroyWidget(); }                           \
    static const bool View##WindowDeclared_ =                                                            \
        ::forge::ViewDeclarations::AddWindowView(&Window::StaticType, &View::StaticType)

// In a .cpp: the awake (with the root node) and destroy systems of the sub-widget view `View`.
#define FORGE_WIDGET_VIEW(View)                                                                          \
    FORGE_AWAKE_SYSTEM(View##AwakeSystem, View, ::forge::eng::Node * root) { self->uiTransform = root; } \
    FORGE_DESTROY_SYSTEM(View##DestroySystem, View) { self->DestroyWidget(); }

// In a .cpp: the template at `Address` (a sub-widget's own layout) is bound by the view `View`; the content
// check proves the template has what the view reads.
#define FORGE_TEMPLATE_VIEW(View, Address) \
    static const bool View##TemplateDeclared_ = ::forge::ViewDeclarations::AddTemplateView(Address, &View::StaticType)
