/*
 * Drives the engine through HeadlessDriver, with no player or window, and checks what each run
 * leaves behind: frame and clock counts, physics and tween results, recorded sounds, pulses and
 * log entries, the tree dump, random numbers and the boot scene. Each test makes its driver first
 * and its nodes after, since the nodes live in the driver's world. Small behaviours defined here
 * count frames and trigger entries or make noise, so that a test can see what the frames did.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/core/Screen.h"
#include "platform/engine/haptics/Haptics.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/physics/Rigidbody2D.h"
#include "platform/engine/tween/NodeTweens.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/time/FrameTime.h"
#include "platform/headless/HeadlessDriver.h"
#include "tests/common/SourcePath.h"

namespace forge::eng {
namespace {

std::filesystem::path Repo() { return test::SourcePath("."); }

class Counter : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
FORGE_REGISTER_BEHAVIOUR(Counter, "Counter");

// Plays, pulses and logs once when it starts.
class Noisy : public Behaviour {
public:
    // Needs an AudioSource on the same node, added with its clip before the first frame runs this.
    void Start() override {
        auto* source = Get<AudioSource>();
        source->Play();
        Haptics().Emphasis(0.2f, 0.3f);
        EngineLogError("uiTransform is null.");
    }
};

TEST(HeadlessDriverTest, StepsFixedFramesAndMovesTheClockWithThem) {
    HeadlessDriver driver;
    EXPECT_EQ(Screen().width, 1080);
    EXPECT_EQ(Screen().height, 1920);
    const int64_t start = driver.Clock().UtcNowMs();
    auto* counter = Node::Create("counter")->Add<Counter>();
    driver.Step(3);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_FLOAT_EQ(Time().deltaTime, 0.02f);
    // Three frames of 0.02 s are 60 ms: the clock moves by frame time, not by real time.
    EXPECT_EQ(driver.Clock().UtcNowMs() - start, 60);

    // Goes from 3 updates to 10, so it uses 7 of the 100 frames allowed.
    EXPECT_TRUE(driver.RunUntil([&] { return counter->updates == 10; }, 100));
    EXPECT_EQ(counter->updates, 10) << "stops as soon as it holds";
    // A condition that never holds uses up the whole limit of 5 frames, taking the count from 10
    // to 15.
    EXPECT_FALSE(driver.RunUntil([] { return false; }, 5));
    EXPECT_EQ(counter->updates, 15);
    EXPECT_EQ(driver.FramesRun(), 15);
}

class TriggerProbe : public Behaviour {
public:
    int enters = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
};

TEST(HeadlessDriverTest, FramesRunPhysicsAndTweens) {
    HeadlessDriver driver;
    Node* rack = Node::Create("rack");
    rack->Add<BoxCollider2D>()->SetTrigger(true);
    auto* probe = rack->Add<TriggerProbe>();
    Node* cart = Node::Create("cart");
    cart->SetPosition({0, 5, 0});
    cart->Add<Rigidbody2D>();
    cart->Add<BoxCollider2D>();
    // Ten frames of 0.02 s cover the tween's 0.2 s, so the cart ends exactly on the rack, having
    // come into its trigger from 5 units above.
    TweenPosition(*cart, {0, 0, 0}, 0.2f);
    driver.Step(10);
    EXPECT_EQ(cart->Position(), Vec3(0, 0, 0));
    EXPECT_EQ(probe->enters, 1);
}

TEST(HeadlessDriverTest, RecordsSoundsPulsesAndTheLogThenPutsTheOldOnesBack) {
    auto outerLog = std::make_shared<CapturingLogSink>();
    // SetLogSink hands back the sink it replaces, which must be put back at the end or later tests
    // would log into this one's.
    auto before = SetLogSink(outerLog);
    {
        // The inner scope ends the driver before "after" is logged; that entry reaches the outer
        // sink only because the driver has put it back by then.
        HeadlessDriver driver;
        Node* n = Node::Create("n");
        n->Add<AudioSource>()->SetClip(std::make_shared<AudioClip>("SE_升级按钮", "", 0.5f));
        n->Add<Noisy>();
        driver.Step();
        EXPECT_EQ(driver.Sounds().PlayedClips(), std::vector<std::string>{"SE_升级按钮"});
        ASSERT_EQ(driver.HapticPulses().pulses.size(), 1u);
        // Start runs within the first stepped frame, and frames are numbered from 1.
        EXPECT_EQ(driver.HapticPulses().pulses[0].frame, 1);
        ASSERT_EQ(driver.Log().entries.size(), 1u);
        EXPECT_EQ(driver.Log().entries[0].text, "uiTransform is null.");
    }
    EngineLogWarning("after");
    SetLogSink(before);
    ASSERT_EQ(outerLog->entries.size(), 1u) << "the run's own entries stay with the run";
    EXPECT_EQ(outerLog->entries[0].text, "after");
}

TEST(HeadlessDriverTest, DumpTreeShowsTheScene) {
    HeadlessDriver driver;
    Node* root = Node::Create("Global");
    Node* ui = Node::Create("UIRoot", root);
    ui->SetLayer(NameToLayer("UI"));
    Node* win = Node::Create("UI_Main", ui);
    win->SetLayer(NameToLayer("UI"));
    win->SetActive(false);
    win->Add<Counter>()->SetEnabled(false);
    Node::Create("coin", root)->SetTag("桶钱");
    // Each level indents by two spaces. A layer is printed where it differs from the parent's:
    // UI_Main is on UI too, but shows no [UI] because UIRoot has it already.
    EXPECT_EQ(driver.DumpTree(),
              "Global\n"
              "  UIRoot [UI]\n"
              "    UI_Main (inactive) {Counter(off)}\n"
              "  coin #桶钱\n");
}

TEST(HeadlessDriverTest, SameSeedSameEngineRandomNumbers) {
    HeadlessConfig config;
    config.seed = 7;
    std::vector<float> first, second;
    {
        HeadlessDriver driver(config);
        for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
    }
    {
        // The second driver starts the sequence again from the seed; without that, its numbers
        // would carry on from the first run's.
        HeadlessDriver driver(config);
        for (int i = 0; i < 5; ++i) second.push_back(Random::Value());
    }
    EXPECT_EQ(first, second);
    for (float v : first) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
}

TEST(HeadlessDriverTest, BootsTheGameCatalogueGlobalScene) {
    HeadlessConfig config;
    config.catalogs = {Repo() / "content" / "catalog.json"};
    HeadlessDriver driver(config);
    AssetHandle boot = driver.Assets().LoadScene("Global");
    // The status is read with no frame stepped, so the load must finish within the call. A failure
    // stops the test here, before the lookups that need the scene.
    ASSERT_EQ(boot.Status(), AssetStatus::Succeeded) << boot.Error();
    World& world = driver.GetWorld();
    for (const char* path : {"/Global", "Global/EventSystem", "Global/UICamera", "Global/UIRoot/UnderRoot",
                             "Global/UIRoot/NormalRoot", "Global/UIRoot/FixedRoot", "Global/UIRoot/PopupRoot",
                             "Global/UIRoot/OtherRoot"})
        EXPECT_NE(world.Find(path), nullptr) << path;
    EXPECT_TRUE(world.Find("Global")->IsKeepAlive());
    EXPECT_EQ(world.Find("Global/UIRoot/PopupRoot")->Layer(), NameToLayer("UI"));
}

}  // namespace
}  // namespace forge::eng
