#include "shops/research/UIResearch.h"

#include <string>

#include "game/model/NumberUnitConversion.h"
#include "game/model/ResearchSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/ui/UIMain.h"
#include "game/views/ViewServices.h"
#include "live/model/UnlockFeatureComponent.h"
#include "platform/engine/time/FrameTime.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/ContentUses.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_USED_L10N_KEY(kResearchTitleKey, "研究项目/界面标题");
FORGE_USED_ADDRESS(kResearchButton, "T_研究_按钮");
FORGE_USED_ADDRESS(kResearchButtonGrey, "T_研究_按钮灰色");
FORGE_USED_ADDRESS(kResearchSound, "SE_升级按钮");

FORGE_WINDOW_VIEW(UIResearchViewComponent, UIResearch);
FORGE_TEMPLATE_VIEW(Scroll_Item_ResearchInfo, "Item_Research");
FORGE_DESTROY_SYSTEM(Scroll_Item_ResearchInfoDestroySystem, Scroll_Item_ResearchInfo) { self->DestroyWidget(); }

FORGE_UI_WINDOW_HANDLER(UIResearchEventHandler, UIResearch, "UI_Research")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::Normal; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIResearch>()->AddComponent<UIResearchViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override {
        UIResearchSystem::RegisterUIEvent(uiWindow->GetComponent<UIResearch>());
    }
    void OnShowWindow(UIWindow* uiWindow, Entity* contextData) override {
        UIResearchSystem::ShowWindow(uiWindow->GetComponent<UIResearch>(), contextData);
    }
    void OnHideWindow(UIWindow* uiWindow) override { UIResearchSystem::OnHideWindow(uiWindow->GetComponent<UIResearch>()); }
    void BeforeUnload(UIWindow*) override {}
};

namespace {

using Ext = ViewBehaviourExtension;

UIComponent* WindowsOf(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

void SetText(eng::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

UIResearch* WindowOf(Scroll_Item_ResearchInfo* row) { return row->GetParent<UIResearch>(); }

// Sprites of the window and its rows are held for the window, which stays loaded once shown.
int64_t SpriteOwner(Scroll_Item_ResearchInfo* row) {
    UIResearch* window = WindowOf(row);
    return window ? window->Id : row->Id;
}

CoTask<> SetSprite(Ref<Scroll_Item_ResearchInfo> row, eng::Ref<eng::Image> image, std::string address) {
    const int64_t owner = SpriteOwner(row.get());
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(row, owner, std::move(address));
    if (!sprite || row->IsDisposed()) co_return;
    if (eng::Image* target = image.Get()) target->sprite = std::move(sprite);
}

void SetButtonFace(Scroll_Item_ResearchInfo* row, bool affordable) {
    if (eng::Image* image = row->E_UpgradeButtonImage())
        SetSprite(row, eng::Ref<eng::Image>(image), affordable ? kResearchButton : kResearchButtonGrey).StartDetached();
}

void SetTitleAndDesc(Scroll_Item_ResearchInfo* row, const DocResearch& doc) {
    TextFieldHelper::SetTextL10N(row->E_ResearchNameText(), doc.Title);
    TextFieldHelper::SetTextL10N(row->E_ResearchDescText(), doc.Desc);
}

void Vibrate(Entity* from) {
    Scene* scene = SceneHelper::DomainScene(from);
    if (auto* vibration = scene ? scene->GetComponent<VibrationViewComponent>() : nullptr) VibrationComponentSystem::Play(vibration);
}

// A purchase happened: the window's dot and rows are rebuilt.
void AfterPurchase(UIResearch* window) {
    if (!window || window->IsDisposed()) return;
    window->purchasedAt = eng::Time().unscaledTime;
    UIResearchSystem::RefreshRedDot(window);
    UIResearchSystem::RefreshItems(window);
}

// Sets the button's action: a purchase by `buy`, then what the window does after it.
template <class Buy>
void SetAction(Scroll_Item_ResearchInfo* row, Research* research, Buy buy, bool withSound) {
    eng::Button* button = row->E_UpgradeButtonButton();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    const int64_t rowId = row->InstanceId();
    Ref<Research> item(research);
    button->onClick.AddListener([rowId, item, buy, withSound]() {
        auto* row = FindLive<Scroll_Item_ResearchInfo>(rowId);
        if (!row || !item || item->IsDisposed()) return;
        if (UIResearch* window = WindowOf(row); window && window->purchasedAt >= 0 &&
                                                eng::Time().unscaledTime - window->purchasedAt < UIResearch::kSettleSeconds)
            return;
        if (!buy(item.get())) return;
        if (withSound) {
            if (AudioViewComponent* audio = AudioViewComponentSystem::Of(row))
                AudioViewComponentSystem::PlaySoundByDefault(audio, kResearchSound).StartDetached();
        }
        Vibrate(row);
        AfterPurchase(WindowOf(row));
    });
}

CoTask<> RefreshInScrollViewTask(Ref<Scroll_Item_ResearchInfo> row, Ref<Research> research) {
    const DocResearch& doc = ResearchItemSystem::DocResearch(research.get());
    std::shared_ptr<eng::Sprite> icon = co_await ViewServices::LoadSprite(row, SpriteOwner(row.get()), doc.IconPath);
    // A row gone meanwhile, or an icon missing: the row keeps what it showed.
    if (row->IsDisposed() || research->IsDisposed() || !icon) co_return;
    if (eng::Image* image = row->E_ResearchIconImage()) image->sprite = std::move(icon);
    SetTitleAndDesc(row.get(), doc);
    SetAction(row.get(), research.get(), [](Research* r) { return ResearchSystem::Unlock(r); }, true);
    Ext::SetActive(row->E_AdIconImage(), false);
    Ext::SetActive(row->E_GemImage(), false);
    Ext::SetActive(row->E_GemValueText(), false);
    Scroll_Item_ResearchInfoSystem::RefreshCost(row.get(), research.get());
}

CoTask<> RefreshGemTask(Ref<Scroll_Item_ResearchInfo> row, Ref<Research> research) {
    const DocResearch& doc = ResearchItemSystem::DocResearch(research.get());
    if (eng::Image* image = row->E_ResearchIconImage()) {
        CoTask<> icon = SetSprite(row, eng::Ref<eng::Image>(image), doc.IconPath);
        co_await icon;
    }
    if (row->IsDisposed() || research->IsDisposed()) co_return;
    SetTitleAndDesc(row.get(), doc);
    SetAction(row.get(), research.get(), [](Research* r) { return ResearchSystem::UnlockByGem(r); }, false);
    SetButtonFace(row.get(), ResearchSystem::CanUnlockByGem(research.get()));
    Ext::SetActive(row->E_AdIconImage(), false);
    Ext::SetActive(row->E_MoneyIconImage(), false);
    Ext::SetActive(row->E_UpgradeTextText(), false);
    Ext::SetActive(row->E_GemImage(), true);
    Ext::SetActive(row->E_GemValueText(), true);
    SetText(row->E_GemValueText(), std::to_string(ResearchSystem::UnlockGemCost(research.get())));
}

}  // namespace

// --- the window --------------------------------------------------------------------------------------------

void UIResearchSystem::RegisterUIEvent(UIResearch* self) {
    UIResearchViewComponent* view = self ? self->View() : nullptr;
    if (!view) return;
    if (eng::Button* mask = view->E_MaskButton()) mask->onClick.AddListener(WhileAlive(self, OnClose));
    if (LoopVerticalScrollView* list = view->E_LoopVerticalScrollView()) {
        const int64_t id = self->InstanceId();
        list->SetRenderCellAction([id](int index, eng::Node* cell) {
            if (auto* window = FindLive<UIResearch>(id)) RenderCell(window, index, cell);
        });
    }
    eng::Image* panel = view->E_ImageForAdImage();
    eng::Node* offerRow = panel && panel->GetNode().ChildCount() > 0 ? panel->GetNode().Children().front() : nullptr;
    self->itemResearchInfoForAd = self->AddChild<Scroll_Item_ResearchInfo>();
    if (offerRow) self->itemResearchInfoForAd->BindTrans(offerRow);
    if (ESCurrency* bar = view->ESCurrency()) ESCurrencySystem::RegisterUIEvent(bar);
}

void UIResearchSystem::ShowWindow(UIResearch* self, Entity*) {
    if (!self || !self->View()) return;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    self->world = worlds ? worlds->currentWorld : nullptr;
    self->currentPageType = ResearchPageType::One;
    TextFieldHelper::SetTextL10N(self->View()->E_TitleText(), kResearchTitleKey);
    RefreshItems(self);
    RefreshRedDot(self);
    CameraHelper::SetCanMove(self, false);
    if (ESCurrency* bar = self->View()->ESCurrency()) ESCurrencySystem::ShowWindow(bar);
}

void UIResearchSystem::OnHideWindow(UIResearch* self) {
    if (!self) return;
    ScrollViewHelper::RemoveUIScrollItems(self->scrollItemResearchInfos);
    if (LoopVerticalScrollView* list = self->View() ? self->View()->E_LoopVerticalScrollView() : nullptr) list->ClearCells();
}

void UIResearchSystem::OnClose(UIResearch* self) {
    if (UIComponent* ui = WindowsOf(self)) UIComponentSystem::HideWindow<UIResearch>(ui);
    CameraHelper::SetCanMove(self, true);
}

ResearchPage* UIResearchSystem::GetCurrentPage(UIResearch* self) {
    World* world = self->world.get();
    auto* research = world && !world->IsDisposed() ? world->GetComponent<ResearchComponent>() : nullptr;
    return research ? ResearchComponentSystem::GetPage(research, self->currentPageType) : nullptr;
}

void UIResearchSystem::RenderCell(UIResearch* self, int index, eng::Node* cell) {
    if (Scroll_Item_ResearchInfo* row = ScrollViewHelper::ItemAt(self->scrollItemResearchInfos, index))
        Scroll_Item_ResearchInfoSystem::RefreshInScrollView(row->BindTrans(cell), index);
}

void UIResearchSystem::RefreshItems(UIResearch* self) {
    UIResearchViewComponent* view = self->View();
    ResearchPage* page = GetCurrentPage(self);
    if (!view || !page) return;
    ResearchPageSystem::PopulateToUnlockList(page);
    const int count = static_cast<int>(page->researchToUnlockList.size());
    LoopVerticalScrollView* list = view->E_LoopVerticalScrollView();
    if (list) list->ClearCells();
    // No offer left: the rows of the last one go too.
    if (count == 0) ScrollViewHelper::RemoveUIScrollItems(self->scrollItemResearchInfos);
    ScrollViewHelper::AddUIScrollItems(self, self->scrollItemResearchInfos, count);
    ScrollViewHelper::SetVisible(list, true, count);
    Research* first = ResearchPageSystem::GetFirst(page);
    if (first && !ResearchSystem::CanUnlock(first)) {
        RefreshResearchAdButton(self, true);
        if (self->itemResearchInfoForAd) Scroll_Item_ResearchInfoSystem::RefreshGem(self->itemResearchInfoForAd.get(), first);
    } else {
        RefreshResearchAdButton(self, false);
    }
}

void UIResearchSystem::RefreshRedDot(UIResearch* self) {
    UIResearchViewComponent* view = self->View();
    ResearchPage* page = GetCurrentPage(self);
    if (!view) return;
    const int32_t count = page ? ResearchSystem::GetRedDotCount(page) : 0;
    Ext::SetActive(view->E_MoneyRedDotImage(), count > 0);
    if (count > 0) SetText(view->E_MoneyRedDotTextText(), std::to_string(count));
}

void UIResearchSystem::RefreshResearchAdButton(UIResearch* self, bool flag) {
    UnlockFeatureComponent* flags = UnlockFeatureComponentSystem::Flags(SceneHelper::DomainScene(self));
    if (UIResearchViewComponent* view = self->View())
        Ext::SetActive(view->E_ImageForAdImage(), flag && flags && flags->isResearchAdButtonUnlock);
}

// --- rows --------------------------------------------------------------------------------------------------

void Scroll_Item_ResearchInfoSystem::RefreshInScrollView(Scroll_Item_ResearchInfo* self, int index) {
    UIResearch* window = self && !self->IsDisposed() ? WindowOf(self) : nullptr;
    ResearchPage* page = window ? UIResearchSystem::GetCurrentPage(window) : nullptr;
    if (!page || index < 0 || index >= static_cast<int>(page->researchToUnlockList.size())) return;
    Ref<Research> research = page->researchToUnlockList[static_cast<size_t>(index)];
    if (!research) return;
    RefreshInScrollViewTask(self, research).StartDetached();
}

void Scroll_Item_ResearchInfoSystem::RefreshCost(Scroll_Item_ResearchInfo* self, Research* research) {
    SetButtonFace(self, ResearchSystem::CanUnlock(research));
    SetText(self->E_UpgradeTextText(), NumberUnitConversion::ToUnit(ResearchSystem::GetUnlockCost(research), 1000));
}

void Scroll_Item_ResearchInfoSystem::RefreshGem(Scroll_Item_ResearchInfo* self, Research* research) {
    if (!self || self->IsDisposed() || !research) return;
    RefreshGemTask(self, research).StartDetached();
}

// --- handlers ----------------------------------------------------------------------------------------------

// The research button of the main screen.
FORGE_EVENT(OpenResearchUIEventShowWindow, SceneType::Client, OpenResearchUIEvent) {
    if (auto* ui = scene->GetComponent<UIComponent>()) {
        CoTask<> shown = UIComponentSystem::ShowWindow<UIResearch>(ui);
        co_await shown;
    }
}

namespace {

ESCurrency* BarOfResearchWindow(Scene* scene) {
    auto* ui = scene->GetComponent<UIComponent>();
    UIResearch* window = ui ? UIComponentSystem::GetWindow<UIResearch>(ui) : nullptr;
    return window && window->View() ? window->View()->ESCurrency() : nullptr;
}

}  // namespace

FORGE_EVENT(MoneyRefreshEventUIResearchRefresh, SceneType::Client, MoneyRefreshEvent) {
    if (ESCurrency* bar = BarOfResearchWindow(scene)) ESCurrencySystem::RefreshMoney(bar);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventUIResearchRefresh, SceneType::Client, DiamondRefreshEvent) {
    if (ESCurrency* bar = BarOfResearchWindow(scene)) ESCurrencySystem::RefreshDiamond(bar);
    co_return;
}

}  // namespace forge
