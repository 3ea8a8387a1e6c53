/*
 * Runs the upgrade panel of one forging table at a time: it loads the panel hidden, places it by
 * the table, fills in its figures and sells levels. Load must finish binding the elements before
 * Show has anything to move or fill. Show sets the table and the shown flag that RefreshView,
 * RefreshViewAgain and OnUpgrade test before they act, and Hide clears both. A press goes through
 * OnUpgrade to the table's model and comes back as a full refresh, a sound and an effect. Sprites
 * and effects load in detached tasks, so a refresh counter and disposal checks decide whether a
 * late result may still be used.
 */
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/NumericalCalculationComponent.h"
#include "game/model/WorldComponent.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIReset.h"
#include "game/views/ForgingTableViews.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViews.h"
#include "ui/widgets/ESGuideFinger.h"
#include "live/model/LiveSaveComponents.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/util/CsFormat.h"
#include "ui/assets/LoadedSpriteMemo.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/TouchComponent.h"
#include "ui/effects/VfxHelper.h"
#include "ui/helper/UIButton.h"
#include "ui/helper/ViewBehaviourExtension.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/UIFindHelper.h"
#include "ui/view/ViewBinding.h"
#include "ui/view/ViewDeclarations.h"
#include "ui/window/UIComponent.h"

namespace forge {

using Ext = ViewBehaviourExtension;
using PanelSystem = ForgingTableUpgradeInfoViewComponentSystem;

namespace {

// The panel's elements, under its canvas "3DCanvas".
constexpr const char* kCanvas = "3DCanvas";
// These paths start below the canvas: Load searches from the canvas node, and Declare puts the
// canvas name in front for the content check.
constexpr const char* kBg = "Bg";
constexpr const char* kUpgradeButtonPath = "Bg/升级按钮";
constexpr const char* kUpgradeCostImagePath = "Bg/升级按钮/货币图标";
constexpr const char* kUpgradeCostTextPath = "Bg/升级按钮/升级费用文本";
constexpr const char* kLevelTextPath = "Bg/等级文本";
constexpr const char* kStarPointPath = "Bg/星级";
constexpr const char* kLevelProgressPath = "Bg/等级分段进度条背景/等级分段进度条";
constexpr const char* kLevelProgressEndPath = "Bg/等级分段进度条背景/等级分段终点图标";
constexpr const char* kIncomeTimeTextPath = "Bg/生产时间/时间文本";
constexpr const char* kIncomeTextPath = "Bg/单个收入/收入文本";
constexpr const char* kResetButtonPath = "Bg/重置按钮";
constexpr const char* kResetButtonTextPath = "Bg/重置按钮/重置文本";
// How far the panel keeps from the sides of the view, in world units.
constexpr float kScreenMargin = 0.1f;

// Returns a bool so that the declarations can be chained with && in one static initialiser; a
// false result would end the chain there.
template <class K>
bool Declare(const char* getter, const char* path, const char* kind) {
    // An empty path stands for the canvas itself, which must get no trailing slash.
    return ViewDeclarations::AddElement({&ForgingTableUpgradeInfoViewComponent::StaticType, getter,
                                         *path ? std::string(kCanvas) + "/" + path : std::string(kCanvas),
                                         kind, &detail::HasKind<K>});
}

// The content check proves that the panel's template has every element the panel reads, of its kind.
[[maybe_unused]] const bool kElementsDeclared =
    Declare<eng::Canvas>("canvas", "", "eng::Canvas") &&
    Declare<eng::Button>("upgradeButton", kUpgradeButtonPath, "eng::Button") &&
    Declare<eng::Image>("upgradeButtonImage", kUpgradeButtonPath, "eng::Image") &&
    Declare<UIButton>("upgradePress", kUpgradeButtonPath, "UIButton") &&
    Declare<eng::Image>("upgradeCostImage", kUpgradeCostImagePath, "eng::Image") &&
    Declare<eng::Text>("upgradeCostText", kUpgradeCostTextPath, "eng::Text") &&
    Declare<eng::Text>("levelText", kLevelTextPath, "eng::Text") &&
    Declare<eng::Node>("starPoint", kStarPointPath, "eng::Node") &&
    Declare<eng::Image>("levelProgressImage", kLevelProgressPath, "eng::Image") &&
    Declare<eng::Image>("levelProgressEndImage", kLevelProgressEndPath, "eng::Image") &&
    Declare<eng::Text>("getIncomeTimeText", kIncomeTimeTextPath, "eng::Text") &&
    Declare<eng::Text>("getIncomeText", kIncomeTextPath, "eng::Text") &&
    Declare<eng::Button>("resetButton", kResetButtonPath, "eng::Button") &&
    Declare<eng::Image>("resetButtonImage", kResetButtonPath, "eng::Image") &&
    Declare<eng::Text>("resetButtonText", kResetButtonTextPath, "eng::Text");

template <class K>
K* Find(eng::Node* root, const char* path) {
    return UIFindHelper::FindDeepChild<K>(root, path);
}

Scene* SceneOf(Entity* e) {
    return SceneHelper::DomainScene(e);
}

// Runs a panel step through a handle, so a press that outlives the panel does nothing.
std::function<void()> OnPanel(ForgingTableUpgradeInfoViewComponent* self,
                              void (*step)(ForgingTableUpgradeInfoViewComponent*)) {
    return WhileAlive(self, step);
}

// Which button the panel offers for its table.
enum class PanelButton { Reset, Max, Upgrade };

// The order matters: a table that needs a reset gets Reset before the maximum is looked at.
// Upgrade is the remainder, so it also covers a table that cannot pay for its next level.
PanelButton ButtonOf(ForgingTable* t) {
    if (ForgingTableSystem::RequireResetUpgrade(t)) return PanelButton::Reset;
    if (ForgingTableSystem::IsMaxReset(t) && ForgingTableSystem::IsMaxLevel(t)) return PanelButton::Max;
    return PanelButton::Upgrade;
}

// Grey is only a look: the button stays active, and a press on it still reaches OnUpgrade, where
// the model decides whether a level is bought.
const char* UpgradeSpriteOf(ForgingTable* t) {
    return ForgingTableSystem::CanLevelUpgrade(t) ? kUpgradeAffordableSprite : kUpgradeGreySprite;
}

// Puts the sprite on the image once it is loaded, unless a later refresh has asked for another one since.
CoTask<> LoadButtonSprite(Ref<ForgingTableUpgradeInfoViewComponent> self, eng::Ref<eng::Image> image,
                          const char* address) {
    // Taken before the wait and compared after it. If the count was 4 here and a refresh raises it
    // to 5 during the load, this sprite is dropped and the newer request decides the image.
    const uint64_t asked = self->refreshCount;
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(self, self->Id, address);
    if (!sprite || self->IsDisposed() || self->refreshCount != asked) co_return;
    // The image is held by a handle and looked up after the wait, because its node can go while
    // the sprite loads.
    if (eng::Image* target = image.Get()) target->sprite = std::move(sprite);
}

// The button sprites, each with its memo of the finished load.
struct ButtonSprite {
    // The address is the key that callers pass, compared as a pointer; path holds the same text as
    // a string, so a lookup in the memo need not build one at every refresh.
    const char* address;
    std::string path;
    // A pointer to member, because this table is shared by all panels while each panel keeps its
    // own memos.
    LoadedSpriteMemo ForgingTableUpgradeInfoViewComponent::*memo;
};
// The table is built on the first call and lives on, so the returned reference stays valid.
const ButtonSprite& ButtonSpriteOf(const char* address) {
    static const ButtonSprite sprites[] = {
        {kUpgradeAffordableSprite, kUpgradeAffordableSprite,
         &ForgingTableUpgradeInfoViewComponent::affordableSprite},
        {kUpgradeGreySprite, kUpgradeGreySprite, &ForgingTableUpgradeInfoViewComponent::greySprite},
        {kUpgradeResetSprite, kUpgradeResetSprite, &ForgingTableUpgradeInfoViewComponent::resetSprite},
    };
    // This compares pointers, not text: callers must pass one of the three sprite constants
    // themselves, since an equal string stored elsewhere would not match.
    for (const ButtonSprite& s : sprites)
        if (s.address == address) return s;
    throw InvalidOperationException(std::string("the upgrade panel has no button sprite ") + address);
}

// The load above; a sprite loaded already goes on inside the call, as the load's task would put it on.
void SetButtonSprite(ForgingTableUpgradeInfoViewComponent* self, const eng::Ref<eng::Image>& image,
                     const char* address) {
    // An unknown address throws here, before any load is started.
    const ButtonSprite& button = ButtonSpriteOf(address);
    AddressableContainerComponent* assets = ViewServices::TryAssets(self);
    std::shared_ptr<eng::Sprite> sprite;
    // A memo hit puts the sprite on within this call, so the button does not show its former
    // sprite while a task runs. A hit without a sprite leaves the image as it is.
    if (assets && (self->*button.memo).TryGet(assets, self->Id, button.path, sprite)) {
        if (!sprite || self->IsDisposed()) return;
        if (eng::Image* target = image.Get()) target->sprite = std::move(sprite);
        return;
    }
    // Callers raise refreshCount before they come here, so the task starts with the new count and
    // any load still under way from an earlier refresh is outdated.
    LoadButtonSprite(self, image, address).StartDetached();
}

// The sprite of the button a refresh shows (the reset button's image, or the upgrade button's), remembered
// for the refreshes that follow while nothing changes.
void ShowButtonSprite(ForgingTableUpgradeInfoViewComponent* self, bool onReset, const char* address) {
    // Both values are kept together because the sprite alone does not tell which image it belongs
    // on: the grey one is used on either button. The address is a constant, so keeping the bare
    // pointer is enough.
    self->shownOnReset = onReset;
    self->shownButtonSprite = address;
    SetButtonSprite(self, onReset ? self->resetButtonImage : self->upgradeButtonImage, address);
}

CoTask<> PlayUpgradeVfxTask(Ref<ForgingTableUpgradeInfoViewComponent> self) {
    ViewObjectPoolContainer* pools = ViewServices::TryPools(self.get());
    eng::Button* button = self->upgradeButton.Get();
    if (!pools || !button) co_return;
    // The effect is fetched under the upgrade button, so it moves with the panel.
    eng::Ref<eng::Node> vfx =
        co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kUpgradeCoinVfx, &button->GetNode());
    // The panel went during the fetch, before a token existed for its destroy step to cancel, so
    // the effect has to be given back here.
    if (self->IsDisposed()) {
        ViewServices::Recycle(self.get(), vfx);
        co_return;
    }
    eng::Node* obj = vfx.Get();
    if (!obj) co_return;
    obj->SetActive(true);
    if (auto* particles = obj->GetInChildren<eng::ParticleEffect>(true)) particles->Play();
    auto token = std::make_shared<CoCancellationToken>();
    // The panel remembers the newest token alone. With purchases 100 ms apart the second replaces
    // the first here, while the first task still holds its own token and recycles its effect when
    // its wait ends.
    self->cancellationToken1 = token;
    // The effect stays for 1000 ms of scaled time, or until the destroy step cancels the token;
    // both ways lead on to the recycling below.
    CoTask<> wait = ScaledTimers(self.get())->WaitAsync(1000, token);
    co_await wait;
    ViewServices::Recycle(self.get(), vfx);
}

// The diamond icon of the open main screen's currency bar, or null.
eng::Node* CurrencyDiamondIcon(Entity* from) {
    // Every link is tested, since the main screen, its view or its currency bar may not be there;
    // the caller then flies no diamond.
    UIMain* main = UIMainSystem::Of(from);
    UIMainViewComponent* view = main ? main->View() : nullptr;
    ESCurrency* bar = view ? view->ESCurrency() : nullptr;
    eng::Image* icon = bar && bar->View() ? bar->View()->E_DiamondIcon() : nullptr;
    return icon ? &icon->GetNode() : nullptr;
}

void FlyStarDiamond(ForgingTableUpgradeInfoViewComponent* self, int32_t diamond) {
    eng::Node* icon = CurrencyDiamondIcon(self);
    eng::Image* star = self->levelProgressEndImage.Get();
    Scene* scene = SceneOf(self);
    if (!icon || !star || !scene) return;
    const eng::Vec3 end = icon->Position();
    // The star icon belongs to the panel in the world and the diamond icon to the screen's
    // interface, so the star's place is converted to the interface's coordinates first. Without a
    // result the flight starts where it ends.
    const eng::Vec3 start = UIUtil::WorldObjToUIPosition(scene, icon, &star->GetNode()).value_or(end);
    UIUtil::FlyADiamond(scene, start, end, diamond).StartDetached();
}

// The height in the world below which the panel's top must stay: the lower edge of the open main screen's
// currency bar, which draws over the panel, else the top of the main camera's view.
float TopOfView(ForgingTableUpgradeInfoViewComponent* self, const eng::Camera& camera) {
    // The orthographic size is half the height of the view: a camera at y = 2 with size 5 sees up
    // to 7, and the margin makes the limit 6.9.
    const float top = camera.GetNode().Position().y + camera.orthographicSize - kScreenMargin;
    UIMain* main = UIMainSystem::Of(self);
    UIMainViewComponent* view = main ? main->View() : nullptr;
    ESCurrency* bar = view ? view->ESCurrency() : nullptr;
    eng::Node* barNode = bar && bar->View() ? bar->View()->uiTransform.Get() : nullptr;
    eng::Canvas* canvas = barNode ? barNode->GetInParent<eng::Canvas>() : nullptr;
    // A bar that is missing or hidden covers nothing, so the view's own edge counts.
    if (!canvas || !barNode->ActiveInHierarchy()) return top;
    // The bar is measured on its own canvas, so its corners go through screen pixels, which both
    // cameras share, before they can be compared with the world. The lowest corner is the bar's
    // lower edge.
    float lowest = INFINITY;
    for (const eng::Vec3& corner : eng::GetWorldCorners(*barNode))
        lowest = std::min(lowest, eng::WorldToScreenPoint(canvas->EventCamera(), corner).y);
    // Stays infinite when no corner gave a usable height; such a value must not reach the
    // conversion below.
    if (!std::isfinite(lowest)) return top;
    const float below = camera.ScreenToWorldPoint({0.0f, lowest, 0.0f}).y - kScreenMargin;
    // The bar can lower the limit but not raise it above the view.
    return std::min(top, below);
}

// Keeps the panel's background inside the main camera's view, so that a table near the side of the world
// gets a panel whose button can be reached, and a table high on the screen one whose level line stays
// clear of the currency bar (it comes down over its table rather than under the bar).
void KeepInView(ForgingTableUpgradeInfoViewComponent* self, eng::Node* panel) {
    // Reads the background's place in the world, so the panel must already stand at its table's
    // point when this runs.
    eng::Camera* camera = ViewServices::MainCamera(self);
    eng::Node* bg = Find<eng::Node>(Find<eng::Node>(panel, kCanvas), kBg);
    if (!camera || !bg) return;
    // Corner 0 is the lower left and corner 2 the upper right; two opposite corners give all four
    // edges.
    const std::array<eng::Vec3, 4> corners = eng::GetWorldCorners(*bg);
    const float left = corners[0].x;
    const float right = corners[2].x;
    const float centre = camera->GetNode().Position().x;
    // Half the width of the view less the margin: size 5 at an aspect of 0.5 gives 2.5 - 0.1 =
    // 2.4.
    const float half = camera->orthographicSize * camera->Aspect() - kScreenMargin;
    float shift = 0.0f;
    // A panel as wide as the view or wider cannot fit between both sides, so it is centred and
    // overhangs equally. Testing this first keeps the two cases below from pushing it out on the
    // other side.
    if (right - left >= 2.0f * half) {
        shift = centre - (left + right) / 2.0f;
    } else if (left < centre - half) {
        // With centre 0, half 2.4 and a panel from -3 to -1, the shift is 0 - 2.4 + 3 = 0.6, which
        // brings the left edge to -2.4.
        shift = centre - half - left;
    } else if (right > centre + half) {
        shift = centre + half - right;
    }
    const float limit = TopOfView(self, *camera);
    // Zero or negative: a top at 7.4 under a limit of 6.9 gives -0.5. The panel is never moved up.
    const float down = corners[2].y > limit ? limit - corners[2].y : 0.0f;
    // The background is measured but the panel's root is moved, so everything in the panel shifts
    // by the same amount.
    if (shift != 0.0f || down != 0.0f) panel->SetPosition(panel->Position() + eng::Vec3{shift, down, 0.0f});
}

}  // namespace

// --- star slots ------------------------------------------------------------------------------------------

void ForgingTableStarImage::Load(eng::Node* slot) {
    // The first node is the look of a star reached, the second that of one not reached. ShowImg1
    // and ShowImg2 switch both nodes at once, so the two looks do not overlap.
    _img1 = UIFindHelper::FindDeepChild(slot, "星级达到");
    _img2 = UIFindHelper::FindDeepChild(slot, "星级未达到");
}

void ForgingTableStarImage::ShowImg1() {
    Ext::SetActiveEx(_img1.Get(), true);
    Ext::SetActiveEx(_img2.Get(), false);
}

void ForgingTableStarImage::ShowImg2() {
    Ext::SetActiveEx(_img1.Get(), false);
    Ext::SetActiveEx(_img2.Get(), true);
}

// --- the panel -------------------------------------------------------------------------------------------

FORGE_TEMPLATE_VIEW(ForgingTableUpgradeInfoViewComponent, kUpgradePanelTemplate);

// Ends the waiting effect first, then gives back sprites and instances, and clears the state last.
FORGE_DESTROY_SYSTEM(ForgingTableUpgradeInfoViewComponentDestroySystem,
                     ForgingTableUpgradeInfoViewComponent) {
    // The latest effect returns to its pool at once; earlier ones when their second is over.
    if (self->cancellationToken1 && !self->cancellationToken1->IsDispose())
        self->cancellationToken1->Cancel();
    self->cancellationToken1.reset();
    // The memos are dropped before the sprites they remember are released.
    self->affordableSprite.Forget();
    self->greySprite.Forget();
    self->resetSprite.Forget();
    // Released under the same entity id that the loads used as their key.
    for (const char* sprite : {kUpgradeAffordableSprite, kUpgradeGreySprite, kUpgradeResetSprite})
        ViewServices::ReleaseSprite(self, self->Id, sprite);
    // The finger hangs under the panel's upgrade button, so it is released before the panel that
    // contains it.
    ViewServices::ReleaseInstance(self, self->guideFingerObj);
    ViewServices::ReleaseInstance(self, self->templateObjTransform);
    self->forgingTableStarImageList.clear();
    self->modelEntity = nullptr;
    self->esGuideFinger = nullptr;
    self->isShow = false;
}

// A tap on nothing, or on the screen's interface, closes the current world's panel.
FORGE_EVENT(HideForgingTableUpgradeInfoEventHide, SceneType::Client, HideForgingTableUpgradeInfoEvent) {
    // The panel is reached through the current world; with no world, a disposed one or no panel
    // there is nothing to close.
    auto* worlds = scene->GetComponent<WorldComponent>();
    World* world = worlds ? worlds->currentWorld.get() : nullptr;
    if (auto* panel =
            world && !world->IsDisposed() ? WorldViewComponentSystem::UpgradePanelOf(world) : nullptr)
        PanelSystem::Hide(panel);
    co_return;
}

// The press component sits on the same node as the button. Null before Load has bound the button,
// or once its node is gone.
UIButton* ForgingTableUpgradeInfoViewComponent::UpgradePress() const {
    eng::Button* button = upgradeButton.Get();
    return button ? button->GetNode().Get<UIButton>() : nullptr;
}

CoTask<> ForgingTableUpgradeInfoViewComponentSystem::Load(ForgingTableUpgradeInfoViewComponent* self,
                                                          eng::Node* parent) {
    // The handle replaces the bare pointer for the rest of the task, which goes on after waits
    // during which the panel can be disposed.
    Ref<ForgingTableUpgradeInfoViewComponent> keep = self;
    eng::Ref<eng::Node> panel = co_await ViewServices::Instantiate(keep, kUpgradePanelTemplate, parent);
    if (!panel) co_return;
    keep->templateObjTransform = panel;
    eng::Node* canvasNode = Find<eng::Node>(panel.Get(), kCanvas);
    if (auto* canvas = canvasNode ? canvasNode->Get<eng::Canvas>() : nullptr)
        canvas->worldCamera = ViewServices::MainCamera(keep.get());

    // The upgrade button's path is searched twice and the reset button's as well, because the
    // button and its image are separate components of one node.
    keep->upgradeButton = Find<eng::Button>(canvasNode, kUpgradeButtonPath);
    keep->upgradeButtonImage = Find<eng::Image>(canvasNode, kUpgradeButtonPath);
    keep->upgradeCostImage = Find<eng::Image>(canvasNode, kUpgradeCostImagePath);
    keep->upgradeCostText = Find<eng::Text>(canvasNode, kUpgradeCostTextPath);
    keep->levelText = Find<eng::Text>(canvasNode, kLevelTextPath);
    keep->starPoint = Find<eng::Node>(canvasNode, kStarPointPath);
    keep->levelProgressImage = Find<eng::Image>(canvasNode, kLevelProgressPath);
    keep->levelProgressEndImage = Find<eng::Image>(canvasNode, kLevelProgressEndPath);
    keep->getIncomeTimeText = Find<eng::Text>(canvasNode, kIncomeTimeTextPath);
    keep->getIncomeText = Find<eng::Text>(canvasNode, kIncomeTextPath);
    keep->resetButton = Find<eng::Button>(canvasNode, kResetButtonPath);
    keep->resetButtonText = Find<eng::Text>(canvasNode, kResetButtonTextPath);
    keep->resetButtonImage = Find<eng::Image>(canvasNode, kResetButtonPath);

    // A tap buys one level on release; holding buys one after 300 ms and then one every 100 ms, and the
    // release buys once more.
    if (UIButton* press = keep->UpgradePress()) {
        // Both actions run OnUpgrade. A hold of 520 ms tries at 300, 400 and 500 ms and again on
        // release: four purchases, if the table can take them.
        press->pointUpAction.push_back(OnPanel(keep.get(), &OnUpgrade));
        press->AddLongPressAction(OnPanel(keep.get(), &OnUpgrade));
    }
    if (eng::Button* reset = keep->resetButton.Get()) {
        // Clears what the button had before, so one tap runs the reset step once.
        reset->onClick.RemoveAllListeners();
        reset->onClick.AddListener(WhileAlive(keep.get(), [](ForgingTableUpgradeInfoViewComponent* p) {
            OnOpenResetUI(p).StartDetached();
        }));
    }
    if (eng::Node* stars = keep->starPoint.Get()) {
        // The order of the children is the order of the stars: RefreshView lights the slots by
        // their index in this list.
        for (eng::Node* slot : stars->Children()) {
            ForgingTableStarImage star;
            star.Load(slot);
            keep->forgingTableStarImageList.push_back(star);
        }
    }
    co_await LoadGuideFinger(keep);
    if (keep->IsDisposed()) co_return;
    // The panel starts hidden with isShow false, so the first Show opens it instead of closing it.
    Hide(keep);
}

CoTask<> ForgingTableUpgradeInfoViewComponentSystem::LoadGuideFinger(
    ForgingTableUpgradeInfoViewComponent* self) {
    Ref<ForgingTableUpgradeInfoViewComponent> keep = self;
    eng::Button* button = keep->upgradeButton.Get();
    // One finger per panel; without the button there is nowhere to put it.
    if (keep->esGuideFinger || !button) co_return;
    eng::Ref<eng::Node> finger =
        co_await ViewServices::Instantiate(keep, kFirstTableGuideFinger, &button->GetNode());
    // Tested again because another call can have added its finger during the wait above.
    if (!finger || keep->esGuideFinger) {
        // Two loads raced: the first finger stays.
        ViewServices::ReleaseInstance(keep.get(), finger);
        co_return;
    }
    // The button is looked up afresh, as the pointer taken before the wait may no longer hold.
    if (eng::Button* buttonNow = keep->upgradeButton.Get())
        ESGuideFingerSystem::FitUnderButton(finger.Get(), buttonNow->GetNode());
    keep->guideFingerObj = finger;
    keep->esGuideFinger = ESGuideFingerSystem::AddTo(keep, finger.Get());
    // Hidden from the start; RefreshGuideFinger decides when it appears.
    ESGuideFingerSystem::HideWindow(keep->esGuideFinger.get());
}

void ForgingTableUpgradeInfoViewComponentSystem::RefreshGuideFinger(
    ForgingTableUpgradeInfoViewComponent* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    if (!finger || finger->IsDisposed()) return;
    Scene* scene = SceneOf(self);
    auto* guide = scene ? scene->GetComponent<GuideComponent>() : nullptr;
    const DocGuide* step = guide ? GameTables().TbGuide.GetOrDefault(guide->curId) : nullptr;
    // The finger shows at guide step 8 and at no other. No guide, or a current id without a row in
    // the table, hides it too.
    if (step && step->Id == 8) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

void ForgingTableUpgradeInfoViewComponentSystem::Show(ForgingTableUpgradeInfoViewComponent* self,
                                                      ForgingTable* table) {
    // Works as a toggle: a call while the panel is open closes it, whichever table is passed. Open
    // at table A, a call for B closes it, and the next call for B opens it there.
    if (self->isShow) {
        Hide(self);
        return;
    }
    if (!table || table->IsDisposed()) return;
    // The place is set before KeepInView, which corrects it. A table without a view or an anchor
    // leaves the panel where it last stood.
    if (eng::Node* panel = self->templateObjTransform.Get()) {
        ForgingTableViewComponent* tableView = ForgingTableViewComponentSystem::Of(table);
        if (eng::Node* point = tableView ? tableView->upgradeInfoPoint.Get() : nullptr)
            panel->SetPosition(point->Position());
        panel->SetActive(true);
        KeepInView(self, panel);
    }
    // The flag and the table must be set before RefreshView, which returns at once without them.
    self->isShow = true;
    self->modelEntity = table;
    RefreshView(self);
}

void ForgingTableUpgradeInfoViewComponentSystem::Hide(ForgingTableUpgradeInfoViewComponent* self) {
    // May be called on a panel that is hidden already, as Load does. Clearing the table makes a
    // late press or refresh end without effect.
    Ext::SetActiveEx(self->templateObjTransform.Get(), false);
    self->isShow = false;
    self->modelEntity = nullptr;
}

void ForgingTableUpgradeInfoViewComponentSystem::RefreshView(ForgingTableUpgradeInfoViewComponent* self) {
    ForgingTable* t = self->modelEntity.get();
    if (!self->isShow || !t || t->IsDisposed()) return;
    // Raised before any sprite is asked for, so a load begun by an earlier refresh cannot
    // overwrite the one chosen below.
    ++self->refreshCount;
    NumericalCalculationComponent* numbers = NumericalCalculationComponent::Instance();

    const FormatArg level[] = {t->level};
    TextFieldHelper::SetTextL10N(self->levelText.Get(), kUpgradeLevelKey, level);
    const int32_t stars = ForgingTableSystem::Star(t);
    for (size_t i = 0; i < self->forgingTableStarImageList.size(); ++i) {
        // With 3 stars, slots 0, 1 and 2 show the reached look and the rest the other. More stars
        // than slots simply light them all.
        if (static_cast<int32_t>(i) < stars) {
            self->forgingTableStarImageList[i].ShowImg1();
        } else {
            self->forgingTableStarImageList[i].ShowImg2();
        }
    }
    eng::Image* fill = self->levelProgressImage.Get();
    if (fill) {
        // The share of the way to the next star: segment 3 of an interval of 10 fills 0.3. The
        // casts keep the fraction. Reset and Max replace this value below.
        fill->SetFillAmount(static_cast<float>(ForgingTableSystem::LevelSegment(t)) /
                            static_cast<float>(numbers->StarInterval()));
    }
    // The time is worked out in single precision, which keeps about seven digits: 1.6 s can come out as
    // 1.5999999, and cut to a tenth it would show as 1.5 s. A few of a float's last steps under a tenth are
    // that tenth.
    const double exact = NumericalCalculationComponentSystem::GetProductingAItemTime(numbers, t);
    // The factor adds about 0.00000048 of the value: 1.5999999 becomes about 1.6000007 and shows
    // as 1.6, while 1.59 still shows as 1.5.
    const double seconds = NumberUnitConversion::KeepDecimalPlace(exact * (1.0 + 0x1p-21), 1);
    if (eng::Text* text = self->getIncomeTimeText.Get()) text->SetText(CsFormat("{0}s", seconds));
    if (eng::Text* text = self->getIncomeText.Get())
        text->SetText(
            NumberUnitConversion::ToUnit(NumericalCalculationComponentSystem::GetIncome(numbers, t), 1000));
    if (eng::Text* text = self->upgradeCostText.Get())
        text->SetText(NumberUnitConversion::ToUnit(ForgingTableSystem::GetLevelUpgradeCost(t), 1000));

    // Each case sets both buttons and the end icon, since the panel is reused and would otherwise
    // keep what the last table left.
    switch (ButtonOf(t)) {
    case PanelButton::Reset:
        Ext::SetActive(self->upgradeButton.Get(), false);
        Ext::SetActive(self->resetButton.Get(), true);
        TextFieldHelper::SetTextL10N(self->resetButtonText.Get(), kUpgradeResetKey);
        // A table waiting for its reset shows a full bar, whatever its segment gave above.
        if (fill) fill->SetFillAmount(1.0f);
        ShowButtonSprite(self, true, kUpgradeResetSprite);
        Ext::SetActive(self->levelProgressEndImage.Get(), false);
        break;
    case PanelButton::Max:
        Ext::SetActive(self->upgradeButton.Get(), false);
        // The reset button serves as the plate for the MAX text. A tap on it opens nothing,
        // because OnOpenResetUI asks the table again whether it needs a reset.
        Ext::SetActive(self->resetButton.Get(), true);
        if (eng::Text* text = self->resetButtonText.Get()) text->SetText("MAX");
        if (fill) fill->SetFillAmount(1.0f);
        ShowButtonSprite(self, true, kUpgradeGreySprite);
        Ext::SetActive(self->levelProgressEndImage.Get(), false);
        break;
    case PanelButton::Upgrade:
        Ext::SetActive(self->upgradeButton.Get(), true);
        ShowButtonSprite(self, false, UpgradeSpriteOf(t));
        Ext::SetActive(self->resetButton.Get(), false);
        Ext::SetActive(self->levelProgressEndImage.Get(), true);
        break;
    }
}

// A light refresh for callers who know that the table is unchanged: it renews the button's sprite
// and leaves texts, stars, bar and visibility alone. After a change of level or money RefreshView
// is needed.
void ForgingTableUpgradeInfoViewComponentSystem::RefreshViewAgain(ForgingTableUpgradeInfoViewComponent* self) {
    ForgingTable* t = self->modelEntity.get();
    if (!self->isShow || !t || t->IsDisposed()) return;
    ++self->refreshCount;
    // Nothing has changed since the last refresh: its button and sprite stand.
    if (self->shownButtonSprite) {
        // Goes to SetButtonSprite directly, since the remembered image and address are already
        // right. The raised count has outdated any pending load, so the sprite must be asked for
        // again.
        SetButtonSprite(self, self->shownOnReset ? self->resetButtonImage : self->upgradeButtonImage,
                        self->shownButtonSprite);
        return;
    }
    // Reached when no sprite has been remembered yet; the choice follows the same cases as
    // RefreshView and is remembered for the next time.
    switch (ButtonOf(t)) {
    case PanelButton::Reset:
        ShowButtonSprite(self, true, kUpgradeResetSprite);
        break;
    case PanelButton::Max:
        ShowButtonSprite(self, true, kUpgradeGreySprite);
        break;
    case PanelButton::Upgrade:
        ShowButtonSprite(self, false, UpgradeSpriteOf(t));
        break;
    }
}

void ForgingTableUpgradeInfoViewComponentSystem::OnUpgrade(ForgingTableUpgradeInfoViewComponent* self) {
    // Both handles are taken first, because the purchase can have effects that dispose the panel
    // or the table; both are tested again below.
    Ref<ForgingTableUpgradeInfoViewComponent> keep = self;
    Ref<ForgingTable> table = self->modelEntity;
    // A release that comes after the panel closed has no table to buy for.
    if (!self->isShow || !table || table->IsDisposed()) return;
    const ForgingTableLevelUpgradeEvent result = ForgingTableSystem::LevelUpgrade(table.get());
    // A refused purchase ends here, without sound, effect or vibration.
    if (!result.isUpgrade || keep->IsDisposed()) return;
    ViewServices::PlayUpgradeSound(keep.get());
    RefreshView(keep);
    PlayUpgradeVfx(keep);
    ViewServices::Vibrate(keep.get());
    // A diamond flies when this level completed a star, carrying the amount the model reported.
    if (result.isStarUpgrede) FlyStarDiamond(keep, result.diamond);
    if (table->IsDisposed()) return;
    // Ends a running hold once the next level cannot be bought; otherwise the long press would
    // keep calling this step.
    if (!ForgingTableSystem::CanLevelUpgrade(table.get())) {
        if (UIButton* press = keep->UpgradePress()) press->IsLongPress(false);
    }
    if (ForgingTableViewComponent* view = ForgingTableViewComponentSystem::Of(table.get()))
        ForgingTableViewComponentSystem::RefreshRedDot(view).StartDetached();
}

void ForgingTableUpgradeInfoViewComponentSystem::PlayUpgradeVfx(ForgingTableUpgradeInfoViewComponent* self) {
    // Each purchase starts its own task, so quick purchases show overlapping effects.
    PlayUpgradeVfxTask(self).StartDetached();
}

CoTask<> ForgingTableUpgradeInfoViewComponentSystem::OnOpenResetUI(
    ForgingTableUpgradeInfoViewComponent* self) {
    Ref<ForgingTableUpgradeInfoViewComponent> keep = self;
    // Played before the checks, so a tap on the MAX plate sounds as well.
    ViewServices::PlayUpgradeSound(keep.get());
    Ref<ForgingTable> table = keep->modelEntity;
    // The need is asked of the table at the moment of the tap, not read from the button, which
    // shows the state of the last refresh.
    if (!table || table->IsDisposed() || !ForgingTableSystem::RequireResetUpgrade(table.get())) co_return;
    Scene* scene = SceneOf(keep.get());
    if (auto* ui = scene ? scene->GetComponent<UIComponent>() : nullptr)
        co_await UIComponentSystem::ShowWindow<UIReset>(ui, table.get());
}

}  // namespace forge
