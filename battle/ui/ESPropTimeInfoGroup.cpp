/*
 * Keeps a bar of countdown rows, one to a status effect id, and runs them with coroutines. OnGet
 * makes a pooled row, starts its show and enters it in childDict; the show loads the icon, then
 * starts a loop that redraws the time and waits on the scene's scaled clock. The row's destroy
 * step cancels the loop's token, which ends the loop. Removal begins in the refresh that finds the
 * effect gone, passes through the helper, which recycles the node, and ends in the bar, which
 * drops the entry and disposes the row.
 */
#include "battle/ui/ESPropTimeInfoGroup.h"

#include <exception>
#include <utility>

#include "battle/model/BattleUnit.h"
#include "battle/ui/PooledWidget.h"
#include "game/model/GameTables.h"
#include "game/model/TimeFormat.h"
#include "runtime/core/Log.h"
#include "runtime/entity/Scene.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/ContentUses.h"

namespace forge {

FORGE_USED_ADDRESS(kEffectRowTemplate, "ES_PropsTimeInfo");

FORGE_WIDGET_VIEW(ESPropTimeInfoGroupViewComponent);
FORGE_WIDGET_VIEW(ESPropsTimeInfoViewComponent);
FORGE_TEMPLATE_VIEW(ESPropsTimeInfoViewComponent, "ES_PropsTimeInfo");

FORGE_DESTROY_SYSTEM(ESPropsTimeInfoDestroySystem, ESPropsTimeInfo) {
    if (self->cancellationToken) self->cancellationToken->Cancel();
    if (self->spritePath.empty()) return;
    if (Scene* scene = SceneHelper::DomainScene(self)) {
        if (auto* assets = scene->GetComponent<AddressableContainerComponent>())
            AddressableContainerComponentSystem::Release(assets, self->Id, self->spritePath);
    }
    self->spritePath.clear();
}

CoTask<> ESPropTimeInfoGroupSystem::OnGet(Ref<ESPropTimeInfoGroup> self, Ref<StatusEffect> effect) {
    if (!effect || effect->IsDisposed()) co_return;
    const int32_t id = effect->configId;
    if (auto it = self->childDict.find(id); it != self->childDict.end()) {
        // The same effect started again before its row saw the old one go (which would take the row at
        // its next tick): the row shows the new one instead.
        ESPropsTimeInfo* row = it->second.get();
        if (row && !row->IsDisposed() && (!row->data || row->data->IsDisposed())) {
            // The icon is looked up by configId, which is also the map key, so it can stay;
            // swapping the effect and redrawing the time is enough, and a loop already running
            // goes on with the new effect.
            row->data = effect;
            ESPropsTimeInfoSystem::Refresh(row);
        }
        co_return;
    }
    ESPropTimeInfoGroupViewComponent* view = self->View();
    eng::Node* parent = view ? view->EG_GroupRectTransform() : nullptr;
    Ref<ESPropsTimeInfo> row = co_await ESPropsTimeInfoHelper::Create(self, parent);
    if (!row) co_return;
    // The bar went, or another request for the same id was quicker: this row is surplus.
    if (self->IsDisposed() || self->childDict.contains(id)) {
        ESPropsTimeInfoHelper::Dispose(row.get());
        co_return;
    }
    ESPropsTimeInfoSystem::ShowWindow(row, effect).StartDetached();
    // Entered unless its show found the effect gone already and removed the row.
    if (!row->IsDisposed()) self->childDict.emplace(id, row);
}

void ESPropTimeInfoGroupSystem::Remove(ESPropTimeInfoGroup* self, ESPropsTimeInfo* row) {
    // Searched by row, not by id: a surplus row from OnGet comes through here too, and erasing by
    // its effect id would drop the row that won.
    for (auto it = self->childDict.begin(); it != self->childDict.end(); ++it) {
        if (it->second.get() == row) {
            self->childDict.erase(it);
            break;
        }
    }
    if (!row->IsDisposed()) row->Dispose();
}

CoTask<Ref<ESPropsTimeInfo>> ESPropsTimeInfoHelper::Create(Ref<Entity> parent, eng::Node* parentNode) {
    return CreatePooledWidget<ESPropsTimeInfo, ESPropsTimeInfoViewComponent>(
        std::move(parent), std::string(kEffectRowTemplate), parentNode);
}

void ESPropsTimeInfoHelper::Dispose(ESPropsTimeInfo* row) {
    if (!row || row->IsDisposed()) return;
    ESPropsTimeInfoViewComponent* view = row->View();
    // Recycled first, because the node is found through the row's view component and the row is
    // disposed below.
    if (eng::Node* node = view ? view->uiTransform.Get() : nullptr) {
        if (ViewObjectPoolContainer* pools = ViewObjectPoolContainer::Instance)
            ViewObjectPoolContainerSystem::Recycle(pools, node);
    }
    if (auto* bar = row->GetParent<ESPropTimeInfoGroup>()) {
        ESPropTimeInfoGroupSystem::Remove(bar, row);
    } else {
        row->Dispose();
    }
}

CoTask<> ESPropsTimeInfoSystem::ShowWindow(Ref<ESPropsTimeInfo> self, Ref<Entity> contextData) {
    if (auto* effect = dynamic_cast<StatusEffect*>(contextData.get())) self->data = effect;
    if (!self->data) co_return;
    ESPropsTimeInfoViewComponent* view = self->View();
    if (!view) co_return;
    const DocStatusEffect* row = GameTables().TbStatusEffect.GetOrDefault(self->data->configId);
    // Set before the load, so the destroy step knows the address even when the row goes during the
    // wait.
    self->spritePath = row ? row->Icon : std::string();
    // Transparent until the load is over, since a pooled image may still hold the sprite of its
    // former row.
    if (eng::Image* icon = view->E_PropsImgImage()) icon->color = {0, 0, 0, 0};
    if (!self->spritePath.empty()) {
        AddressableContainerComponent* assets =
            AddressableContainerComponentSystem::RequireOfScene(self.get());
        std::shared_ptr<eng::Sprite> sprite =
            co_await AddressableContainerComponentSystem::LoadAssetAsync<eng::Sprite>(assets, self->Id,
                                                                                      self->spritePath);
        // The wait may outlive the row or its view, so both are checked and the view pointer is
        // fetched anew.
        if (self->IsDisposed() || !(view = self->View())) co_return;
        if (eng::Image* icon = view->E_PropsImgImage()) icon->sprite = std::move(sprite);
    }
    if (eng::Image* icon = view->E_PropsImgImage()) icon->color = {1, 1, 1, 1};
    Start(self).StartDetached();
}

CoTask<> ESPropsTimeInfoSystem::Start(Ref<ESPropsTimeInfo> self) {
    // The token doubles as the started mark, so a second loop cannot run on the same row.
    if (self->cancellationToken) co_return;
    self->deltaTime = TimeScaleComponent::milliSecondUnit;
    // The local copy lets the loop ask about cancellation without reading the row, which may be
    // disposed by then.
    std::shared_ptr<CoCancellationToken> token = std::make_shared<CoCancellationToken>();
    self->cancellationToken = token;
    Scene* scene = SceneHelper::DomainScene(self.get());
    auto* timeScale = scene ? scene->GetComponent<TimeScaleComponent>() : nullptr;
    Ref<ScaleTimerComponent> clock = timeScale ? timeScale->ScaleTimerComponent : nullptr;
    while (!token->IsDispose()) {
        Refresh(self.get());
        // Refresh may have disposed the row and so cancelled the token. With no clock the time is
        // drawn once and the loop ends.
        if (token->IsDispose() || !clock || clock->IsDisposed()) co_return;
        co_await clock->WaitAsync(self->deltaTime, token);
        if (token->IsDispose()) co_return;
    }
}

void ESPropsTimeInfoSystem::Refresh(ESPropsTimeInfo* self) {
    // This can dispose the row, so a caller has to check it again before further use.
    if (!self->data || self->data->IsDisposed()) {
        ESPropsTimeInfoHelper::Dispose(self);
        return;
    }
    ESPropsTimeInfoViewComponent* view = self->View();
    if (!view) return;
    auto* timer = self->data->GetComponent<StatusEffectTimerComponent>();
    eng::Text* text = view->E_PropsTimeInfoText();
    ViewBehaviourExtension::SetActive(text, timer && StatusEffectTimerComponentSystem::HasTime(timer));
    // restTime is in milliseconds: 90500 becomes 90.5 seconds, the float divisor keeping the
    // fraction for the formatter.
    if (timer && text)
        text->SetText(TimeFormat::MinuteSecondFormat(static_cast<float>(timer->restTime) / 1000.0f));
}

}  // namespace forge
