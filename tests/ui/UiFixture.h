#pragma once
// The interface layer on the headless engine: the runtime's singletons, the boot scene "Global", the process
// scene with the global asset entry and its container, and a client scene "Game" with its asset container,
// object waits and view object pools, as start-up makes them. Frames run the runtime's passes in the entry
// phases. Tear-down closes the runtime while the engine still runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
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
inline std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("FORGE_SOURCE_DIR")) return dir;
    return FORGE_TEST_SOURCE_DIR;
}
inline std::filesystem::path UiFixtures() { return SourceDir() / "tests" / "ui" / "fixtures"; }

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::HeadlessConfig config;
        config.catalogs = {SourceDir() / "content" / "catalog.json", UiFixtures() / "catalog.json"};
        for (const auto& extra : ExtraCatalogs()) config.catalogs.push_back(extra);
        config.stepSeconds = StepSeconds();
        driver_ = std::make_unique<eng::HeadlessDriver>(config);
        driver_->Loop().AddHook(eng::FramePhase::EntryUpdate, [] { Game::Update(); });
        driver_->Loop().AddHook(eng::FramePhase::EntryLateUpdate, [] {
            Game::LateUpdate();
            Game::FrameFinishUpdate();
        });
        driver_->Loop().AddFocusListener([](bool focus) { Game::Focus(focus); });
        driver_->Loop().AddPauseListener([](bool paused) { Game::Pause(paused); });

        Game::Close();
        BringUpRuntime();
        Game::AddSingleton<Root>();
        Game::AddSingleton<ConfigComponent>();

        eng::AssetHandle boot = driver_->Assets().LoadScene("Global");
        ASSERT_EQ(boot.Status(), eng::AssetStatus::Succeeded) << boot.Error();

        Scene* process = Root::Instance()->Scene();
        process->AddComponent<GlobalComponent>();
        AddressableGlobalComponentSystem::Init(process->AddComponent<AddressableGlobalComponent>()).StartDetached();
        process->AddComponent<AddressableContainerComponent>();
        client_ = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", process);
        AddClientComponents();
        driver_->Assets().SetLatencyFrames(LatencyFrames());
    }

    void TearDown() override {
        client_.reset();
        Game::Close();
        Game::Update();
        Game::LateUpdate();
        driver_.reset();
        CoTaskBase::ExceptionHandler.Clear();
        CoTaskBase::ClearAllPools();
    }

    // Catalogues beyond the game's and the fixtures' (the built table files, for tests that load them).
    virtual std::vector<std::filesystem::path> ExtraCatalogs() const { return {}; }
    // The fixed frame step.
    virtual float StepSeconds() const { return 0.02f; }
    // Frames an asset request waits before it completes.
    virtual int LatencyFrames() const { return 1; }
    // What the client scene gets at its creation and from start-up: the window manager with the asset
    // container, object waits and the view object pools.
    virtual void AddClientComponents() {
        client_->AddComponent<UIComponent>();
        client_->AddComponent<AddressableContainerComponent>();
        client_->AddComponent<ObjectWait>();
        client_->AddComponent<ViewObjectPoolContainer>();
        client_->AddComponent<TimeScaleComponent>();
        client_->AddComponent<L10NEvent>();
        client_->AddComponent<ESCacheComponent>();
    }

    // Gives the configuration every table, empty but for the localisation rows given.
    static void UseL10N(const std::vector<DocL10N>& rows) {
        std::map<std::string, std::vector<std::uint8_t>> files;
        auto keyed = [](const auto& records) {
            TableWriter w;
            w.WriteSize(static_cast<std::int32_t>(records.size()));
            for (const auto& r : records) WriteRecord(w, r);
            return w.TakeBytes();
        };
#define FORGE_TEST_TABLE_FILE_(Name, Type)                                                      \
    if constexpr (KeyedTableType<::forge::Type>) {                                              \
        files[std::string(::forge::Type::kFileKey)] = keyed(std::vector<::forge::Type::RecordType>{}); \
    } else {                                                                                    \
        files[std::string(::forge::Type::kFileKey)] = keyed(std::vector<::forge::Type::RecordType>(1)); \
    }
        FORGE_CONFIG_TABLES(FORGE_TEST_TABLE_FILE_)
#undef FORGE_TEST_TABLE_FILE_
        files[std::string(TbL10N::kFileKey)] = keyed(rows);
        ConfigComponent::Instance()->tables = std::make_unique<Tables>([&files](const std::string& key) -> std::unique_ptr<TableReader> {
            auto it = files.find(key);
            return it == files.end() ? nullptr : std::make_unique<TableReader>(it->second);
        });
    }
    // A localisation row with the English and Chinese cells (the others empty).
    static DocL10N Row(std::string key, std::string en, std::string cn = {}) {
        DocL10N row;
        row.Key = std::move(key);
        row.EN = std::move(en);
        row.CN = std::move(cn);
        return row;
    }

    // Runs frames until the task has completed (at most `limit`), then gives its outcome.
    template <class T>
    T Await(CoTask<T> task, int limit = 20) {
        driver_->RunUntil([&] { return task.IsCompleted(); }, limit);
        if (!task.IsCompleted()) throw std::runtime_error("the task did not complete");
        return task.GetResult();
    }
    void Step(int frames = 1) { driver_->Step(frames); }

    Scene* Client() { return client_.get(); }
    UIComponent* UI() { return client_->GetComponent<UIComponent>(); }
    AddressableContainerComponent* ClientAssets() { return client_->GetComponent<AddressableContainerComponent>(); }
    eng::AssetSystem& Assets() { return driver_->Assets(); }
    eng::World& World() { return driver_->GetWorld(); }
    eng::Node* Find(const std::string& path) { return World().Find(path); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : driver_->Log().entries)
            if (e.level == eng::LogLevel::Error) out.push_back(e.text);
        return out;
    }
    void ClearLog() { driver_->Log().entries.clear(); }

    std::unique_ptr<eng::HeadlessDriver> driver_;
    Ref<Scene> client_;
};

}  // namespace forge::test
