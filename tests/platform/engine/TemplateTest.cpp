/*
 * Exercises templates end to end: JSON is parsed into a Template, instantiated as a tree of nodes
 * in a World, and the result is inspected by path. TestLabel is registered as a behaviour so that
 * template data can attach it, and its Awake records the state of the tree at that moment. The
 * fixture gives each test a fresh World and an AssetSystem over the fixture catalogue, which
 * supplies nested templates by address. The last two tests cover failure, first while parsing and
 * then while instantiating.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/World.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
#include "tests/common/SourcePath.h"
#include "tests/platform/engine/EngineFixtures.h"

namespace forge::eng {
namespace {

// A behaviour with one plain field and one in-template handle; it records what it saw when it woke.
class TestLabel : public Behaviour {
public:
    std::string text;
    Ref<Node> target;
    // Counts calls rather than setting a flag, so a second wake shows up as 2.
    int awakes = 0;
    bool targetResolvedAtAwake = false;
    Node* moneyTextAtAwake = nullptr;
    void Awake() override {
        ++awakes;
        targetResolvedAtAwake = static_cast<bool>(target);
        // The search starts at the root because the money text sits outside the title's own
        // subtree. It is found only if that other branch already exists when this runs.
        moneyTextAtAwake = GetNode().Root()->FindDeep("E_MoneyText");
    }
};

void ReadTestLabel(TestLabel& b, FieldReader& f) {
    f.Read("text", b.text);
    f.ReadNode("target", b.target);
}

// The quoted name is what the "type" key in template JSON must match.
FORGE_REGISTER_BEHAVIOUR(TestLabel, "TestLabel", &ReadTestLabel);

class TemplateTest : public ::testing::Test {
protected:
    World world;
    // Declared after world because it is constructed from it; members are destroyed in reverse
    // order, so world outlives it.
    AssetSystem assets{world, FixtureCatalog()};
};

TEST_F(TemplateTest, NestedTemplatesInstantiateWithEveryNamedChild) {
    Node* canvas = Node::Create("NormalRoot");
    Node* shop = assets.InstantiateNow("UI_Shop", canvas);
    // An ASSERT, since everything below dereferences shop.
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->Parent(), canvas);
    for (const char* path :
         {"E_Bg", "E_Bg/ES_Currency", "E_Bg/ES_Currency/E_MoneyText", "E_Bg/ES_Currency/ES_AddButton",
          "E_Bg/ES_Currency/ES_AddButton/E_Icon", "E_Bg/ES_Currency2/E_MoneyText",
          "E_Bg/ES_Currency2/ES_AddButton/E_Icon", "E_Bg/E_Title"})
        EXPECT_NE(shop->Find(path), nullptr) << path;

    Node* icon = shop->Find("E_Bg/ES_Currency/ES_AddButton/E_Icon");
    EXPECT_EQ(icon->Layer(), NameToLayer("UI")) << "nodes without a layer take their parent's";
    EXPECT_EQ(shop->Find("E_Bg/ES_Currency/ES_AddButton")->Tag(), "button");

    // The nesting entry's own name, active flag and placement win over the nested root's.
    Node* second = shop->Find("E_Bg/ES_Currency2");
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->Rect()->anchoredPosition, Vec2(0, -120));
    EXPECT_EQ(shop->Find("E_Bg/ES_Currency")->Rect()->anchoredPosition, Vec2(0, 200));
    EXPECT_EQ(shop->Find("E_Bg/ES_Currency")->Rect()->sizeDelta, Vec2(300, 80));

    auto* title = shop->Find("E_Bg/E_Title")->Get<TestLabel>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "商店");
    // Both currency blocks contain an E_MoneyText, so the full path pins down which one the handle
    // must point to.
    EXPECT_EQ(title->target.Get(), shop->Find("E_Bg/ES_Currency/E_MoneyText"));
}

TEST_F(TemplateTest, TreeIsCompleteWhenItWakesAndInactivePartsWaitForActivation) {
    Node* shop = assets.InstantiateNow("UI_Shop");
    auto* title = shop->Find("E_Bg/E_Title")->Get<TestLabel>();
    EXPECT_EQ(title->awakes, 1);
    EXPECT_TRUE(title->targetResolvedAtAwake);
    EXPECT_NE(title->moneyTextAtAwake, nullptr);

    auto* hidden = shop->Find("E_Bg/ES_Currency2")->Get<TestLabel>();
    EXPECT_EQ(hidden->awakes, 0) << "an inactive nested root does not wake";
    // The first activation wakes the label. Switching off and on again must not wake it a second
    // time, so the count stays at 1.
    shop->Find("E_Bg/ES_Currency2")->SetActive(true);
    shop->Find("E_Bg/ES_Currency2")->SetActive(false);
    shop->Find("E_Bg/ES_Currency2")->SetActive(true);
    EXPECT_EQ(hidden->awakes, 1);
}

// A read node is built turned by the angles it was read with; one whose angles were set afterwards (here a
// tree put together by hand) by its own.
TEST_F(TemplateTest, NodesAreBuiltTurnedByTheirOwnAngles) {
    // The null resolver is enough here because this JSON nests no other template.
    std::shared_ptr<Template> read = Template::Parse(
        Json::parse(R"({"name": "Read", "t": {"r": [0, 30, 0]}, "children": [{"name": "Still"}]})"), "Read",
        "read.json", nullptr);
    Node* built = read->Instantiate(nullptr, false, &assets);
    EXPECT_EQ(built->LocalRotation(), Quat::Euler({0, 30, 0}));
    EXPECT_EQ(built->Find("Still")->LocalRotation(), Quat::Identity());

    // This is a copy, so editing it leaves the parsed template alone. The root was read with 30
    // degrees about y and is changed to 90 about z; a build that reused a rotation derived at read
    // time would still give the former.
    TemplateNode byHand = read->Root();
    byHand.euler = {0, 0, 90};
    byHand.children[0].euler = {45, 0, 0};
    built = BuildTemplateTree(byHand, nullptr, false, &assets);
    EXPECT_EQ(built->LocalRotation(), Quat::Euler({0, 0, 90}));
    EXPECT_EQ(built->Find("Still")->LocalRotation(), Quat::Euler({45, 0, 0}));
}

TEST_F(TemplateTest, BadTemplatesAreClearErrors) {
    // Each message is a fragment that must occur somewhere in the error text, not the whole of it.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"name": "X", "c": [{"type": "NoSuchBehaviour"}]})", "unknown behaviour type \"NoSuchBehaviour\""},
        {R"({"name": "X", "colour": 1})", "unknown key \"colour\""},
        {R"({"name": "X", "children": [{"active": true}]})", "a node needs a \"name\""},
        {R"({"name": "X", "t": {"p": "up"}})", "\"p\": expected an array of 2 to 3 numbers"},
        {R"({"name": "X", "children": [{"template": "Nowhere"}]})", "unknown address \"Nowhere\""},
        {R"({"name": "X", "children": [{"template": "Loop_A"}]})", "templates nest each other: Loop_A -> Loop_B -> Loop_A"},
        {R"({"name": "X", "children": [{"template": "Missing_File"}]})", "not_there.json: cannot open it"},
        {R"({"name": "X", "children": [{"name": "Y", "keepAlive": true}]})", "only a root can be kept alive"},
    };
    for (const auto& c : cases) {
        try {
            // Nested addresses are resolved through the asset system, so the loop and missing file
            // cases fail inside this callback and must still surface as TemplateError.
            Template::Parse(Json::parse(c.json), "X", "x.json", [this](std::string_view a) {
                auto t = assets.LoadDependency(a);
                return std::dynamic_pointer_cast<const Template>(t);
            });
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(TemplateTest, FieldErrorsFailTheBuildAndLeaveNothingAwake) {
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"name": "X", "c": [{"type": "TestLabel", "txt": "a"}]})", "x.json: X: TestLabel: unknown field \"txt\""},
        {R"({"name": "X", "c": [{"type": "TestLabel", "text": 5}]})", "field \"text\": expected a string"},
        {R"({"name": "X", "c": [{"type": "TestLabel", "target": "Missing"}]})", "field \"target\": no node at \"Missing\""},
    };
    for (const auto& c : cases) {
        // Parsing sits outside the try because these templates must parse: the behaviour type is
        // known, and its fields are checked only on instantiation.
        auto tmpl = Template::Parse(Json::parse(c.json), "X", "x.json", nullptr);
        const size_t rootsBefore = world.Roots().size();
        try {
            tmpl->Instantiate();
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Checked before the reclaim below, so a failed build must already have taken its root out
        // of the world's list by itself.
        EXPECT_EQ(world.Roots().size(), rootsBefore) << "the partial tree is destroyed";
        world.ReclaimDestroyed();
    }
}

}  // namespace
}  // namespace forge::eng
