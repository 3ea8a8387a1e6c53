#pragma once
// The upgrade panel of a world: one panel floating in the world above the table it shows, shared by all
// the world's tables. It shows the table's level with its stars and the progress towards the next star, the
// time and the income of one item, and a button that buys one level for the shown price; holding the button
// keeps buying while the money lasts. At the maximum level a blue reset button opens the medal reset window,
// or a grey "MAX" button stands there once every reset is used.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/ForgingTableComponent.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/assets/LoadedSpriteMemo.h"
#include "ui/view/ContentUses.h"

namespace forge {

class ESGuideFinger;
class UIButton;

FORGE_USED_ADDRESS(kUpgradePanelTemplate, "锻造台升级信息");
FORGE_USED_ADDRESS(kUpgradeAffordableSprite, "T_按钮_绿");
FORGE_USED_ADDRESS(kUpgradeGreySprite, "T_按钮_绿_灰色");
FORGE_USED_ADDRESS(kUpgradeResetSprite, "T_按钮_蓝");
FORGE_USED_ADDRESS(kUpgradeCoinVfx, "锻造台升级金币特效");
FORGE_USED_L10N_KEY(kUpgradeLevelKey, "锻造台升级界面/等级");
FORGE_USED_L10N_KEY(kUpgradeResetKey, "锻造台升级界面/重置");

// One star slot of the panel: its earned and its open star.
struct ForgingTableStarImage {
    eng::Ref<eng::Node> _img1;  // "星级达到"
    eng::Ref<eng::Node> _img2;  // "星级未达到"

    void Load(eng::Node* slot);
    void ShowImg1();
    void ShowImg2();
};

// A component of a world's WorldViewComponent; it lives as long as the world view.
class ForgingTableUpgradeInfoViewComponent final : public Entity, public IDestroy {
    FORGE_ENTITY(ForgingTableUpgradeInfoViewComponent, Entity)

    bool isShow = false;
    eng::Ref<eng::Node> templateObjTransform;
    eng::Ref<eng::Button> upgradeButton;
    eng::Ref<eng::Image> upgradeButtonImage;
    eng::Ref<eng::Image> upgradeCostImage;
    eng::Ref<eng::Text> upgradeCostText;
    eng::Ref<eng::Text> levelText;
    eng::Ref<eng::Node> starPoint;
    std::vector<ForgingTableStarImage> forgingTableStarImageList;
    eng::Ref<eng::Image> levelProgressImage;
    eng::Ref<eng::Image> levelProgressEndImage;
    eng::Ref<eng::Text> getIncomeTimeText;
    eng::Ref<eng::Text> getIncomeText;
    eng::Ref<eng::Button> resetButton;
    eng::Ref<eng::Text> resetButtonText;
    eng::Ref<eng::Image> resetButtonImage;
    // The table shown; none while closed.
    Ref<ForgingTable> modelEntity;
    // The wait of the latest upgrade effect.
    std::shared_ptr<CoCancellationToken> cancellationToken1;
    Ref<ESGuideFinger> esGuideFinger;
    eng::Ref<eng::Node> guideFingerObj;
    // Counts the refreshes: a button sprite that finishes loading after a later refresh is not put on.
    uint64_t refreshCount = 0;
    // The button sprite the latest refresh asked for, and whether on the reset button (else the upgrade
    // button); none before the first.
    const char* shownButtonSprite = nullptr;
    bool shownOnReset = false;
    // The three button sprites once loaded.
    LoadedSpriteMemo affordableSprite;
    LoadedSpriteMemo greySprite;
    LoadedSpriteMemo resetSprite;

    // The press behaviour of the upgrade button, or null.
    UIButton* UpgradePress() const;
};

class ForgingTableUpgradeInfoViewComponentSystem {
public:
    // Builds the panel under the world's environment object `parent`; it ends closed.
    static CoTask<> Load(ForgingTableUpgradeInfoViewComponent* self, eng::Node* parent);
    // Opens the panel above `table`; when it is open already (for any table) it only closes.
    static void Show(ForgingTableUpgradeInfoViewComponent* self, ForgingTable* table);
    static void Hide(ForgingTableUpgradeInfoViewComponent* self);
    // Sets the open panel from its table (nothing while closed); the button sprite follows once loaded.
    static void RefreshView(ForgingTableUpgradeInfoViewComponent* self);
    // The refresh once more where nothing it shows can have changed since the last one (one pass of the
    // table views over a wallet change): the button's sprite is asked for, and counted, as a full refresh
    // does; the texts, stars and buttons stay as they are.
    static void RefreshViewAgain(ForgingTableUpgradeInfoViewComponent* self);
    // The upgrade button's action: buys one level when the table can; a purchase after which the table
    // cannot level up any more ends the held press.
    static void OnUpgrade(ForgingTableUpgradeInfoViewComponent* self);
    // The reset button's action: the medal reset window when a reset is due, else only the sound.
    static CoTask<> OnOpenResetUI(ForgingTableUpgradeInfoViewComponent* self);
    // The coins of one upgrade at the button, for one second; started, not awaited.
    static void PlayUpgradeVfx(ForgingTableUpgradeInfoViewComponent* self);
    static CoTask<> LoadGuideFinger(ForgingTableUpgradeInfoViewComponent* self);
    // Shows the finger while the tutorial stands at its upgrade step, else hides it.
    static void RefreshGuideFinger(ForgingTableUpgradeInfoViewComponent* self);
};

}  // namespace forge
