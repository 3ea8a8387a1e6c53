/*
 * Shows a forging table at work: the figure's animation, the effects and sounds of each stroke,
 * the item fading in, its cart and the floating text. Handlers at the end turn model events into
 * calls: a start makes a cart and an item view, a stroke sets a new fade goal, a completion moves
 * the item to the cart, a stop discards the carts. The start, hand-off and stop share the id of
 * the cart standing by. Loads and timers suspend these steps, so state is tested again after
 * waits. Item views borrow pooled objects and can return them while hidden.
 */
#include "game/views/ForgingTableProducingViews.h"

#include <algorithm>

#include "boosts/model/BoostOfferEvents.h"
#include "game/model/ForgingTableComponentSystem.h"
#include "game/model/ForgingTableProducingComponentSystem.h"
#include "game/model/GameTables.h"
#include "game/model/GameTimers.h"
#include "game/views/MineCarViews.h"
#include "game/views/ViewServices.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/tween/TweenAnimation.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "runtime/entity/LiveEntity.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/AEvent.h"
#include "runtime/events/EventSystem.h"
#include "runtime/events/SystemTypes.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/util/RandomGenerator.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/camera/CameraComponent.h"
#include "ui/effects/VisualHelpers.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/pool/ViewPoolObject.h"
#include "ui/view/UIFindHelper.h"

namespace forge {

using ProducingViews = ForgingTableProducingViewComponentSystem;
using ItemView = ForgingItemViewComponentSystem;
using TextView = ForgingTableTextViewComponentSystem;

namespace {

// Null both when the node is gone and when it has no sprite renderer, so callers need a single
// test.
eng::SpriteRenderer* RendererOf(const eng::Ref<eng::Node>& node) {
    eng::Node* n = node.Get();
    return n ? n->Get<eng::SpriteRenderer>() : nullptr;
}

// The sprite shown on a node's renderer, or null.
bool HasSprite(const eng::Ref<eng::Node>& node) {
    // True needs a renderer with a sprite on it. GiveBackView asks this before it reads the fade
    // from the material.
    eng::SpriteRenderer* r = RendererOf(node);
    return r && r->sprite;
}

// Every stroke restarts the punch: the node's animations are listed first, as GetAll lists them, but on the
// stack while they are few.
void RestartPunch(eng::Node* node) {
    constexpr size_t kFew = 8;
    eng::TweenAnimation* few[kFew];
    size_t count = 0;
    for (const auto& b : node->Behaviours()) {
        eng::TweenAnimation* animation = b->As<eng::TweenAnimation>();
        if (!animation || !b->IsAlive()) continue;
        // The ninth live animation finds the array full. Nothing has been restarted yet at that
        // point, so the list from GetAll restarts each animation once and the array is dropped.
        if (count == kFew) {
            for (eng::TweenAnimation* each : node->GetAll<eng::TweenAnimation>()) each->Restart();
            return;
        }
        few[count++] = animation;
    }
    for (size_t i = 0; i < count; ++i) few[i]->Restart();
}

}  // namespace

// --- producing view ------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ForgingTableProducingViewComponentAwakeSystem, ForgingTableProducingViewComponent) {
    // 0 means that no cart stands by. StartForging stores the id of the new cart here, and
    // TransportItemToCar leaves -1 once it has taken the cart.
    self->currentStandByMineCarViewInstanceId = 0;
}

FORGE_DESTROY_SYSTEM(ForgingTableProducingViewComponentDestroySystem, ForgingTableProducingViewComponent) {
    ViewServices::ReleaseInstance(self, self->forgingVfxObject);
    ProducingViews::RemoveCrazyForgingVfx(self);
    // Both hammer sprites are released under the owner id that ShowHammer loads them with.
    ViewServices::ReleaseSprite(self, self->Id, kBlueHammerSprite);
    ViewServices::ReleaseSprite(self, self->Id, kHammerSprite);
    // A hand-off wait in progress ends at once; the rare badge and the drag stay as they were.
    if (auto token = self->cancellationToken2) token->Cancel();
    self->audioPlayerView = nullptr;
}

// The view hangs on the table's producing component and not on the table itself, hence the two
// steps. A missing link at either step gives null.
ForgingTableProducingViewComponent* ForgingTableProducingViewComponentSystem::Of(ForgingTable* table) {
    auto* producing = table ? table->GetComponent<ForgingTableProducingComponent>() : nullptr;
    return producing ? producing->GetComponent<ForgingTableProducingViewComponent>() : nullptr;
}

CoTask<> ForgingTableProducingViewComponentSystem::Load(ForgingTableProducingViewComponent* self, eng::Node* tableObj,
                                                        AudioPlayerView* soundPlayer) {
    Ref<ForgingTableProducingViewComponent> keep = self;
    // The table's node can be destroyed while the effect loads. This reference then tests false,
    // and the look-ups below are not made on a dead node.
    eng::Ref<eng::Node> table = tableObj;
    keep->audioPlayerView = soundPlayer;
    keep->vfxPoint = UIFindHelper::FindDeepChild(tableObj, "锻造特效位置");
    ForgingTable* model = ForgingTableProducingComponentSystem::Table(keep->GetParent<ForgingTableProducingComponent>());
    std::string vfxPath = model ? ForgingTableSystem::DocData(model).VFXPath : std::string();
    eng::Ref<eng::Node> vfx = co_await ViewServices::Instantiate(keep, vfxPath, keep->vfxPoint.Get());
    if (keep->IsDisposed() || !table) co_return;
    keep->forgingVfxObject = vfx;
    Ref<MineCarComponentViewComponent> cars = keep->AddComponent<MineCarComponentViewComponent>();
    MineCarComponentViewComponentSystem::Load(cars, table.Get());
    keep->itemPoint = UIFindHelper::FindDeepChild(table.Get(), "锻造物体位置");
    keep->hammerTransform = UIFindHelper::FindDeepChild(table.Get(), "锻造史莱姆/锻造锤位置/锻造锤");
    // Must come after forgingVfxObject is set, since StopVFX works on that field. It keeps the
    // effect still until PlayVFX plays it on a stroke.
    StopVFX(keep);
    keep->npcTransform = UIFindHelper::FindDeepChild(table.Get(), "锻造史莱姆");
    if (eng::Node* npc = keep->npcTransform.Get()) {
        // The first child that has an animator on it or below it wins, inactive ones included.
        for (eng::Node* child : npc->Children()) {
            if (auto* animator = child->GetInChildren<eng::Animator>(true)) {
                keep->npcAnimator = animator;
                break;
            }
        }
    }
    // No wait lies between finding the animator and storing the hashes, so NpcPlayForging and
    // NpcPlayIdle, which test only the animator, do not meet one without its hashes.
    keep->idleAnimationHash = eng::Animator::StringToHash("idle");
    keep->forgeAnimationHash = eng::Animator::StringToHash("forge");
}

// Works in two stages, the cart and then the item's view, each loaded across a wait. The item may
// be finished or disposed during either, so its state is read again after each wait. With
// doNotGenerateCar the first stage is skipped and the id standing by stays as it was.
CoTask<> ForgingTableProducingViewComponentSystem::StartForging(ForgingTableProducingViewComponent* self,
                                                                Ref<ForgingTableItem> item, bool doNotGenerateCar) {
    Ref<ForgingTableProducingViewComponent> keep = self;
    if (!item || item->IsDisposed()) co_return;
    if (!doNotGenerateCar) {
        auto* cars = keep->GetComponent<MineCarComponentViewComponent>();
        if (!cars) co_return;
        // The cart is the item's from the moment it exists, so an item finished while its cart still loads
        // waits for it instead of finding no cart.
        Ref<MineCarViewComponent> car = MineCarComponentViewComponentSystem::NewCar(cars);
        const int64_t carId = car->InstanceId();
        keep->currentStandByMineCarViewInstanceId = carId;
        CoTask<int64_t> load = MineCarComponentViewComponentSystem::LoadCar(cars, car);
        const int64_t loaded = co_await load;
        if (keep->IsDisposed()) co_return;
        // An answer of 0 clears the id only while it still names this cart. During the load a
        // completion may have set it to -1, or a newer start may have stored the id of another
        // cart, and neither may be overwritten.
        if (loaded == 0 && keep->currentStandByMineCarViewInstanceId == carId) keep->currentStandByMineCarViewInstanceId = 0;
    }
    // An item that already has a view stops here, so a second start for the same item does not add
    // another one.
    if (item->IsDisposed() || item->GetComponent<ForgingItemViewComponent>()) co_return;
    // An item finished while its cart was loading rides already: its view goes straight onto the cart.
    Ref<MineCarViewComponent> riding = item->GetParent<MineCarViewComponent>();
    Ref<ForgingItemViewComponent> view = item->AddComponent<ForgingItemViewComponent>();
    CoTask<> load = ItemView::Load(view, riding ? riding->ItemPoint.Get() : keep->itemPoint.Get());
    co_await load;
    if (!riding || view->IsDisposed()) co_return;
    // The completion events of a riding item passed before it had a view, so their effect is made
    // up for here: the fade stops and the object gets at once the size that TransportItemToCar
    // would have eased it to.
    ItemView::StopProgress(view);
    if (eng::Node* root = view->templateObjTransform.Get())
        root->SetLocalScale(eng::Vec3{1.0f, 1.0f, 1.0f} * (item->GetComponent<ForgingTableItemRareComponent>() ? 0.9f : 0.6f));
}

namespace {

CoTask<> PlayVFX(Ref<ForgingTableProducingViewComponent> self, Ref<ForgingTableItem> item, int32_t maxCount) {
    auto* producing = self->GetParent<ForgingTableProducingComponent>();
    if (!producing) co_return;
    Ref<ForgingTableProducingComponent> model = producing;
    // What follows comes playVfxTime after the stroke was announced, while PlayForgingAnimation
    // triggers the figure without waiting for it.
    CoTask<> wait = ScaledTimers(self.get())->WaitAsync(model->playVfxTime);
    co_await wait;
    if (self->IsDisposed()) co_return;
    // The view is looked up after the wait because it may still have been loading when the stroke
    // began. Without one only the fade and the punch are skipped; particles, text and sound still
    // play.
    if (auto* view = item ? item->GetComponent<ForgingItemViewComponent>() : nullptr) {
        // Waking alone would not do: the update puts the view back to sleep as long as this flag
        // is off.
        view->isUpdate = true;
        EventSystem::Instance()->Wake(view);
        view->targetProgress = ForgingTableProducingComponentSystem::CurrentItemProgress(model, maxCount);
        ItemView::Punch(view);
    }
    if (eng::Node* vfx = self->forgingVfxObject.Get()) {
        if (auto* particles = vfx->GetInChildren<eng::ParticleEffect>(true)) particles->Play();
    }
    if (auto* text = self->GetComponent<ForgingTableTextViewComponent>()) TextView::Show(text).StartDetached();
    // The number indexes three sounds, so it has to lie in 0 to 2; the code relies on the upper
    // bound being exclusive.
    const int r = RandomGenerator::RandomNumber(0, 3);
    if (AudioPlayerView* player = self->audioPlayerView.get()) {
        const char* sounds[] = {kSoundForging1, kSoundForging2, kSoundForging3};
        AudioPlayerViewSystem::PlaySoundByTemplate(player, sounds[r]).StartDetached();
    }
}

}  // namespace

void ForgingTableProducingViewComponentSystem::PlayForgingAnimation(ForgingTableProducingViewComponent* self,
                                                                    Ref<ForgingTableItem> item, float speed,
                                                                    int32_t maxCount) {
    PlayVFX(self, std::move(item), maxCount).StartDetached();
    NpcPlayForging(self, speed);
}

// Hands a finished item to the cart that stood by for it: takes the cart, waits for its load if
// needed, makes the item its child and eases the picture over. A rare item gets its badge and the
// cart a higher drag once the move is over.
CoTask<> ForgingTableProducingViewComponentSystem::TransportItemToCar(ForgingTableProducingViewComponent* self,
                                                                      Ref<ForgingTableItem> item) {
    Ref<ForgingTableProducingViewComponent> keep = self;
    if (!item) co_return;
    Ref<MineCarComponentViewComponent> cars = keep->GetComponent<MineCarComponentViewComponent>();
    Ref<MineCarViewComponent> car =
        cars ? MineCarComponentViewComponentSystem::GetACar(cars, keep->currentStandByMineCarViewInstanceId) : nullptr;
    // The cart is claimed before the first wait. The next start can store its own cart's id
    // meanwhile, and this hand-off will not touch it again.
    keep->currentStandByMineCarViewInstanceId = -1;
    if (car && car->isLoading) {
        // The task is copied out of the cart, so the wait does not hang on a field of a cart that
        // may be disposed meanwhile.
        CoTask<> loading = car->loading;
        co_await loading;
    }
    if (item->IsDisposed()) co_return;
    // A cart whose load brought no object counts as missing too. The tests stand after the wait
    // because the view, the cart list and the cart can each go away during it.
    if (keep->IsDisposed() || !car || car->IsDisposed() || !car->templateObjTransform) {
        // No cart to carry it: the item is lost.
        if (car && cars && !cars->IsDisposed()) MineCarComponentViewComponentSystem::RemoveACar(cars, car->InstanceId());
        item->Dispose();
        co_return;
    }
    car->forgingTableItem = item;
    // This makes the cart the item's parent, which is how StartForging recognises an item that
    // rides already and how OnRareInfo finds the cart to stop.
    car->AddChild(item.get());
    if (eng::Node* picture = car->carImageTrans.Get()) picture->SetActive(true);
    MineCarViewComponentSystem::EnableSimulate(car);
    const bool rare = item->GetComponent<ForgingTableItemRareComponent>() != nullptr;
    auto* view = item->GetComponent<ForgingItemViewComponent>();
    if (eng::Node* root = view ? view->templateObjTransform.Get() : nullptr) {
        // The object changes parent first and is then eased to the local origin of ItemPoint, so
        // it glides onto the cart over 0.8 seconds while its scale goes to 0.9 for a rare item or
        // 0.6 for another.
        root->SetParent(car->ItemPoint.Get(), true);
        eng::TweenLocalPosition(*root, {}, 0.8f);
        eng::TweenScale(*root, rare ? 0.9f : 0.6f, 0.8f);
    }
    // The token is held in a local as well as in the field. A later hand-off replaces the field
    // without cancelling this wait, and each run goes on testing its own token.
    auto token = std::make_shared<CoCancellationToken>();
    keep->cancellationToken2 = token;
    CoTask<> wait = ScaledTimers(keep.get())->WaitAsync(800, token);
    co_await wait;
    // A common item needs nothing more after the move. The item and the cart are tested
    // separately, since either may have been disposed during the wait.
    if (token->IsDispose() || !rare || item->IsDisposed()) co_return;
    if (auto* shown = item->GetComponent<ForgingItemViewComponent>()) ItemView::ControlRareInfo(shown, true);
    if (!car->IsDisposed()) {
        if (eng::Rigidbody2D* body = car->rb2D.Get()) body->SetDrag(6.0f);
    }
}

// Discards the cart standing by, together with an item it already carries. An item still on the
// table is not disposed here, and a cart taken by TransportItemToCar is no longer named by the id.
void ForgingTableProducingViewComponentSystem::StopForging(ForgingTableProducingViewComponent* self) {
    if (auto* cars = self->GetComponent<MineCarComponentViewComponent>()) {
        if (MineCarViewComponent* car = MineCarComponentViewComponentSystem::GetACar(cars, self->currentStandByMineCarViewInstanceId)) {
            if (Ref<ForgingTableItem> item = car->forgingTableItem) {
                // Detached from the cart before it is disposed, so the cart does not refer to a
                // dead item when it is removed.
                car->forgingTableItem = nullptr;
                item->Dispose();
            }
            MineCarComponentViewComponentSystem::RemoveACar(cars, car->InstanceId());
        }
    }
    self->currentStandByMineCarViewInstanceId = 0;
}

CoTask<> ForgingTableProducingViewComponentSystem::ShowCrazyForgingVfx(ForgingTableProducingViewComponent* self) {
    Ref<ForgingTableProducingViewComponent> keep = self;
    ViewObjectPoolContainer* pools = ViewServices::Pools(self);
    eng::Ref<eng::Node> vfx = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kCrazyForgingVfx, keep->vfxPoint.Get());
    // The destroy system ran while the fetch was under way and knew nothing of this object, so it
    // has to go back to the pool here.
    if (keep->IsDisposed()) {
        ViewServices::Recycle(keep.get(), vfx);
        co_return;
    }
    eng::Node* obj = vfx.Get();
    if (!obj) co_return;
    keep->crazyForgingVfxObject = obj;
    obj->SetActive(true);
    if (auto* timeline = obj->GetInChildren<eng::Timeline>(true)) timeline->Play();
}

void ForgingTableProducingViewComponentSystem::RemoveCrazyForgingVfx(ForgingTableProducingViewComponent* self) {
    eng::Node* obj = self->crazyForgingVfxObject.Get();
    if (!obj) return;
    // Stopped before it is recycled, so the timeline does not go on playing on an object that lies
    // in the pool.
    if (auto* timeline = obj->GetInChildren<eng::Timeline>(true)) timeline->Stop();
    ViewServices::Recycle(self, self->crazyForgingVfxObject);
}

namespace {

CoTask<> ShowHammer(Ref<ForgingTableProducingViewComponent> self, const char* path) {
    // The old hammer stays on the renderer until the new sprite has arrived. If the load brings
    // nothing, it simply remains.
    std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(self, self->Id, path);
    if (auto* renderer = RendererOf(self->hammerTransform); renderer && sprite) renderer->sprite = std::move(sprite);
}

}  // namespace

CoTask<> ForgingTableProducingViewComponentSystem::ShowReduceTimesVfx(ForgingTableProducingViewComponent* self) {
    return ShowHammer(self, kBlueHammerSprite);
}

CoTask<> ForgingTableProducingViewComponentSystem::RemoveReduceTimesVfx(ForgingTableProducingViewComponent* self) {
    Ref<ForgingTableProducingViewComponent> keep = self;
    // The order matters: the plain hammer has to replace the blue one on the renderer before the
    // blue sprite is released. If the view was disposed meanwhile, its destroy system has already
    // released both.
    CoTask<> show = ShowHammer(keep, kHammerSprite);
    co_await show;
    if (!keep->IsDisposed()) ViewServices::ReleaseSprite(keep.get(), keep->Id, kBlueHammerSprite);
}

void ForgingTableProducingViewComponentSystem::NpcPlayForging(ForgingTableProducingViewComponent* self, float speed) {
    if (eng::Animator* animator = self->npcAnimator.Get()) {
        animator->SetTrigger(self->forgeAnimationHash);
        animator->SetSpeed(speed);
    }
}

void ForgingTableProducingViewComponentSystem::NpcPlayIdle(ForgingTableProducingViewComponent* self) {
    if (eng::Animator* animator = self->npcAnimator.Get()) {
        animator->SetTrigger(self->idleAnimationHash);
        // The animator keeps the speed of the last stroke, so idling has to set it back to normal.
        animator->SetSpeed(1.0f);
    }
}

void ForgingTableProducingViewComponentSystem::StopVFX(ForgingTableProducingViewComponent* self) {
    eng::Node* vfx = self->forgingVfxObject.Get();
    if (auto* particles = vfx ? vfx->GetInChildren<eng::ParticleEffect>(true) : nullptr) particles->Stop();
}

// --- item view -----------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ForgingItemViewComponentAwakeSystem, ForgingItemViewComponent) {
    self->templatePrefabPath = kForgingItemTemplate;
    self->FadeAmount = eng::Material::PropertyToID("_FadeAmount");
    // The fade starts at 1, with the coloured part not yet visible, and the update moves it down
    // towards targetProgress as strokes come in.
    self->currentProgress = 1.0f;
    self->progressSpeed = 15.0f;
}

FORGE_UPDATE_SYSTEM(ForgingItemViewComponentUpdateSystem, ForgingItemViewComponent) {
    // Nothing to ease until the next stroke sets the fade going again (PlayVFX wakes the view).
    if (!self->isUpdate) {
        EventSystem::Instance()->Sleep(self);
        return;
    }
    // The object is still loading or has been given back. isUpdate stays on, so the easing starts
    // once the object is there.
    if (!self->itemObject) return;
    // An eased value only nears its goal: once it is closer than the eye can tell it lands there and the
    // easing ends, or every item ever forged would go on fading, a frame's work each, on the racks.
    constexpr float kCloseEnough = 1e-3f;
    // The easing only runs downwards. A goal at or above the current value changes nothing and
    // just ends it.
    if (self->currentProgress > self->targetProgress + kCloseEnough) {
        // The step is the share of the remaining distance covered this frame. At 60 frames a
        // second it is 15/60 = 0.25, so a fade from 1 towards 0.5 goes to 0.875 and then to about
        // 0.781. From 1/15 second a frame upwards the clamp holds it at 1, which lands on the goal
        // instead of overshooting.
        const float step = std::clamp(self->progressSpeed * TimeInfo::Instance()->deltaTime, 0.0f, 1.0f);
        self->currentProgress += (self->targetProgress - self->currentProgress) * step;
        ItemView::RefreshItemProgress(self, self->currentProgress);
    } else {
        if (self->currentProgress > self->targetProgress) {
            self->currentProgress = self->targetProgress;
            ItemView::RefreshItemProgress(self, self->currentProgress);
        }
        self->isUpdate = false;
        EventSystem::Instance()->Sleep(self);
    }
}

FORGE_DESTROY_SYSTEM(ForgingItemViewComponentDestroySystem, ForgingItemViewComponent) {
    if (eng::Node* root = self->templateObjTransform.Get()) {
        // The tweens end before the object is recycled; otherwise they would go on moving it for
        // whoever fetches it next.
        eng::KillTweens(*root);
        if (eng::Node* item = self->itemObject.Get()) eng::KillTweens(*item);
        if (eng::Node* ground = self->groundItemObject.Get()) {
            eng::KillTweens(*ground);
            ground->SetActive(false);
        }
    }
    ItemView::ControlRareInfo(self, false);
    // GiveBackView returns the object but keeps the sprite loaded, so a view without an object can
    // still have a sprite to release.
    if (!self->loadedSpritePath.empty()) ViewServices::ReleaseSprite(self, self->Id, self->loadedSpritePath);
    ViewServices::Recycle(self, self->templateObjTransform);
    self->itemObject.Reset();
    self->fadeRenderer.Reset();
    self->groundItemObject.Reset();
    self->rareItemInfoPoint.Reset();
    self->rareInfoButton.Reset();
}

namespace {

// Finds the parts of a fetched item object and sets up its rare-info group (off, seen by the main camera,
// its button opening the offer).
void BindParts(ForgingItemViewComponent* self, eng::Node* obj) {
    self->rareItemInfoPoint = UIFindHelper::FindDeepChild(obj, "稀有物品信息位置");
    if (eng::Node* rare = self->rareItemInfoPoint.Get()) {
        rare->SetActive(false);
        if (auto* canvas = UIFindHelper::FindDeepChild<eng::Canvas>(obj, "稀有物品信息/3DCanvas"))
            canvas->worldCamera = ViewServices::MainCamera(self);
        if (auto* button = UIFindHelper::FindDeepChild<eng::Button>(obj, "稀有物品信息/3DCanvas/RareButton")) {
            self->rareInfoButton = button;
            // The destroy system leaves its listener on the button, so a pooled object can arrive
            // with that of an earlier item. Without this a tap would call that one as well.
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(WhileAlive(
                self, [](ForgingItemViewComponent* view) { ItemView::OnRareInfo(view).StartDetached(); }));
        }
    }
    self->itemObject = UIFindHelper::FindDeepChild(obj, "物品");
    self->groundItemObject = UIFindHelper::FindDeepChild(obj, "物品底");
}

// The item's sprite on the coloured part and on the black silhouette, not yet faded in; the rare shine.
void ShowSprites(ForgingItemViewComponent* self, eng::Node* obj) {
    const std::shared_ptr<eng::Sprite>& sprite = self->sprite;
    if (eng::Node* shown = self->itemObject.Get()) {
        if (auto* renderer = shown->Get<eng::SpriteRenderer>(); renderer && sprite) renderer->sprite = sprite;
        if (auto* uvs = shown->Get<SetAtlasUvs>()) uvs->GetAndSetUVs();
        shown->SetActive(true);
        // Scale, position and angle are all set anew, because a pooled object keeps what its last
        // use left on it. The silhouette gets the same values so that the two pictures lie exactly
        // on each other.
        shown->SetLocalScale({1.3f, 1.3f, 1.3f});
        shown->SetLocalPosition({});
        shown->SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
    }
    if (eng::Node* ground = self->groundItemObject.Get()) {
        if (auto* renderer = ground->Get<eng::SpriteRenderer>(); renderer && sprite) {
            renderer->sprite = sprite;
            // The black tint makes the silhouette. StopProgress turns the same renderer white when
            // the item is finished.
            renderer->color = {0.0f, 0.0f, 0.0f, 1.0f};
        }
        ground->SetActive(true);
        ground->SetLocalScale({1.3f, 1.3f, 1.3f});
        ground->SetLocalPosition({});
        ground->SetLocalEulerAngles({0.0f, 0.0f, -45.0f});
    }
    ItemView::RefreshItemProgress(self, 1.0f);
    auto* item = self->GetParent<ForgingTableItem>();
    // The shine is switched off as well as on, since the pooled object may have served a rare item
    // before.
    if (eng::Node* shine = item && !item->IsDisposed() ? UIFindHelper::FindDeepChild(obj, "特殊物品特效") : nullptr)
        shine->SetActive(item->GetComponent<ForgingTableItemRareComponent>() != nullptr);
}

using Placement = ForgingItemViewComponent::Placement;

// A missing node gives a default placement, and Place ignores a missing node in turn, so the pair
// needs no test by the caller.
Placement PlacementOf(const eng::Node* node) {
    if (!node) return {};
    return {node->LocalPosition(), node->LocalRotation(), node->LocalScale(), node->ActiveSelf()};
}

void Place(eng::Node* node, const Placement& p) {
    if (!node) return;
    node->SetLocalPosition(p.position);
    node->SetLocalRotation(p.rotation);
    node->SetLocalScale(p.scale);
    node->SetActive(p.active);
}

}  // namespace

// Borrows an object from the pool, resets it, binds its parts and fills it with the item's sprite.
// There are two waits, and what a disposal during each one leaves to clean up differs.
CoTask<> ForgingItemViewComponentSystem::Load(ForgingItemViewComponent* self, eng::Node* parentAnchor) {
    Ref<ForgingItemViewComponent> keep = self;
    ViewObjectPoolContainer* pools = ViewServices::Pools(self);
    eng::Ref<eng::Node> fetched = co_await ViewObjectPoolContainerSystem::FetchAsync(pools, kForgingItemTemplate, parentAnchor);
    if (keep->IsDisposed()) {
        // The view was destroyed before it held the object, so its destroy system could not
        // recycle it.
        ViewServices::Recycle(keep.get(), fetched);
        co_return;
    }
    eng::Node* obj = fetched.Get();
    if (!obj) co_return;
    keep->templateObjTransform = obj;
    // A pooled object comes back with the placement of its last use: after a ride on a cart its
    // scale would still be 0.9 or 0.6.
    obj->SetLocalPosition({});
    obj->SetLocalScale({1.0f, 1.0f, 1.0f});
    obj->SetLocalRotation({});

    BindParts(keep, obj);
    auto* item = keep->GetParent<ForgingTableItem>();
    const DocForgingItem* row = item ? ForgingTableItemSystem::DocData(item) : nullptr;
    if (row && !row->TemplatePath.empty()) {
        // Stored before the wait, so the destroy system knows which sprite to release even if the
        // view goes away during the load.
        keep->loadedSpritePath = row->TemplatePath;
        std::shared_ptr<eng::Sprite> sprite = co_await ViewServices::LoadSprite(keep, keep->Id, row->TemplatePath);
        // Nothing to recycle here: the view already held the object when it was destroyed, and the
        // destroy system gave it back.
        if (keep->IsDisposed()) co_return;
        keep->sprite = std::move(sprite);
    }
    ShowSprites(keep, obj);
    obj->SetActive(true);
}

// Trades the object of a hidden view for a record of how it stood, so the pool can lend it to
// another item. TakeBackView builds the view again from that record. The sprite stays loaded in
// between, which lets the return do without a wait.
void ForgingItemViewComponentSystem::GiveBackView(ForgingItemViewComponent* self) {
    eng::Node* root = self->templateObjTransform.Get();
    // Only an object of the pool can go back to it.
    if (self->givenBack || !root || root->ActiveSelf() || !root->Get<ViewPoolObject>()) return;
    // Asked before anything is changed, so a view without a pool keeps its object untouched.
    if (!ViewServices::TryPools(self)) return;
    eng::Node* item = self->itemObject.Get();
    eng::Node* ground = self->groundItemObject.Get();
    // A move still under way ends where it would have ended; nothing of it shows on a hidden object.
    eng::KillTweens(*root, true);
    if (item) eng::KillTweens(*item, true);
    if (ground) eng::KillTweens(*ground, true);
    // Recorded after the tweens were brought to their ends and before the object is altered for
    // the pool, so the record holds final positions and not a moment in mid-move.
    ForgingItemViewComponent::GivenBack kept;
    kept.parent = root->Parent();
    kept.root = PlacementOf(root);
    kept.item = PlacementOf(item);
    kept.ground = PlacementOf(ground);
    // The fade is read from the material because currentProgress can differ from it:
    // RefreshItemProgressAsShow writes only the material, while StopProgress sets only the field.
    if (HasSprite(self->itemObject)) kept.fade = RendererOf(self->itemObject)->GetMaterial().GetFloat(self->FadeAmount);
    if (auto* renderer = RendererOf(self->groundItemObject)) kept.groundColor = renderer->color;
    kept.rareInfoOn = self->rareItemInfoPoint && self->rareItemInfoPoint->ActiveSelf();
    // Left as a destroyed view leaves its object, for the next user of the pool.
    if (ground) ground->SetActive(false);
    ControlRareInfo(self, false);
    ViewServices::Recycle(self, self->templateObjTransform);
    self->itemObject.Reset();
    self->fadeRenderer.Reset();
    self->groundItemObject.Reset();
    self->rareItemInfoPoint.Reset();
    self->rareInfoButton.Reset();
    self->givenBack = std::move(kept);
}

// Undoes GiveBackView. It does nothing unless a record is kept, and without a pool the record
// stays for a later call.
void ForgingItemViewComponentSystem::TakeBackView(ForgingItemViewComponent* self) {
    if (!self->givenBack) return;
    ViewObjectPoolContainer* pools = ViewServices::TryPools(self);
    if (!pools) return;
    const ForgingItemViewComponent::GivenBack kept = std::move(*self->givenBack);
    self->givenBack.reset();
    eng::Node* obj = ViewObjectPoolContainerSystem::Fetch(pools, kForgingItemTemplate, kept.parent.Get());
    self->templateObjTransform = obj;
    BindParts(self, obj);
    // Gives the object the look of a new item, with scale 1.3, fade 1 and a black silhouette. The
    // recorded values therefore have to be applied after it, or they would be lost.
    ShowSprites(self, obj);
    Place(self->itemObject.Get(), kept.item);
    Place(self->groundItemObject.Get(), kept.ground);
    RefreshItemProgress(self, kept.fade);
    if (auto* renderer = RendererOf(self->groundItemObject)) renderer->color = kept.groundColor;
    ControlRareInfo(self, kept.rareInfoOn);
    // The root was hidden when it was given back, so this leaves it hidden; showing it is left to
    // the caller.
    Place(obj, kept.root);
}

void ForgingItemViewComponentSystem::RefreshItemProgress(ForgingItemViewComponent* self, float value) {
    // The fade eases every frame while an item is being forged: the renderer found last time answers as
    // long as it lives on the item's node. Behaviours are only ever added behind it, so it is still the
    // node's first live one. A live renderer stands on a live node (a node's behaviours go dark with it), so
    // when that node is the item's the item needs no look-up of its own.
    eng::SpriteRenderer* renderer = self->fadeRenderer.Get();
    if (!renderer || renderer->GetNode().Id() != self->itemObject.Id()) {
        eng::Node* item = self->itemObject.Get();
        if (!item) return;
        renderer = item->Get<eng::SpriteRenderer>();
        self->fadeRenderer = renderer;
    }
    if (!renderer || !renderer->sprite) return;
    renderer->GetMaterial().SetFloat(self->FadeAmount, value);
}

void ForgingItemViewComponentSystem::RefreshItemProgressAsShow(ForgingItemViewComponent* self) {
    // Goes straight to the material: nothing is eased and currentProgress keeps its value.
    RefreshItemProgress(self, -0.15f);
}

void ForgingItemViewComponentSystem::StopProgress(ForgingItemViewComponent* self) {
    self->currentProgress = 1.0f;
    // The finished look comes from the silhouette alone: the coloured part goes off, and the white
    // tint lets the sprite below show its own colours.
    if (eng::Node* item = self->itemObject.Get()) item->SetActive(false);
    if (auto* ground = RendererOf(self->groundItemObject)) ground->color = {1.0f, 1.0f, 1.0f, 1.0f};
}

void ForgingItemViewComponentSystem::Punch(ForgingItemViewComponent* self) {
    eng::Node* item = self->itemObject.Get();
    eng::Node* ground = self->groundItemObject.Get();
    // The two pictures overlap and have to punch together, so if one is missing neither moves.
    if (!item || !ground) return;
    RestartPunch(item);
    RestartPunch(ground);
}

void ForgingItemViewComponentSystem::ControlRareInfo(ForgingItemViewComponent* self, bool on) {
    if (eng::Node* rare = self->rareItemInfoPoint.Get()) rare->SetActive(on);
}

CoTask<> ForgingItemViewComponentSystem::OnRareInfo(ForgingItemViewComponent* self) {
    auto* item = self->GetParent<ForgingTableItem>();
    if (!item || !item->GetComponent<ForgingTableItemRareComponent>()) co_return;
    // The cart stops and goes out of sight while the offer is open; the offer removes it when it closes.
    if (auto* car = item->GetParent<MineCarViewComponent>()) MineCarViewComponentSystem::DisableSimulate(car);
    Scene* scene = SceneHelper::DomainScene(item);
    if (!scene || !EventSystem::Instance()) co_return;
    // The cart has been stopped by now, so handlers of the event receive an item that stands
    // still.
    CoTask<> shown = EventSystem::Instance()->PublishAsync(scene, OpenRareItemOfferEvent{Ref<Entity>(item)});
    co_await shown;
}

// --- floating text -------------------------------------------------------------------------------------

FORGE_AWAKE_SYSTEM(ForgingTableTextViewComponentAwakeSystem, ForgingTableTextViewComponent) {
    // The channels are written on a scale of 0 to 255 and divided down to 0 to 1, which gives
    // about 0.70, 0.21 and 0.07.
    self->outlineColor = {178.0f / 255.0f, 53.0f / 255.0f, 17.0f / 255.0f, 1.0f};
    self->textPathList = {kHammerText1, kHammerText2};
    self->rareTextPathList = {kRareHammerText1, kRareHammerText2};
}

FORGE_DESTROY_SYSTEM(ForgingTableTextViewComponentDestroySystem, ForgingTableTextViewComponent) {
    self->textPathList.clear();
    self->rareTextPathList.clear();
    self->textPoint.Reset();
}

void ForgingTableTextViewComponentSystem::Load(ForgingTableTextViewComponent* self, eng::Node* canvas) {
    self->textPoint = UIFindHelper::FindDeepChild(canvas, "文字位置");
}

// Shows one floating word for one stroke: it picks a text object at random, fetches it from the
// pool, plays it and gives it back. Each call holds its own object, so the words of quick strokes
// can overlap.
CoTask<> ForgingTableTextViewComponentSystem::Show(ForgingTableTextViewComponent* self) {
    Ref<ForgingTableTextViewComponent> keep = self;
    auto* view = self->GetParent<ForgingTableProducingViewComponent>();
    auto* producing = view ? view->GetParent<ForgingTableProducingComponent>() : nullptr;
    // Rarity is read from the item current at this moment. PlayVFX calls this after its delay, so
    // that need not be the item the stroke fell on.
    const bool rare = producing && producing->CurrentItem &&
                      producing->CurrentItem->GetComponent<ForgingTableItemRareComponent>();
    const std::vector<std::string>& paths = rare ? keep->rareTextPathList : keep->textPathList;
    if (paths.empty()) co_return;
    // The path is copied, because the destroy system clears the lists and could do so during the
    // fetch. The index has to stay below the size, so the upper bound must be exclusive here too.
    std::string path = paths[static_cast<size_t>(RandomGenerator::RandomNumber(0, static_cast<int>(paths.size())))];
    Scene* scene = SceneHelper::DomainScene(self);
    auto* canvas = scene ? scene->GetComponent<CanvasViewComponent>() : nullptr;
    ViewObjectPoolContainer* pools = ViewServices::Pools(self);
    eng::Ref<eng::Node> fetched =
        co_await ViewObjectPoolContainerSystem::FetchAsync(pools, std::move(path), canvas ? canvas->threeDCanvasTrans.Get() : nullptr);
    eng::Node* obj = fetched.Get();
    if (!obj) co_return;
    if (keep->IsDisposed()) {
        ViewServices::Recycle(keep.get(), fetched);
        co_return;
    }
    // Without a text point the object stays where the fetch put it.
    if (eng::Node* point = keep->textPoint.Get()) obj->SetPosition(point->Position());
    obj->SetActive(true);
    CoTask<> play = PlayTextAnim(keep, obj);
    co_await play;
    // This runs even if the view was destroyed during the animation. No field refers to the
    // object, so the destroy system could not have returned it.
    ViewServices::Recycle(keep.get(), fetched);
}

CoTask<> ForgingTableTextViewComponentSystem::PlayTextAnim(ForgingTableTextViewComponent* self, eng::Node* textObj) {
    Ref<ForgingTableTextViewComponent> keep = self;
    // Needed after the wait below, when the text object may be gone.
    eng::Ref<eng::Node> obj = textObj;
    if (!textObj) co_return;
    if (auto* text = textObj->GetInChildren<eng::Text>(true)) text->outlineColor = keep->outlineColor;
    textObj->SetLocalScale({1.0f, 1.0f, 1.0f});
    textObj->SetLocalRotation({});
    // Tilts the word at random by at most 30 degrees to either side. The resets above remove the
    // scale and rotation left by its last use.
    textObj->SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(RandomGenerator::RandomNumber(-30, 30))});
    auto* anim = textObj->Get<ShowIncomeText>();
    // Without the animation there is nothing to wait for, and Show recycles the object right away.
    if (!anim) co_return;
    anim->ReStart();
    // This timer is the unscaled one, while the strokes wait on the scaled one, so the word's time
    // on screen is not tied to the game's speed.
    CoTask<> wait = UnscaledTimers(keep.get())->WaitAsync(anim->lDuration);
    co_await wait;
    // Rewound so that the pooled object does not start its next use in the end state. The
    // component is looked up again because the node may have died during the wait.
    if (auto* still = obj.Get() ? obj->Get<ShowIncomeText>() : nullptr) still->ReWind();
}

// --- events --------------------------------------------------------------------------------------------

FORGE_EVENT(ForgingTableStartProducingEventStartView, SceneType::Client, ForgingTableStartProducingEvent) {
    auto* view = a.data ? a.data->GetComponent<ForgingTableProducingViewComponent>() : nullptr;
    // Detached: this handler does not wait for the cart and the item to load.
    if (view) ProducingViews::StartForging(view, a.itemData, a.doNotGenerateCar).StartDetached();
    co_return;
}

FORGE_EVENT(ForgingTableHammerOnceEventPlayHammerAnimation, SceneType::Client, ForgingTableHammerOnceEvent) {
    auto* view = a.data ? a.data->GetComponent<ForgingTableProducingViewComponent>() : nullptr;
    if (view) ProducingViews::PlayForgingAnimation(view, a.itemData, a.speed, a.maxCount);
    co_return;
}

FORGE_EVENT(ForgingTableCompleteEventViewRefresh, SceneType::Client, ForgingTableCompleteEvent) {
    // Reaches the view through the item, not the table. An item whose view does not exist yet is
    // skipped here, and StartForging makes up for it.
    auto* view = a.itemData ? a.itemData->GetComponent<ForgingItemViewComponent>() : nullptr;
    if (view) ItemView::StopProgress(view);
    co_return;
}

FORGE_EVENT(ForgingTableCompleteEventTransportItemToCar, SceneType::Client, ForgingTableCompleteEvent) {
    auto* view = a.data ? a.data->GetComponent<ForgingTableProducingViewComponent>() : nullptr;
    if (!view) co_return;
    CoTask<> move = ProducingViews::TransportItemToCar(view, a.itemData);
    // Awaited, so this handler ends only when the hand-off does, including the cart's load and the
    // wait for the move.
    co_await move;
}

FORGE_EVENT(ForgingTableStopProducingEventStopView, SceneType::Client, ForgingTableStopProducingEvent) {
    auto* view = a.data ? a.data->GetComponent<ForgingTableProducingViewComponent>() : nullptr;
    if (!view || view->IsDisposed()) co_return;
    // StopForging goes first, while the cart standing by can still be found by its id and its item
    // disposed with it. The remaining carts are removed afterwards.
    ProducingViews::StopForging(view);
    if (auto* cars = view->GetComponent<MineCarComponentViewComponent>()) MineCarComponentViewComponentSystem::RemoveAllCar(cars);
    co_return;
}

}  // namespace forge
