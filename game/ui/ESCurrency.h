#pragma once
// The currency bar at the top of the windows that show the wallet: money, diamonds and hammer coins in short
// number form, the diamond and hammer-coin cells hidden until those currencies are unlocked, and the
// fly-to-counter effect of gained currency. Its icons are the targets of other features' fly effects.

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"
#include "ui/view/ViewBinding.h"

namespace forge {

FORGE_USED_ADDRESS(kFlyCoin, "金币图");
FORGE_USED_ADDRESS(kFlyDiamond, "钻石图");
FORGE_USED_ADDRESS(kFlyHammerCoin, "锻造锤币图");

class ESCurrencyViewComponent;

// The bar: a child of the view of the window that shows it.
class ESCurrency final : public Entity {
    FORGE_ENTITY(ESCurrency, Entity)

    ESCurrencyViewComponent* View();
};

class ESCurrencyViewComponent final : public Entity, public ViewBinding, public IAwake<eng::Node*>, public IDestroy {
    FORGE_ENTITY(ESCurrencyViewComponent, Entity)
    FORGE_VIEW_ELEMENT(eng::Image, E_MoneyIcon, "E_MoneyBg/E_MoneyIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_MoneyText, "E_MoneyBg/E_MoneyText")
    FORGE_VIEW_ELEMENT(eng::Button, E_MoneyInGameStoreButton, "E_MoneyBg/E_MoneyInGameStoreButton")
    FORGE_VIEW_ELEMENT(eng::Node, E_DiamondBg, "E_DiamondBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_DiamondIcon, "E_DiamondBg/E_DiamondIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_DiamondText, "E_DiamondBg/E_DiamondText")
    FORGE_VIEW_ELEMENT(eng::Button, E_DiamondInGameStoreButton, "E_DiamondBg/E_DiamondInGameStoreButton")
    FORGE_VIEW_ELEMENT(eng::Node, E_ForgeCoinBg, "E_ForgeCoinBg")
    FORGE_VIEW_ELEMENT(eng::Image, E_ForgeIcon, "E_ForgeCoinBg/E_ForgeIcon")
    FORGE_VIEW_ELEMENT(eng::Text, E_ForgeText, "E_ForgeCoinBg/E_ForgeText")
};

class ESCurrencySystem {
public:
    // The bar has no button that acts: nothing to attach.
    static void RegisterUIEvent(ESCurrency* self);
    static void ShowWindow(ESCurrency* self, Entity* context = nullptr);
    static void Refresh(ESCurrency* self);
    static void RefreshMoney(ESCurrency* self);
    static void RefreshDiamond(ESCurrency* self);
    static void RefreshHammerCoin(ESCurrency* self);

    // `count` pieces fly from `start` (the default start when none is given) to the cell's icon, then the
    // cell's sound plays once.
    static void PlayMoney(ESCurrency* self, int count);
    static void PlayMoney(ESCurrency* self, eng::Vec3 start, int count);
    static void PlayDiamond(ESCurrency* self, int count);
    static void PlayDiamond(ESCurrency* self, eng::Vec3 start, int count);
    static void PlayHammerCoin(ESCurrency* self, int count);
    // Where the interface camera sees the scene origin, on the plane of the diamond icon.
    static eng::Vec3 GetDefaultPosition(ESCurrency* self);
    static void PlayVfx(ESCurrency* self, const char* templateAddress, eng::Vec3 start, eng::Node* target, int count);
    // One piece: bursts, rests, flies to `end`, rests and goes back to its pool.
    static CoTask<> FlyACurrency(ESCurrency* self, std::string templateAddress, eng::Node* parent, eng::Vec3 start,
                                 eng::Vec3 end);
};

}  // namespace forge
