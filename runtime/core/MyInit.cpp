#include "runtime/core/MyInit.h"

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

void MyInit::Start() {
    // Keeping the entry object's own node alive across scene loads comes with the engine's node tree.
    Game::AddSingleton<TimeInfo>();
    Game::AddSingleton<Logger>()->ILog(std::make_shared<EngineLogger>());
    Game::AddSingleton<ObjectPool>();
    Game::AddSingleton<IdGenerater>();
    Game::AddSingleton<EventSystem>();
    Game::AddSingleton<TimerComponent>();
    // Failures that reach a detached task, a fire-and-forget operation or a cancellation callback.
    CoTaskBase::ExceptionHandler.Add([](const std::exception_ptr& e) { Log::Error(e); });
    Game::AddSingleton<CodeLoader>()->LoadHotfix();
    // The asynchronous start-up (Entry) is started here once it exists.
}

void MyInit::Update() { Game::Update(); }

void MyInit::LateUpdate() {
    Game::LateUpdate();
    Game::FrameFinishUpdate();
}

void MyInit::OnApplicationFocus(bool hasFocus) { Game::Focus(hasFocus); }

void MyInit::OnApplicationPause(bool paused) { Game::Pause(paused); }

void MyInit::OnApplicationQuit() { Game::Close(); }

}  // namespace forge
