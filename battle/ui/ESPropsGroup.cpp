/*
 * Keeps a bar of prop buttons fed from the scene's prop store, one button to a prop id in
 * childDict. OnGet recounts an existing button or makes a pooled one, hooks up its tap and starts
 * its show, which loads the icon before it fills in the count and the use tip. A tap runs from the
 * button's OnUse to the bar's OnUse, which uses the prop and then recounts or removes the button.
 * The tip's state lies in the prop store, so the buttons share it.
 */
#include "battle/ui/ESPropsGroup.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/model/BattleProgress.h"
#include "battle/model/BattleUnit.h"
#include "battle/ui/PooledWidget.h"
#include "game/model/GameTables.h"
#include "runtime/core/Log.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/ContentUses.h"

namespace forge {

FORGE_USED_ADDRESS(kPropButtonTemplate, "ES_Battlefield_Props");

FORGE_WIDGET_VIEW(ESPropsGroupViewComponent);
FORGE_WIDGET_VIEW(ESBattlefieldPropsViewComponent);
FORGE_TEMPLATE_VIEW(ESBattlefieldPropsViewComponent, "ES_Battlefield_Props");

FORGE_DESTROY_SYSTEM(ESBattlefieldPropsDestroySystem, ESBattlefieldProps) {
    if (self->spritePath.empty()) return;
    if (Scene* scene = SceneHelper::DomainScene(self)) {
        if (auto* assets = scene->GetComponent<AddressableContainerComponent>())
            AddressableContainerComponentSystem::Release(assets, self->Id, self->spritePath);
    }
    self->spritePath.clear();
}

namespace {

using Ext = ViewBehaviourExtension;

BattlePropComponent* PropsOf(Entity* e) {
    return BattlePropHelper::Of(SceneHelper::DomainScene(e));
}

}  // namespace

void ESPropsGroupSystem::ShowWindow(ESPropsGroup* self, Entity*) {
    Refresh(self);
}

void ESPropsGroupSystem::Refresh(ESPropsGroup* self) {
    BattlePropComponent* props = PropsOf(self);
    if (!props) return;
    // Copied first: a button made at once could change the store while it is walked.
    std::vector<Ref<BattleProp>> owned;
    for (auto& [id, child] : props->Children()) {
        if (auto* prop = dynamic_cast<BattleProp*>(child.get()); prop && !prop->IsDisposed())
            owned.emplace_back(prop);
    }
    for (Ref<BattleProp>& prop : owned) OnGet(self, std::move(prop)).StartDetached();
}

CoTask<> ESPropsGroupSystem::OnGet(Ref<ESPropsGroup> self, Ref<BattleProp> prop) {
    if (!prop || prop->IsDisposed()) co_return;
    const int32_t id = prop->configId;
    if (auto it = self->childDict.find(id); it != self->childDict.end()) {
        ESBattlefieldPropsSystem::Refresh(it->second.get());
        co_return;
    }
    ESPropsGroupViewComponent* view = self->View();
    eng::Node* parent = view ? view->EG_GroupRectTransform() : nullptr;
    Ref<ESBattlefieldProps> button = co_await ESBattlefieldPropsHelper::Create(self, parent);
    if (!button) co_return;
    // The bar went, or another request for the same id was quicker: this button is surplus.
    if (self->IsDisposed() || self->childDict.contains(id)) {
        ESBattlefieldPropsHelper::Dispose(button.get());
        co_return;
    }
    // Entered before the show starts, so a request that comes while the icon loads finds this
    // button and does not make a second one.
    self->childDict.emplace(id, button);
    ESBattlefieldPropsSystem::RegisterUIEvent(button.get());
    ESBattlefieldPropsSystem::ShowWindow(button, prop).StartDetached();
}

void ESPropsGroupSystem::OnUse(ESPropsGroup* self, ESBattlefieldProps* button) {
    Ref<BattleProp> prop = button->data;
    if (!prop) return;
    // Read before the use, which may dispose the prop; the key is needed again to drop the entry.
    const int32_t id = prop->configId;
    Ref<ESBattlefieldProps> keep = button;
    // A prop already gone (spent elsewhere) is not used; its button only goes.
    if (!prop->IsDisposed()) {
        Scene* scene = SceneHelper::DomainScene(self);
        BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
        Ref<BattleUnit> user = chapter ? BattleChapterSystem::GetPlayerBarrack(chapter) : nullptr;
        try {
            // user is null when there is no current chapter, and the call is made all the same. A
            // standard exception is logged, and the code below still settles what becomes of the
            // button.
            BattlePropHelper::Use(scene, id, user);
        } catch (const std::exception& e) {
            Log::Error(e);
        }
    }
    if (keep->IsDisposed()) return;
    // The prop's life decides, not its count: if a use takes 2 units to 1 and the prop lives on,
    // the button shows 1; if the last unit goes and the prop is disposed, the button goes too.
    if (keep->data && !keep->data->IsDisposed()) {
        ESBattlefieldPropsSystem::Refresh(keep.get());
        return;
    }
    // The helper does not touch childDict, so the entry has to go here; left in, it would make a
    // later OnGet for this id refresh a disposed button and create none.
    self->childDict.erase(id);
    ESBattlefieldPropsHelper::Dispose(keep.get());
}

CoTask<Ref<ESBattlefieldProps>> ESBattlefieldPropsHelper::Create(Ref<Entity> parent, eng::Node* parentNode) {
    return CreatePooledWidget<ESBattlefieldProps, ESBattlefieldPropsViewComponent>(
        std::move(parent), std::string(kPropButtonTemplate), parentNode);
}

void ESBattlefieldPropsHelper::Dispose(ESBattlefieldProps* button) {
    if (!button || button->IsDisposed()) return;
    ESBattlefieldPropsViewComponent* view = button->View();
    if (eng::Node* node = view ? view->uiTransform.Get() : nullptr) {
        if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance)
            ViewObjectPoolContainerSystem::Recycle(pools, node);
    }
    button->Dispose();
}

void ESBattlefieldPropsSystem::RegisterUIEvent(ESBattlefieldProps* self) {
    ESBattlefieldPropsViewComponent* view = self->View();
    eng::Button* button = view ? view->E_PropsBtnButton() : nullptr;
    if (!button) return;
    // A pooled object may come with the listener of its former button; if that were kept, one tap
    // would call both.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(WhileAlive(self, OnUse));
}

CoTask<> ESBattlefieldPropsSystem::ShowWindow(Ref<ESBattlefieldProps> self, Ref<Entity> contextData) {
    if (auto* prop = dynamic_cast<BattleProp*>(contextData.get())) self->data = prop;
    if (!self->data || self->data->IsDisposed()) co_return;
    ESBattlefieldPropsViewComponent* view = self->View();
    if (!view) co_return;
    const DocBattleProp* row = GameTables().TbBattleProp.GetOrDefault(self->data->configId);
    if (!row) co_return;
    self->spritePath = row->Template;
    // Hidden by alpha while loading, so that a sprite left on the pooled image does not show for
    // the new prop.
    if (eng::Image* icon = view->E_PropsImgImage()) icon->color = {0, 0, 0, 0};
    if (!self->spritePath.empty()) {
        AddressableContainerComponent* assets =
            AddressableContainerComponentSystem::RequireOfScene(self.get());
        std::shared_ptr<eng::Sprite> sprite =
            co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(assets, self->Id,
                                                                                      self->spritePath);
        // The button or its view may be gone after the load, so the view pointer from before the
        // wait is replaced.
        if (self->IsDisposed() || !(view = self->View())) co_return;
        if (eng::Image* icon = view->E_PropsImgImage()) icon->sprite = std::move(sprite);
    }
    if (eng::Image* icon = view->E_PropsImgImage()) icon->color = {1, 1, 1, 1};
    // Count and tip wait for the icon. If the prop went during the load, this call leaves the text
    // as it is.
    Refresh(self.get());
    RefreshGuide(self.get());
}

void ESBattlefieldPropsSystem::Refresh(ESBattlefieldProps* self) {
    ESBattlefieldPropsViewComponent* view = self->View();
    BattleProp* prop = self->data.get();
    if (!view || !prop || prop->IsDisposed()) return;
    auto* counter = prop->GetComponent<BattlePropCountComponent>();
    if (eng::Text* num = view->E_PropsNumText()) num->SetText(std::to_string(counter ? counter->count : 0));
}

void ESBattlefieldPropsSystem::RefreshGuide(ESBattlefieldProps* self) {
    ESBattlefieldPropsViewComponent* view = self->View();
    BattlePropComponent* props = PropsOf(self);
    if (!view || !props) return;
    ESGuideFinger* finger = view->ES_GuideFinger();
    // The counter belongs to the store, not the button. At 0 with no prop used, the first call
    // shows the tip and raises it to 1; the next call, from this button or another, sees 1 and
    // hides its own tip.
    if (props->hasUsePropGuideComplete || props->showFingerTimes > 0) {
        // Hiding is needed even on a new button, as a pooled object may still have the tip
        // switched on.
        Ext::SetActiveEx(view->EG_UseItemGuideRectTransform(), false);
        if (finger) ESGuideFingerSystem::HideWindow(finger);
        return;
    }
    Ext::SetActiveEx(view->EG_UseItemGuideRectTransform(), true);
    if (finger) ESGuideFingerSystem::ShowWindow(finger);
    ++props->showFingerTimes;
}

void ESBattlefieldPropsSystem::OnUse(ESBattlefieldProps* self) {
    // Goes first because the bar may dispose this button. Once the tip has been counted as shown,
    // this call hides it.
    RefreshGuide(self);
    if (auto* bar = self->GetParent<ESPropsGroup>()) ESPropsGroupSystem::OnUse(bar, self);
}

}  // namespace forge
