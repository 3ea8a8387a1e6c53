#pragma once
// The interface layer on the headless engine: the runtime's singletons, the boot scene "Global", the process
// scene with the global asset entry and its container, and a client scene "Game" with its asset container,
// object waits and view object pools, as start-up makes them. Frames run the runtime's passes in the entry
// phases. Tear-down closes the runtime while the engine still runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigComponent.h"
#include "config/RecordOps.h"
#include "config/TableWriter.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/CodeLoader.h"
#include "runtime/core/RuntimeBringUp.h"
#include "runtime/core/Game.h"
#include "runtime/core/Log.h"
#include "runtime/entity/IdGenerater.h"
#include "runtime/entity/ObjectPool.h"
#include "runtime/entity/Root.h"
#include "runtime/entity/Scene.h"
#include "runtime/events/EventSystem.h"
#include "runtime/tasks/CoTask.h"
#include "runtime/tasks/ObjectWait.h"
#include "runtime/time/TimeInfo.h"
#include "runtime/time/TimeScaleComponent.h"
#include "runtime/time/TimerComponent.h"
#include "ui/assets/AddressableContainerComponent.h"
#include "ui/assets/AddressableGlobalComponent.h"
#include "ui/pool/GlobalComponent.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/pool/ViewObjectPoolContainer.h"
#include "ui/view/ESCacheComponent.h"
#include "ui/window/UIComponent.h"

namespace forge::test {

// The checkout: from the test runner's environment, else as the build configured it.
std::filesystem::path SourceDir();
std::filesystem::path UiFixtures();

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Catalogues beyond the game's and the fixtures' (the built table files, for tests that load them).
    virtual std::vector<std::filesystem::path> ExtraCatalogs() const;
    // The fixed frame step.
    virtual float StepSeconds() const;
    // Frames an asset request waits before it completes.
    virtual int LatencyFrames() const;
    // What the client scene gets at its creation and from start-up: the window manager with the asset
    // container, object waits and the view object pools.
    virtual void AddClientComponents();

    // Gives the configuration every table, empty but for the localisation rows given.
    static void UseL10N(const std::vector<DocL10N>& rows);
    // A localisation row with the English and Chinese cells (the others empty).
    static DocL10N Row(std::string key, std::string en, std::string cn = {});

    // Runs frames until the task has completed (at most `limit`), then gives its outcome.
    template <class T>
    T Await(CoTask<T> task, int limit = 20) {
        RunUntil([&] { return task.IsCompleted(); }, limit);
        if (!task.IsCompleted()) throw std::runtime_error("the task did not complete");
        return task.GetResult();
    }
    // Runs frames until `done` holds (at most `limit`).
    void RunUntil(const std::function<bool()>& done, int limit);
    void Step(int frames = 1);

    Scene* Client() { return client_.get(); }
    UIComponent* UI();
    AddressableContainerComponent* ClientAssets();
    eng::AssetSystem& Assets();
    eng::World& World();
    eng::Node* Find(const std::string& path);
    std::vector<std::string> Errors() const;
    void ClearLog();

    std::unique_ptr<eng::HeadlessDriver> driver_;
    Ref<Scene> client_;
};

}  // namespace forge::test
