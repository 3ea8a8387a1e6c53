#pragma once
// What every view says it binds: the element paths and kinds it reads, the sub-widgets it makes, which
// window or template it shows. Views declare these with the macros of ViewBinding.h; the content check
// reads them to prove that every layout has what its views expect.

#include <string>
#include <vector>

#include "runtime/core/Type.h"

namespace forge {

namespace eng {
class Node;
}

using TypeInfoGetter = const TypeInfo& (*)();

struct ViewElementDeclaration {
    TypeInfoGetter view;
    std::string getter;
    std::string path;  // under the view's root
    std::string kind;  // the component kind, for messages
    bool (*hasKind)(const eng::Node& node);
};

struct ViewWidgetDeclaration {
    TypeInfoGetter view;
    std::string getter;
    std::string path;
    TypeInfoGetter widgetView;  // the view of the sub-widget made there
};

class ViewDeclarations {
public:
    static bool AddElement(ViewElementDeclaration declaration);
    static bool AddWidget(ViewWidgetDeclaration declaration);
    // The view that a window's logic component holds.
    static bool AddWindowView(TypeInfoGetter window, TypeInfoGetter view);
    // The view of a sub-widget made at run time from the template at `address`.
    static bool AddTemplateView(std::string address, TypeInfoGetter view);

    static std::vector<const ViewElementDeclaration*> ElementsOf(const TypeInfo& view);
    static std::vector<const ViewWidgetDeclaration*> WidgetsOf(const TypeInfo& view);
    // The view of a window, or null when none was declared.
    static const TypeInfo* ViewOfWindow(const TypeInfo& window);
    static std::vector<std::pair<std::string, const TypeInfo*>> TemplateViews();
};

}  // namespace forge
