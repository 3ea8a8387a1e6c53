/*
 * Sets up the interface layer on a headless engine and gives tests short ways to run frames and
 * reach its parts. SetUp builds the driver, hooks the runtime's passes into its loop, brings up
 * the singletons, loads the boot scene and then makes the process and client scenes. Subclasses
 * vary this through virtual methods that SetUp calls. Step and RunUntil drive the loop, and
 * through the hooks the runtime as well.
 */
#include "tests/common/UiFixture.h"

#include <cstdlib>

namespace forge::test {

std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("FORGE_SOURCE_DIR")) return dir;
    return FORGE_TEST_SOURCE_DIR;
}

std::filesystem::path UiFixtures() { return SourceDir() / "tests" / "ui" / "fixtures"; }

void UiTest::SetUp() {
    eng::HeadlessConfig config;
    config.catalogs = {SourceDir() / "content" / "catalog.json", UiFixtures() / "catalog.json"};
    for (const auto& extra : ExtraCatalogs()) config.catalogs.push_back(extra);
    config.stepSeconds = StepSeconds();
    driver_ = std::make_unique<eng::HeadlessDriver>(config);
    driver_->Loop().AddHook(eng::FramePhase::EntryUpdate, [] { Game::Update(); });
    // The end-of-frame pass shares this hook with the late pass and follows it, so work waiting
    // for the frame's end resumes after the late updates.
    driver_->Loop().AddHook(eng::FramePhase::EntryLateUpdate, [] {
        Game::LateUpdate();
        Game::FrameFinishUpdate();
    });
    driver_->Loop().AddFocusListener([](bool focus) { Game::Focus(focus); });
    driver_->Loop().AddPauseListener([](bool paused) { Game::Pause(paused); });

    Game::Close();
    BringUpRuntime();
    Game::AddSingleton<Root>();
    // The component has no tables yet; a test that needs texts calls UseL10N.
    Game::AddSingleton<ConfigComponent>();

    eng::AssetHandle boot = driver_->Assets().LoadScene("Global");
    // The status is checked without a wait, so this load has to complete at once. That is why the
    // latency is set at the end of SetUp.
    ASSERT_EQ(boot.Status(), eng::AssetStatus::Succeeded) << boot.Error();

    Scene* process = Root::Instance()->Scene();
    process->AddComponent<GlobalComponent>();
    AddressableGlobalComponentSystem::Init(process->AddComponent<AddressableGlobalComponent>()).StartDetached();
    process->AddComponent<AddressableContainerComponent>();
    client_ = EntitySceneFactory::CreateScene(1, SceneType::Client, "Game", process);
    AddClientComponents();
    driver_->Assets().SetLatencyFrames(LatencyFrames());
}

void UiTest::TearDown() {
    // The runtime closes and runs its last passes before the driver goes, since components may
    // still hold nodes and assets of the engine.
    client_.reset();
    Game::Close();
    Game::Update();
    Game::LateUpdate();
    driver_.reset();
    CoTaskBase::ExceptionHandler.Clear();
    CoTaskBase::ClearAllPools();
}

std::vector<std::filesystem::path> UiTest::ExtraCatalogs() const { return {}; }
float UiTest::StepSeconds() const { return 0.02f; }
int UiTest::LatencyFrames() const { return 1; }

void UiTest::AddClientComponents() {
    client_->AddComponent<UIComponent>();
    client_->AddComponent<AddressableContainerComponent>();
    client_->AddComponent<ObjectWait>();
    client_->AddComponent<ViewObjectPoolContainer>();
    client_->AddComponent<TimeScaleComponent>();
    client_->AddComponent<L10NEvent>();
    client_->AddComponent<ESCacheComponent>();
}

void UiTest::UseL10N(const std::vector<DocL10N>& rows) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    // A table file is the row count followed by the records: two rows give the size 2 and then
    // both records.
    auto keyed = [](const auto& records) {
        TableWriter w;
        w.WriteSize(static_cast<std::int32_t>(records.size()));
        for (const auto& r : records) WriteRecord(w, r);
        return w.TakeBytes();
    };
// A keyed table may be empty, but a single-row table needs its row, so it gets a vector of one
// default record.
#define FORGE_TEST_TABLE_FILE_(Name, Type)                                                      \
    if constexpr (KeyedTableType<::forge::Type>) {                                              \
        files[std::string(::forge::Type::kFileKey)] = keyed(std::vector<::forge::Type::RecordType>{}); \
    } else {                                                                                    \
        files[std::string(::forge::Type::kFileKey)] = keyed(std::vector<::forge::Type::RecordType>(1)); \
    }
    FORGE_CONFIG_TABLES(FORGE_TEST_TABLE_FILE_)
#undef FORGE_TEST_TABLE_FILE_
    files[std::string(TbL10N::kFileKey)] = keyed(rows);
    // The loader refers to the local map, so this relies on Tables reading its files during
    // construction. A key without a file gives a null reader.
    ConfigComponent::Instance()->tables = std::make_unique<Tables>([&files](const std::string& key) -> std::unique_ptr<TableReader> {
        auto it = files.find(key);
        return it == files.end() ? nullptr : std::make_unique<TableReader>(it->second);
    });
}

DocL10N UiTest::Row(std::string key, std::string en, std::string cn) {
    DocL10N row;
    row.Key = std::move(key);
    row.EN = std::move(en);
    row.CN = std::move(cn);
    return row;
}

void UiTest::RunUntil(const std::function<bool()>& done, int limit) { driver_->RunUntil(done, limit); }
void UiTest::Step(int frames) { driver_->Step(frames); }

UIComponent* UiTest::UI() { return client_->GetComponent<UIComponent>(); }
AddressableContainerComponent* UiTest::ClientAssets() { return client_->GetComponent<AddressableContainerComponent>(); }
eng::AssetSystem& UiTest::Assets() { return driver_->Assets(); }
eng::World& UiTest::World() { return driver_->GetWorld(); }
eng::Node* UiTest::Find(const std::string& path) { return World().Find(path); }

std::vector<std::string> UiTest::Errors() const {
    std::vector<std::string> out;
    for (const auto& e : driver_->Log().entries)
        if (e.level == eng::LogLevel::Error) out.push_back(e.text);
    return out;
}

void UiTest::ClearLog() { driver_->Log().entries.clear(); }

}  // namespace forge::test
