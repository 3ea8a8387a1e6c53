#include "live/DailyForgeWindows.h"

#include <algorithm>
#include <string>

#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/TimeFormat.h"
#include "game/save/PlayerInfoComponent.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "game/views/GuideFingerLoad.h"
#include "game/views/ViewServices.h"
#include "live/DailyForgeSystem.h"
#include "live/model/DailyForgeEvents.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerInvokeType.h"
#include "runtime/util/CsFormat.h"
#include "store/StoreStartUp.h"
#include "store/model/AdComponent.h"
#include "store/model/AdNames.h"
#include "store/model/AdViewComponent.h"
#include "store/windows/UIPurchaseBP.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/ContentUses.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIDailyForgeViewComponent, UIDailyForge);
FORGE_WINDOW_VIEW(UIHummerUpgradeViewComponent, UIHummerUpgrade);
FORGE_WINDOW_VIEW(UIAutoForgeViewComponent, UIAutoForge);
FORGE_WIDGET_VIEW(ESForgeRewardItemViewComponent);
FORGE_WIDGET_VIEW(ESBPRewardItemViewComponent);
FORGE_WIDGET_VIEW(ESBPLevelViewComponent);
FORGE_WIDGET_VIEW(ESAutoForgeBtnViewComponent);
FORGE_WIDGET_VIEW(ESHummerUpggradeBtnViewComponent);
FORGE_TEMPLATE_VIEW(ESForgeRewardItemViewComponent, "ES_ForgeRewardItem");
FORGE_TEMPLATE_VIEW(ESBPRewardItemViewComponent, "ES_BPRewardItem");
FORGE_TEMPLATE_VIEW(ESBPLevelViewComponent, "ES_BPLevel");
FORGE_TEMPLATE_VIEW(ESAutoForgeBtnViewComponent, "ES_AutoForgeBtn");
FORGE_TEMPLATE_VIEW(ESHummerUpggradeBtnViewComponent, "ES_HummerUpggradeBtn");

FORGE_UI_WINDOW_HANDLER(UIDailyForgeEventHandler, UIDailyForge, "UI_DailyForge")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIDailyForge>()->AddComponent<UIDailyForgeViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIDailyForgeSystem::RegisterUIEvent(uiWindow->GetComponent<UIDailyForge>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity*) override { UIDailyForgeSystem::ShowWindow(uiWindow->GetComponent<UIDailyForge>()); }
    void OnHideWindow(UIWindow* uiWindow) override { UIDailyForgeSystem::HideWindow(uiWindow->GetComponent<UIDailyForge>()); }
    void BeforeUnload(UIWindow*) override {}
};

FORGE_UI_PLAIN_WINDOW_HANDLER(UIHummerUpgradeEventHandler, UIHummerUpgrade, "UI_HummerUpgrade",
                              UIHummerUpgradeViewComponent, UIHummerUpgradeSystem, Normal);
FORGE_UI_PLAIN_WINDOW_HANDLER(UIAutoForgeEventHandler, UIAutoForge, "UI_AutoForge", UIAutoForgeViewComponent,
                              UIAutoForgeSystem, Normal);

namespace {

using Ext = ViewBehaviourExtension;

const DocDailyForgingConfig& ForgeWindowConfig() { return GameTables().TbDailyForgingConfig.Row(); }

UIComponent* ForgeWindows(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

void SetForgeText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void PlayForgeState(UIDailyForge* self, const char* state) {
    if (eng::Animator* animator = self->View() ? self->View()->EG_AnimatorRootAnimator() : nullptr) animator->Play(state);
}

// Sets a sprite once it has loaded; the window (or row) may be gone by then.
CoTask<> SetForgeSprite(Ref<Entity> owner, int64_t ownerId, eng::Ref<eng::Image> image, std::string address) {
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(owner, ownerId, std::move(address));
    if (!sprite || owner->IsDisposed()) co_return;
    if (eng::Image* target = image.Get()) target->sprite = std::move(sprite);
}

void LoadForgeSprite(Entity* owner, int64_t ownerId, eng::Image* image, const std::string& address) {
    if (image && !address.empty()) SetForgeSprite(Ref<Entity>(owner), ownerId, eng::Ref<eng::Image>(image), address).StartDetached();
}

std::string ForgeRewardAmountText(Entity* row, const DocReward& reward) {
    return NumberUnitConversion::ToUnit(DailyForgingRewardHelper::GetShownValue(SceneHelper::DomainScene(row), reward), 1000);
}

// A length of time as its largest whole unit that is not 0: "2d", "5h", "5m", "30s".
std::string ForgeRunLengthText(int32_t seconds) {
    if (seconds >= 86400) return CsFormat("{0}d", seconds / 86400);
    if (seconds >= 3600) return CsFormat("{0}h", seconds / 3600);
    if (seconds >= 60) return CsFormat("{0}m", seconds / 60);
    return CsFormat("{0}s", seconds);
}

// The claimed reward flies to the window's currency bar.
void PlayForgeCurrencyEffect(Entity* row, const DocReward& reward) {
    UIDailyForge* window = UIDailyForgeSystem::Of(row);
    ESCurrency* bar = window && window->View() ? window->View()->ESCurrency() : nullptr;
    if (!bar) return;
    switch (reward.Type) {
        case ERewardType::Money:
            ESCurrencySystem::PlayMoney(bar, 10);
            break;
        case ERewardType::Diamond:
            ESCurrencySystem::PlayDiamond(bar, 10);
            break;
        case ERewardType::HammerCoin:
            ESCurrencySystem::PlayHammerCoin(bar, 10);
            break;
        default:
            break;
    }
}

DailyForgingComponent* ForgeModelOf(Entity* e) { return DailyForgingComponentSystem::Of(e); }

}  // namespace

// --- the rows ----------------------------------------------------------------------------------------------

FORGE_DESTROY_SYSTEM(ESForgeRewardItemDestroySystem, ESForgeRewardItem) {
    if (self->cancellationToken && !self->cancellationToken->IsDispose()) self->cancellationToken->Cancel();
    ViewServices::ReleaseInstance(self, self->guideObj);
}

namespace {

void ShowForgeRewardItem(ESForgeRewardItem* self) {
    ESForgeRewardItemViewComponent* view = self->View();
    if (!view || !self->data) return;
    if (eng::Node* stars = view->EG_Star()) self->animation = stars->Get<eng::TweenAnimation>();
    Ext::SetActiveEx(view->EG_Star(), false);
    const DocDailyForging& doc = DailyForgingModel::DocData(self->data.get());
    const int64_t owner = self->Id;
    if (!doc.Rewards.empty()) {
        LoadForgeSprite(self, owner, view->E_RewardIconImage(), doc.Rewards.front().Image);
        SetForgeText(view->E_NumText(), ForgeRewardAmountText(self, doc.Rewards.front()));
    }
    LoadForgeSprite(self, owner, view->E_ForgeItemImage(), doc.SpritePath);
    ESForgeRewardItemSystem::Refresh(self);
}

// A flown object goes back to its pool with its tweens stopped.
void RecycleForgeFlight(Scene* home, eng::Ref<eng::Node>& obj) {
    if (eng::Node* node = obj.Get()) eng::KillTweens(*node);
    ViewServices::Recycle(home, obj);
}

// Five stars fly from the middle of the screen to the pass bar's star.
void PlayForgeStars(ESForgeRewardItem* row) {
    UIDailyForge* window = UIDailyForgeSystem::Of(row);
    eng::Image* star = window && window->View() ? window->View()->E_StarIconImage() : nullptr;
    if (star) VfxHelper::PlayVfx(SceneHelper::DomainScene(row), kDailyForgeFlyStar, &star->GetNode(), 5);
}

}  // namespace

void ESForgeRewardItemSystem::Refresh(ESForgeRewardItem* self) {
    ESForgeRewardItemViewComponent* view = self ? self->View() : nullptr;
    DailyForgingItem* item = self ? self->data.get() : nullptr;
    if (!view || !item || item->IsDisposed()) return;
    Ext::SetActiveEx(view->EG_Unlock(), item->isCompleted);
    Ext::SetActiveEx(view->EG_Lock(), !item->isCompleted);
    Ext::SetActiveEx(view->EG_AlreadyGained(), item->isCompleted && item->hasCollect);
    if (GuideFingerDue(self) && !self->esGuideFinger && !self->guideObj)
        LoadGuideFinger(Ref<ESForgeRewardItem>(self)).StartDetached();
    RefreshGuideFinger(self);
}

void ESForgeRewardItemSystem::OnClaim(ESForgeRewardItem* self) {
    DailyForgingItem* item = self->data.get();
    if (!item || item->IsDisposed() || !DailyForgingModel::CanClaimReward(item)) return;
    if (!DailyForgingItemSystem::ClaimReward(item)) return;
    Refresh(self);
    const auto& rewards = DailyForgingModel::DocData(item).Rewards;
    if (!rewards.empty()) PlayForgeCurrencyEffect(self, rewards.front());
    PlayForgeStars(self);
    RefreshGuideFinger(self);
}

CoTask<> ESForgeRewardItemSystem::PlayCompleteVfx(Ref<ESForgeRewardItem> self) {
    DailyForgingItem* item = self->data.get();
    Scene* scene = SceneHelper::DomainScene(self.get());
    if (!item || item->IsDisposed() || !scene) co_return;
    Ref<Scene> home = scene;
    CoTask<std::shared_ptr<eng::Sprite>> load =
        ViewServices::LoadSprite(self, self->Id, DailyForgingModel::DocData(item).SpritePath);
    std::shared_ptr<eng::Sprite> sprite = co_await load;
    auto* ui = home->IsDisposed() || self->IsDisposed() ? nullptr : home->GetComponent<UIComponent>();
    ViewObjectPoolContainer* pools = ui ? ViewServices::TryPools(self.get()) : nullptr;
    if (!pools) co_return;
    CoTask<eng::Ref<eng::Node>> fetch =
        ViewObjectPoolContainerSystem::FetchAsync(pools, kDailyForgeFlyItem, ui->OtherRoot.Get());
    eng::Ref<eng::Node> flying = co_await fetch;
    if (!flying) co_return;
    UIDailyForge* window = self->IsDisposed() ? nullptr : UIDailyForgeSystem::Of(self.get());
    eng::Image* from = window && window->View() ? window->View()->E_ForgeItemImage() : nullptr;
    if (!from) {
        RecycleForgeFlight(home.get(), flying);
        co_return;
    }
    self->itemTemplate = flying;
    eng::Image* image = flying->GetInChildren<eng::Image>(true);
    if (image && sprite) image->sprite = std::move(sprite);
    flying->SetPosition(from->GetNode().Position());
    flying->SetLocalScale(eng::Vec3{0.0f, 0.0f, 0.0f});
    flying->SetActive(true);
    eng::TweenScale(*flying, eng::Vec3::One(), 0.5f).SetRelative();
    // A later effect of this row makes its own token and leaves this one running.
    self->cancellationToken = std::make_shared<CoCancellationToken>();
    std::shared_ptr<CoCancellationToken> token = self->cancellationToken;
    CoTask<> rise = UnscaledTimers(home.get())->WaitAsync(500, token);
    co_await rise;
    if (self->IsDisposed() || token->IsDispose()) {
        RecycleForgeFlight(home.get(), flying);
        self->itemTemplate.Reset();
        co_return;
    }
    ESForgeRewardItemViewComponent* view = self->View();
    eng::Image* to = view ? view->E_ForgeItemImage() : nullptr;
    if (eng::Node* node = flying.Get(); node && to) eng::TweenPosition(*node, to->GetNode().Position(), 0.7f);
    CoTask<> flight = UnscaledTimers(home.get())->WaitAsync(1200, token);
    co_await flight;
    RecycleForgeFlight(home.get(), flying);
    self->itemTemplate.Reset();
    if (self->IsDisposed() || token->IsDispose()) co_return;
    if ((view = self->View())) {
        Ext::SetActiveEx(view->EG_Star(), true);
        if (eng::TweenAnimation* stars = self->animation.Get()) stars->Restart();
    }
    Refresh(self.get());
}

bool ESForgeRewardItemSystem::GuideFingerDue(ESForgeRewardItem* self) {
    DailyForgingItem* item = self->data.get();
    return item && !item->IsDisposed() && item->configId == ForgeWindowConfig().DailyForgingStartId &&
           DailyForgingModel::CanClaimReward(item);
}

CoTask<> ESForgeRewardItemSystem::LoadGuideFinger(Ref<ESForgeRewardItem> self) {
    ESForgeRewardItemViewComponent* view = self->View();
    eng::Node* parent = view ? view->EG_Guide() : nullptr;
    if (!parent || !GuideFingerDue(self.get()) || self->esGuideFinger || self->guideObj) co_return;
    CoTask<bool> loaded = GuideFingerLoad::Into(self, kDailyForgeGuideFinger, parent);
    if (co_await loaded) RefreshGuideFinger(self.get());
}

void ESForgeRewardItemSystem::RefreshGuideFinger(ESForgeRewardItem* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    if (!finger || finger->IsDisposed()) return;
    if (GuideFingerDue(self)) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

void ESBPRewardItemSystem::Refresh(ESBPRewardItem* self) {
    ESBPRewardItemViewComponent* view = self ? self->View() : nullptr;
    DailyForgingBattlePass* level = self ? self->data.get() : nullptr;
    if (!view || !level || level->IsDisposed()) return;
    DailyForgeBattlePassTradeComponent* trade = self->dailyForgeBattlePassTradeComponent.get();
    Ext::SetActiveEx(view->EG_Lock(), !level->isCompleted);
    Ext::SetActiveEx(view->EG_AlreadyGained(), level->isCompleted && level->hasCollect);
    Ext::SetActiveEx(view->EG_BPLock(), !trade || !trade->hasPurchase);
}

void ESBPRewardItemSystem::OnClaim(ESBPRewardItem* self) {
    DailyForgingBattlePass* level = self->data.get();
    DailyForgeBattlePassTradeComponent* trade = self->dailyForgeBattlePassTradeComponent.get();
    if (!level || level->IsDisposed() || !trade || trade->IsDisposed()) return;
    if (!trade->hasPurchase) {
        if (UIComponent* ui = UIComponentSystem::Of(self)) UIComponentSystem::ShowWindow<UIPurchaseBP>(ui).StartDetached();
        return;
    }
    if (!DailyForgingModel::CanClaimReward(level) || !DailyForgingBattlePassSystem::ClaimReward(level)) return;
    Refresh(self);
    const auto& rewards = DailyForgingModel::DocData(level).Rewards;
    if (!rewards.empty()) PlayForgeCurrencyEffect(self, rewards.front());
}

// --- the buttons -------------------------------------------------------------------------------------------

void ESHummerUpggradeBtnSystem::RefreshRedDot(ESHummerUpggradeBtn* self) {
    ESHummerUpggradeBtnViewComponent* view = self ? self->View() : nullptr;
    if (!view || !view->uiTransform) return;
    UnlockFeatureComponent* flags = UnlockFeatureComponentSystem::Flags(SceneHelper::DomainScene(self));
    const bool open = flags && flags->isCurrencyHammerCoinUnlock;
    view->uiTransform->SetActive(open);
    ForgingHammerComponent* hammer = ForgingHammerComponentSystem::Of(self);
    Ext::SetActive(view->E_RedDotImage(), open && hammer && ForgingHammerComponentSystem::CanLevelUpgrade(hammer));
}

void ESAutoForgeBtnSystem::Refresh(ESAutoForgeBtn* self) {
    ESAutoForgeBtnViewComponent* view = self ? self->View() : nullptr;
    DailyForgingComponent* forge = self ? self->data.get() : nullptr;
    if (!view || !view->uiTransform || !forge) return;
    view->uiTransform->SetActive(forge->canShowAutoForge);
    Ext::SetActiveEx(view->EG_TimeInfo(), DailyForgingModel::HasActionRestTime(forge));
    Ext::SetActiveEx(view->EG_Perchase(), forge->autoForgePurchase);
}

// Hidden, or with no run to count down, the button has nothing to rewrite: it sleeps until both are back.
void ESAutoForgeBtnSystem::Update(ESAutoForgeBtn* self) {
    if (!self->isShow || !self->isTimer) {
        EventSystem::Instance()->Sleep(self);
        return;
    }
    if (!self->data || !self->View()) return;
    SetForgeText(self->View()->E_TimeInfoTextText(), TimeFormat::MinuteSecondFormat(self->data->actionRestTime / 1000));
}

FORGE_UPDATE_SYSTEM(ESAutoForgeBtnUpdateSystem, ESAutoForgeBtn) { ESAutoForgeBtnSystem::Update(self); }

namespace {

void WakeCountdown(ESAutoForgeBtn* button) {
    if (!button->isShow || !button->isTimer) return;
    if (EventSystem* events = EventSystem::Instance()) events->Wake(button);
}

}  // namespace

// --- the daily forge window --------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(UIDailyForgeAwakeSystem, UIDailyForge) {
    self->progressSpeed = ForgeWindowConfig().UIProgressSpeed;
    self->waitTime = ForgeWindowConfig().GuideFingerDuration;
    self->cancellationToken = std::make_shared<CoCancellationToken>();
}

FORGE_DESTROY_SYSTEM(UIDailyForgeDestroySystem, UIDailyForge) {
    if (self->cancellationToken && !self->cancellationToken->IsDispose()) self->cancellationToken->Cancel();
    ViewServices::ReleaseInstance(self, self->guideObj);
}

FORGE_UPDATE_SYSTEM(UIDailyForgeUpdateSystem, UIDailyForge) {
    TimeScaleComponent* clocks = TimeScaleComponent::Instance.get();
    UIDailyForgeSystem::Update(self, clocks && !clocks->IsDisposed() ? TimeScaleComponentSystem::GetUnscaleDeltaTime(clocks) : 0.0f);
}

UIDailyForge* UIDailyForgeSystem::Of(Entity* anyInScene) {
    UIComponent* ui = ForgeWindows(anyInScene);
    return ui ? UIComponentSystem::GetWindow<UIDailyForge>(ui) : nullptr;
}

namespace {

// The layout holds ten slots a group. A longer chain gets further slots in its groups, copies of the last
// one set a slot's pitch apart to its right, and the scrolling content widens to take them, so that every
// row can be scrolled to; the pass bar spans the pass's rows, as it sums every level.
void FitForgeSlots(eng::Node* group, size_t rows) {
    const size_t slots = group ? static_cast<size_t>(group->ChildCount()) : 0;
    if (slots == 0 || rows <= slots) return;
    eng::Node* last = group->Children()[slots - 1];
    const eng::Vec2 at = eng::GetAnchoredPosition(*last);
    const float pitch = slots > 1 ? at.x - eng::GetAnchoredPosition(*group->Children()[slots - 2]).x
                                  : eng::GetRectSize(*last).x;
    for (size_t i = slots; i < rows; ++i) {
        eng::Node* slot = last->Clone(group);
        slot->SetName("Slot" + std::to_string(i));
        eng::SetAnchoredPosition(*slot, {at.x + pitch * static_cast<float>(i - slots + 1), at.y});
    }
    eng::SetSizeWithCurrentAnchors(*group, eng::RectAxis::Horizontal,
                                   eng::GetRectSize(*group).x + pitch * static_cast<float>(rows - slots));
}

// The right edge of the widest row group in the panel that holds the groups.
float ForgeRowsRight(UIDailyForgeViewComponent* view) {
    float right = 0;
    for (eng::Node* group : {view->EG_ForgeReward(), view->EG_BPReward(), view->EG_BPLevel()}) {
        if (group) right = std::max(right, eng::GetAnchoredPosition(*group).x + eng::GetRectSize(*group).x);
    }
    return right;
}

// Widens the panel of the groups, and each node above it up to the scrolling content, by `extra`; a node
// stretched over its parent's width follows its parent.
void WidenForgeContent(eng::Node* panel, float extra) {
    auto* scroll = panel ? panel->GetInParent<eng::ScrollRect>() : nullptr;
    if (!scroll || !scroll->content || extra <= 0) return;
    for (eng::Node* node = panel; node; node = node->Parent()) {
        const eng::RectData* rect = node->Rect();
        if (rect && rect->anchorMin.x == rect->anchorMax.x)
            eng::SetSizeWithCurrentAnchors(*node, eng::RectAxis::Horizontal,
                                           eng::GetRectSize(*node).x + extra);
        if (node == scroll->content.Get()) break;
    }
}

// Binds the i-th child of `group` to a new row of the window.
template <class Row, class RowView>
Row* BindForgeRow(UIDailyForge* self, eng::Node* group, size_t index) {
    if (!group || index >= static_cast<size_t>(group->ChildCount())) return nullptr;
    Ref<Row> row = self->AddChild<Row>();
    row->template AddComponent<RowView>(group->Children()[index]);
    return row.get();
}

void BuildForgeRows(UIDailyForge* self) {
    UIDailyForgeViewComponent* view = self->View();
    DailyForgingComponent* forge = ForgeModelOf(self);
    if (!view || !forge) return;
    auto* pass = forge->GetComponent<DailyForgingBattlePassComponent>();
    eng::Node* panel = view->EG_BPReward() ? view->EG_BPReward()->Parent() : nullptr;
    if (panel) {
        const float right = ForgeRowsRight(view);
        const float margin = eng::GetRectSize(*panel).x - right;
        FitForgeSlots(view->EG_ForgeReward(), forge->childDict.Count());
        if (pass) {
            FitForgeSlots(view->EG_BPReward(), pass->childDict.Count());
            FitForgeSlots(view->EG_BPLevel(), pass->childDict.Count());
        }
        const float wider = ForgeRowsRight(view);
        WidenForgeContent(panel, wider + margin - eng::GetRectSize(*panel).x);
        ESProgress* progress = view->ES_Progress();
        eng::Node* bar = progress && progress->View() ? progress->View()->uiTransform.Get() : nullptr;
        if (bar && wider > right && view->EG_BPReward()) {
            const float longer = eng::GetRectSize(*view->EG_BPReward()).x - eng::GetRectSize(*bar).x;
            eng::SetSizeWithCurrentAnchors(*bar, eng::RectAxis::Horizontal,
                                           eng::GetRectSize(*view->EG_BPReward()).x);
            // The star that the claimed stars fly to sits at the bar's end, and moves with it.
            if (eng::Image* star = view->E_StarIconImage())
                eng::SetAnchoredPosition(star->GetNode(),
                                         eng::GetAnchoredPosition(star->GetNode()) + eng::Vec2{longer, 0.0f});
        }
    }
    size_t i = 0;
    for (auto& [id, item] : forge->childDict) {
        if (auto* row = BindForgeRow<ESForgeRewardItem, ESForgeRewardItemViewComponent>(self, view->EG_ForgeReward(), i++)) {
            row->data = item;
            self->esForgeRewardItems.emplace_back(row);
        }
    }
    if (!pass) return;
    size_t j = 0;
    for (auto& [id, level] : pass->childDict) {
        if (auto* row = BindForgeRow<ESBPRewardItem, ESBPRewardItemViewComponent>(self, view->EG_BPReward(), j)) {
            row->data = level;
            self->esBpRewardItems.emplace_back(row);
        }
        if (auto* label = BindForgeRow<ESBPLevel, ESBPLevelViewComponent>(self, view->EG_BPLevel(), j)) {
            label->data = level;
            self->esBpLevels.emplace_back(label);
        }
        ++j;
    }
}

// The pass bar's sums.
void SetForgePassBar(UIDailyForge* self, bool init) {
    DailyForgingComponent* forge = ForgeModelOf(self);
    auto* pass = forge ? forge->GetComponent<DailyForgingBattlePassComponent>() : nullptr;
    ESProgress* bar = self->View() ? self->View()->ES_Progress() : nullptr;
    if (!pass || !bar) return;
    const auto [exp, total] = DailyForgingModel::GetBpProgress(pass);
    if (init) {
        ESProgressSystem::Init(bar, exp, total, TimerInvokeType::ESGridProgressAdd, self);
    } else {
        ESProgressSystem::SetTarget(bar, exp, total);
    }
}

void RefreshForgeLevelLabel(ESBPLevel* label) {
    if (label->View() && label->data && !label->data->IsDisposed())
        SetForgeText(label->View()->E_LevelText(), CsFormat("{0}", DailyForgingModel::DocData(label->data.get()).Level));
}

// The first-visit pointer shows while the first visit lasts.
void RefreshForgeFirstVisitFinger(UIDailyForge* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    DailyForgingComponent* forge = ForgeModelOf(self);
    if (!finger || finger->IsDisposed() || !forge) return;
    if (forge->isFirstDailyForging) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

void RefreshForgeSlime(UIDailyForge* self) {
    UIDailyForgeViewComponent* view = self->View();
    DailyForgingComponent* forge = ForgeModelOf(self);
    if (!view || !forge) return;
    const bool bought = forge->autoForgePurchase;
    const bool timed = !bought && DailyForgingModel::HasActionRestTime(forge);
    Ext::SetActive(view->E_AutoSlimeBodyImage(), bought);
    Ext::SetActive(view->E_AutoSlimeEyesImage(), bought);
    Ext::SetActive(view->E_AdAutoSlimeBodyImage(), timed);
    Ext::SetActive(view->E_AdAutoSlimeEyesImage(), timed);
    Ext::SetActive(view->E_ShadowImage(), bought || timed);
}

CoTask<> StrikeSequence(Ref<UIDailyForge> self, float progress) {
    if (self->cancellationToken && !self->cancellationToken->IsDispose()) self->cancellationToken->Cancel();
    self->cancellationToken = std::make_shared<CoCancellationToken>();
    std::shared_ptr<CoCancellationToken> token = self->cancellationToken;
    PlayForgeState(self.get(), "ClickForge");
    Ref<DailyForgingItem> item = self->data;
    // A completion re-initialises the window on the next item at once.
    DailyForgingItemSystem::AddProgress(item.get(), progress);
    self->isForge = true;
    CoTask<> windUp = UnscaledTimers(self.get())->WaitAsync(ForgeWindowConfig().ForgePreSwingTime, token);
    co_await windUp;
    if (self->IsDisposed()) co_return;
    self->isForge = false;
    if (token->IsDispose()) co_return;
    self->hasGuide = false;
    UIDailyForgeSystem::RefreshIdleHint(self.get());
    PlayForgeState(self.get(), "ReturnForge");
    if (self->data) {
        self->isUpdate = true;
        self->targetProgress = DailyForgingModel::GetProgress01(self->data.get());
    }
    CoTask<> back = UnscaledTimers(self.get())->WaitAsync(700, token);
    co_await back;
    if (self->IsDisposed() || token->IsDispose()) co_return;
    PlayForgeState(self.get(), "Idle");
}

CoTask<> AutoBlowSequence(Ref<UIDailyForge> self, float progress) {
    DailyForgingItemSystem::AddProgress(self->data.get(), progress);
    PlayForgeState(self.get(), "AutoForge");
    std::shared_ptr<CoCancellationToken> token = self->cancellationToken;
    CoTask<> windUp = UnscaledTimers(self.get())->WaitAsync(ForgeWindowConfig().AutoForgePreSwingTime, token);
    co_await windUp;
    if (self->IsDisposed() || (token && token->IsDispose()) || !self->data) co_return;
    self->isUpdate = true;
    self->targetProgress = DailyForgingModel::GetProgress01(self->data.get());
}

}  // namespace

void UIDailyForgeSystem::RegisterUIEvent(UIDailyForge* self) {
    UIDailyForgeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    BuildForgeRows(self);
    for (Ref<ESForgeRewardItem>& row : self->esForgeRewardItems) {
        if (eng::Button* button = row->View()->E_BgButton()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(WhileAlive(row.get(), ESForgeRewardItemSystem::OnClaim));
        }
    }
    for (Ref<ESBPRewardItem>& row : self->esBpRewardItems) {
        if (eng::Button* button = row->View()->E_BgButton()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(WhileAlive(row.get(), ESBPRewardItemSystem::OnClaim));
        }
    }
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::RegisterUIEvent(bar);
    if (ESAutoForgeBtn* button = view->ESAutoForgeBtn(); button && button->View()->E_ButtonButton()) {
        button->View()->E_ButtonButton()->onClick.AddListener(WhileAlive(button, [](ESAutoForgeBtn* b) {
            DailyForgingComponent* forge = b->data.get();
            if (!forge || forge->autoForgePurchase) return;
            if (UIComponent* ui = ForgeWindows(b)) UIComponentSystem::ShowWindow<UIAutoForge>(ui).StartDetached();
        }));
    }
    if (ESHummerUpggradeBtn* button = view->ESHummerUpggradeBtn(); button && button->View()->E_ButtonButton()) {
        button->View()->E_ButtonButton()->onClick.AddListener(WhileAlive(button, [](ESHummerUpggradeBtn* b) {
            if (UIComponent* ui = ForgeWindows(b)) UIComponentSystem::ShowWindow<UIHummerUpgrade>(ui).StartDetached();
        }));
    }
    if (eng::Button* close = view->E_CloseBtnButton()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener(WhileAlive(self, [](UIDailyForge* w) {
            if (UIComponent* ui = ForgeWindows(w)) UIComponentSystem::HideWindow<UIDailyForge>(ui);
        }));
    }
    if (eng::Button* bed = view->E_ForegeBedButton()) {
        bed->onClick.RemoveAllListeners();
        bed->onClick.AddListener(WhileAlive(self, OnForge));
    }
}

void UIDailyForgeSystem::ShowWindow(UIDailyForge* self) {
    UIDailyForgeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    for (Ref<ESForgeRewardItem>& row : self->esForgeRewardItems) ShowForgeRewardItem(row.get());
    for (Ref<ESBPRewardItem>& row : self->esBpRewardItems) {
        row->dailyForgeBattlePassTradeComponent = DailyForgeBattlePassTradeComponentSystem::Of(self);
        if (ESBPRewardItemViewComponent* rowView = row->View(); rowView && row->data) {
            const auto& rewards = DailyForgingModel::DocData(row->data.get()).Rewards;
            if (!rewards.empty()) {
                LoadForgeSprite(row.get(), row->Id, rowView->E_RewardIconImage(), rewards.front().Image);
                SetForgeText(rowView->E_NumText(), ForgeRewardAmountText(row.get(), rewards.front()));
            }
        }
        ESBPRewardItemSystem::Refresh(row.get());
    }
    for (Ref<ESBPLevel>& label : self->esBpLevels) RefreshForgeLevelLabel(label.get());
    // The earlier showing's waits may still complete; they find their token replaced, not cancelled.
    self->cancellationToken = std::make_shared<CoCancellationToken>();
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::ShowWindow(bar);
    if (ESAutoForgeBtn* button = view->ESAutoForgeBtn()) {
        button->data = ForgeModelOf(self);
        button->isShow = true;
        button->isTimer = button->data && DailyForgingModel::HasActionRestTime(button->data.get());
        WakeCountdown(button);
        ESAutoForgeBtnSystem::Refresh(button);
    }
    if (ESHummerUpggradeBtn* button = view->ESHummerUpggradeBtn()) ESHummerUpggradeBtnSystem::RefreshRedDot(button);
    self->isShow = true;
    if (EventSystem* events = EventSystem::Instance()) events->Wake(self);
    self->hasGuide = false;
    // Binds the layout's pointer before the first-visit pointer joins it under the same parent.
    RefreshIdleHint(self);
    Init(self);
    Refresh(self);
}

void UIDailyForgeSystem::HideWindow(UIDailyForge* self) {
    if (!self) return;
    self->isShow = false;
    if (ESAutoForgeBtn* button = self->View() ? self->View()->ESAutoForgeBtn() : nullptr) button->isShow = false;
}

void UIDailyForgeSystem::Init(UIDailyForge* self) {
    DailyForgingComponent* forge = ForgeModelOf(self);
    UIDailyForgeViewComponent* view = self->View();
    if (!forge || !view) return;
    self->data = DailyForgingModel::GetCurrent(forge);
    if (!self->data) return;
    const std::string& sprite = DailyForgingModel::DocData(self->data.get()).SpritePath;
    LoadForgeSprite(self, self->Id, view->E_ForgeItemBgImage(), sprite);
    LoadForgeSprite(self, self->Id, view->E_ForgeItemEffectImage(), sprite);
    LoadForgeSprite(self, self->Id, view->E_ForgeItemImage(), sprite);
    self->currentProgress = DailyForgingModel::GetProgress01(self->data.get());
    if (eng::Image* bar = view->E_ForgeItemImage()) bar->SetFillAmount(self->currentProgress);
    self->targetProgress = self->currentProgress;
    self->isUpdate = true;
    SetForgePassBar(self, true);
    LoadGuideFinger(Ref<UIDailyForge>(self)).StartDetached();
}

void UIDailyForgeSystem::Refresh(UIDailyForge* self) {
    if (!self || !self->isShow) return;
    UIDailyForgeViewComponent* view = self->View();
    DailyForgingComponent* forge = ForgeModelOf(self);
    if (!view || !forge) return;
    for (Ref<ESForgeRewardItem>& row : self->esForgeRewardItems) ESForgeRewardItemSystem::Refresh(row.get());
    for (Ref<ESBPRewardItem>& row : self->esBpRewardItems) ESBPRewardItemSystem::Refresh(row.get());
    for (Ref<ESBPLevel>& label : self->esBpLevels) RefreshForgeLevelLabel(label.get());
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::Refresh(bar);
    if (ESAutoForgeBtn* button = view->ESAutoForgeBtn()) ESAutoForgeBtnSystem::Refresh(button);
    if (ESHummerUpggradeBtn* button = view->ESHummerUpggradeBtn()) ESHummerUpggradeBtnSystem::RefreshRedDot(button);
    Ext::SetActiveEx(view->EG_ForgeItemPosition(), DailyForgingModel::HasForgeItem(forge));
    RefreshForgeSlime(self);
    RefreshIdleHint(self);
}

void UIDailyForgeSystem::SetTarget(UIDailyForge* self) { SetForgePassBar(self, false); }

void UIDailyForgeSystem::FlyItem(UIDailyForge* self, DailyForgingItem* item) {
    // Blows of the automatic forge complete items behind a closed window: nothing flies over the other
    // screens, and the row shows the completed item at the next showing.
    if (!self->isShow) return;
    for (Ref<ESForgeRewardItem>& row : self->esForgeRewardItems) {
        if (row->data && row->data->configId == item->configId) {
            ESForgeRewardItemSystem::PlayCompleteVfx(row).StartDetached();
            return;
        }
    }
}

void UIDailyForgeSystem::OnForge(UIDailyForge* self) {
    DailyForgingComponent* forge = ForgeModelOf(self);
    ForgingHammerComponent* hammer = forge ? forge->GetComponent<ForgingHammerComponent>() : nullptr;
    if (!forge || !hammer || !self->data || self->isForge || !DailyForgingModel::HasForgeItem(forge)) return;
    StrikeSequence(self, ForgingHammerComponentSystem::GetOnceProgress(hammer)).StartDetached();
    // A strike under the first-visit pointer ends the first visit.
    if (forge->isFirstDailyForging && self->esGuideFinger && self->esGuideFinger->isShow) {
        forge->isFirstDailyForging = false;
        ESGuideFingerSystem::HideWindow(self->esGuideFinger.get());
    }
}

void UIDailyForgeSystem::AutoForge(UIDailyForge* self) {
    DailyForgingComponent* forge = ForgeModelOf(self);
    ForgingHammerComponent* hammer = forge ? forge->GetComponent<ForgingHammerComponent>() : nullptr;
    if (!forge || !hammer || !self->data || self->isForge || !DailyForgingModel::HasForgeItem(forge)) return;
    AutoBlowSequence(self, ForgingHammerComponentSystem::GetOnceAutoProgress(hammer)).StartDetached();
}

void UIDailyForgeSystem::StopAutoForge(UIDailyForge* self) {
    if (!self->isForge) PlayForgeState(self, "Idle");
}

void UIDailyForgeSystem::Update(UIDailyForge* self, float deltaSeconds) {
    // Hidden, the window neither counts idle time nor moves its bar: it sleeps until it is shown again.
    if (!self->isShow) {
        EventSystem::Instance()->Sleep(self);
        return;
    }
    if (!self->isForge && !self->hasGuide) {
        self->currentTime += deltaSeconds;
        if (self->currentTime >= self->waitTime) {
            self->hasGuide = true;
            self->currentTime = 0;
            RefreshIdleHint(self);
        }
    }
    if (!self->isUpdate) return;
    if (self->currentProgress < self->targetProgress) {
        self->currentProgress += (self->targetProgress - self->currentProgress) * std::min(1.0f, std::max(0.0f, self->progressSpeed * deltaSeconds));
        if (eng::Image* bar = self->View() ? self->View()->E_ForgeItemImage() : nullptr) bar->SetFillAmount(self->currentProgress);
    } else {
        self->isUpdate = false;
    }
}

bool UIDailyForgeSystem::IdleHintShown(UIDailyForge* self) {
    DailyForgingComponent* forge = ForgeModelOf(self);
    return forge && !forge->autoForgePurchase && !forge->isFirstDailyForging && !DailyForgingModel::HasActionRestTime(forge) &&
           DailyForgingModel::HasForgeItem(forge) && self->hasGuide;
}

void UIDailyForgeSystem::RefreshIdleHint(UIDailyForge* self) {
    ESGuideFinger* hint = self->View() ? self->View()->ES_GuideFinger() : nullptr;
    if (!hint) return;
    if (IdleHintShown(self)) {
        ESGuideFingerSystem::ShowWindow(hint);
    } else {
        ESGuideFingerSystem::HideWindow(hint);
    }
}

CoTask<> UIDailyForgeSystem::LoadGuideFinger(Ref<UIDailyForge> self) {
    DailyForgingComponent* forge = ForgeModelOf(self.get());
    UIDailyForgeViewComponent* view = self->View();
    eng::Node* parent = view ? view->EG_Guide() : nullptr;
    if (!forge || !forge->isFirstDailyForging || !parent || self->esGuideFinger || self->guideObj) co_return;
    CoTask<bool> loaded = GuideFingerLoad::Into(self, kDailyForgeGuideFinger, parent);
    if (co_await loaded) RefreshForgeFirstVisitFinger(self.get());
}

// --- the hammer window -------------------------------------------------------------------------------------

void UIHummerUpgradeSystem::RegisterUIEvent(UIHummerUpgrade* self) {
    UIHummerUpgradeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* close = view->E_CloseBtnButton()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener(WhileAlive(self, [](UIHummerUpgrade* w) {
            if (UIComponent* ui = ForgeWindows(w)) UIComponentSystem::HideWindow<UIHummerUpgrade>(ui);
        }));
    }
    if (eng::Button* upgrade = view->E_ForgeCoinBtnButton()) {
        upgrade->onClick.RemoveAllListeners();
        upgrade->onClick.AddListener(WhileAlive(self, OnUpgrade));
    }
}

void UIHummerUpgradeSystem::ShowWindow(UIHummerUpgrade* self, Entity*) {
    self->data = ForgingHammerComponentSystem::Of(self);
    Refresh(self);
}

void UIHummerUpgradeSystem::Refresh(UIHummerUpgrade* self) {
    UIHummerUpgradeViewComponent* view = self ? self->View() : nullptr;
    ForgingHammerComponent* hammer = self ? self->data.get() : nullptr;
    if (!view || !hammer || hammer->IsDisposed()) return;
    const DocDailyForgingConfig& config = ForgeWindowConfig();
    TextFieldHelper::SetTextL10N(view->E_PerForingNumText(), config.ForgingHammerFormat,
                                 L10NArgs{FormatArg(ForgingHammerComponentSystem::GetOnceProgress(hammer)), FormatArg(config.UpgradeBonus)});
    TextFieldHelper::SetTextL10N(view->E_PerAutoForingNumText(), config.ForgingHammerFormat,
                                 L10NArgs{FormatArg(ForgingHammerComponentSystem::GetOnceAutoProgress(hammer)),
                                          FormatArg(config.AutoForgingUpgradeBonus)});
    if (ForgingHammerComponentSystem::IsMaxLevel(hammer)) {
        Ext::SetActive(view->E_MaxButton(), true);
        Ext::SetActive(view->E_ForgeCoinBtnButton(), false);
        Ext::SetActive(view->E_ForgeCoinGrayBtnButton(), false);
        return;
    }
    const bool affordable = ForgingHammerComponentSystem::CanLevelUpgradeCost(hammer);
    Ext::SetActive(view->E_ForgeCoinBtnButton(), affordable);
    Ext::SetActive(view->E_ForgeCoinGrayBtnButton(), !affordable);
    Ext::SetActive(view->E_MaxButton(), false);
    // The price shown is what the upgrade takes.
    const std::string cost = NumberUnitConversion::ToUnit(
        ForgingHammerComponentSystem::RequiredCoins(ForgingHammerComponentSystem::GetLevelUpgradeCost(hammer)), 1000);
    SetForgeText(view->E_MoneyTextText(), cost);
    SetForgeText(view->E_MoneyGrayTextText(), cost);
}

void UIHummerUpgradeSystem::OnUpgrade(UIHummerUpgrade* self) {
    if (self->data && !self->data->IsDisposed()) ForgingHammerComponentSystem::LevelUpgrade(self->data.get());
}

// --- the automatic forge's offer ---------------------------------------------------------------------------

void UIAutoForgeSystem::RegisterUIEvent(UIAutoForge* self) {
    UIAutoForgeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* ad = view->E_AdButton()) ad->onClick.AddListener(WhileAlive(self, OnAd));
    if (eng::Button* get = view->E_GetButton()) get->onClick.AddListener(WhileAlive(self, OnGet));
    if (eng::Button* close = view->E_CloseBtnButton()) {
        close->onClick.AddListener(WhileAlive(self, [](UIAutoForge* w) {
            if (UIComponent* ui = ForgeWindows(w)) UIComponentSystem::HideWindow<UIAutoForge>(ui);
        }));
    }
}

void UIAutoForgeSystem::ShowWindow(UIAutoForge* self, Entity*) {
    UIAutoForgeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    self->data = ForgeModelOf(self);
    self->hasClaimed = false;
    RefreshButtons(self);
    if (self->data)
        SetForgeText(
            view->E_TimeTextText(),
            ForgeRunLengthText(DailyForgingComponentSystem::GetActionAdRewardValue(self->data.get())));
}

void UIAutoForgeSystem::RefreshButtons(UIAutoForge* self) {
    UIAutoForgeViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* ads = scene ? scene->GetComponent<AdComponent>() : nullptr;
    const bool removed = ads && ads->isRemoveAll;
    Ext::SetActive(view->E_AdButton(), !removed);
    Ext::SetActive(view->E_GetButton(), removed);
}

namespace {

void GrantAutoForgeRun(UIAutoForge* self) {
    if (self->hasClaimed || !self->data || self->data->IsDisposed()) return;
    self->hasClaimed = true;
    DailyForgingComponentSystem::ClaimAdReward(self->data.get());
    if (UIComponent* ui = ForgeWindows(self)) UIComponentSystem::HideWindow<UIAutoForge>(ui);
}

}  // namespace

void UIAutoForgeSystem::OnAd(UIAutoForge* self) {
    if (self->hasClaimed) return;
    Scene* scene = SceneHelper::DomainScene(self);
    AdViewComponent* ads = scene ? AdViewComponentSystem::Of(scene) : nullptr;
    if (!ads) return;
    const int64_t id = self->InstanceId();
    // The success grants at most one run per showing (GrantAutoForgeRun), however often it comes.
    AdViewComponentSystem::ShowRewarded(ads, AdType::AutoForgeReward, [id] {
        if (auto* window = FindLive<UIAutoForge>(id)) GrantAutoForgeRun(window);
    }, nullptr, true);
}

void UIAutoForgeSystem::OnGet(UIAutoForge* self) { GrantAutoForgeRun(self); }

// --- handlers ----------------------------------------------------------------------------------------------

FORGE_EVENT(OpenDailyForgeUIEventShowWindow, SceneType::Client, OpenDailyForgeUIEvent) {
    if (auto* ui = scene->GetComponent<UIComponent>()) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIDailyForge>(ui);
        co_await shown;
    }
}

namespace {

UIDailyForge* ForgeWindowIn(Scene* scene) { return UIDailyForgeSystem::Of(scene); }

void RefreshForgeWindow(Scene* scene) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) UIDailyForgeSystem::Refresh(window);
}

void RefreshAutoForgeOffer(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (UIAutoForge* window = ui ? UIComponentSystem::GetWindow<UIAutoForge>(ui) : nullptr)
        UIAutoForgeSystem::RefreshButtons(window);
}

}  // namespace

// Ads back on when a timed removal runs out, or bought off, while the offer is open: its button follows, so
// that the free button never gives a run that now costs an ad.
FORGE_EVENT(RemoveAdAllEventUIAutoForgeRefresh, SceneType::Client, RemoveAdAllEvent) {
    RefreshAutoForgeOffer(scene);
    co_return;
}

FORGE_EVENT(EnableAdAllEventUIAutoForgeRefresh, SceneType::Client, EnableAdAllEvent) {
    RefreshAutoForgeOffer(scene);
    co_return;
}

FORGE_EVENT(CanShowAutoForgeEventUIDailyForgeRefresh, SceneType::Client, CanShowAutoForgeEvent) {
    RefreshForgeWindow(scene);
    co_return;
}

FORGE_EVENT(DailyForgeAutoForgeActionStartEventUIDailyForgeRefresh, SceneType::Client, DailyForgeAutoForgeActionStartEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) {
        UIDailyForgeSystem::Refresh(window);
        if (ESAutoForgeBtn* button = window->View() ? window->View()->ESAutoForgeBtn() : nullptr) {
            button->isTimer = true;
            WakeCountdown(button);
            ESAutoForgeBtnSystem::Refresh(button);
        }
    }
    co_return;
}

FORGE_EVENT(DailyForgeAutoForgeActionStopEventUIDailyForgeRefresh, SceneType::Client, DailyForgeAutoForgeActionStopEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) {
        UIDailyForgeSystem::Refresh(window);
        UIDailyForgeSystem::StopAutoForge(window);
        if (ESAutoForgeBtn* button = window->View() ? window->View()->ESAutoForgeBtn() : nullptr) {
            button->isTimer = false;
            ESAutoForgeBtnSystem::Refresh(button);
        }
    }
    co_return;
}

// The shown window strikes with its animation; otherwise the model adds the blow itself.
FORGE_EVENT(DailyForgeAutoForgeEventUIDailyForgeAutoForge, SceneType::Client, DailyForgeAutoForgeEvent) {
    UIDailyForge* window = ForgeWindowIn(scene);
    if (window && window->isShow) {
        UIDailyForgeSystem::AutoForge(window);
    } else if (a.data && !a.data->IsDisposed()) {
        DailyForgingComponentSystem::AutoForge(a.data.get());
    }
    co_return;
}

FORGE_EVENT(DailyForgeAutoForgePurchaseEventUIDailyForgeRefresh, SceneType::Client, DailyForgeAutoForgePurchaseEvent) {
    RefreshForgeWindow(scene);
    co_return;
}

FORGE_EVENT(DailyForgeBattlePassPurchaseEventUIDailyForgeRefresh, SceneType::Client, DailyForgeBattlePassPurchaseEvent) {
    RefreshForgeWindow(scene);
    co_return;
}

FORGE_EVENT(DailyForgingBattleAddExpEventUIDailyForgeRefresh, SceneType::Client, DailyForgingBattleAddExpEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) UIDailyForgeSystem::SetTarget(window);
    co_return;
}

// The emptied pass: its rows and its bar are read again.
FORGE_EVENT(DailyForgingBattlePassResetEventUIDailyForgingRefresh, SceneType::Client, DailyForgingBattlePassResetEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) {
        UIDailyForgeSystem::Refresh(window);
        SetForgePassBar(window, true);
    }
    co_return;
}

FORGE_EVENT(DailyForgingBattleCompleteEventUIDailyForgeRefresh, SceneType::Client, DailyForgingBattleCompleteEvent) {
    RefreshForgeWindow(scene);
    co_return;
}

FORGE_EVENT(DailyForgingItemCompleteEventUIDailyForgeRefresh, SceneType::Client, DailyForgingItemCompleteEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene); window && a.data) UIDailyForgeSystem::FlyItem(window, a.data.get());
    co_return;
}

FORGE_EVENT(DailyForgingResetEventUIDailyForgingRefresh, SceneType::Client, DailyForgingResetEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) {
        UIDailyForgeSystem::Init(window);
        UIDailyForgeSystem::Refresh(window);
    }
    co_return;
}

FORGE_EVENT(DailyForgingSetNextItemEventUIDailyForgeRefresh, SceneType::Client, DailyForgingSetNextItemEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene)) {
        UIDailyForgeSystem::Init(window);
        UIDailyForgeSystem::Refresh(window);
    }
    co_return;
}

FORGE_EVENT(ForgingHammerLevelUpgradeEventUIDailyForgingRefresh, SceneType::Client, ForgingHammerLevelUpgradeEvent) {
    if (UIDailyForge* window = ForgeWindowIn(scene); window && window->View()) {
        if (ESHummerUpggradeBtn* button = window->View()->ESHummerUpggradeBtn()) ESHummerUpggradeBtnSystem::RefreshRedDot(button);
    }
    co_return;
}

FORGE_EVENT(ForgingHammerLevelUpgradeEventUIHammerUpgradeRefresh, SceneType::Client, ForgingHammerLevelUpgradeEvent) {
    auto* ui = scene->GetComponent<UIComponent>();
    if (UIHummerUpgrade* window = ui ? UIComponentSystem::GetWindow<UIHummerUpgrade>(ui) : nullptr) UIHummerUpgradeSystem::Refresh(window);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUIDailyForgeRefresh, SceneType::Client, DiamondRefreshEvent) {
    UIDailyForge* window = ForgeWindowIn(scene);
    if (ESCurrency* bar = window && window->View() ? window->View()->ESCurrency() : nullptr) ESCurrencySystem::RefreshDiamond(bar);
    co_return;
}

FORGE_EVENT(MoneyRefreshEventUIDailyForgeRefresh, SceneType::Client, MoneyRefreshEvent) {
    UIDailyForge* window = ForgeWindowIn(scene);
    if (ESCurrency* bar = window && window->View() ? window->View()->ESCurrency() : nullptr) ESCurrencySystem::RefreshMoney(bar);
    co_return;
}

FORGE_EVENT(HammerCoinRefreshEventUIDailyForgeRefresh, SceneType::Client, HammerCoinRefreshEvent) {
    if (PlayerInfoComponent* wallet = scene->GetComponent<PlayerInfoComponent>())
        UnlockFeatureComponentSystem::CheckCurrencyHammerCoinUnlock(UnlockFeatureComponentSystem::Flags(scene), wallet->hammerCoin);
    UIDailyForge* window = ForgeWindowIn(scene);
    if (!window) co_return;
    UIDailyForgeSystem::Refresh(window);
    if (ESCurrency* bar = window->View() ? window->View()->ESCurrency() : nullptr) ESCurrencySystem::RefreshHammerCoin(bar);
    co_return;
}

}  // namespace forge
