/*
 * Checks that assets load, count their uses and let go, and that catalogues are read or refused as
 * they should be. The fixture joins a World, a FrameLoop and an AssetSystem: a request made with
 * latency stays pending until enough frames have run the Assets hook, which pumps the system.
 * Where no latency is set, the tests read the handle straight after the call. The plain tests
 * further down build catalogues of their own, some over files in a temporary folder that they make
 * and remove themselves.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/core/World.h"
#include "platform/engine/loop/FrameLoop.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
#include "tests/common/SourcePath.h"
#include "tests/platform/engine/EngineFixtures.h"

namespace forge::eng {
namespace {

// Members are declared in the order they depend on each other: the loop takes the world, and the
// system is made from the world in the constructor body. Destruction runs the other way, so the
// system goes while the world still stands.
class AssetSystemTest : public ::testing::Test {
protected:
    AssetSystemTest() {
        Catalog c;
        c.AddFile(Fixtures() / "catalog.json");
        assets = std::make_unique<AssetSystem>(world, std::move(c));
        // The hook reads the `assets` member anew on each frame. A test that resets it to close
        // the system must not call Frame() afterwards, as the hook would then pump through a null
        // pointer.
        loop.AddHook(FramePhase::Assets, [this] { assets->Pump(); });
    }
    void Frame() { loop.RunFrame(0.02f); }

    World world;
    FrameLoop loop{world};
    std::unique_ptr<AssetSystem> assets;
};

// With a latency of 2 the request is pending after the call and after the first frame, and done
// after the second. The callback count shows that completion is announced in that same frame and
// once only.
TEST_F(AssetSystemTest, LatencyDelaysCompletionByThatManyFrames) {
    assets->SetLatencyFrames(2);
    AssetHandle h = assets->Load("金币图");
    int completions = 0;
    h.OnCompleted([&](const AssetHandle& done) {
        ++completions;
        EXPECT_EQ(done.Status(), AssetStatus::Succeeded);
    });
    EXPECT_FALSE(h.IsDone());
    EXPECT_EQ(h.Result(), nullptr);
    Frame();
    EXPECT_FALSE(h.IsDone()) << "not after the first frame";
    EXPECT_EQ(completions, 0);
    Frame();
    EXPECT_TRUE(h.IsDone()) << "on the second frame";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(h.ResultAs<Sprite>()->Size(), Vec2(64, 64));

    assets->SetLatencyFrames(0);
    AssetHandle now = assets->Load("金币图");
    EXPECT_TRUE(now.IsDone()) << "latency 0 completes inside the call";
    bool ranAtOnce = false;
    // A callback given to a handle that is already done runs inside OnCompleted itself, so a
    // caller must be ready for it before that call returns.
    now.OnCompleted([&](const AssetHandle&) { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce);
}

// A request still pending when the system goes: what its callbacks hold is let go, even where that holds the
// request's own handle (as a waiting view keeps the handle of the load it waits on).
TEST_F(AssetSystemTest, ClosingWithARequestPendingLetsGoOfWhatItsCallbacksHold) {
    // No frame runs in this test, so any latency above zero keeps the request pending until the
    // system closes.
    assets->SetLatencyFrames(5);
    struct Waiter {
        AssetHandle load;
    };
    auto waiter = std::make_shared<Waiter>();
    waiter->load = assets->Load("金币图");
    bool ran = false;
    // Copying the shared pointer into the callback closes a ring: the request holds the callback,
    // the callback holds the waiter, and the waiter holds the request's handle. Reference counts
    // alone would never free it, so the system has to drop the callbacks when it closes.
    waiter->load.OnCompleted([waiter, &ran](const AssetHandle&) { ran = true; });
    std::weak_ptr<Waiter> watch = waiter;
    // Gives up the test's own reference, so that from here only the pending callback keeps the
    // waiter alive and the weak pointer tells when it is let go.
    waiter.reset();
    ASSERT_FALSE(watch.expired()) << "the pending request keeps its waiter";
    assets.reset();
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(ran) << "nothing of the game runs while the system closes";
}

TEST_F(AssetSystemTest, LabelLoadReturnsEveryFileOfTheLabel) {
    std::vector<std::string> seen;
    // The second argument is called for each asset of the label. With no latency that happens
    // inside LoadLabel, which is why `seen` can be compared below without running a frame.
    AssetHandle h = assets->LoadLabel("table", [&](const std::shared_ptr<Asset>& a) { seen.push_back(a->Name()); });
    ASSERT_EQ(h.Status(), AssetStatus::Succeeded) << h.Error();
    ASSERT_EQ(h.Results().size(), 2u);
    auto world = std::dynamic_pointer_cast<TextAsset>(h.Results()[0]);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->Name(), "tbworld");
    // The length is spelled out because the bytes contain a zero: 11 characters of "world-bytes",
    // the zero and a 1 make 13. Built from the bare literal, the string would stop at 11, and a
    // loader that cut text at a zero would pass unnoticed.
    EXPECT_EQ(world->Bytes(), std::string("world-bytes\0\1", 13));
    EXPECT_EQ(h.Results()[1]->Name(), "tbspeed");
    EXPECT_EQ(seen, (std::vector<std::string>{"tbworld", "tbspeed"}));

    // One release of the label's handle gives back the uses of the files it loaded, and the handle
    // itself stops being valid.
    assets->Release(h);
    EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(assets->UseCount("tbworld"), 0);
}

TEST_F(AssetSystemTest, UnknownAddressesAndLabelsFail) {
    // Four ways to fail: an address not in the catalogue, a file path given in place of an
    // address, a label nobody has, and an address that exists but is not a template. Each gives a
    // handle in the Failed state rather than an exception.
    for (AssetHandle h : {assets->Load("T_不存在"), assets->Load("../tables/tbworld.bytes"), assets->LoadLabel("nolabel"),
                          assets->Instantiate("TouchMoveData")}) {
        EXPECT_EQ(h.Status(), AssetStatus::Failed) << h.Key();
        EXPECT_EQ(h.Result(), nullptr);
    }
    EXPECT_EQ(assets->Load("T_不存在").Error(), "unknown address \"T_不存在\"");
    EXPECT_EQ(assets->LoadLabel("nolabel").Error(), "no asset has the label \"nolabel\"");
    EXPECT_EQ(assets->Instantiate("TouchMoveData").Error(), "\"TouchMoveData\" is a data, not a template");
    EXPECT_EQ(assets->LoadedCount(), 0u) << "failures hold nothing";
}

// Uses are counted per handle, not per asset in memory. Two loads share one object but count 2,
// and releasing `a` twice takes off just one, so `b` still has its result. If the second release
// counted, `b` would lose an asset it still holds.
TEST_F(AssetSystemTest, EachHandleHoldsItsOwnUseUntilReleased) {
    AssetHandle a = assets->Load("TouchMoveData");
    AssetHandle b = assets->Load("TouchMoveData");
    EXPECT_EQ(a.Result(), b.Result()) << "one copy in memory";
    EXPECT_EQ(a.ResultAs<DataAsset>()->Data()["speed"], 4);
    EXPECT_EQ(assets->UseCount("TouchMoveData"), 2);
    assets->Release(a);
    assets->Release(a);  // twice: nothing more
    EXPECT_EQ(assets->UseCount("TouchMoveData"), 1);
    EXPECT_NE(b.Result(), nullptr);
    assets->Release(b);
    EXPECT_EQ(assets->UseCount("TouchMoveData"), 0);

    // A handle released while pending ends as released, and its waiters hear of it.
    assets->SetLatencyFrames(3);
    AssetHandle pending = assets->Load("SE_吃金币");
    AssetStatus heard = AssetStatus::Pending;
    pending.OnCompleted([&](const AssetHandle& h) { heard = h.Status(); });
    // The waiter hears of the release inside this call, before any frame. The three frames below
    // then pass the point where the load would have completed, to show that it does not take a use
    // after all.
    assets->Release(pending);
    EXPECT_EQ(heard, AssetStatus::Released);
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(assets->UseCount("SE_吃金币"), 0);
}

// Follows an instance and the use it holds on its template through the ways it can end: released,
// never made, destroyed with its parent, destroyed from a callback during a pump, and outliving
// the system.
TEST_F(AssetSystemTest, InstancesAreMadeAtCompletionAndReleasedByTheSystem) {
    assets->SetLatencyFrames(1);
    Node* parent = Node::Create("parent");
    AssetHandle h = assets->Instantiate("ES_Button", parent);
    EXPECT_EQ(parent->ChildCount(), 0);
    Frame();
    Node* button = h.Instance();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Parent(), parent);
    EXPECT_EQ(assets->UseCount("ES_Button"), 1);

    // ReleaseInstance answers false for a node that the system did not make, and leaves it alive.
    Node* stranger = Node::Create("stranger");
    EXPECT_FALSE(assets->ReleaseInstance(stranger));
    EXPECT_TRUE(stranger->IsAlive());
    EXPECT_FALSE(assets->ReleaseInstance(button->Find("E_Icon"))) << "only the instance itself";

    // The Ref is taken before the release because it reads empty once the node is destroyed,
    // whereas the raw pointer would give no sign of it.
    Ref<Node> ref = button;
    EXPECT_TRUE(assets->ReleaseInstance(button));
    EXPECT_FALSE(ref);
    EXPECT_EQ(assets->UseCount("ES_Button"), 0);

    // The parent goes before the instance is made: the instantiation fails, nothing is made.
    AssetHandle orphan = assets->Instantiate("ES_Button", parent);
    world.Destroy(parent);
    Frame();
    EXPECT_EQ(orphan.Status(), AssetStatus::Failed);
    EXPECT_EQ(assets->UseCount("ES_Button"), 0);

    // An instance destroyed some other way gives its template's use back at the next pump.
    Node* holder = Node::Create("holder");
    // The latency is still 1 here, yet the node is there on return: InstantiateNow does not wait
    // for a frame. It gives a node and no handle, so the system has to notice the end of the
    // instance by itself.
    Node* made = assets->InstantiateNow("ES_Button", holder);
    ASSERT_NE(made, nullptr);
    world.Destroy(holder);
    Frame();
    Frame();
    EXPECT_EQ(assets->UseCount("ES_Button"), 0);
    EXPECT_EQ(assets->InstanceCount(), 0u);

    // The pump looks for such instances only after a destruction, one made by its own callbacks included.
    Node* kept = assets->InstantiateNow("ES_Button", Node::Create("kept"));
    Node* doomed = assets->InstantiateNow("ES_Button", Node::Create("doomed"));
    AssetHandle later = assets->Instantiate("ES_Button");
    // Runs inside the pump of the next frame, when `later` completes, and destroys another
    // instance in the middle of that pump.
    later.OnCompleted([&](const AssetHandle&) { world.Destroy(doomed->Parent()); });
    Frame();
    // Three uses: `kept`, `doomed` and `later`. The node of `doomed` is already destroyed, but its
    // use is given back only by the next pump, which brings the count to 2.
    EXPECT_EQ(assets->UseCount("ES_Button"), 3);
    Frame();
    EXPECT_EQ(assets->UseCount("ES_Button"), 2);
    EXPECT_EQ(assets->InstanceCount(), 2u);
    assets->Release(later);
    EXPECT_EQ(assets->InstanceCount(), 1u);
    EXPECT_TRUE(kept->IsAlive());
    Frame();
    EXPECT_EQ(assets->UseCount("ES_Button"), 1);

    // The system may close before its instances go; destroying them afterwards tells nobody.
    assets.reset();
    world.Destroy(kept->Parent());
    world.ReclaimDestroyed();
}

// A single load clears what the previous scene and the code made, but spares roots marked to be
// kept alive. `Global` must come through as the same node, not as a copy of it.
TEST_F(AssetSystemTest, SingleSceneLoadReplacesAllButKeptRoots) {
    ASSERT_EQ(assets->LoadScene("Boot").Status(), AssetStatus::Succeeded);
    Node* global = world.Find("/Global");
    ASSERT_NE(global, nullptr);
    EXPECT_TRUE(global->IsKeepAlive());
    Node* loose = Node::Create("made by code");
    Ref<Node> bootOnly = world.Find("BootOnly");
    ASSERT_TRUE(bootOnly);

    AssetHandle level = assets->LoadScene("Level");
    ASSERT_EQ(level.Status(), AssetStatus::Succeeded) << level.Error();
    EXPECT_FALSE(bootOnly);
    EXPECT_FALSE(Ref<Node>(loose)) << "the handle read empty";
    // Climbing two parents from NormalRoot reaches the `global` pointer taken before the load,
    // which proves that the tree under it was kept and not rebuilt.
    EXPECT_EQ(world.Find("Global/UIRoot/NormalRoot")->Parent()->Parent(), global);
    EXPECT_NE(world.Find("World/Floor"), nullptr);
    EXPECT_EQ(world.SceneName(world.Find("World")->Scene()), "Level");
    EXPECT_EQ(Node::Create("new")->Scene(), level.SceneId()) << "new roots join the loaded scene";

    // An additive load removes nothing, so a second "World" root stands beside the first.
    assets->LoadScene("Level", SceneLoadMode::Additive);
    EXPECT_EQ(world.Roots().size(), 4u);  // Global, World, new, and the second World
}

TEST_F(AssetSystemTest, SpriteAndAudioSettingsComeFromTheCatalogue) {
    auto atlas = assets->Load("物品图集").ResultAs<Sprite>();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->TextureRect(), Rect(256, 0, 256, 128));
    EXPECT_EQ(atlas->TextureSize(), Vec2(1024, 512));
    EXPECT_TRUE(atlas->File().empty()) << "no image file: a placeholder";
    auto clip = assets->Load("SE_吃金币").ResultAs<AudioClip>();
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->Length(), 0.4f);
    EXPECT_EQ(clip->Name(), "SE_吃金币");
}

// A sound's length comes from its file's header at its first read only; an entry that cannot be read
// fails at every read, not just the first.
TEST(AssetFiles, SoundsAreMeasuredOnceAndBadEntriesKeepFailing) {
    // Builds a minimal WAV file around the given number of silent data bytes. The size field is 36
    // plus the data: 4 for "WAVE", 24 for the format chunk with its header, and 8 for the header
    // of the data chunk.
    auto wav = [](uint32_t dataBytes) {
        // Writes the low byte first whatever the machine's own byte order, as WAV demands: 8000 is
        // 0x1F40 and becomes 40 1F 00 00.
        auto le32 = [](uint32_t v) {
            return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff),
                               char(v >> 24 & 0xff)};
        };
        // PCM, one channel, 8000 samples a second, 16000 bytes a second, 2 bytes a frame, 16 bits
        // a sample. The lengths of 4 are given because the literals contain zero bytes.
        std::string fmt = std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000) +
                          std::string("\x02\x00\x10\x00", 4);
        return "RIFF" + le32(36 + dataBytes) + "WAVEfmt " + le32(16) + fmt + "data" + le32(dataBytes) +
               std::string(dataBytes, '\0');
    };
    // The process id in the name keeps test processes running side by side out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("forge-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& bytes) {
        std::ofstream(dir / "coin.wav", std::ios::binary) << bytes;
    };
    write(wav(8000));  // half a second at 16000 bytes a second
    Catalog catalog;
    catalog.AddJson(Json::parse(R"({"assets": {"coin": {"kind": "audio", "file": "coin.wav"},
                                               "bad": {"kind": "sprite", "size": "big"}}})"),
                    dir, "catalog.json");
    World world;
    AssetSystem assets(world, std::move(catalog));

    AssetHandle first = assets.Load("coin");
    ASSERT_EQ(first.Status(), AssetStatus::Succeeded) << first.Error();
    EXPECT_FLOAT_EQ(first.ResultAs<AudioClip>()->Length(), 0.5f);
    assets.Release(first);
    // The new file would last 2 seconds (32000 / 16000). A length that still reads 0.5 below
    // therefore shows that the header was not read again.
    write(wav(32000));
    AssetHandle again = assets.Load("coin");
    ASSERT_EQ(again.Status(), AssetStatus::Succeeded) << again.Error();
    EXPECT_NE(again.Result(), first.Result()) << "a released sound is made anew";
    EXPECT_FLOAT_EQ(again.ResultAs<AudioClip>()->Length(), 0.5f) << "but its file is not read again";
    EXPECT_EQ(again.ResultAs<AudioClip>()->File(), (dir / "coin.wav").string());
    std::filesystem::remove_all(dir);

    // The bad size does not stop AddJson above; it comes out when the entry is loaded. The second
    // round checks that the first failure leaves nothing behind that would make a later load
    // succeed.
    for (int i = 0; i < 2; ++i) {
        AssetHandle bad = assets.Load("bad");
        EXPECT_EQ(bad.Status(), AssetStatus::Failed) << "read " << i;
        EXPECT_NE(bad.Error().find("\"size\""), std::string::npos) << bad.Error();
    }
}

TEST(CatalogTest, BadCataloguesNameTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"things": {}})", "a catalogue is"},
        {R"({"assets": {"A": {"kind": "picture", "file": "a.png"}}})", "\"A\": unknown kind \"picture\""},
        {R"({"assets": {"A": {"kind": "text"}}})", "\"A\": needs a \"file\""},
        {R"({"assets": {"A": {"kind": 5, "file": "a"}}})", "\"A\": \"kind\" must be a name"},
        {R"({"assets": {"A": {"kind": "text", "file": "a", "lables": []}}})", "\"A\": unknown key \"lables\""},
    };
    // The expected message is matched as a part of the whole text, so wording around it may
    // change. Reaching the failure line after AddJson means that the catalogue was wrongly
    // accepted.
    for (const auto& c : cases) {
        Catalog catalog;
        try {
            catalog.AddJson(Json::parse(c.json), "/content", "catalog.json");
            ADD_FAILURE() << c.json;
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    Catalog twice;
    twice.AddJson(Json::parse(R"({"assets": {"A": {"kind": "text", "file": "a"}}})"), "/content", "one.json");
    // The same address in a second catalogue is refused even though it names another file in
    // another folder; neither entry quietly wins.
    EXPECT_THROW(twice.AddJson(Json::parse(R"({"assets": {"A": {"kind": "text", "file": "b"}}})"), "/x", "two.json"),
                 AssetError);
}

// An entry's file is its name in the catalogue's folder, as `folder / name` makes it, whatever the folder's
// spelling; an absolute name stands alone.
TEST(CatalogTest, EntryFilesLieInTheCataloguesFolder) {
    const char* folders[] = {"/content", "/content/", "content/sub", "", "/", "/content/."};
    const char* names[] = {"a.bytes", "sprites/b.png", "/elsewhere/c.json", "../d.json"};
    for (const char* folder : folders)
        for (const char* name : names) {
            Catalog catalog;
            catalog.AddJson(Json{{"assets", {{"A", {{"kind", "text"}, {"file", name}}}}}}, folder,
                            "catalog.json");
            // Compares the native strings, as comparing paths goes by their elements and would
            // overlook a doubled slash. Nothing is normalised: "/content/." with "../d.json" gives
            // "/content/./../d.json", and "/elsewhere/c.json" replaces the folder altogether.
            EXPECT_EQ(catalog.Find("A")->file.native(), (std::filesystem::path(folder) / name).native())
                << "folder \"" << folder << "\", name \"" << name << "\"";
        }
}

// A table or catalogue file replaced by a pipe, a device or a folder is refused at once with the file's name:
// never waited on, never read until memory runs out.
TEST(AssetFiles, OnlyRegularFilesAreRead) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("forge-assets-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since mkfifo fails when
    // the name exists.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "folder.bytes");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe.bytes").c_str(), 0600), 0);
    // The entry is a link whose target is the endless device, so the check has to look at what the
    // link leads to.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.bytes");
    Catalog catalog;
    catalog.AddJson(Json::parse(R"({"assets": {"pipe": {"kind": "text", "file": "pipe.bytes"},
                                               "zero": {"kind": "text", "file": "zero.bytes"},
                                               "folder": {"kind": "text", "file": "folder.bytes"}}})"),
                    dir, "catalog.json");
    World world;
    AssetSystem assets(world, std::move(catalog));
    for (const char* name : {"pipe", "zero", "folder"}) {
        AssetHandle h = assets.Load(name);
        EXPECT_EQ(h.Status(), AssetStatus::Failed) << name;
        EXPECT_NE(h.Error().find(std::string(name) + ".bytes: not a regular file"), std::string::npos) << h.Error();
    }
    Catalog fromPipe;
    try {
        fromPipe.AddFile(dir / "pipe.bytes");
        ADD_FAILURE() << "a pipe read as a catalogue";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("pipe.bytes: not a regular file"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace forge::eng
