#pragma once
// The engine of one run: the world, the asset system, the frame loop, 2D physics and tweens, wired
// together. A backend (headless or desktop) makes one and runs its frames.

#include <filesystem>
#include <vector>

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/core/World.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/physics/Physics2D.h"

namespace forge::eng {

struct EngineConfig {
    std::vector<std::filesystem::path> catalogs;  // merged in order; an address may appear in one only
    int assetLatencyFrames = 0;
};

class Engine {
public:
    // Starts the frame timing afresh and reads the catalogues (throws AssetError for a bad one).
    explicit Engine(const EngineConfig& config);
    // Destroys every node while the asset system still runs, so OnDestroy steps may release assets.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& GetWorld() { return world_; }
    AssetSystem& Assets() { return assets_; }
    FrameLoop& Loop() { return loop_; }
    Physics2D& Physics() { return physics_; }
    void RunFrame(float unscaledSeconds) { loop_.RunFrame(unscaledSeconds); }

private:
    World world_;
    AssetSystem assets_;
    FrameLoop loop_;
    Physics2D physics_;  // after the loop: it leaves the loop when destroyed
};

}  // namespace forge::eng
