#pragma once
// The result of waiting for the reward window to close: the reward flows show the window, then wait for
// this on the client scene's ObjectWait; the window's hide delivers it with Error 0 (Success).
//
//     Wait_UIRewardHide done = co_await ObjectWaitSystem::Wait<Wait_UIRewardHide>(scene->GetComponent<ObjectWait>());

#include "runtime/tasks/ObjectWait.h"

namespace forge {

struct Wait_UIRewardHide : IWaitType {};
static_assert(WaitResult<Wait_UIRewardHide>);

}  // namespace forge
