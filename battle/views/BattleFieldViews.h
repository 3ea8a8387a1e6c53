#pragma once
// Battle mode in the scene: the battlefield root "战场", loaded once when battle mode is first entered, and
// the object of each chapter under it. Entering battle mode moves the scene into battle state (no camera
// drag, no main screen, battle sound on, the world's sound off); leaving it puts the world back. The
// battlefield objects stay loaded for the rest of the run; only the camera leaves them.
//
//     EnterBattleFieldEvent    -> BattleFieldComponentViewSystem::Show (loads "战场" the first time)
//     EnterBattleChapterEvent  -> BattleChapterViewSystem::Show under the battlefield root

#include "battle/model/BattleFieldComponent.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "runtime/entity/Entity.h"
#include "runtime/tasks/CoTask.h"
#include "ui/view/ContentUses.h"

namespace forge {

class BattleChapter;

FORGE_USED_ADDRESS(kBattleFieldTemplate, "战场");

// The view of one chapter: a component of its BattleChapter, made on the chapter's first entry and kept
// while the chapter lives. Not saved.
class BattleChapterView final : public Entity, public IDestroy {
    FORGE_ENTITY(BattleChapterView, Entity)

    // The instance of the chapter's TemplatePath.
    eng::Ref<eng::Node> templateObjTransform;
    // Its child "外观", the appearance, and where that stood right after the load.
    eng::Ref<eng::Node> viewTransform;
    eng::Vec3 originViewTransformPosition{};
    bool isLoading = false;
    bool hasLoaded = false;
    // The appearance's children "起点" and "终点"; empty when the template lacks them.
    eng::Ref<eng::Node> startPoint;
    eng::Ref<eng::Node> endPoint;
};

class BattleFieldComponentViewSystem {
public:
    // Instantiates "战场" and makes the unit node, once; a second call while one runs returns at once.
    static CoTask<> Load(Ref<BattleFieldComponentView> self);
    // Into battle state: camera drag off, the field loaded, battle sound on, the main screen hidden, the
    // current world's sound off.
    static CoTask<> Show(Ref<BattleFieldComponentView> self);
    // Back to the current world (runs detached): battle sound off, the camera over the world, drag on,
    // the main screen shown, the world's sound on.
    static void Hide(Ref<BattleFieldComponentView> self);
    // The field view of the scene's battle field, or null.
    static BattleFieldComponentView* Of(Scene* scene);
};

class BattleChapterViewSystem {
public:
    // Instantiates the chapter's template under `parentTransform`, once.
    static CoTask<> Load(Ref<BattleChapterView> self, eng::Node* parentTransform);
    static CoTask<> Show(Ref<BattleChapterView> self, eng::Node* parentTransform);
    // The player barrack's Position follows where its view sits inside the chapter object.
    static void InitPlayerBarrackPosition(BattleChapterView* self);
    // Puts the player barrack's view at (x, y, z) (when there is a barrack), then SetViewPosition.
    static void SetPlayerBarrackPosition(BattleChapterView* self, float x, float y, float z);
    // The appearance follows the stage vertically only: (origin x, origin y + y, origin z).
    static void SetViewPosition(BattleChapterView* self, float x, float y, float z);
};

}  // namespace forge
