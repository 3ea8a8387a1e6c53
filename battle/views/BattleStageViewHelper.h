#pragma once
// The camera's way from stage to stage.

#include "runtime/core/Ref.h"
#include "runtime/tasks/CoTask.h"

namespace forge {

class Scene;

class BattleStageViewHelper {
public:
    // Moves on to the stage to be played: it becomes the stage on screen and is entered. stand-in: there are
    // no stage views yet, so the camera does not move and no view is made or disposed; replaced by the
    // stage views.
    static CoTask<> MoveToStage(Ref<Scene> scene);
};

}  // namespace forge
