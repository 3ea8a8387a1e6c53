#include "runtime/core/MyInit.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/core/Node.h"
#include "platform/services/Services.h"
#include "runtime/core/Entry.h"
#include "runtime/core/Game.h"
#include "runtime/core/RuntimeBringUp.h"

namespace forge {

MyInit::MyInit() : self_(std::make_shared<MyInit*>(this)) {}

MyInit::~MyInit() = default;

void MyInit::Attach(eng::Engine& engine) {
    engine_ = &engine;
    std::weak_ptr<MyInit*> self = self_;
    auto call = [self](auto action) {
        return [self, action](auto... args) {
            if (auto p = self.lock()) action(**p, args...);
        };
    };
    eng::FrameLoop& loop = engine.Loop();
    loop.AddHook(eng::FramePhase::EntryUpdate, call([](MyInit& m) { m.Update(); }));
    loop.AddHook(eng::FramePhase::EntryLateUpdate, call([](MyInit& m) { m.LateUpdate(); }));
    loop.AddFocusListener(call([](MyInit& m, bool focus) { m.OnApplicationFocus(focus); }));
    loop.AddPauseListener(call([](MyInit& m, bool paused) { m.OnApplicationPause(paused); }));
    loop.AddQuitListener(call([](MyInit& m) { m.OnApplicationQuit(); }));
}

void MyInit::Start() {
    // The game's start-up replaces the loaded engine scene; the entry object's own node stays.
    if (engine_) {
        node_ = engine_->GetWorld().CreateNode("MyInit");
        node_->DontDestroyOnLoad();
    }
    BringUpRuntime();
    Entry::Start();
}

void MyInit::Update() {
    Game::Update();
}

void MyInit::LateUpdate() {
    Game::LateUpdate();
    Game::FrameFinishUpdate();
}

void MyInit::OnApplicationFocus(bool hasFocus) {
    Game::Focus(hasFocus);
}

void MyInit::OnApplicationPause(bool paused) {
    Game::Pause(paused);
}

void MyInit::OnApplicationQuit() {
    // An ad still on screen closes first, so that a reward it has earned is granted before the exit save.
    eng::Ads().CloseForQuit();
    Game::Close();
}

}  // namespace forge
