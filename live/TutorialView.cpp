#include "live/TutorialView.h"

#include <algorithm>
#include <utility>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponentSystem.h"
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/WorldViews.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/window/IAUIEventHandler.h"
#include "ui/window/UIComponent.h"

namespace forge {

FORGE_WINDOW_VIEW(UIGuideViewComponent, UIGuide);
FORGE_WIDGET_VIEW(ESGuideInfoViewComponent);

ESGuideInfoViewComponent* ESGuideInfo::View() { return GetComponent<ESGuideInfoViewComponent>(); }

FORGE_UI_WINDOW_HANDLER(UIGuideEventHandler, UIGuide, "UI_Guide")
    void OnInitWindowData(UIWindow* uiWindow) override { uiWindow->WindowType = UIWindowType::PopUp; }
    void OnInitComponent(UIWindow* uiWindow) override {
        uiWindow->AddComponent<UIGuide>()->AddComponent<UIGuideViewComponent>();
    }
    void OnRegisterUIEvent(UIWindow* uiWindow) override { UIGuideSystem::RegisterUIEvent(uiWindow->GetComponent<UIGuide>()); }
    void OnShowWindow(UIWindow* uiWindow, Entity*) override {
        if (UIGuide* window = uiWindow->GetComponent<UIGuide>()) window->isShow = true;
    }
    void OnHideWindow(UIWindow*) override {}
    void BeforeUnload(UIWindow*) override {}
};

FORGE_UPDATE_SYSTEM(GuideComponentViewUpdateSystem, GuideComponentView) { GuideComponentViewSystem::Update(self); }

namespace {

using GuideExt = ViewBehaviourExtension;

// The raised place of the panel, above its low one (content/layouts/UI_Guide.json): just below the main
// screen's top rows (currency, quest, settings; UI_Main), whose lowest edge is 375 px under the top of the
// 1920 px screen. Higher, the panel would cover them and run past the top.
constexpr float kRaisedPanelY = 1100.0f;

UIComponent* TutorialUi(Entity* e) {
    Scene* scene = e ? SceneHelper::DomainScene(e) : nullptr;
    return scene ? scene->GetComponent<UIComponent>() : nullptr;
}

void HideGuidePanel(Entity* e) {
    if (UIComponent* ui = TutorialUi(e)) UIComponentSystem::HideWindow<UIGuide>(ui);
}

World* TutorialCurrentWorld(Entity* e) {
    Scene* scene = SceneHelper::DomainScene(e);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    return worlds ? worlds->currentWorld.get() : nullptr;
}

// Step 7: the first table of the current world's first line re-evaluates its finger.
void RefreshFirstTableFinger(Entity* e) {
    World* world = TutorialCurrentWorld(e);
    auto* lines = world ? world->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    ForgingTable* table = tables ? ForgingTableComponentSystem::GetFirst(tables) : nullptr;
    if (ForgingTableViewComponent* view = table ? ForgingTableViewComponentSystem::Of(table) : nullptr)
        ForgingTableViewComponentSystem::RefreshFirstGuideFinger(view);
}

// Step 8: the current world's upgrade panel re-evaluates its finger.
void RefreshUpgradePanelFinger(Entity* e) {
    World* world = TutorialCurrentWorld(e);
    if (auto* panel = world ? WorldViewComponentSystem::UpgradePanelOf(world) : nullptr)
        ForgingTableUpgradeInfoViewComponentSystem::RefreshGuideFinger(panel);
}

}  // namespace

// --- the view -----------------------------------------------------------------------------------------------

CoTask<> GuideComponentViewSystem::Load(GuideComponentView* self) {
    Scene* scene = SceneHelper::DomainScene(self);
    self->data = scene ? scene->GetComponent<GuideComponent>() : nullptr;
    co_return;
}

CoTask<> GuideComponentViewSystem::Execute(Ref<GuideComponentView> self) {
    GuideComponent* guide = self->data.get();
    const DocGuide* step = guide && !guide->IsDisposed() ? GuideComponentSystem::GetCurGuide(guide) : nullptr;
    if (!step) {
        HideGuidePanel(self.get());
        co_return;
    }
    self->executedSteps.push_back(step->Id);
    switch (step->Id) {
        case 1: {
            CoTask<> shown = ShowUIGuide(self, false, false, false);
            co_await shown;
            break;
        }
        case 2:
        case 3:
        case 9:
        case 10: {
            CoTask<> shown = ShowUIGuide(self, true, false, false);
            co_await shown;
            break;
        }
        case 5: {
            CoTask<> shown = ShowUIGuide(self, true, false, true);
            co_await shown;
            break;
        }
        case 6: {
            CoTask<> shown = ShowUIGuide(self, false, false, true);
            co_await shown;
            break;
        }
        case 7:
            RefreshFirstTableFinger(self.get());
            break;
        case 8:
            RefreshUpgradePanelFinger(self.get());
            break;
        default:
            // Step 4 waits for a customer; other ids show nothing.
            break;
    }
}

CoTask<> GuideComponentViewSystem::ShowUIGuide(Ref<GuideComponentView> self, bool showNext, bool append, bool highY) {
    UIComponent* ui = TutorialUi(self.get());
    if (!ui) co_return;
    CoTask<> shown = UIComponentSystem::ShowWindow<UIGuide>(ui);
    co_await shown;
    if (self->IsDisposed()) co_return;
    ui = TutorialUi(self.get());
    Ref<UIGuide> window = ui ? UIComponentSystem::GetWindow<UIGuide>(ui) : nullptr;
    if (!window) co_return;
    CoTask<> loaded = UIGuideSystem::Load(window, showNext, append, highY);
    co_await loaded;
}

void GuideComponentViewSystem::HideTransform(GuideComponentView* self, eng::Node* object) {
    if (!object) return;
    object->SetActive(false);
    if (std::none_of(self->hideTransform.begin(), self->hideTransform.end(), [&](const eng::Ref<eng::Node>& o) { return o.Get() == object; }))
        self->hideTransform.emplace_back(object);
}

void GuideComponentViewSystem::ShowTransform(GuideComponentView* self, eng::Node* object) {
    if (!object) return;
    std::erase_if(self->hideTransform, [&](const eng::Ref<eng::Node>& o) { return o.Get() == object; });
    object->SetActive(true);
}

void GuideComponentViewSystem::Clear(GuideComponentView* self) {
    for (const eng::Ref<eng::Node>& object : self->hideTransform)
        if (eng::Node* node = object.Get()) node->SetActive(true);
    self->hideTransform.clear();
}

void GuideComponentViewSystem::Update(GuideComponentView* self) {
    for (const eng::Ref<eng::Node>& object : self->hideTransform)
        if (eng::Node* node = object.Get()) node->SetActive(false);
}

// --- the panel ----------------------------------------------------------------------------------------------

void UIGuideSystem::RegisterUIEvent(UIGuide* self) {
    if (ESGuideInfo* info = self && self->View() ? self->View()->ES_GuideInfo() : nullptr) ESGuideInfoSystem::RegisterUIEvent(info);
}

CoTask<> UIGuideSystem::Load(Ref<UIGuide> self, bool showNext, bool append, bool highY) {
    const DocGuide* step = GuideComponentSystem::GetCurGuide(GuideComponentSystem::Of(self.get()));
    ESGuideInfo* info = self->View() ? self->View()->ES_GuideInfo() : nullptr;
    ESGuideInfoViewComponent* view = info ? info->View() : nullptr;
    if (!step || !view || !view->uiTransform) co_return;
    const DocGuide shownStep = *step;
    if (!append) self->guides.clear();
    self->guides.push_back(shownStep);
    eng::Node* root = view->uiTransform.Get();
    root->SetActive(false);
    if (std::as_const(*root).Rect()) {
        const eng::Vec2 p = eng::GetAnchoredPosition(*root);
        eng::SetAnchoredPosition(*root, {p.x, highY ? kRaisedPanelY : 0.0f});
    }
    CoTask<> icon = SetIcon(self, shownStep.Icon);
    co_await icon;
    if (self->IsDisposed() || info->IsDisposed()) co_return;
    GuideExt::SetActive(view->E_LittleArrowImage(), false);
    ESGuideInfoSystem::SetText(info, shownStep.Desc);
    GuideExt::SetActive(view->E_LittleArrowImage(), showNext);
    root = view->uiTransform.Get();
    if (!root) co_return;
    root->SetLocalScale({0.9f, 0.9f, 0.9f});
    root->SetActive(true);
    eng::TweenScale(*root, 1.0f, 0.25f).SetEase(eng::Ease::OutBack);
}

CoTask<> UIGuideSystem::SetIcon(Ref<UIGuide> self, std::string path) {
    auto* assets = AddressableContainerComponentSystem::OfScene(self.get());
    if (!assets || path.empty()) co_return;
    std::shared_ptr<eng::Sprite> sprite =
        co_await AddressableContainerComponentSystem::LoadAsset<eng::Sprite>(assets, self->Id, path);
    if (self->IsDisposed()) co_return;
    ESGuideInfo* info = self->View() ? self->View()->ES_GuideInfo() : nullptr;
    if (eng::Image* slime = info && info->View() ? info->View()->E_SlimeImage() : nullptr) slime->sprite = sprite;
}

void UIGuideSystem::Refresh(UIGuide* self) {
    ESGuideInfo* info = self->View() ? self->View()->ES_GuideInfo() : nullptr;
    if (!info) return;
    for (const DocGuide& step : self->guides) ESGuideInfoSystem::SetText(info, step.Desc);
}

void UIGuideSystem::HideWindow(UIGuide* self) {
    self->guides.clear();
    self->isShow = false;
}

void ESGuideInfoSystem::RegisterUIEvent(ESGuideInfo* self) {
    eng::Button* arrow = self->View() ? self->View()->E_ButtonButton() : nullptr;
    if (!arrow) return;
    arrow->onClick.RemoveAllListeners();
    arrow->onClick.AddListener(WhileAlive(self, [](ESGuideInfo* info) { OnClick(info); }));
}

void ESGuideInfoSystem::SetText(ESGuideInfo* self, const std::string& key) {
    if (eng::Text* desc = self->View() ? self->View()->E_DescText() : nullptr) TextFieldHelper::SetTextL10N(desc, key);
}

void ESGuideInfoSystem::OnClick(ESGuideInfo* self) {
    HideGuidePanel(self);
    GuideComponent* guide = GuideComponentSystem::Of(self);
    if (guide && GuideComponentSystem::GetCurGuide(guide)) GuideComponentSystem::GuildNext(guide);
}

}  // namespace forge
