/*
 * Builds the game's content without a display and checks it against what the code expects of it.
 * SetUp starts a headless driver on the source and build catalogues and then loads the config
 * tables; the checks need both. One group of checks builds the catalogued layouts, templates and
 * scenes and looks at their texts, colours and spacing, gathering the bound language keys on the
 * way to look them up at the end. The other group starts from the code's declarations and looks
 * for the nodes, addresses and keys they name. Most findings do not stop a check, so one run can
 * report many.
 */
#include "tests/common/ContentCheckFixture.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge::test {

void ContentCheckTest::SetUp() {
    const char* source = std::getenv("FORGE_SOURCE_DIR");
    const char* binary = std::getenv("FORGE_BINARY_DIR");
    // A fatal failure here makes GoogleTest skip the test's body but still run TearDown, which
    // therefore has to cope with a driver that was never made.
    ASSERT_TRUE(source && binary) << "run through CTest, which names the source and build folders";
    eng::HeadlessConfig config;
    config.catalogs = {std::filesystem::path(source) / "content" / "catalog.json",
                       std::filesystem::path(binary) / "assets" / "tables.catalog.json"};
    // The driver comes before the config component, as one of its catalogues is the one for the
    // tables.
    driver_ = std::make_unique<eng::HeadlessDriver>(config);
    // Closes whatever game an earlier test in this process left open, before the singletons are
    // added anew.
    Game::Close();
    Game::AddSingleton<EventSystem>()->Add(ClassTable());
    config_ = Game::AddSingleton<ConfigComponent>();
    CoTask<> load = ConfigComponentSystem::Load(config_);
    ASSERT_TRUE(load.IsCompleted());
    // A completed task may still hold an exception. This call throws it, so a failed load is not
    // taken for a good one.
    load.GetResult();
}
void ContentCheckTest::TearDown() {
    // The reverse of SetUp: the game goes first, while the driver and its assets still exist.
    Game::Close();
    driver_.reset();
}

// Goes by the start of the name alone. Types that match are left out of the window and template
// checks, so content for them is not asked for.
bool ContentCheckTest::IsTestType(const TypeInfo& type) {
    return type.shortName.starts_with("Test") || type.shortName.starts_with("ESTest");
}

const eng::Catalog& ContentCheckTest::Catalog() { return driver_->Assets().GetCatalog(); }

// Looks up each declared element below `root` and checks that its node has the component the
// getter reads. It then calls itself for each widget with the widget's node as the new root, so
// the paths in a widget's view count from that node. `where` grows by each widget's path, which
// lets a message name the whole way down.
void ContentCheckTest::CheckView(const TypeInfo& view, eng::Node* root, const std::string& where) {
    for (const ViewElementDeclaration* e : ViewDeclarations::ElementsOf(view)) {
        eng::Node* found = UIFindHelper::FindDeepChild(root, e->path);
        EXPECT_TRUE(found && e->hasKind(*found))
            << where << ": " << view.shortName << "." << e->getter << " reads a " << e->kind << " at \"" << e->path
            << "\", which " << (found ? "has none" : "is missing");
    }
    for (const ViewWidgetDeclaration* w : ViewDeclarations::WidgetsOf(view)) {
        eng::Node* found = UIFindHelper::FindDeepChild(root, w->path);
        EXPECT_NE(found, nullptr) << where << ": " << view.shortName << "." << w->getter << " binds a widget at \""
                                  << w->path << "\", which is missing";
        // A missing widget is reported once. Going on without its node would have no root to
        // search from.
        if (found) CheckView(w->widgetView(), found, where + "/" + w->path);
    }
}

void ContentCheckTest::CollectKeys(eng::Node* root, const std::string& where) {
    // A binder without a key keeps a text that the code fills in (with its arguments) in the current
    // language.
    for (TextL10NBinder* b : root->GetAllInChildren<TextL10NBinder>(true))
        if (!b->key.empty()) boundKeys_.insert({b->key, where});
}

namespace {

// Whether the UTF-8 text holds a Han character (the CJK unified ideographs and their extension A).
bool HasHan(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Both ranges lie where UTF-8 takes three bytes, the first of the form 1110xxxx. Other
        // bytes are passed one by one, and a sequence cut off at the end of the text is ignored.
        if ((lead & 0xF0) != 0xE0 || i + 2 >= text.size()) continue;
        // The lead byte gives the top 4 bits and the next two give 6 each: E4 B8 AD becomes 4000 +
        // E00 + 2D = 4E2D, which is in the first range.
        const char32_t cp = (char32_t{lead} & 0x0F) << 12 |
                            (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF)) return true;
        // With the loop's own step this moves past all three bytes.
        i += 2;
    }
    return false;
}

// Whether the text holds a word a player reads: a Han character or two Latin letters in a row. A lone
// letter ("X" on a close button, the "x" of a multiplier) and numbers are the same in every language.
bool HasWords(std::string_view text) {
    if (HasHan(text)) return true;
    const auto latin = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    // Written as i + 1 < size because the size is unsigned: for an empty text, size - 1 would wrap
    // round to a huge number.
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (latin(text[i]) && latin(text[i + 1])) return true;
    return false;
}

// Starts at the node itself and climbs to the root, so a text at any depth below such an item is
// excused from having a key.
bool InLanguageList(const eng::Node& node) {
    for (const eng::Node* n = &node; n; n = n->Parent())
        if (n->Name().starts_with("ES_SwitchLanguageItem")) return true;
    return false;
}

}  // namespace

void ContentCheckTest::CheckWordedTextsAreBound(eng::Node* root, const std::string& where) {
    for (eng::Text* t : root->GetAllInChildren<eng::Text>(true)) {
        const eng::Node& node = t->GetNode();
        // The binder has to be on the text's own node. One with an empty key is enough here,
        // though CollectKeys passes it over, since it marks a text that the code fills in.
        if (!HasWords(t->text) || node.Get<TextL10NBinder>() || InLanguageList(node)) continue;
        ADD_FAILURE()
            << where << ": the text \"" << t->text << "\" of \"" << node.Name()
            << "\" is bound to no key, so it reads the same in every language (bind it to a key; a text "
               "the code fills in is authored without words, as \"0\" or \"00:00\")";
    }
}

namespace {

// Brightness with the Rec. 709 weights. They add up to 1, so white gives 1 and black 0; green
// counts most and blue least.
float Luminance(const eng::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// A light, pale, plain colour: the cream and beige of the windows. Pure white is left out, as a plain
// white image is where a view puts a sprite of its own.
bool IsPale(const eng::Color& c) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    // A cream of (0.95, 0.9, 0.8) has a luminance of about 0.90 and a spread of 0.15, below 0.3 *
    // 0.95, so it is pale. A yellow of (1, 0.9, 0.2) is nearly as bright, but its spread of 0.8
    // rules it out.
    return lo < 0.99f && Luminance(c) > 0.7f && (hi - lo) < 0.3f * hi;
}

bool CoversItsParent(const eng::Node& node) {
    // Anchors at the parent's two opposite corners make the rectangle stretch with it, and a size
    // delta of zero or more keeps it from being smaller. A node without a rectangle does not count
    // as covering.
    const eng::RectData* r = node.Rect();
    return r && r->anchorMin == eng::Vec2{0.0f, 0.0f} && r->anchorMax == eng::Vec2{1.0f, 1.0f} && r->sizeDelta.x >= 0.0f &&
           r->sizeDelta.y >= 0.0f;
}

// Whether the middle of `inner` lies on what `outer` draws; a text placed beside or below its button is
// read against what lies behind the button.
bool Within(eng::Node& inner, eng::Node& outer) {
    // Without rectangles there is nothing to compare, so being inside the node is taken as lying
    // on it.
    if (!std::as_const(inner).Rect() || !std::as_const(outer).Rect()) return true;
    const auto a = eng::GetWorldCorners(inner);
    const auto b = eng::GetWorldCorners(outer);
    // Corners 0 and 2 are opposite ones, so their average is the middle and, for the outer box,
    // they are its lower and upper bounds.
    const float x = (a[0].x + a[2].x) / 2.0f;
    const float y = (a[0].y + a[2].y) / 2.0f;
    return x >= b[0].x && x <= b[2].x && y >= b[0].y && y <= b[2].y;
}

// What is drawn behind `node`: the nearest image of a node it is in, or an earlier sibling of one that
// covers the whole of their parent (a window's backdrop).
eng::Image* Behind(eng::Node* node) {
    // Climbs from the node to the root. The node's own image is passed over, but its earlier
    // siblings are looked at, and then the same is done for each ancestor.
    for (eng::Node* n = node; n; n = n->Parent()) {
        eng::Image* image = n->Get<eng::Image>();
        // An image with an alpha of 0.3 or less is taken as too faint to be the background, and
        // the search goes on behind it.
        if (image && image->color.a > 0.3f && n != node && Within(*node, *n)) return image;
        const eng::Node* parent = n->Parent();
        if (!parent) break;
        const auto& siblings = parent->Children();
        // Siblings are drawn in order, so those before `n` lie beneath it. Walking backwards meets
        // the nearest one first; the step is taken inside the body, by the decrement.
        for (auto it = std::find(siblings.begin(), siblings.end(), n); it != siblings.begin();) {
            eng::Node* before = *--it;
            eng::Image* backdrop = before->Get<eng::Image>();
            if (backdrop && backdrop->color.a > 0.3f && CoversItsParent(*before)) return backdrop;
        }
    }
    return nullptr;
}

// The colour a plain panel shows: a see-through one blends with the panel behind it. None for a sprite.
std::optional<eng::Color> Shows(eng::Image& panel) {
    // The colours of a sprite are not known here, so no colour is given and the callers make no
    // judgement.
    if (panel.sprite) return std::nullopt;
    eng::Color c = panel.color;
    if (c.a >= 1.0f) return c;
    eng::Image* behind = Behind(&panel.GetNode());
    const std::optional<eng::Color> under = behind ? Shows(*behind) : std::nullopt;
    // With nothing behind, or a sprite whose colour is unknown, the panel's own colour is returned
    // unblended and keeps its alpha.
    if (!under) return c;
    // Ordinary alpha blending: a black panel with alpha 0.5 over white shows 0 * 0.5 + 1 * 0.5 =
    // 0.5, a mid grey. The colour underneath has already been blended with what lies behind it by
    // the recursive call.
    c.r = c.r * c.a + under->r * (1.0f - c.a);
    c.g = c.g * c.a + under->g * (1.0f - c.a);
    c.b = c.b * c.a + under->b * (1.0f - c.a);
    c.a = 1.0f;
    return c;
}

}  // namespace

void ContentCheckTest::CheckTextsStandOutFromTheirPanels(eng::Node* root, const std::string& where) {
    for (eng::Text* t : root->GetAllInChildren<eng::Text>(true)) {
        // Only light texts are looked at, with the same limit of 0.7 that IsPale sets for the
        // panel.
        if (Luminance(t->color) <= 0.7f) continue;
        eng::Image* panel = Behind(&t->GetNode());
        const std::optional<eng::Color> shown = panel ? Shows(*panel) : std::nullopt;
        if (shown && IsPale(*shown))
            ADD_FAILURE() << where << ": the light text of \"" << t->GetNode().Name() << "\" sits on the pale panel \""
                          << panel->GetNode().Name() << "\", where it cannot be read (give the text a dark colour)";
    }
}

void ContentCheckTest::CheckDescriptionsClearTheirPulsingPicture(eng::Node* root, const std::string& where) {
    // The scale at which the picture is measured, about its centre: a text has to stay clear of it
    // at that size and not only at rest.
    constexpr float kPulse = 1.2f;
    for (eng::Image* picture : root->GetAllInChildren<eng::Image>(true)) {
        eng::Node& big = picture->GetNode();
        if (big.Name() != "E_BigImage" || !big.Parent()) continue;
        const std::array<eng::Vec3, 4> p = eng::GetWorldCorners(big);
        const float centre = (p[0].y + p[1].y) / 2.0f;
        // A picture from y = 100 to 200 has its centre at 150 and half its height is 50. Scaled by
        // 1.2 that is 60, so the lowest point is 90 and the text's top may be at 90.5 at most.
        const float lowest = centre - (p[1].y - p[0].y) / 2.0f * kPulse;
        for (eng::Node* desc : big.Parent()->Children()) {
            // Only siblings of the picture whose names begin with E_Desc and that hold a text
            // themselves are measured; texts deeper down are not.
            if (desc->Name().rfind("E_Desc", 0) != 0 || !desc->Get<eng::Text>()) continue;
            const float top = eng::GetWorldCorners(*desc)[1].y;
            // Half a unit of slack keeps rounding in the layout from counting as an overlap.
            EXPECT_LE(top, lowest + 0.5f) << where << ": the top of \"" << desc->Name() << "\" is "
                                          << top - lowest << " px inside the pulsing picture";
        }
    }
}

void ContentCheckTest::CheckNestedTextsStayApart(eng::Node* root, const std::string& where) {
    for (eng::Text* outer : root->GetAllInChildren<eng::Text>(true)) {
        eng::Node& label = outer->GetNode();
        const std::array<eng::Vec3, 4> a = eng::GetWorldCorners(label);
        // Only direct children are compared with the label here. A text nested deeper is compared
        // when the outer loop comes to its own parent, if that holds a text too.
        for (eng::Node* child : label.Children()) {
            if (!child->Get<eng::Text>()) continue;
            const std::array<eng::Vec3, 4> b = eng::GetWorldCorners(*child);
            const float x = (b[0].x + b[2].x) / 2.0f;
            const float y = (b[0].y + b[1].y) / 2.0f;
            // The child's middle decides. A text beside its label, or one whose middle lies right
            // on the edge, passes even if the boxes overlap in part.
            EXPECT_FALSE(x > a[0].x && x < a[2].x && y > a[0].y && y < a[1].y)
                << where << ": the text \"" << child->Name() << "\" sits inside the box of \"" << label.Name()
                << "\", whose longer translations run into it";
        }
    }
}

bool ContentCheckTest::HasRow(const std::string& key) { return config_->tables->TbL10N.GetOrDefault(key) != nullptr; }

void ContentCheckTest::CheckEveryLayoutAndTemplateBuilds() {
    int built = 0;
    for (const eng::CatalogEntry& entry : Catalog().Entries()) {
        // Entries of other kinds have no node tree to build and are passed over.
        if (entry.kind != eng::AssetKind::Template && entry.kind != eng::AssetKind::Scene) continue;
        eng::AssetHandle h = entry.kind == eng::AssetKind::Template
                                 ? driver_->Assets().Instantiate(entry.address)
                                 : driver_->Assets().LoadScene(entry.address, eng::SceneLoadMode::Additive);
        EXPECT_EQ(h.Status(), eng::AssetStatus::Succeeded) << entry.address << ": " << h.Error();
        // An entry that gave no instance has been reported above if its status was not a success;
        // the checks below need a tree to walk.
        if (eng::Node* n = h.Instance()) {
            CollectKeys(n, entry.address);
            CheckWordedTextsAreBound(n, entry.address);
            CheckTextsStandOutFromTheirPanels(n, entry.address);
            CheckDescriptionsClearTheirPulsingPicture(n, entry.address);
            CheckNestedTextsStayApart(n, entry.address);
        }
        ++built;
    }
    // Without this, a catalogue with nothing to build would pass with no check having run.
    EXPECT_GT(built, 0);
    driver_->Step();
    // The keys are looked up only now, when all entries have added theirs, and each message names
    // a place that binds the key.
    for (const auto& [key, where] : boundKeys_)
        EXPECT_TRUE(HasRow(key)) << where << " binds the key \"" << key << "\", which has no row";
}

void ContentCheckTest::CheckEveryWindowAndTemplateView() {
    for (const TypeInfo* handler : EventSystem::Instance()->GetTypes<AUIEventAttribute>()) {
        // One handler may carry several of these attributes, so each window it names is checked on
        // its own.
        for (const AUIEventAttribute* a : handler->GetAttributes<AUIEventAttribute>(false)) {
            if (IsTestType(*a->WindowID)) continue;
            const std::string& address = a->WindowPath;
            const eng::CatalogEntry* entry = Catalog().Find(address);
            // Fatal, because the entry is read right below; it ends the whole check, so windows
            // after this one are not looked at in this run.
            ASSERT_NE(entry, nullptr) << a->WindowID->shortName << " has no layout \"" << address << "\" in the catalogue";
            EXPECT_EQ(entry->kind, eng::AssetKind::Template) << address;
            // The first two characters of the type's name are dropped and UI_ is put before the
            // rest, so a name of two letters and Shop asks for UI_Shop.
            EXPECT_EQ(address, "UI_" + a->WindowID->shortName.substr(2)) << "a window's layout is UI_ and its name";
            const TypeInfo* view = ViewDeclarations::ViewOfWindow(*a->WindowID);
            ASSERT_NE(view, nullptr) << a->WindowID->shortName << " declares no view";
            eng::Node* root = driver_->Assets().InstantiateNow(address);
            CheckView(*view, root, address);
        }
    }
    // Templates bound by address have no window handler, so the loop above does not reach them
    // through one.
    for (const auto& [address, view] : ViewDeclarations::TemplateViews()) {
        if (IsTestType(*view)) continue;
        ASSERT_NE(Catalog().Find(address), nullptr)
            << view->shortName << " binds the template \"" << address << "\", which is not catalogued";
        CheckView(*view, driver_->Assets().InstantiateNow(address), address);
    }
}

void ContentCheckTest::CheckEveryAddressAndKeyTheCodeUses() {
    for (const std::string& address : ContentUses::Addresses())
        EXPECT_NE(Catalog().Find(address), nullptr) << "the code uses \"" << address << "\", which is not catalogued";
    for (const std::string& key : ContentUses::L10NKeys())
        EXPECT_TRUE(HasRow(key)) << "the code reads the key \"" << key << "\", which has no row";
    // An empty list of addresses would let the first loop pass without looking at anything.
    EXPECT_FALSE(ContentUses::Addresses().empty());
}


}  // namespace forge::test
