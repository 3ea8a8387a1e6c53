/*
 * Keeps one process-wide list for each kind of view declaration and answers queries by scanning
 * them in the order they were added. The Add calls store type getters rather than types, and a
 * getter runs only when a query needs it. Types are matched by the address of their TypeInfo, so
 * each getter must return the same object every time.
 */
#include "ui/view/ViewDeclarations.h"

#include <utility>

namespace forge {
namespace {

struct Registry {
    std::vector<ViewElementDeclaration> elements;
    std::vector<ViewWidgetDeclaration> widgets;
    std::vector<std::pair<TypeInfoGetter, TypeInfoGetter>> windowViews;
    std::vector<std::pair<std::string, TypeInfoGetter>> templateViews;
};

// Built on the first call, so declarations made during static initialisation find a ready registry
// whichever source file runs first.
Registry& Get() {
    static Registry registry;
    return registry;
}

}  // namespace

// The constant true lets a call serve as the initialiser of a static variable. Duplicates are
// kept.
bool ViewDeclarations::AddElement(ViewElementDeclaration declaration) {
    Get().elements.push_back(std::move(declaration));
    return true;
}

bool ViewDeclarations::AddWidget(ViewWidgetDeclaration declaration) {
    Get().widgets.push_back(std::move(declaration));
    return true;
}

bool ViewDeclarations::AddWindowView(TypeInfoGetter window, TypeInfoGetter view) {
    Get().windowViews.emplace_back(window, view);
    return true;
}

bool ViewDeclarations::AddTemplateView(std::string address, TypeInfoGetter view) {
    Get().templateViews.emplace_back(std::move(address), view);
    return true;
}

// The pointers lead into the registry's vector, so a later AddElement may reallocate it and leave
// them dangling. WidgetsOf has the same limit with AddWidget.
std::vector<const ViewElementDeclaration*> ViewDeclarations::ElementsOf(const TypeInfo& view) {
    std::vector<const ViewElementDeclaration*> out;
    for (const auto& e : Get().elements)
        if (&e.view() == &view) out.push_back(&e);
    return out;
}

std::vector<const ViewWidgetDeclaration*> ViewDeclarations::WidgetsOf(const TypeInfo& view) {
    std::vector<const ViewWidgetDeclaration*> out;
    for (const auto& w : Get().widgets)
        if (&w.view() == &view) out.push_back(&w);
    return out;
}

// With two declarations for one window, the one added first wins.
const TypeInfo* ViewDeclarations::ViewOfWindow(const TypeInfo& window) {
    for (const auto& [w, v] : Get().windowViews)
        if (&w() == &window) return &v();
    return nullptr;
}

std::vector<std::pair<std::string, const TypeInfo*>> ViewDeclarations::TemplateViews() {
    std::vector<std::pair<std::string, const TypeInfo*>> out;
    for (const auto& [address, v] : Get().templateViews) out.emplace_back(address, &v());
    return out;
}

}  // namespace forge
