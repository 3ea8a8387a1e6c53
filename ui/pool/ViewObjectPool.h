#pragma once
// A pool of copies of one template, owned by its user (each recycling scroll list keeps one). Copies are
// made by the engine, not through the asset service; idle copies wait inactive under the pool's root. The
// pool keeps at most 1001 idle copies.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/template/Template.h"
#include "runtime/tasks/CoTask.h"
#include "ui/pool/ViewPoolObject.h"

namespace forge {

class ViewObjectPool {
public:
    // Copies are made from `poolTemplate` (an object of the user's layout); idle copies go under `root`.
    void Init(eng::Node* root, eng::Node* poolTemplate);
    // Loads the template at `templatePath` through the process scene's container under the process scene's
    // Id; Destroy releases it again.
    CoTask<> Init(eng::Node* root, std::string templatePath);

    // An idle copy, else a new one (none when there is no template), placed under `parent` keeping its local
    // placement and not activated.
    ViewPoolObject* Fetch(eng::Node* parent);
    // Parks a copy. Ignored when there is no template or no marker, when 1001 copies wait already, when the
    // copy belongs to another template, or when it already waits here (a second recycle); an ignored copy
    // stays where it is.
    void Recycle(ViewPoolObject* marker, bool deactivate = true);
    // Releases a template the pool loaded itself and destroys every idle copy.
    void Destroy();

    // The node template, or null when the pool copies a loaded template or has none.
    eng::Node* PoolTemplate() const { return _poolTemplate.Get(); }
    size_t IdleCount() const { return _objectStack.size(); }

    static constexpr size_t kMaxIdle = 1001;

private:
    bool HasTemplate() const;
    std::string TemplateName() const;

    bool _templateFromSelf = false;
    std::string _templatePath;
    eng::Ref<eng::Node> _poolTemplate;
    std::shared_ptr<eng::Template> _poolTemplateAsset;
    std::vector<eng::Ref<ViewPoolObject>> _objectStack;
    eng::Ref<eng::Node> _rootTransform;
};

}  // namespace forge
