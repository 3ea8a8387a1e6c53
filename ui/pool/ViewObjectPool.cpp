/*
 * Hands out copies of one template and takes them back for reuse. One of the two Init forms must
 * come first, because Fetch gives null while there is neither an idle copy nor a template. Fetch
 * prefers the idle stack to a new copy and stamps the copy with the template's name, which Recycle
 * compares before parking it. IsPooled follows each move on or off the stack. Destroy removes the
 * idle copies; those still handed out are left to their users.
 */
#include "ui/pool/ViewObjectPool.h"

#include "platform/engine/core/World.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "ui/assets/AddressableContainerComponent.h"

namespace forge {
namespace {

AddressableContainerComponent* ProcessContainer() {
    Scene* process = Root::Instance() ? Root::Instance()->Scene() : nullptr;
    return process ? process->GetComponent<AddressableContainerComponent>() : nullptr;
}

}  // namespace

void ViewObjectPool::Init(eng::Node* root, eng::Node* poolTemplate) {
    _rootTransform = root;
    _poolTemplate = poolTemplate;
}

CoTask<> ViewObjectPool::Init(eng::Node* root, std::string templatePath) {
    _rootTransform = root;
    AddressableContainerComponent* container = ProcessContainer();
    if (!container) throw InvalidOperationException("the process scene has no asset container");
    const int64_t owner = Root::Instance()->Scene()->Id;
    std::shared_ptr<eng::Template> loaded =
        co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Template>(container, owner, templatePath);
    // Recorded only after the load succeeds: if it throws, Destroy has no new template to release.
    _templateFromSelf = true;
    _templatePath = std::move(templatePath);
    _poolTemplateAsset = std::move(loaded);
}

bool ViewObjectPool::HasTemplate() const { return _poolTemplate || _poolTemplateAsset; }

std::string ViewObjectPool::TemplateName() const {
    if (eng::Node* t = _poolTemplate.Get()) return t->Name();
    return _poolTemplateAsset ? _poolTemplateAsset->Root().name : std::string();
}

ViewPoolObject* ViewObjectPool::Fetch(eng::Node* parent) {
    ViewPoolObject* marker = nullptr;
    while (!_objectStack.empty() && !marker) {
        // A parked copy may have been destroyed meanwhile; its reference then gives null and the
        // next one is tried.
        marker = _objectStack.back().Get();
        _objectStack.pop_back();
    }
    if (!marker) {
        eng::Node* copy = nullptr;
        // A live node template wins over a loaded one, the same order as in TemplateName, so copy
        // and name agree.
        if (eng::Node* t = _poolTemplate.Get()) {
            copy = t->Clone(parent, false);
        } else if (_poolTemplateAsset) {
            copy = _poolTemplateAsset->Instantiate(parent, false);
        } else {
            return nullptr;
        }
        marker = copy->AddOrGet<ViewPoolObject>();
    }
    marker->IsPooled = false;
    marker->PoolTemplatePath = TemplateName();
    marker->GetNode().SetParent(parent, false);
    return marker;
}

void ViewObjectPool::Recycle(ViewPoolObject* marker, bool deactivate) {
    if (!HasTemplate() || !marker || !marker->IsAlive()) return;
    // Checked before the push: with 1000 waiting one more is taken, with 1001 it is refused.
    if (_objectStack.size() > 1000) return;
    if (marker->PoolTemplatePath != TemplateName()) return;
    // A second recycle of one copy would hand it to two users later.
    if (marker->IsPooled) return;
    _objectStack.push_back(marker);
    eng::Node& node = marker->GetNode();
    if (deactivate && node.ActiveSelf()) node.SetActive(false);
    node.SetParent(_rootTransform.Get(), false);
    marker->IsPooled = true;
}

void ViewObjectPool::Destroy() {
    if (_templateFromSelf) {
        if (AddressableContainerComponent* container = ProcessContainer()) {
            // The release names the same owner Id and path as the load, which is why Init keeps
            // the path.
            AddressableContainerComponentSystem::Release(container, Root::Instance()->Scene()->Id, _templatePath);
        }
        _templateFromSelf = false;
        _poolTemplateAsset.reset();
    }
    for (const eng::Ref<ViewPoolObject>& marker : _objectStack) {
        if (ViewPoolObject* m = marker.Get()) m->GetNode().GetWorld().Destroy(&m->GetNode());
    }
    _objectStack.clear();
}

}  // namespace forge
