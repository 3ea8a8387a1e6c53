#include "platform/engine/Engine.h"

#include "platform/engine/input/Fingers.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/InterfaceSteps.h"

namespace forge::eng {
namespace {

Catalog ReadCatalogs(const EngineConfig& config) {
    Catalog catalog;
    for (const auto& file : config.catalogs) catalog.AddFile(file);
    return catalog;
}

}  // namespace

Engine::Engine(const EngineConfig& config)
    : assets_(world_, ReadCatalogs(config), config.assetLatencyFrames), loop_(world_) {
    ResetTime();
    world_.MakeCurrent();
    assets_.MakeCurrent();
    loop_.AddHook(FramePhase::Assets, [this] { assets_.Pump(); });
    physics_.MakeCurrent();
    physics_.AttachTo(loop_);
    // The tween manager is process-wide: a new run starts without the last run's tweens.
    Tweens().KillAll();
    loop_.AddHook(FramePhase::Tweens, [] { UpdateTweens(); });
    // Fingers are process-wide as well: a new run starts with none down.
    Fingers().Reset();
    InstallInterfaceSteps(loop_);
}

Engine::~Engine() {
    world_.DestroyAll();
    Tweens().KillAll();
}

}  // namespace forge::eng
