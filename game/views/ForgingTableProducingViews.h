#pragma once
// The work of a forging table on screen. The producing view swings the smith's hammer at the stroke speed,
// and each stroke punches the item on the anvil, fades a bit more of it in, sparks, sounds and pops a
// floating text; each new item gets a stand-by cart, and the finished item drops into it. The item view is
// the forged item itself, from the anvil to the cart and on to the racks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/ForgingTableProducingComponent.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/audio/AudioViewComponent.h"
#include "ui/view/ContentUses.h"

namespace forge {



FORGE_USED_ADDRESS(kForgingItemTemplate, "锻造物品模板");
FORGE_USED_ADDRESS(kCrazyForgingVfx, "锻造台疯狂锻造特效");
FORGE_USED_ADDRESS(kHammerSprite, "T_锻造锤");
FORGE_USED_ADDRESS(kBlueHammerSprite, "T_蓝色锻造锤");
FORGE_USED_ADDRESS(kHammerText1, "锤子锤下去的文字1");
FORGE_USED_ADDRESS(kHammerText2, "锤子锤下去的文字2");
FORGE_USED_ADDRESS(kRareHammerText1, "锤子锤下去的文字稀有1");
FORGE_USED_ADDRESS(kRareHammerText2, "锤子锤下去的文字稀有2");

// The producing view of one table: a component of the table's ForgingTableProducingComponent, made for every
// table when its view loads. It carries the table's carts (MineCarComponentViewComponent) and its floating
// text (ForgingTableTextViewComponent).
class ForgingTableProducingViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ForgingTableProducingViewComponent, Entity)

    // "锻造物体位置": where the item lies while it is forged.
    eng::Ref<eng::Node> itemPoint;
    // The forging particle effect (DocForgingTable.VFXPath) under vfxPoint.
    eng::Ref<eng::Node> forgingVfxObject;
    // "锻造史莱姆/锻造锤位置/锻造锤".
    eng::Ref<eng::Node> hammerTransform;
    // "锻造史莱姆": the smith.
    eng::Ref<eng::Node> npcTransform;
    // "锻造特效位置".
    eng::Ref<eng::Node> vfxPoint;
    // The cart waiting for the current item: 0 before any and after a stop, -1 after a hand-off.
    int64_t currentStandByMineCarViewInstanceId = 0;
    // The pooled crazy-forging effect while shown.
    eng::Ref<eng::Node> crazyForgingVfxObject;
    // The latest hand-off wait; cancelled when the view goes.
    std::shared_ptr<CoCancellationToken> cancellationToken2;
    eng::Ref<eng::Animator> npcAnimator;
    int32_t forgeAnimationHash = 0;
    int32_t idleAnimationHash = 0;
    // The world's sound player, or none.
    Ref<AudioPlayerView> audioPlayerView;
};

// One forged item on screen: a component of its ForgingTableItem.
class ForgingItemViewComponent final : public Entity, public IAwake<>, public IDestroy, public IUpdate {
    FORGE_ENTITY(ForgingItemViewComponent, Entity)

    eng::Ref<eng::Node> templateObjTransform;
    // "物品": the coloured sprite that fades in stroke by stroke.
    eng::Ref<eng::Node> itemObject;
    // "物品底": the same sprite as a silhouette under it.
    eng::Ref<eng::Node> groundItemObject;
    std::string templatePrefabPath = kForgingItemTemplate;
    // "稀有物品信息位置" and its button, when the template has them.
    eng::Ref<eng::Node> rareItemInfoPoint;
    eng::Ref<eng::Button> rareInfoButton;
    // The material float the fade writes, and the renderer of itemObject it was last written on (looked
    // up again whenever it is gone or no longer on itemObject).
    int32_t FadeAmount = 0;
    eng::Ref<eng::SpriteRenderer> fadeRenderer;
    float currentProgress = 1.0f;
    float progressSpeed = 15.0f;
    float targetProgress = 0.0f;
    bool isUpdate = false;
    // The item sprite this view loaded, to release it.
    std::string loadedSpritePath;
    std::shared_ptr<eng::Sprite> sprite;

    // While the item lies hidden deep in a rack's stack its view object is back in the pool; what the
    // object showed is kept here to dress the next one as it was.
    struct Placement {
        eng::Vec3 position{};
        eng::Quat rotation{};
        eng::Vec3 scale{1.0f, 1.0f, 1.0f};
        bool active = true;
    };
    struct GivenBack {
        eng::Ref<eng::Node> parent;
        Placement root, item, ground;
        float fade = 1.0f;
        eng::Color groundColor{1.0f, 1.0f, 1.0f, 1.0f};
        bool rareInfoOn = false;
    };
    std::optional<GivenBack> givenBack;
};

// The floating text of a table's strokes: a component of its producing view.
class ForgingTableTextViewComponent final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(ForgingTableTextViewComponent, Entity)

    eng::Color outlineColor{178.0f / 255.0f, 53.0f / 255.0f, 17.0f / 255.0f, 1.0f};
    // "文字位置" of the table's canvas.
    eng::Ref<eng::Node> textPoint;
    std::vector<std::string> textPathList;
    std::vector<std::string> rareTextPathList;
};

class ForgingTableProducingViewComponentSystem {
public:
    // Binds the table object's anchors, its forging effect, its carts and its smith.
    static CoTask<> Load(ForgingTableProducingViewComponent* self, eng::Node* tableObj, AudioPlayerView* soundPlayer);
    // A new item: its stand-by cart (unless `doNotGenerateCar`), then its view at the anvil.
    static CoTask<> StartForging(ForgingTableProducingViewComponent* self, Ref<ForgingTableItem> item, bool doNotGenerateCar);
    static void PlayForgingAnimation(ForgingTableProducingViewComponent* self, Ref<ForgingTableItem> item, float speed,
                                     int32_t maxCount);
    // The finished item onto its stand-by cart, which starts to roll. An item whose cart is still loading
    // waits for it; one that has no cart left is disposed.
    static CoTask<> TransportItemToCar(ForgingTableProducingViewComponent* self, Ref<ForgingTableItem> item);
    // Removes the stand-by cart with what it carries.
    static void StopForging(ForgingTableProducingViewComponent* self);
    static CoTask<> ShowCrazyForgingVfx(ForgingTableProducingViewComponent* self);
    static void RemoveCrazyForgingVfx(ForgingTableProducingViewComponent* self);
    static CoTask<> ShowReduceTimesVfx(ForgingTableProducingViewComponent* self);
    static CoTask<> RemoveReduceTimesVfx(ForgingTableProducingViewComponent* self);
    static void NpcPlayForging(ForgingTableProducingViewComponent* self, float speed);
    static void NpcPlayIdle(ForgingTableProducingViewComponent* self);
    static void StopVFX(ForgingTableProducingViewComponent* self);

    // The producing view of a table, or null.
    static ForgingTableProducingViewComponent* Of(ForgingTable* table);
};

class ForgingItemViewComponentSystem {
public:
    // Fetches the item object under `parentAnchor` and shows the item's sprite, not yet faded in.
    static CoTask<> Load(ForgingItemViewComponent* self, eng::Node* parentAnchor);
    // The fade of the coloured sprite: 1 shows nothing of it, -0.15 all of it.
    static void RefreshItemProgress(ForgingItemViewComponent* self, float value);
    static void RefreshItemProgressAsShow(ForgingItemViewComponent* self);
    // The finished look: the overlay off, the silhouette in full colour.
    static void StopProgress(ForgingItemViewComponent* self);
    static void Punch(ForgingItemViewComponent* self);
    static void ControlRareInfo(ForgingItemViewComponent* self, bool on);
    // A hidden item gives its view object back to the pool (nothing while it is shown, or without pools)
    // and takes one again, at once and dressed as the one it gave back, before it is shown. Nothing of it
    // can be seen: the object was hidden.
    static void GiveBackView(ForgingItemViewComponent* self);
    static void TakeBackView(ForgingItemViewComponent* self);
    static CoTask<> OnRareInfo(ForgingItemViewComponent* self);
};

class ForgingTableTextViewComponentSystem {
public:
    static void Load(ForgingTableTextViewComponent* self, eng::Node* canvas);
    static CoTask<> Show(ForgingTableTextViewComponent* self);
    static CoTask<> PlayTextAnim(ForgingTableTextViewComponent* self, eng::Node* textObj);
};

}  // namespace forge
