/*
 * Builds the scene side of the forging tables and keeps it in step with the model. A list view
 * adds one table view per table; each finds its parts inside a template object, then shows either
 * the working face or the sign with the unlock price. After that the event handlers at the end
 * take over: wallet changes refresh the views, an unlock turns the face over, a reset changes the
 * picture. Loading runs in coroutines that hold their view by Ref, because the view can be
 * disposed during a wait. The show and refresh steps rely on the nodes found while loading and
 * skip those that are null.
 */
#include "game/views/ForgingTableViews.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableEvents.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/model/NumberUnitConversion.h"
#include "game/model/ProductionLineComponent.h"
#include "game/model/ProductionLineComponentSystem.h"
#include "game/model/WorldComponent.h"
#include "game/model/WorldComponentSystem.h"
#include "game/save/PlayerInfoComponentSystem.h"
#include "game/save/PlayerInfoEvents.h"
#include "game/views/ForgingTableProducingViews.h"
#include "game/views/ForgingTableUpgradeInfoViewComponent.h"
#include "game/views/ViewServices.h"
#include "game/views/WorldViews.h"
#include "live/model/TutorialComponent.h"
#include "ui/widgets/ESGuideFinger.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/tasks/CoTaskHelper.h"
#include "runtime/util/RandomGenerator.h"
#include "platform/services/Services.h"
#include "store/model/AdComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/UIFindHelper.h"
#include "ui/widgets/UIUnlockButtonTemplate.h"

namespace forge {

using TablesView = ForgingTableComponentViewComponentSystem;
using TableView = ForgingTableViewComponentSystem;

namespace {

eng::SpriteRenderer* Renderer(eng::Node* node) { return node ? node->Get<eng::SpriteRenderer>() : nullptr; }

// An empty path means that no sprite is held. The path is cleared together with the release, so a
// second call for the same field does nothing and a sprite is not given back twice.
void ReleaseShown(ForgingTableViewComponent* self, std::string& path) {
    if (path.empty()) return;
    ViewServices::ReleaseSprite(self, self->Id, path);
    path.clear();
}

// Runs a table view's step through a handle, so a button pressed after the view went does nothing.
std::function<void()> OnView(ForgingTableViewComponent* self, void (*step)(ForgingTableViewComponent*)) {
    return WhileAlive(self, step);
}

}  // namespace

FORGE_DESTROY_SYSTEM(ForgingTableViewComponentDestroySystem, ForgingTableViewComponent) {
    // The finger, the skill tree and the mark are made only after the template object is set, so
    // without that object there is no instance to give back.
    if (self->templateObjTransform) {
        ViewServices::ReleaseInstance(self, self->guideObj);
        // Load sets this flag once it has instantiated the template itself. Without the flag the
        // object was handed in from elsewhere and stays alive here.
        if (self->ownsObject) ViewServices::ReleaseInstance(self, self->templateObjTransform);
        ViewServices::ReleaseInstance(self, self->gourndSkillTreeObj);
        ViewServices::ReleaseInstance(self, self->markObj);
    }
    ReleaseShown(self, self->tableSpritePath);
    ReleaseShown(self, self->slimeBodyPath);
    ReleaseShown(self, self->slimeEyePath);
    // The dot sprites have constant addresses instead of a path field, so both colours are
    // released by name. The memos forget them first and so cannot hand out a sprite that has been
    // released.
    self->redDotSprite.Forget();
    self->blueDotSprite.Forget();
    ViewServices::ReleaseSprite(self, self->Id, kUpgradeRedDot);
    ViewServices::ReleaseSprite(self, self->Id, kUpgradeBlueDot);
    self->templateObjTransform.Reset();
    self->esGuideFinger = nullptr;
}

// The result is null for a null table and also for a table whose view has not been added yet,
// which is normal during the staggered loading. Callers have to test it.
ForgingTableViewComponent* ForgingTableViewComponentSystem::Of(ForgingTable* table) {
    return table ? table->GetComponent<ForgingTableViewComponent>() : nullptr;
}

// Walks down from the first world to its first production line and compares config ids there, not
// objects. A missing step on the way, such as a scene without worlds, gives false.
bool ForgingTableViewComponentSystem::IsFirstTableOfFirstWorld(ForgingTable* table) {
    Scene* scene = SceneHelper::DomainScene(table);
    auto* worlds = scene ? scene->GetComponent<WorldComponent>() : nullptr;
    World* first = worlds ? WorldComponentSystem::GetFirstWorld(worlds) : nullptr;
    auto* lines = first ? first->GetComponent<ProductionLineComponent>() : nullptr;
    ProductionLine* line = lines ? ProductionLineComponentSystem::GetFirst(lines) : nullptr;
    auto* tables = line ? line->GetComponent<ForgingTableComponent>() : nullptr;
    return tables && table->configId == tables->firstConfigId;
}

// --- list view -------------------------------------------------------------------------------------------

namespace {

CoTask<> LoadOneTable(Ref<ForgingTable> table, eng::Ref<eng::Node> parent, eng::Vec3 offset) {
    // The tables appear one by one, in random order.
    const int wait = RandomGenerator::RandomNumber(500, 2000);
    CoTask<> pause = UnscaledTimers(table.get())->WaitAsync(wait);
    co_await pause;
    // The table or its parent node may have gone during the pause; then no view is added.
    if (table->IsDisposed() || !parent) co_return;
    Ref<ForgingTableViewComponent> view = table->AddComponent<ForgingTableViewComponent>();
    CoTask<> load = TableView::Load(view, parent.Get(), offset);
    co_await load;
}

}  // namespace

CoTask<> ForgingTableComponentViewComponentSystem::Load(ForgingTableComponentViewComponent* self,
                                                        eng::Node* parentAnchor, eng::Vec3 startOffset,
                                                        eng::Vec3 spacing) {
    Ref<ForgingTableComponentViewComponent> keep = self;
    auto* tables = self->GetParent<ForgingTableComponent>();
    if (!tables) co_return;
    std::vector<CoTask<>> loads;
    int i = 0;
    for (auto& [id, table] : tables->childWithConfigIdDict) {
        // The place follows the order of the dictionary, not the random order of appearance. With
        // a start offset of (1, 0, 0) and a spacing of (2, 0, 0), the third table has n = 2 and
        // gets the offset (5, 0, 0).
        const float n = static_cast<float>(i++);
        loads.push_back(LoadOneTable(table, parentAnchor, startOffset + spacing * n));
    }
    // Waits for all the views first: the refresh below finds its table through Of, which gives
    // null until the view exists.
    co_await CoTaskHelper::WaitAll(loads);
    if (keep->IsDisposed()) co_return;
    NextToUnlockChildShowAsCanUnlock(keep);
}

namespace {

// Calls f on the producing part of every unlocked table; the list is copied first, since starting or
// stopping a table may change the dictionary.
template <class F>
void ForEachUnlockedProducing(ForgingTableComponentViewComponent* self, F&& f) {
    auto* tables = self->GetParent<ForgingTableComponent>();
    if (!tables) return;
    std::vector<Ref<ForgingTable>> unlocked;
    for (auto& [id, table] : tables->childWithConfigIdDictIsUnlock) unlocked.push_back(table);
    for (Ref<ForgingTable>& table : unlocked) {
        if (auto* producing = table->GetComponent<ForgingTableProducingComponent>()) f(producing);
    }
}

}  // namespace

// Covers the tables that are unlocked at the moment of the call; one unlocked later is not started
// by it.
void ForgingTableComponentViewComponentSystem::Start(ForgingTableComponentViewComponent* self) {
    ForEachUnlockedProducing(self, [](ForgingTableProducingComponent* p) { ForgingTableProducingComponentSystem::StartNewForging(p); });
}

void ForgingTableComponentViewComponentSystem::Stop(ForgingTableComponentViewComponent* self) {
    ForEachUnlockedProducing(self, [](ForgingTableProducingComponent* p) { ForgingTableProducingComponentSystem::StopForging(p); });
}

// Which table comes next changes with each unlock, so this runs after the list has loaded and
// again from the unlock event. It refreshes just that one view, and does nothing when there is no
// next table or its view is not there yet.
void ForgingTableComponentViewComponentSystem::NextToUnlockChildShowAsCanUnlock(ForgingTableComponentViewComponent* self) {
    auto* tables = self->GetParent<ForgingTableComponent>();
    ForgingTable* next = tables ? ForgingTableComponentSystem::GetNextToUnlockChild(tables) : nullptr;
    if (ForgingTableViewComponent* view = TableView::Of(next)) TableView::RefreshView(view);
}

// --- one table -------------------------------------------------------------------------------------------

CoTask<> ForgingTableViewComponentSystem::Load(ForgingTableViewComponent* self, eng::Node* parentAnchor,
                                               eng::Vec3 offset) {
    Ref<ForgingTableViewComponent> keep = self;
    eng::Ref<eng::Node> made = co_await ViewServices::Instantiate(keep, kForgingTableTemplate, parentAnchor);
    if (!made) co_return;
    // Set before the further waits, so a view disposed halfway through loading still gives its
    // object back.
    keep->ownsObject = true;
    ForgingTable* table = keep->ModelEntity();
    World* world = table ? ForgingTableSystem::GetWorld(table) : nullptr;
    auto* worldView = world ? world->GetComponent<WorldViewComponent>() : nullptr;
    AudioPlayerView* sound = worldView ? worldView->GetComponent<AudioPlayerView>() : nullptr;
    CoTask<> load = LoadFromObj(keep, made.Get(), offset, sound);
    co_await load;
}

// The order matters: the nodes are found first because the later steps read them. LoadUnlockInfo
// runs for locked tables too, so that a later unlock only has to call ShowUnlockInfo. The unlock
// sign is made only for a table that is still locked.
CoTask<> ForgingTableViewComponentSystem::LoadFromObj(ForgingTableViewComponent* self, eng::Node* obj, eng::Vec3 offset,
                                                      AudioPlayerView* soundPlayer) {
    Ref<ForgingTableViewComponent> keep = self;
    Ref<AudioPlayerView> sound = soundPlayer;
    keep->templateObjTransform = obj;
    // The offset is added to the place where the object already stands, so running this twice on
    // one object would move it twice.
    obj->SetPosition(obj->Position() + offset);
    keep->upgradeInfoPoint = UIFindHelper::FindDeepChild(obj, "升级信息位置");
    keep->tableSpriteRenderer = UIFindHelper::FindDeepChild<eng::SpriteRenderer>(obj, "锻造台");
    keep->upgradeRedDotTransform = UIFindHelper::FindDeepChild(obj, "升级红点");
    if (eng::Node* dot = keep->upgradeRedDotTransform.Get()) keep->upgradeRedDotSpriteRender = Renderer(dot);
    keep->slime = UIFindHelper::FindDeepChild(obj, "锻造史莱姆");
    keep->slimeBodySpriteRenderer = UIFindHelper::FindDeepChild<eng::SpriteRenderer>(obj, "锻造史莱姆/T_红色史莱姆");
    keep->slimeEyeSpriteRenderer = UIFindHelper::FindDeepChild<eng::SpriteRenderer>(obj, "锻造史莱姆/eye/T_红色史莱姆眼睛");
    keep->hammer = UIFindHelper::FindDeepChild(obj, "锻造锤位置");

    co_await LoadGuideFinger(keep);
    if (keep->IsDisposed()) co_return;
    co_await RefreshTableSprite(keep);
    if (keep->IsDisposed()) co_return;
    // Not awaited: the slime's pictures may arrive after the table is shown, and the routine tests
    // for a disposed view itself.
    RefreshTableSlimeSprite(keep).StartDetached();
    co_await LoadUnlockInfo(keep, sound.get());
    if (keep->IsDisposed()) co_return;
    ForgingTable* table = keep->ModelEntity();
    // The lock state is read only now, after the waits above, so a table unlocked while its parts
    // were loading takes the unlocked branch.
    if (table && table->isUnlock) {
        co_await ShowUnlockInfo(keep);
    } else {
        co_await LoadLockInfo(keep);
        if (keep->IsDisposed()) co_return;
        ShowLockInfo(keep);
    }
    if (keep->IsDisposed()) co_return;
    Show(keep);
    RefreshGuideFinger(keep);
}

CoTask<> ForgingTableViewComponentSystem::LoadGuideFinger(ForgingTableViewComponent* self) {
    Ref<ForgingTableViewComponent> keep = self;
    // Every other table keeps a null finger, and the two finger refreshes return at once for it.
    if (!IsFirstTableOfFirstWorld(keep->ModelEntity())) co_return;
    eng::Ref<eng::Node> finger = co_await ViewServices::Instantiate(keep, kFirstTableGuideFinger, keep->templateObjTransform.Get());
    if (!finger) co_return;
    keep->guideObj = finger;
    keep->esGuideFinger = ESGuideFingerSystem::AddTo(keep, UIFindHelper::FindDeepChild(finger.Get(), "3DCanvas/ES_GuideFinger"));
}

CoTask<> ForgingTableViewComponentSystem::RefreshTableSprite(ForgingTableViewComponent* self) {
    Ref<ForgingTableViewComponent> keep = self;
    ForgingTable* table = keep->ModelEntity();
    std::optional<std::string> path = table ? ForgingTableSystem::GetTableSpritePath(table) : std::nullopt;
    // Without a path the present picture stays and nothing is released.
    if (!path || path->empty()) co_return;
    eng::SpriteRenderer* picture = keep->tableSpriteRenderer.Get();
    if (picture && picture->sprite && !keep->tableSpritePath.empty()) {
        // The old medal's picture goes only when another one replaces it.
        if (keep->tableSpritePath != *path) ReleaseShown(keep, keep->tableSpritePath);
    }
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(keep, keep->Id, *path);
    if (!sprite) co_return;
    // Recorded only when the load gave a sprite, so that the field names a sprite that is really
    // held and can be released later.
    keep->tableSpritePath = *path;
    if (eng::SpriteRenderer* shown = keep->tableSpriteRenderer.Get()) shown->sprite = std::move(sprite);
}

CoTask<> ForgingTableViewComponentSystem::RefreshTableSlimeSprite(ForgingTableViewComponent* self) {
    Ref<ForgingTableViewComponent> keep = self;
    ForgingTable* table = keep->ModelEntity();
    // The item decides the slime's colours. A table without an item, or with one that has no
    // config row, leaves here before the old sprites are released and keeps what it shows.
    if (!table || table->itemId < 1) co_return;
    const DocForgingItem* row = GameTables().TbForgingItem.GetOrDefault(table->itemId);
    if (!row) co_return;
    ReleaseShown(keep, keep->slimeBodyPath);
    ReleaseShown(keep, keep->slimeEyePath);
    // Copied out of the row before the first wait, so the steps after it do not depend on the row.
    std::string body = row->SlimeBodyPath;
    std::string eye = row->SlimeEyePath;
    std::shared_ptr<eng::Sprite> bodySprite = co_await ViewServices::LoadSprite(keep, keep->Id, body);
    if (keep->IsDisposed()) co_return;
    keep->slimeBodyPath = body;
    // A failed load leaves the renderer's present sprite in place instead of blanking it.
    if (eng::SpriteRenderer* shown = keep->slimeBodySpriteRenderer.Get(); shown && bodySprite) shown->sprite = bodySprite;
    std::shared_ptr<eng::Sprite> eyeSprite = co_await ViewServices::LoadSprite(keep, keep->Id, eye);
    if (keep->IsDisposed()) co_return;
    keep->slimeEyePath = eye;
    if (eng::SpriteRenderer* shown = keep->slimeEyeSpriteRenderer.Get(); shown && eyeSprite) shown->sprite = eyeSprite;
}

// Prepares the parts of the working face without showing them: the canvas with its upgrade button,
// the hammer, and the views of the producing part.
CoTask<> ForgingTableViewComponentSystem::LoadUnlockInfo(ForgingTableViewComponent* self, AudioPlayerView* soundPlayer) {
    Ref<ForgingTableViewComponent> keep = self;
    Ref<AudioPlayerView> sound = soundPlayer;
    eng::Node* obj = keep->templateObjTransform.Get();
    eng::Node* canvasNode = UIFindHelper::FindDeepChild(obj, "3DCanvas");
    keep->threeDCanvasTransform = canvasNode;
    if (auto* canvas = canvasNode ? canvasNode->Get<eng::Canvas>() : nullptr)
        canvas->worldCamera = ViewServices::MainCamera(keep.get());
    if (auto* open = UIFindHelper::FindDeepChild<eng::Button>(canvasNode, "打开升级界面按钮")) {
        // Clearing the listeners first keeps one press from opening the panel twice, which would
        // close it again since Show works as a toggle.
        open->onClick.RemoveAllListeners();
        open->onClick.AddListener(OnView(keep.get(), &ShowUpgradeInfo));
    }
    // The canvas and the hammer stay off until ShowUnlockInfo turns them on, because a locked
    // table passes through here as well.
    if (canvasNode) canvasNode->SetActive(false);
    if (eng::Node* hammer = keep->hammer.Get()) hammer->SetActive(false);
    ForgingTable* table = keep->ModelEntity();
    auto* producing = table ? table->GetComponent<ForgingTableProducingComponent>() : nullptr;
    // A table without a producing part keeps its upgrade button but gets neither a producing view
    // nor the text view that hangs on it.
    if (!producing) co_return;
    Ref<ForgingTableProducingViewComponent> producingView = producing->AddComponent<ForgingTableProducingViewComponent>();
    Ref<ForgingTableTextViewComponent> text = producingView->AddComponent<ForgingTableTextViewComponent>();
    ForgingTableTextViewComponentSystem::Load(text, canvasNode);
    co_await ForgingTableProducingViewComponentSystem::Load(producingView, obj, sound.get());
}

CoTask<> ForgingTableViewComponentSystem::ShowUnlockInfo(ForgingTableViewComponent* self) {
    Ref<ForgingTableViewComponent> keep = self;
    // This node is null for a table that was unlocked when it loaded, since LoadLockInfo never ran
    // for it.
    if (eng::Node* lock = keep->unLockInfoTransform.Get()) lock->SetActive(false);
    if (eng::Node* canvas = keep->threeDCanvasTransform.Get()) canvas->SetActive(true);
    ForgingTable* table = keep->ModelEntity();
    if (!table) co_return;
    const DocForgingTable& row = ForgingTableSystem::DocData(table);
    eng::Node* obj = keep->templateObjTransform.Get();
    // An unlock event and the load may both ask for the face: the decorations are made once.
    if (!keep->gourndSkillTreeObj) {
        eng::Ref<eng::Node> tree = co_await ViewServices::Instantiate(keep, row.GrounSkillTreeTemplatePath,
                                                                      UIFindHelper::FindDeepChild(obj, "地板技能树位置"));
        if (keep->IsDisposed()) co_return;
        // Two calls can both find the field empty and both make a tree. The one that returns
        // second finds the field filled and gives its own copy back, so the destroy system has
        // exactly one to release.
        if (keep->gourndSkillTreeObj) ViewServices::ReleaseInstance(keep.get(), tree);
        else keep->gourndSkillTreeObj = tree;
    }
    // Started without waiting, so that loading the dot's sprite does not hold up the decorations.
    RefreshRedDot(keep).StartDetached();
    if (!keep->markObj) {
        eng::Ref<eng::Node> mark = co_await ViewServices::Instantiate(keep, row.MarkTemplatePath,
                                                                      UIFindHelper::FindDeepChild(obj, "矿车痕迹位置"));
        if (keep->IsDisposed()) co_return;
        // The same test as for the skill tree: the first mark to arrive stays, a second one is
        // released.
        if (keep->markObj) ViewServices::ReleaseInstance(keep.get(), mark);
        else keep->markObj = mark;
    }
    // LoadLockInfo may have hidden the slime and LoadUnlockInfo has hidden the hammer; both come
    // back once the decorations stand.
    if (eng::Node* slime = keep->slime.Get()) slime->SetActive(true);
    if (eng::Node* hammer = keep->hammer.Get()) hammer->SetActive(true);
}

CoTask<> ForgingTableViewComponentSystem::LoadLockInfo(ForgingTableViewComponent* self) {
    Ref<ForgingTableViewComponent> keep = self;
    keep->unLockInfoTransform = UIFindHelper::FindDeepChild(keep->templateObjTransform.Get(), "解锁信息位置");
    // Without this node in the template there is no sign, and the slime is not hidden either.
    if (!keep->unLockInfoTransform) co_return;
    Ref<UIUnlockButtonTemplate> sign = keep->AddComponent<UIUnlockButtonTemplate>();
    co_await UIUnlockButtonTemplateSystem::Load(sign, ViewServices::MainCamera(keep.get()), kForgingTableLockInfo,
                                                keep->unLockInfoTransform.Get(), kUnlockSpriteAffordable,
                                                kUnlockSpriteLocked);
    // The sign is an entity of its own and can go while the view stays, so both are tested before
    // the price and the listener are set.
    if (keep->IsDisposed() || sign->IsDisposed()) co_return;
    ForgingTable* table = keep->ModelEntity();
    if (table) {
        UIUnlockButtonTemplateSystem::SetUnlockCostTest(
            sign, TextFieldHelper::GetMoneyFormat(NumberUnitConversion::ToUnit(ForgingTableSystem::GetUnlockCost(table), 1000)));
    }
    if (eng::Button* button = sign->UnlockBtn()) {
        button->onClick.RemoveAllListeners();
        // The press goes through a handle on the view, so it does nothing once the view is gone.
        // The coroutine is started detached because a listener cannot await it.
        button->onClick.AddListener(
            WhileAlive(keep.get(), [](ForgingTableViewComponent* view) { Unlock(view).StartDetached(); }));
    }
    if (eng::Node* slime = keep->slime.Get()) slime->SetActive(false);
}

// Only the sign and the dot are left to set here: LoadUnlockInfo has already switched off the
// canvas and the hammer, and LoadLockInfo the slime.
void ForgingTableViewComponentSystem::ShowLockInfo(ForgingTableViewComponent* self) {
    if (eng::Node* lock = self->unLockInfoTransform.Get()) lock->SetActive(true);
    if (eng::Node* dot = self->upgradeRedDotTransform.Get()) dot->SetActive(false);
}

// Called after the face has been chosen, so the object does not appear half set. The refresh then
// brings the sign, the dot and the finger in line with the current wallet.
void ForgingTableViewComponentSystem::Show(ForgingTableViewComponent* self) {
    if (eng::Node* obj = self->templateObjTransform.Get()) obj->SetActive(true);
    RefreshView(self);
}

namespace {

// The upgrade panels refreshed in one pass of the table views over a wallet change. Every unlocked table
// refreshes its world's panel, and nothing the pass does changes what a panel shows, so after the first
// refresh a panel only asks for its button sprite again. Compared, never followed. The pass also keeps the
// panel of the world last asked, as the views come world by world.
struct PanelPass {
    std::vector<const ForgingTableUpgradeInfoViewComponent*> refreshed;
    World* world = nullptr;
    ForgingTableUpgradeInfoViewComponent* panel = nullptr;

    // Looks the panel up only when the world changes. For tables A1, A2, B1 in worlds A and B it
    // asks at A1 and at B1, and A2 gets the kept one. A null panel is not remembered, so a world
    // without one is asked again for each of its unlocked tables.
    ForgingTableUpgradeInfoViewComponent* PanelOf(World* of) {
        if (of != world || !panel) {
            world = of;
            panel = WorldViewComponentSystem::UpgradePanelOf(of);
        }
        return panel;
    }
};

// The pass is null when a single view is refreshed, and shared when a wallet change goes through
// all of them.
void RefreshTableView(ForgingTableViewComponent* self, PanelPass* pass) {
    ForgingTable* table = self->ModelEntity();
    if (!table) return;
    // A locked table gets a null world here, which skips both the panel and the dot; only its sign
    // and the fingers are refreshed.
    World* world = table->isUnlock ? ForgingTableSystem::GetWorld(table) : nullptr;
    if (world) {
        auto* panel = pass ? pass->PanelOf(world) : WorldViewComponentSystem::UpgradePanelOf(world);
        if (panel) {
            // With three unlocked tables in one world, the first gives its panel a full
            // RefreshView and the other two call RefreshViewAgain on it.
            if (pass &&
                std::find(pass->refreshed.begin(), pass->refreshed.end(), panel) != pass->refreshed.end()) {
                ForgingTableUpgradeInfoViewComponentSystem::RefreshViewAgain(panel);
            } else {
                ForgingTableUpgradeInfoViewComponentSystem::RefreshView(panel);
                if (pass) pass->refreshed.push_back(panel);
            }
        }
        TableView::RefreshRedDot(self).StartDetached();
    }
    if (auto* sign = self->GetComponent<UIUnlockButtonTemplate>()) {
        // Only a view that has been through LoadLockInfo has a sign. The pre-unlock state is
        // worked out once, used for the sign and handed on to CanUnlock.
        const bool preUnlocked = ForgingTableSystem::IsPreUnlock(table);
        UIUnlockButtonTemplateSystem::RefreshView(sign, !preUnlocked,
                                                  ForgingTableSystem::CanUnlock(table, preUnlocked));
    }
    // The order counts: the first call can only hide the finger, the second shows or hides it by
    // the tutorial step and so has the last word.
    TableView::RefreshGuideFinger(self);
    TableView::RefreshFirstGuideFinger(self);
}

}  // namespace

// There is no pass to remember earlier panels, so each call refreshes the world's panel in full.
void ForgingTableViewComponentSystem::RefreshView(ForgingTableViewComponent* self) { RefreshTableView(self, nullptr); }

namespace {

// The dot once its sprite is had: blue and shown while a reset is due, else red and shown while a level
// can be bought.
void ShowRedDot(ForgingTableViewComponent* self, bool reset, const std::shared_ptr<eng::Sprite>& sprite) {
    // Without a sprite the dot keeps its old picture, but its visibility is still set below.
    if (eng::SpriteRenderer* dot = self->upgradeRedDotSpriteRender.Get(); dot && sprite) dot->sprite = sprite;
    if (reset) {
        if (eng::Node* dot = self->upgradeRedDotTransform.Get()) dot->SetActive(true);
        return;
    }
    // Whether a level can be bought is asked here, after any wait for the sprite, so money spent
    // in the meantime counts. The reset flag is still the one from the moment the sprite was asked
    // for.
    ForgingTable* table = self->ModelEntity();
    if (eng::Node* dot = self->upgradeRedDotTransform.Get())
        dot->SetActive(table && ForgingTableSystem::CanLevelUpgrade(table));
}

// Takes the view as a Ref by value, so the handle lives in the coroutine for the length of the
// load.
CoTask<> LoadRedDot(Ref<ForgingTableViewComponent> self, bool reset) {
    std::shared_ptr<eng::Sprite> sprite =
        co_await ViewServices::LoadSprite(self, self->Id, reset ? kUpgradeBlueDot : kUpgradeRedDot);
    if (self->IsDisposed()) co_return;
    ShowRedDot(self.get(), reset, sprite);
}

}  // namespace

// An ordinary function that returns a task, not a coroutine: the common case, a sprite already
// loaded, is dealt with before it returns, and only a sprite that still has to load goes on to
// LoadRedDot.
CoTask<> ForgingTableViewComponentSystem::RefreshRedDot(ForgingTableViewComponent* self) {
    ForgingTable* table = self->ModelEntity();
    const bool reset = table && ForgingTableSystem::CanResetUpgrade(table);
    // Every money refresh asks again; a sprite loaded already is put on inside the call, as the load's
    // task would do, and a completed task is handed back.
    AddressableContainerComponent* assets = table ? ViewServices::TryAssets(self) : nullptr;
    // Static, so that the frequent wallet refreshes do not build these strings anew each time.
    static const std::string red = kUpgradeRedDot;
    static const std::string blue = kUpgradeBlueDot;
    // Each colour has its own memo, so changing between red and blue does not lose the other
    // sprite.
    LoadedSpriteMemo& memo = reset ? self->blueDotSprite : self->redDotSprite;
    std::shared_ptr<eng::Sprite> sprite;
    // Without a table there is nothing to show and a finished task goes back. Without the asset
    // container the memo cannot be asked, and the sprite goes through the normal load.
    if (!table || (assets && memo.TryGet(assets, self->Id, reset ? blue : red, sprite))) {
        if (table && !self->IsDisposed()) ShowRedDot(self, reset, sprite);
        CoTask<> done = CoTask<>::Create(true);
        done.SetResult();
        return done;
    }
    return LoadRedDot(self, reset);
}

// Never shows the finger, only hides it. It is left as it is while the wallet's first-upgrade flag
// is set and the table can level up; in every other case it goes.
void ForgingTableViewComponentSystem::RefreshGuideFinger(ForgingTableViewComponent* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    if (!finger || finger->IsDisposed()) return;
    ForgingTable* table = self->ModelEntity();
    PlayerInfoComponent* wallet = table ? PlayerInfoComponentSystem::Get(table) : nullptr;
    if (wallet && wallet->isFirstCanUpgradeForgeTable && ForgingTableSystem::CanLevelUpgrade(table)) return;
    ESGuideFingerSystem::HideWindow(finger);
}

void ForgingTableViewComponentSystem::RefreshFirstGuideFinger(ForgingTableViewComponent* self) {
    ESGuideFinger* finger = self->esGuideFinger.get();
    if (!finger || finger->IsDisposed()) return;
    // The tutorial's step 7 points at the table once the wallet holds 150 coins.
    ForgingTable* table = self->ModelEntity();
    PlayerInfoComponent* wallet = table ? PlayerInfoComponentSystem::Get(table) : nullptr;
    Scene* scene = SceneHelper::DomainScene(self);
    auto* guide = scene ? scene->GetComponent<GuideComponent>() : nullptr;
    // Both conditions have to hold: at step 7 with 149 coins the finger is hidden, with exactly
    // 150 it is shown, and at another step it is hidden whatever the wallet holds.
    if (guide && guide->curId == 7 && wallet && wallet->money >= 150) {
        ESGuideFingerSystem::ShowWindow(finger);
    } else {
        ESGuideFingerSystem::HideWindow(finger);
    }
}

// The listener of the button on the table's canvas. It opens or closes the world's panel, ends the
// first-upgrade hint where that is due, and then announces the press.
void ForgingTableViewComponentSystem::ShowUpgradeInfo(ForgingTableViewComponent* self) {
    ViewServices::PlayUpgradeSound(self);
    ForgingTable* table = self->ModelEntity();
    if (auto* panel = table ? WorldViewComponentSystem::UpgradePanelOf(ForgingTableSystem::GetWorld(table)) : nullptr)
        ForgingTableUpgradeInfoViewComponentSystem::Show(panel, table);
    if (table && IsFirstTableOfFirstWorld(table)) {
        PlayerInfoComponent* wallet = PlayerInfoComponentSystem::Get(table);
        ESGuideFinger* finger = self->esGuideFinger.get();
        // The hint counts as followed only if the finger was really on show. The flag has to be
        // cleared before the refresh, since RefreshGuideFinger leaves the finger alone while the
        // flag is set and a level can be bought.
        if (wallet->isFirstCanUpgradeForgeTable && ForgingTableSystem::CanLevelUpgrade(table) && finger && finger->isShow) {
            wallet->isFirstCanUpgradeForgeTable = false;
            RefreshGuideFinger(self);
        }
    }
    Scene* scene = SceneHelper::DomainScene(self);
    // Published after the panel has been switched, and also when the world has no panel.
    if (scene) EventSystem::Instance()->Publish(scene, OpenForgeUpgradeUIEvent{self});
}

CoTask<> ForgingTableViewComponentSystem::Unlock(ForgingTableViewComponent* self) {
    Ref<ForgingTableViewComponent> keep = self;
    ForgingTable* table = keep->ModelEntity();
    // A refused unlock ends here without sound or vibration. The face is not turned over in this
    // routine; the handler of ForgingTableUnlockEvent does that.
    if (!table || !ForgingTableSystem::Unlock(table)) co_return;
    // The unlock runs model code that may reach this view, so it is tested again before the sound
    // and the vibration.
    if (keep->IsDisposed()) co_return;
    ViewServices::PlayUpgradeSound(keep.get());
    ViewServices::Vibrate(keep.get());
}

void ForgingTableViewComponentSystem::AddItemToPlace(ForgingTableViewComponent* self, ForgingTableItem* item) {
    if (!item) return;
    ForgingTable* table = self->ModelEntity();
    auto* producing = table ? table->GetComponent<ForgingTableProducingComponent>() : nullptr;
    if (!producing) return;
    // The model side comes first, so the item belongs to the producing part even when one of the
    // views is missing and the movement below is left out.
    producing->CurrentItem = item;
    producing->AddChild(item);
    auto* itemView = item->GetComponent<ForgingItemViewComponent>();
    eng::Node* root = itemView ? itemView->templateObjTransform.Get() : nullptr;
    auto* producingView = producing->GetComponent<ForgingTableProducingViewComponent>();
    eng::Node* anchor = producingView ? producingView->itemPoint.Get() : nullptr;
    // Without the item's own object or the place on the table there is nothing to move.
    if (!root || !anchor) return;
    root->SetParent(anchor, true);
    eng::TweenPosition(*root, anchor->Position(), 0.3f);
    eng::TweenRotation(*root, {0.0f, 0.0f, 90.0f}, 0.3f);
    if (eng::Node* obj = self->templateObjTransform.Get())
        eng::TweenLocalRotation(*root, obj->EulerAngles(), 0.3f);
}

// --- events ----------------------------------------------------------------------------------------------

namespace {

// Every table view of every line of every world (`unlockedOnly`: unlocked lines and tables).
void ForEachTableView(Scene* scene, bool unlockedOnly, const std::function<void(ForgingTableViewComponent*)>& f) {
    auto* worlds = scene->GetComponent<WorldComponent>();
    if (!worlds) return;
    // The views are gathered before the first call to f, so f may change the dictionaries walked
    // here without upsetting the loops.
    std::vector<Ref<ForgingTableViewComponent>> views;
    views.reserve(64);
    for (auto& [worldId, world] : worlds->worlds) {
        auto* lines = world->GetComponent<ProductionLineComponent>();
        if (!lines) continue;
        // The filter applies to lines and tables; all worlds are visited either way.
        auto& lineSet = unlockedOnly ? lines->childWithConfigIdDictIsUnlock : lines->childWithConfigIdDict;
        for (auto& [lineId, line] : lineSet) {
            auto* tables = line->GetComponent<ForgingTableComponent>();
            if (!tables) continue;
            auto& tableSet = unlockedOnly ? tables->childWithConfigIdDictIsUnlock : tables->childWithConfigIdDict;
            for (auto& [tableId, table] : tableSet) {
                // Tables whose view is not made yet are left out; they read the current state when
                // they load.
                if (ForgingTableViewComponent* view = TableView::Of(table)) views.emplace_back(view);
            }
        }
    }
    for (Ref<ForgingTableViewComponent>& view : views) {
        // An earlier call to f may have disposed a view further down the list.
        if (!view->IsDisposed()) f(view.get());
    }
}

void TrackTable(const char* event, std::vector<int32_t> values) { eng::Analytics().TrackCustomEvent(event, std::move(values)); }

// Every table view over one wallet change, each world's panel refreshed in full once.
void RefreshEveryTableView(Scene* scene) {
    // Local to one wallet change: its bare pointers and its list of refreshed panels must not be
    // carried over to the next one.
    PanelPass pass;
    // Locked tables are included, because their sign shows whether the unlock can be paid.
    ForEachTableView(scene, false, [&pass](ForgingTableViewComponent* v) { RefreshTableView(v, &pass); });
}

}  // namespace

FORGE_EVENT(MoneyRefreshEventForgingTableRefresh, SceneType::Client, MoneyRefreshEvent) {
    RefreshEveryTableView(scene);
    co_return;
}

FORGE_EVENT(DiamondRefreshEventForgingTableRefresh, SceneType::Client, DiamondRefreshEvent) {
    RefreshEveryTableView(scene);
    co_return;
}

FORGE_EVENT(RemoveAdAllEventForgingTableRefresh, SceneType::Client, RemoveAdAllEvent) {
    // Only the dots are refreshed, and only on unlocked tables: ShowLockInfo hides the dot of a
    // locked one, and RefreshRedDot could turn it on again.
    ForEachTableView(scene, true, [](ForgingTableViewComponent* v) { TableView::RefreshRedDot(v).StartDetached(); });
    co_return;
}

FORGE_EVENT(EnableAdAllEventForgingTableRefresh, SceneType::Client, EnableAdAllEvent) {
    ForEachTableView(scene, true, [](ForgingTableViewComponent* v) { TableView::RefreshRedDot(v).StartDetached(); });
    co_return;
}

FORGE_EVENT(ForgeTableModifyRareEventRefresh, SceneType::Client, ForgeTableModifyRareEvent) {
    // A table without a view needs nothing here, as its load reads the item id when it gets that
    // far.
    if (ForgingTableViewComponent* view = TableView::Of(a.data.get())) TableView::RefreshTableSlimeSprite(view).StartDetached();
    co_return;
}

FORGE_EVENT(ForgingTableResetUpgradeEventRefreshView, SceneType::Client, ForgingTableResetUpgradeEvent) {
    ForgingTable* table = a.data.get();
    if (!table) co_return;
    // The reset can change the path of the table's picture; RefreshTableSprite compares it with
    // the one held and releases the old sprite only if they differ.
    if (ForgingTableViewComponent* view = TableView::Of(table)) TableView::RefreshTableSprite(view).StartDetached();
    if (auto* panel = WorldViewComponentSystem::UpgradePanelOf(ForgingTableSystem::GetWorld(table)))
        ForgingTableUpgradeInfoViewComponentSystem::RefreshView(panel);
    if (ForgingTableViewComponent* view = TableView::Of(table)) TableView::RefreshRedDot(view).StartDetached();
    TrackTable("KDV_Ad_Reward_2", {table->configId, table->medal});
    co_return;
}

FORGE_EVENT(ForgingTableUnlockEventShowNextToUnlock, SceneType::Client, ForgingTableUnlockEvent) {
    Ref<ForgingTable> table = a.data;
    if (!table) co_return;
    // If the unlock comes before the view exists, there is no face to turn over: the load that
    // follows finds the table unlocked and shows the working face itself.
    if (Ref<ForgingTableViewComponent> view = TableView::Of(table.get())) {
        co_await TableView::ShowUnlockInfo(view);
    }
    // The table may have gone while the decorations were loading, and its parent is needed below
    // to find the next one.
    if (table->IsDisposed()) co_return;
    auto* tables = table->GetParent<ForgingTableComponent>();
    if (auto* list = tables ? tables->GetComponent<ForgingTableComponentViewComponent>() : nullptr)
        TablesView::NextToUnlockChildShowAsCanUnlock(list);
    eng::Analytics().LevelTotalEvent();
    TrackTable("KDV_Ad_Reward_3", {table->configId});
}

// Only reports the table's config id and level; no view is refreshed from here.
FORGE_EVENT(ForgingTableLevelUpgradeEventRefreshView, SceneType::Client, ForgingTableLevelUpgradeEvent) {
    if (ForgingTable* table = a.data.get()) TrackTable("KDV_Ad_Reward_1", {table->configId, table->level});
    co_return;
}

}  // namespace forge
