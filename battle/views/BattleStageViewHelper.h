#pragma once
// The stage operations of the battle view: entering a stage from the map, moving on to the next stage after
// a reward, the camera's way from stage to stage and the stage windows.
//
//     co_await BattleStageViewHelper::EnterFromMap(scene);   // the map's start button
//     BattleStageViewHelper::MoveToStage(scene).StartDetached();   // after a stage reward
//
// The stage windows are reached through the window manager by their class names (stageWindow, ...): a
// window whose class is not built, or not registered, is not shown, and nothing else changes.

#include <memory>

#include "runtime/core/Ref.h"
#include "runtime/tasks/CoCancellationToken.h"
#include "runtime/tasks/CoTask.h"
#include "ui/window/UIWindow.h"

namespace forge {

class Scene;

class BattleStageViewHelper {
public:
    // The class names of the stage banner, the stage-reward window and the battlefield window (tests point
    // them at windows of their own).
    static inline const char* stageWindow = "UIStage";
    static inline const char* getPropsWindow = "UIGetProps";
    static inline const char* battlefieldWindow = "UIBattlefield";
    // The window of that class name, or none while the class does not exist.
    static WindowKey WindowOf(const char* className);

    // Enters the current chapter and stage, places the camera and then opens the banner, the battlefield
    // window and, for a stage that waits for its reward, the reward window.
    static CoTask<> EnterFromMap(Ref<Scene> scene);
    // Moves on to the stage to be played: the battlefield window hides, the next stage is entered, the
    // camera travels to it, the soldiers left are removed, the windows come back and the old stage's view
    // goes. Nothing when the chapter has no stage to go to.
    static CoTask<> MoveToStage(Ref<Scene> scene);
    // The camera and the player barrack at the current stage at once; nothing without its loaded view.
    static void SetCamera(Scene* scene);
    // The same over TbBattleFieldConfig.NextStageMoveDuration of scaled game time.
    static CoTask<> MoveCamera(Ref<Scene> scene, std::shared_ptr<CoCancellationToken> token);
    // The banner once per stage view, then the battlefield window.
    static CoTask<> AfterStageShowComplete(Ref<Scene> scene);
    // The reward window for the current stage when it is complete and unpaid, the chapter is in battle and
    // the battlefield window is shown.
    static CoTask<> CheckOpenCompleteUI(Ref<Scene> scene);
};

}  // namespace forge
