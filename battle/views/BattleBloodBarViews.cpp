/*
 * Creates a unit's health bar on a pooled object, feeds it damage events and eases it each frame.
 * Create adds the bar entity under the unit's Id before its object is fetched, then SetCurrent
 * raises isSet, which lets the late update run. A damage event writes only target and max; the
 * late update moves current and currentWhite towards target, redraws both fills and places the bar
 * on the unit's model. Once both values are nearly zero it starts OnRemove, which fades the bar,
 * recycles the object and clears isSet again.
 */
#include <string>

#include "battle/model/BattleDamage.h"
#include "battle/model/BattleProgress.h"
#include "battle/model/BattleTarget.h"
#include "battle/model/BattleUnit.h"
#include "battle/views/BattleBloodBarViewComponent.h"
#include "battle/views/BattleUnitViews.h"
#include "game/views/ViewServices.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/UiTweens.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/ScaleTimerComponent.h"
#include "runtime/time/TimeScaleComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/pool/ViewObjectPoolContainer.h"

namespace forge {

namespace {

// Waits on the scaled battle clock. With no clock, or with a token already cancelled, it returns
// at once, so a caller that passes a token has to test it again after the wait.
CoTask<> WaitScaled(int64_t ms, std::shared_ptr<CoCancellationToken> token = nullptr) {
    TimeScaleComponent* time = TimeScaleComponent::Instance.get();
    if (!time || time->IsDisposed() || (token && token->IsDispose())) co_return;
    co_await time->ScaleTimerComponent->WaitAsync(ms, std::move(token));
}

BattleBloodBarViewComponent* CurrentBars(Scene* scene) {
    BattleChapter* chapter = BattleChapterHelper::GetCurrent(scene);
    return chapter ? chapter->GetComponent<BattleBloodBarViewComponent>() : nullptr;
}

}  // namespace

FORGE_WIDGET_VIEW(ESBarracksBloodBarViewComponent);
FORGE_TEMPLATE_VIEW(ESBarracksBloodBarViewComponent, "BloodBar_Barrack");
// The soldiers' bar has the same layout.
static const bool kUnitBloodBarDeclared_ =
    ViewDeclarations::AddTemplateView("BloodBar_Unit", &ESBarracksBloodBarViewComponent::StaticType);

// --- one bar ---------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(ESBarracksBloodBarDestroySystem, ESBarracksBloodBar) {
    self->isSet = false;
    self->isRemoving = false;
    // Cancelling ends a pending show wait; the coroutine behind it then finds its token cancelled
    // and leaves the view alone.
    if (self->showToken) self->showToken->Cancel();
    if (self->hitHpCancelToken) self->hitHpCancelToken->Cancel();
    self->showToken = nullptr;
    self->hitHpCancelToken = nullptr;
}

// Each step covers the fraction dt * speed of the distance left, so the bar slows as it nears the
// target. With the default speeds and dt 0.02, a drop from 100 to 50 takes current to 85 (0.3 of
// 50) and currentWhite to 95 (0.1 of 50) in the first frame.
FORGE_LATE_UPDATE_SYSTEM(ESBarracksBloodBarLateUpdateSystem, ESBarracksBloodBar) {
    if (!self->isSet) return;
    TimeScaleComponent* time = TimeScaleComponent::Instance.get();
    // Without a clock dt is 0 and both values hold still.
    const float dt = time ? TimeScaleComponentSystem::GetDeltaTime(time) : 0.0f;
    const float speed = self->bloodBar ? self->bloodBar->speed : 15.0f;
    const float speedWhite = self->bloodBar ? self->bloodBar->speedWhite : 5.0f;
    self->current += (self->target - self->current) * dt * speed;
    self->currentWhite += (self->target - self->currentWhite) * dt * speedWhite;
    ESBarracksBloodBarSystem::Refresh(self);
    // Easing only approaches 0, hence the small threshold. Both values must be under it, so the
    // white trail finishes before the fade. This is reached on every frame of the fade as well;
    // isRemoving makes the later calls return at once.
    if (self->current <= 0.01f && self->currentWhite <= 0.01f)
        ESBarracksBloodBarSystem::OnRemove(Ref<ESBarracksBloodBar>(self)).StartDetached();
    Scene* scene = SceneHelper::DomainScene(self);
    BattleUnit* unit = BattleUnitHelper::Get(scene, self->Id);
    // The bar of a dead unit stays where it last stood while it drains and fades.
    if (BattleHelper::IsDead(unit)) return;
    auto* unitView = unit ? unit->GetComponent<BattleUnitView>() : nullptr;
    eng::Node* model = unitView ? unitView->templateTransform.Get() : nullptr;
    ESBarracksBloodBarViewComponent* view = self->View();
    eng::Node* bar = view ? view->uiTransform.Get() : nullptr;
    if (!model || !bar) return;
    const eng::Vec3 at = model->Position();
    // Raised by half the unit's vertical scale: a localScale.y of 2 puts the bar 1 above the
    // model's position.
    bar->SetPosition({at.x, at.y + unit->localScale.y * 0.5f, at.z});
}

void ESBarracksBloodBarSystem::ShowWindow(ESBarracksBloodBar* self) {
    ESBarracksBloodBarViewComponent* view = self->View();
    if (!view) return;
    // Hiding is done through alpha and the node stays active, so ShowHitActive only has to tween
    // the alpha back.
    if (eng::CanvasGroup* group = view->E_GroupCanvasGroup()) group->alpha = self->isAlwaysShow ? 1.0f : 0.0f;
    if (eng::Text* text = view->E_HpTextLabel()) text->GetNode().SetActive(self->isShowHp);
}

// Sets all three values alike, so a new bar starts at its hit points without easing or a trail.
void ESBarracksBloodBarSystem::SetCurrent(ESBarracksBloodBar* self, float current, float max) {
    self->current = current;
    self->currentWhite = current;
    self->target = current;
    self->max = max;
    self->isSet = true;
    RefreshHp(self);
}

void ESBarracksBloodBarSystem::SetTarget(ESBarracksBloodBar* self, float target, float max) {
    self->target = target;
    self->max = max;
    RefreshHp(self);
}

void ESBarracksBloodBarSystem::RefreshHp(ESBarracksBloodBar* self) {
    ESBarracksBloodBarViewComponent* view = self->View();
    eng::Text* text = view ? view->E_HpTextLabel() : nullptr;
    // Prints target, not current: the number jumps to the new hit points at once while the bar is
    // still easing. The fraction is cut off, so 12.9 reads 12.
    if (text) text->SetText(std::to_string(static_cast<int64_t>(self->target)));
}

void ESBarracksBloodBarSystem::Refresh(ESBarracksBloodBar* self) {
    ESBarracksBloodBarViewComponent* view = self->View();
    if (!view) return;
    if (eng::Image* bar = view->E_BarracksBloodBarImage()) bar->SetFillAmount(GetPer(self));
    if (eng::Image* white = view->E_BarracksBloodBarwhiteLineImage()) white->SetFillAmount(GetWhitePer(self));
}

void ESBarracksBloodBarSystem::ShowHit(ESBarracksBloodBar* self) {
    ShowHitActive(self);
    ShowHitHpText(self);
}

void ESBarracksBloodBarSystem::ShowHitActive(ESBarracksBloodBar* self) {
    ESBarracksBloodBarViewComponent* view = self->View();
    if (self->isAlwaysShow || !view || !view->uiTransform) return;
    // Each hit ends the previous wait and starts a full one. With 6000 ms, hits at 0 s and 2 s on
    // the scaled clock keep the bar up until 8 s.
    if (self->showToken) self->showToken->Cancel();
    auto token = std::make_shared<CoCancellationToken>();
    self->showToken = token;
    // The lambda captures nothing and takes bar and token as parameters, which live in the
    // coroutine's own frame across the wait. Its own token matters too: self->showToken may belong
    // to a later hit by then.
    auto run = [](Ref<ESBarracksBloodBar> bar, std::shared_ptr<CoCancellationToken> token) -> CoTask<> {
        if (eng::CanvasGroup* group = bar->View()->E_GroupCanvasGroup()) eng::TweenAlpha(*group, 1.0f, 0.4f);
        const int64_t ms = bar->bloodBar ? bar->bloodBar->showDuration : 6000;
        co_await WaitScaled(ms, token);
        if (token->IsDispose() || bar->IsDisposed()) co_return;
        ESBarracksBloodBarViewComponent* view = bar->View();
        if (eng::CanvasGroup* group = view ? view->E_GroupCanvasGroup() : nullptr)
            eng::TweenAlpha(*group, 0.0f, 0.4f);
    };
    run(Ref<ESBarracksBloodBar>(self), token).StartDetached();
}

// The token serves as a busy mark: while it is set, further hits are dropped, not queued. Hits at
// 0, 100 and 250 ms punch the number at 0 and 250.
void ESBarracksBloodBarSystem::ShowHitHpText(ESBarracksBloodBar* self) {
    if (!self->isShowHp || (self->hitHpCancelToken && !self->hitHpCancelToken->IsDispose())) return;
    self->hitHpCancelToken = std::make_shared<CoCancellationToken>();
    auto run = [](Ref<ESBarracksBloodBar> bar) -> CoTask<> {
        ESBarracksBloodBarViewComponent* view = bar->View();
        if (eng::Text* text = view ? view->E_HpTextLabel() : nullptr)
            eng::PunchScale(text->GetNode(), {0.3f, 0.3f, 0.3f}, 0.2f, 3, 1.0f);
        co_await WaitScaled(200);
        if (!bar->IsDisposed()) bar->hitHpCancelToken = nullptr;
    };
    run(Ref<ESBarracksBloodBar>(self)).StartDetached();
}

CoTask<> ESBarracksBloodBarSystem::OnRemove(Ref<ESBarracksBloodBar> self) {
    if (self->isRemoving) co_return;
    // Set before the first wait, so that calls made during the fade cannot recycle the object a
    // second time.
    self->isRemoving = true;
    const float fade = self->bloodBar ? self->bloodBar->fadeDuration : 0.4f;
    ESBarracksBloodBarViewComponent* view = self->View();
    if (eng::CanvasGroup* group = view ? view->E_GroupCanvasGroup() : nullptr)
        eng::TweenAlpha(*group, 0.0f, fade);
    // Waits as long as the fade lasts, in milliseconds: 0.4 s gives 400.
    co_await WaitScaled(static_cast<int64_t>(fade * 1000));
    if (self->IsDisposed()) co_return;
    // Fetched again, because the view may have gone during the wait.
    view = self->View();
    eng::Ref<eng::Node> obj = view ? view->uiTransform : eng::Ref<eng::Node>();
    ViewServices::Recycle(self, obj);
    // The bar stays until its chapter goes, but lets go of the object: the pool hands it to the next bar,
    // which this one must no longer draw into, frame after frame.
    self->isSet = false;
    self->RemoveComponent<ESBarracksBloodBarViewComponent>();
}

// --- the chapter's bars ----------------------------------------------------------------------------------

CoTask<> BattleBloodBarViewComponentSystem::Create(Ref<BattleBloodBarViewComponent> self,
                                                   Ref<BattleUnit> battleUnit) {
    const std::string path = BattleUnitSystem::DocData(battleUnit.get()).BloodBarPath;
    if (path.empty()) co_return;
    // Added before the fetch, so damage events can already find the bar. Until SetCurrent runs,
    // isSet is false and the frame step skips it.
    Ref<ESBarracksBloodBar> bar = self->AddChildWithId<ESBarracksBloodBar>(battleUnit->Id);
    Scene* scene = SceneHelper::DomainScene(self.get());
    auto* canvas = scene ? scene->GetComponent<CanvasViewComponent>() : nullptr;
    eng::Ref<eng::Node> parent = canvas ? canvas->threeDCanvasTrans : eng::Ref<eng::Node>();
    CoTask<eng::Ref<eng::Node>> fetched =
        ViewObjectPoolContainerSystem::FetchAsync(ViewServices::Pools(self.get()), path, parent.Get());
    eng::Ref<eng::Node> obj = co_await fetched;
    if (!obj) co_return;
    // The chapter or the bar may have been destroyed during the fetch; the object then goes back
    // unused.
    if (self->IsDisposed() || bar->IsDisposed()) {
        ViewServices::Recycle(self, obj);
        co_return;
    }
    obj->SetActive(true);
    // Both flags must be set before ShowWindow, which reads them for the starting alpha and the
    // number's visibility.
    if (battleUnit->unitProperty.unitType == UnitType::StageBarrack) {
        bar->isAlwaysShow = true;
        bar->isShowHp = true;
    }
    // May be null when the template carries no settings; each reader then falls back to its own
    // default.
    bar->bloodBar = obj->Get<BloodBarSettings>();
    bar->AddComponent<ESBarracksBloodBarViewComponent>(obj.Get());
    ESBarracksBloodBarSystem::ShowWindow(bar);
    // Read after the fetch, so damage taken while the object was loading is already counted.
    auto* hp = battleUnit->GetComponent<BattleHpComponent>();
    if (hp)
        ESBarracksBloodBarSystem::SetCurrent(bar, static_cast<float>(hp->currentHp),
                                             static_cast<float>(hp->maxHp));
}

ESBarracksBloodBar* BattleBloodBarViewComponentSystem::Get(BattleBloodBarViewComponent* self, int64_t id) {
    return self->GetChild<ESBarracksBloodBar>(id);
}

// --- hits -------------------------------------------------------------------------------------------------

FORGE_EVENT(BattleUnitTakeDamageEventRefresh, SceneType::Client, BattleUnitTakeDamageEvent) {
    BattleUnit* unit = a.data.get();
    if (!unit) co_return;
    BattleBloodBarViewComponent* bars = CurrentBars(scene);
    ESBarracksBloodBar* bar = bars ? BattleBloodBarViewComponentSystem::Get(bars, unit->Id) : nullptr;
    auto* hp = unit->GetComponent<BattleHpComponent>();
    if (bar && hp) {
        // current and currentWhite are left as they are; the gap to the new target is what the
        // frame step animates.
        bar->target = static_cast<float>(hp->currentHp);
        bar->max = static_cast<float>(hp->maxHp);
        ESBarracksBloodBarSystem::RefreshHp(bar);
        ESBarracksBloodBarSystem::ShowHitActive(bar);
        ESBarracksBloodBarSystem::ShowHitHpText(bar);
    }
    // Runs for units without a bar too.
    if (auto* view = unit->GetComponent<BattleUnitView>()) BattleUnitViewSystem::TakeDamage(view);
    co_return;
}

}  // namespace forge
