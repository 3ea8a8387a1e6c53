/*
 * Builds the runtime in dependency order: the logger gets its writer as soon as it is added, and
 * the classes are loaded last, when the event system is there to take them.
 */
#include "runtime/core/RuntimeBringUp.h"

#include <memory>

#include "runtime/core/CodeLoader.h"
#include "runtime/core/Game.h"
#include "runtime/core/Log.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/events/EventSystem.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimerComponent.h"

namespace forge {

void BringUpRuntime() {
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<Logger>()->ILog(std::make_shared<EngineLogger>());
    Game::AddSingleton<ObjectPool>();
    Game::AddSingleton<IdGenerater>();
    Game::AddSingleton<EventSystem>();
    Game::AddSingleton<TimerComponent>();
    // One handler, whoever brought the runtime up before.
    CoTaskBase::ExceptionHandler.Clear();
    // Log looks up its logger when a failure arrives, so the handler holds no pointer to one.
    CoTaskBase::ExceptionHandler.Add([](const std::exception_ptr& e) { Log::Error(e); });
    Game::AddSingleton<CodeLoader>()->LoadHotfix();
}

}  // namespace forge
