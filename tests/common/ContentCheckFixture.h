#pragma once
// The game's content against the code linked into the test program: every layout and template
// instantiates headless, every element a view binds is where the view looks for it and of the kind it
// reads, every address the code uses is in the catalogue and every localisation key the code or a layout
// reads has a row. Each test program runs the checks over the code it links.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "config/ConfigComponent.h"
#include "platform/engine/core/World.h"
#include "platform/engine/template/Template.h"
#include "platform/headless/HeadlessDriver.h"
#include "runtime/core/Game.h"
#include "runtime/events/EventSystem.h"
#include "ui/l10n/TextL10NBinder.h"
#include "ui/view/ContentUses.h"
#include "ui/view/UIFindHelper.h"
#include "ui/view/ViewDeclarations.h"
#include "ui/window/IAUIEventHandler.h"

namespace forge::test {

class ContentCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("FORGE_SOURCE_DIR");
        const char* binary = std::getenv("FORGE_BINARY_DIR");
        ASSERT_TRUE(source && binary) << "run through CTest, which names the source and build folders";
        eng::HeadlessConfig config;
        config.catalogs = {std::filesystem::path(source) / "content" / "catalog.json",
                           std::filesystem::path(binary) / "assets" / "tables.catalog.json"};
        driver_ = std::make_unique<eng::HeadlessDriver>(config);
        Game::Close();
        Game::AddSingleton<EventSystem>()->Add(ClassTable());
        config_ = Game::AddSingleton<ConfigComponent>();
        CoTask<> load = ConfigComponentSystem::Load(config_);
        ASSERT_TRUE(load.IsCompleted());
        load.GetResult();
    }
    void TearDown() override {
        Game::Close();
        driver_.reset();
    }

    // Windows and views that the tests declare for themselves are checked against their own fixtures.
    static bool IsTestType(const TypeInfo& type) {
        return type.shortName.starts_with("Test") || type.shortName.starts_with("ESTest");
    }

    const eng::Catalog& Catalog() { return driver_->Assets().GetCatalog(); }

    // Every element and sub-widget `view` declares, under `root` of the layout `where`.
    void CheckView(const TypeInfo& view, eng::Node* root, const std::string& where) {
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
            if (found) CheckView(w->widgetView(), found, where + "/" + w->path);
        }
    }

    // Every key of the bound texts in a built layout.
    void CollectKeys(eng::Node* root, const std::string& where) {
        for (TextL10NBinder* b : root->GetAllInChildren<TextL10NBinder>(true)) boundKeys_.insert({b->key, where});
    }

    bool HasRow(const std::string& key) { return config_->tables->TbL10N.GetOrDefault(key) != nullptr; }

    void CheckEveryLayoutAndTemplateBuilds() {
        int built = 0;
        for (const eng::CatalogEntry& entry : Catalog().Entries()) {
            if (entry.kind != eng::AssetKind::Template && entry.kind != eng::AssetKind::Scene) continue;
            eng::AssetHandle h = entry.kind == eng::AssetKind::Template
                                     ? driver_->Assets().Instantiate(entry.address)
                                     : driver_->Assets().LoadScene(entry.address, eng::SceneLoadMode::Additive);
            EXPECT_EQ(h.Status(), eng::AssetStatus::Succeeded) << entry.address << ": " << h.Error();
            if (eng::Node* n = h.Instance()) CollectKeys(n, entry.address);
            ++built;
        }
        EXPECT_GT(built, 0);
        driver_->Step();
        for (const auto& [key, where] : boundKeys_)
            EXPECT_TRUE(HasRow(key)) << where << " binds the key \"" << key << "\", which has no row";
    }

    void CheckEveryWindowAndTemplateView() {
        for (const TypeInfo* handler : EventSystem::Instance()->GetTypes<AUIEventAttribute>()) {
            for (const AUIEventAttribute* a : handler->GetAttributes<AUIEventAttribute>(false)) {
                if (IsTestType(*a->WindowID)) continue;
                const std::string& address = a->WindowPath;
                const eng::CatalogEntry* entry = Catalog().Find(address);
                ASSERT_NE(entry, nullptr) << a->WindowID->shortName << " has no layout \"" << address << "\" in the catalogue";
                EXPECT_EQ(entry->kind, eng::AssetKind::Template) << address;
                EXPECT_EQ(address, "UI_" + a->WindowID->shortName.substr(2)) << "a window's layout is UI_ and its name";
                const TypeInfo* view = ViewDeclarations::ViewOfWindow(*a->WindowID);
                ASSERT_NE(view, nullptr) << a->WindowID->shortName << " declares no view";
                eng::Node* root = driver_->Assets().InstantiateNow(address);
                CheckView(*view, root, address);
            }
        }
        for (const auto& [address, view] : ViewDeclarations::TemplateViews()) {
            if (IsTestType(*view)) continue;
            ASSERT_NE(Catalog().Find(address), nullptr)
                << view->shortName << " binds the template \"" << address << "\", which is not catalogued";
            CheckView(*view, driver_->Assets().InstantiateNow(address), address);
        }
    }

    void CheckEveryAddressAndKeyTheCodeUses() {
        for (const std::string& address : ContentUses::Addresses())
            EXPECT_NE(Catalog().Find(address), nullptr) << "the code uses \"" << address << "\", which is not catalogued";
        for (const std::string& key : ContentUses::L10NKeys())
            EXPECT_TRUE(HasRow(key)) << "the code reads the key \"" << key << "\", which has no row";
        EXPECT_FALSE(ContentUses::Addresses().empty());
    }

    std::unique_ptr<eng::HeadlessDriver> driver_;
    ConfigComponent* config_ = nullptr;
    std::set<std::pair<std::string, std::string>> boundKeys_;
};

}  // namespace forge::test
