#pragma once
// The lock sign over a locked forging table or production line: a small world-space canvas with an unlock
// button that shows the price. The table's or line's view adds this component, loads the sign under a
// marker point of its object, writes the price, binds the click and switches between three looks: forbidden
// (padlock, no price), unaffordable (price, grey sprite) and affordable (price, green sprite).
//
//     auto* sign = view->AddComponent<UIUnlockButtonTemplate>().get();
//     co_await UIUnlockButtonTemplateSystem::Load(sign, mainCamera, kForgingTableLockInfo, marker,
//                                                 kUnlockSpriteAffordable, kUnlockSpriteLocked);
//     sign->UnlockBtn()->onClick.AddListener(...);
//     UIUnlockButtonTemplateSystem::RefreshView(sign, !preUnlocked, affordable);
//
// Disposing the component releases the sign and its sprites.

#include <cstdint>
#include <string>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/assets/LoadedSpriteMemo.h"
#include "ui/view/ContentUses.h"

namespace forge {

FORGE_USED_ADDRESS(kForgingTableLockInfo, "锻造台解锁信息");
FORGE_USED_ADDRESS(kProductionLineLockInfo, "生产线解锁信息");
FORGE_USED_ADDRESS(kUnlockSpriteAffordable, "T_按钮_绿2");
FORGE_USED_ADDRESS(kUnlockSpriteLocked, "T_按钮_绿2_灰色");
FORGE_USED_L10N_KEY(kUnlockDescriptionKey, "新生产线解锁说明");
FORGE_USED_L10N_KEY(kFreeUnlockKey, "免费项目界面");

class UIUnlockButtonTemplate final : public Entity, public IAwake<>, public IDestroy {
    FORGE_ENTITY(UIUnlockButtonTemplate, Entity)

    int64_t _id = 0;  // never set or read
    eng::Ref<eng::Node> _unlockInfoObj;
    eng::Ref<eng::Canvas> _3dCanvas;
    eng::Ref<eng::Button> _unlockBtn;
    eng::Ref<eng::Image> _unlockBtnImg;
    eng::Ref<eng::Text> _unlockCostText;
    std::string _unlockImgPath;
    std::string _lockImgPath;
    eng::Ref<eng::Image> _forbidUnlockImg;

    // The owner id of the sprite loads (the component's InstanceId when it woke).
    int64_t spriteOwner = 0;
    // Counts sprite requests, so that only the latest one is shown when loads finish out of order.
    uint64_t spriteRequest = 0;
    // The two sprites once loaded, for the refresh of every wallet change.
    LoadedSpriteMemo unlockSprite;
    LoadedSpriteMemo lockSprite;
    // The look the last refresh finished inside the call (sprite included), and the sprite request it made:
    // every wallet change refreshes every sign, and most find their look as it was.
    enum class Look : uint8_t { None, Forbid, Locked, Affordable };
    Look shownLook = Look::None;
    uint64_t shownRequest = 0;

    eng::Button* UnlockBtn() const { return _unlockBtn.Get(); }
};

class UIUnlockButtonTemplateSystem {
public:
    // Instantiates the sign under `parentTransform`, localises its optional description, points its canvas
    // at `camera` and finds its parts. A missing part fails the task (the sign stays incomplete).
    static CoTask<> Load(UIUnlockButtonTemplate* self, eng::Camera* camera, std::string lockObjTemplatePath,
                         eng::Node* parentTransform, std::string unlockImgPath, std::string lockImgPath);
    // Writes the price label as it is (owners pass the coin format or the localised free label).
    static void SetUnlockCostTest(UIUnlockButtonTemplate* self, const std::string& unlockCost);
    // Forbidden wins over affordable: padlock and grey sprite. Otherwise the price, green when affordable.
    static void RefreshView(UIUnlockButtonTemplate* self, bool isForbid, bool canUnlock);
    static void ShowAsForbid(UIUnlockButtonTemplate* self);
    static void ShowAsCanUnlock(UIUnlockButtonTemplate* self);
    // Swap the button's sprite; nothing waits for the load, and an older load finishing late is dropped.
    static void SetUnlockImg(UIUnlockButtonTemplate* self);
    static void SetLockImg(UIUnlockButtonTemplate* self);
    // Releases the sign's instance.
    static void Destroy(UIUnlockButtonTemplate* self);
};

}  // namespace forge
