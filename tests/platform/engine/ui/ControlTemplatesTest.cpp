/*
 * Checks that a JSON template becomes nodes whose components hold the values written in it, and
 * that faulty templates are refused. Both tests go through one helper, which parses the text and
 * instantiates the result under the fixture's root. The first builds a single tree with many kinds
 * of control and reads the components back by node path; the second expects a TemplateError for
 * each broken snippet.
 */
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/Template.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Selectable.h"
#include "tests/platform/engine/ui/EngineUiFixture.h"

namespace forge::eng::testing {
namespace {

class ControlTemplatesTest : public EngineUiFixture {
protected:
    // Parsing and instantiating happen in one call, so a caller expecting an error need not know
    // which of the two steps raises it.
    Node* Build(const std::string& json) {
        return Template::Parse(Json::parse(json), "UI_Test", "ui_test.json", nullptr)->Instantiate(root);
    }
};

TEST_F(ControlTemplatesTest, EveryControlReadsItsFields) {
    // Keys with no expectation below, such as depth or outlineWidth, must still load, since an
    // exception from Build fails the test. The raw string ends at the first closing parenthesis
    // followed by a quote, so the JSON must not contain that pair.
    Node* w = Build(R"({"name": "UI_Test", "rect": {}, "children": [
      {"name": "UICamera", "c": [{"type": "Camera", "orthographicSize": 9.6, "depth": 2}]},
      {"name": "World", "rect": {}, "c": [{"type": "Canvas", "renderMode": "WorldSpace", "camera": "/UICamera",
                                           "sortingOrder": 3}, {"type": "CanvasGroup", "alpha": 0.5,
                                           "blocksRaycasts": false}]},
      {"name": "Bar", "rect": {}, "c": [{"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal",
                                         "fillOrigin": 1, "fillAmount": 0.3, "color": "#FF000080",
                                         "raycastTarget": false, "material": {"name": "M", "floats": {"_FadeAmount": 1}}}]},
      {"name": "Label", "rect": {}, "c": [{"type": "Text", "text": "<sprite name=T_货币钻石> 12", "fontSize": 40,
                                           "alignment": "UpperRight", "outlineWidth": 2}]},
      {"name": "Options", "rect": {}, "c": [{"type": "ToggleGroup", "allowSwitchOff": true}], "children": [
        {"name": "Music", "rect": {}, "c": [{"type": "Toggle", "isOn": false, "group": "/Options", "graphic": "Check"}],
         "children": [{"name": "Check", "rect": {}, "c": [{"type": "Image"}]}]}]},
      {"name": "Grid", "rect": {}, "c": [{"type": "GridLayoutGroup", "cellSize": [120, 80], "spacing": [4, 6],
                                          "startCorner": "LowerRight", "constraint": "FixedColumnCount",
                                          "constraintCount": 4, "padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter"},
                                         {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]},
      {"name": "Column", "rect": {}, "c": [{"type": "VerticalLayoutGroup", "spacing": 12, "childControlHeight": false},
                                           {"type": "LayoutElement", "ignoreLayout": true, "preferredWidth": 50}]},
      {"name": "List", "rect": {}, "c": [{"type": "ScrollRect", "content": "Content", "horizontal": false,
                                          "movementType": "Clamped", "decelerationRate": 0.5}, {"type": "RectMask2D"}],
       "children": [{"name": "Content", "rect": {}}]},
      {"name": "Buy", "rect": {}, "c": [{"type": "Button", "interactable": false}]}
    ]})");

    auto* cam = w->Find("UICamera")->Get<Camera>();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
    auto* world = w->Find("World")->Get<Canvas>();
    EXPECT_EQ(world->renderMode, RenderMode::WorldSpace);
    // The path "/UICamera" starts at the template's own root, not at the node that holds the
    // canvas. The reference names a node but yields the Camera on it.
    EXPECT_EQ(world->worldCamera.Get(), cam);
    EXPECT_EQ(world->sortingOrder, 3);
    EXPECT_FALSE(w->Find("World")->Get<CanvasGroup>()->blocksRaycasts);

    auto* bar = w->Find("Bar")->Get<Image>();
    // In the JSON this field is called imageType, because the key "type" already names the
    // component. The canvas's worldCamera is likewise written as "camera".
    EXPECT_EQ(bar->type, ImageType::Filled);
    EXPECT_EQ(bar->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(bar->fillOrigin, 1);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.3f);
    EXPECT_FALSE(bar->raycastTarget);
    EXPECT_FLOAT_EQ(bar->SharedMaterial()->GetFloat("_FadeAmount"), 1.0f);

    auto* label = w->Find("Label")->Get<Text>();
    EXPECT_EQ(label->text, "<sprite name=T_货币钻石> 12") << "tags stay in the string for the renderer";
    EXPECT_EQ(label->alignment, Alignment::UpperRight);

    auto* music = w->Find("Options/Music")->Get<Toggle>();
    EXPECT_FALSE(music->IsOn());
    // The toggle's two references are resolved differently: "/Options" from the template root,
    // "Check" from the Music node itself. A relative group path would look below Music and not
    // find its parent.
    EXPECT_EQ(music->Group(), w->Find("Options")->Get<ToggleGroup>());
    EXPECT_EQ(music->graphic->canvasAlpha, 0.0f) << "the check mark of a toggle that starts off is hidden";
    // The toggle is switched on only after the hidden check mark has been tested. The group can
    // then report it as active only if loading registered it as a member.
    music->SetIsOn(true);
    EXPECT_EQ(music->Group()->ActiveToggles(), std::vector<Toggle*>{music}) << "joined its group when it woke";

    auto* grid = w->Find("Grid")->Get<GridLayoutGroup>();
    EXPECT_EQ(grid->cellSize, (Vec2{120, 80}));
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerRight);
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 4);
    // The four padding entries are all different, so this shows that the last one is the bottom
    // edge; equal numbers would hide a mixed-up order.
    EXPECT_FLOAT_EQ(grid->padding.bottom, 4);
    EXPECT_EQ(w->Find("Grid")->Get<ContentSizeFitter>()->verticalFit, ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_FALSE(w->Find("Column")->Get<VerticalLayoutGroup>()->childControlHeight);
    EXPECT_TRUE(w->Find("Column")->Get<LayoutElement>()->ignoreLayout);

    auto* list = w->Find("List")->Get<ScrollRect>();
    // Here the reference is to the node itself, not to a component on it, and the relative path
    // "Content" is looked up below List.
    EXPECT_EQ(list->content.Get(), w->Find("List/Content"));
    EXPECT_EQ(list->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FALSE(list->horizontal);
    EXPECT_FALSE(w->Find("Buy")->Get<Button>()->interactable);
}

TEST_F(ControlTemplatesTest, BadFieldsAreClearErrors) {
    // In order: a fill method name that is not accepted, a count below the smallest allowed, a
    // padding list with two entries where four are used above, a path to a node that does not
    // exist, and a click handler written as data, although listeners are added in code.
    const char* cases[] = {
        R"({"name": "A", "c": [{"type": "Image", "fillMethod": "Radial45"}]})",
        R"({"name": "A", "c": [{"type": "GridLayoutGroup", "constraintCount": 0}]})",
        R"({"name": "A", "c": [{"type": "HorizontalLayoutGroup", "padding": [1, 2]}]})",
        R"({"name": "A", "c": [{"type": "ScrollRect", "content": "Missing"}]})",
        R"({"name": "A", "c": [{"type": "Button", "onClick": "Buy"}]})",
    };
    // EXPECT_THROW lets the loop go on after a failure, and the streamed text tells which snippet
    // was accepted or threw something else.
    for (const char* json : cases) EXPECT_THROW(Build(json), TemplateError) << json;
}

}  // namespace
}  // namespace forge::eng::testing
