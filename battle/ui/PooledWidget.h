#pragma once
// A widget of the battle's bars made on a pooled view object: a new child of `parent`, its view bound to an
// object of the template `address` fetched from the view pools under `parentNode`. None when no object could
// be had (the failure is logged) or the parent went meanwhile; an object fetched too late goes back.

#include <exception>
#include <string>

#include "platform/engine/core/Node.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {

template <class W, class V>
CoTask<Ref<W>> CreatePooledWidget(Ref<Entity> parent, std::string address, eng::Node* parentNode) {
    Ref<W> widget = parent->AddChild<W>();
    eng::Ref<eng::Node> obj;
    try {
        if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance)
            obj = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, address, parentNode);
    } catch (const std::exception& e) {
        Log::Error(e);
    }
    eng::Node* node = obj.Get();
    if (!node || widget->IsDisposed()) {
        if (node && ViewObjectPoolContainer::Instance)
            ViewObjectPoolContainerSystem::Recycle(ViewObjectPoolContainer::Instance, node);
        if (!widget->IsDisposed()) widget->Dispose();
        co_return Ref<W>();
    }
    node->SetActive(true);
    widget->template AddComponent<V>(node);
    co_return widget;
}

}  // namespace forge
