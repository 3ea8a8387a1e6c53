#pragma once
// The forging tables of a floor on screen: the table picture by medal, the slime smith in the colours of the
// item it forges, the upgrade/reset dot, the button that opens the upgrade panel and, while a table is
// locked, its lock sign with the price. The list view of a line builds its tables and starts and stops their
// production with the world.

#include <string>

#include "game/model/ForgingTableComponent.h"
#include "game/model/ForgingTableProducingComponent.h"
#include "ui/widgets/ESGuideFinger.h"
#include "ui/audio/AudioViewComponent.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/assets/LoadedSpriteMemo.h"
#include "ui/view/ContentUses.h"

namespace forge {




FORGE_USED_ADDRESS(kForgingTableTemplate, "锻造台模板");
FORGE_USED_ADDRESS(kFirstTableGuideFinger, "首个锻造台可升级引导");
FORGE_USED_ADDRESS(kUpgradeRedDot, "T_升级红点");
FORGE_USED_ADDRESS(kUpgradeBlueDot, "T_升级蓝点");

// The list view of a line's tables: a component of the line's ForgingTableComponent.
class ForgingTableComponentViewComponent final : public Entity {
    FORGE_ENTITY(ForgingTableComponentViewComponent, Entity)
};

// One table on screen: a component of its ForgingTable.
class ForgingTableViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ForgingTableViewComponent, Entity)

    // An instance of "锻造台模板", or an object of the scene (the repair shop's table).
    eng::Ref<eng::Node> templateObjTransform;
    eng::Ref<eng::Node> upgradeInfoPoint;
    eng::Ref<eng::Node> unLockInfoTransform;
    eng::Ref<eng::SpriteRenderer> tableSpriteRenderer;
    eng::Ref<eng::Node> threeDCanvasTransform;
    eng::Ref<eng::Node> upgradeRedDotTransform;
    eng::Ref<eng::SpriteRenderer> upgradeRedDotSpriteRender;
    eng::Ref<eng::Node> gourndSkillTreeObj;
    eng::Ref<eng::Node> markObj;
    eng::Ref<eng::Node> slime;
    eng::Ref<eng::Node> hammer;
    eng::Ref<eng::SpriteRenderer> slimeBodySpriteRenderer;
    eng::Ref<eng::SpriteRenderer> slimeEyeSpriteRenderer;
    eng::Ref<eng::Node> guideObj;
    Ref<ESGuideFinger> esGuideFinger;

    // The sprites this view loaded and shows, to release them.
    std::string tableSpritePath;
    std::string slimeBodyPath;
    std::string slimeEyePath;
    // Whether the view made templateObjTransform (and so releases it).
    bool ownsObject = false;
    // The red and the blue dot once loaded, for the refresh of every wallet change.
    LoadedSpriteMemo redDotSprite;
    LoadedSpriteMemo blueDotSprite;

    ForgingTable* ModelEntity() const { return GetParent<ForgingTable>(); }
};

// Published each time a table's open-upgrade button is pressed.
struct OpenForgeUpgradeUIEvent {
    Ref<ForgingTableViewComponent> data;
};

class ForgingTableComponentViewComponentSystem {
public:
    // Builds every table of the line, each after its own short random wait, at start offset + spacing x i.
    static CoTask<> Load(ForgingTableComponentViewComponent* self, eng::Node* parentAnchor, eng::Vec3 startOffset,
                         eng::Vec3 spacing);
    // Starts (stops) the producing cycle of every unlocked table of the line.
    static void Start(ForgingTableComponentViewComponent* self);
    static void Stop(ForgingTableComponentViewComponent* self);
    static void NextToUnlockChildShowAsCanUnlock(ForgingTableComponentViewComponent* self);
};

class ForgingTableViewComponentSystem {
public:
    static CoTask<> Load(ForgingTableViewComponent* self, eng::Node* parentAnchor, eng::Vec3 offset);
    // Binds a table object that already exists, moved by `offset`.
    static CoTask<> LoadFromObj(ForgingTableViewComponent* self, eng::Node* obj, eng::Vec3 offset, AudioPlayerView* soundPlayer);
    static CoTask<> LoadGuideFinger(ForgingTableViewComponent* self);
    static CoTask<> RefreshTableSprite(ForgingTableViewComponent* self);
    static CoTask<> RefreshTableSlimeSprite(ForgingTableViewComponent* self);
    static CoTask<> LoadUnlockInfo(ForgingTableViewComponent* self, AudioPlayerView* soundPlayer);
    // The unlocked face: canvas, decoration and cart-track mark, smith and hammer.
    static CoTask<> ShowUnlockInfo(ForgingTableViewComponent* self);
    static CoTask<> LoadLockInfo(ForgingTableViewComponent* self);
    static void ShowLockInfo(ForgingTableViewComponent* self);
    static void Show(ForgingTableViewComponent* self);
    static void RefreshView(ForgingTableViewComponent* self);
    static CoTask<> RefreshRedDot(ForgingTableViewComponent* self);
    static void RefreshGuideFinger(ForgingTableViewComponent* self);
    static void RefreshFirstGuideFinger(ForgingTableViewComponent* self);
    static void ShowUpgradeInfo(ForgingTableViewComponent* self);
    static CoTask<> Unlock(ForgingTableViewComponent* self);
    // Puts an item on the table's anvil (the repair shop).
    static void AddItemToPlace(ForgingTableViewComponent* self, ForgingTableItem* item);

    // The view of a table, or null.
    static ForgingTableViewComponent* Of(ForgingTable* table);
    // The table is the first table of the first line of the first world.
    static bool IsFirstTableOfFirstWorld(ForgingTable* table);
};

}  // namespace forge
