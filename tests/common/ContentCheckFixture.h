#pragma once
// The game's content against the code linked into the test program: every layout and template
// instantiates headless, every element a view binds is where the view looks for it and of the kind it
// reads, every address the code uses is in the catalogue and every localisation key the code or a layout
// reads has a row, and no layout text with words is left without a key. Each test program runs the checks
// over the code it links.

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
    void SetUp() override;
    void TearDown() override;

    // Windows and views that the tests declare for themselves are checked against their own fixtures.
    static bool IsTestType(const TypeInfo& type);

    const eng::Catalog& Catalog();

    // Every element and sub-widget `view` declares, under `root` of the layout `where`.
    void CheckView(const TypeInfo& view, eng::Node* root, const std::string& where);

    // Every key of the bound texts in a built layout.
    void CollectKeys(eng::Node* root, const std::string& where);

    // A layout text with words (Chinese, the source language, or English) shows as it stands in every
    // language unless a key binds it; only the language list's own names stay unbound, each in its own
    // tongue. A binder renders its key again at every language change, over whatever the code set with a
    // plain SetText, so a text the code writes carries none: it is authored as a placeholder without
    // words ("0", "00:00"), which this leaves alone.
    void CheckWordedTextsAreBound(eng::Node* root, const std::string& where);

    // A light text on a light panel of its window cannot be read.
    void CheckTextsStandOutFromTheirPanels(eng::Node* root, const std::string& where);

    // The offer windows pulse their big picture to 1.2 times its size: a description beside it, of one
    // line or of the two a longer language needs, stays below it even then.
    void CheckDescriptionsClearTheirPulsingPicture(eng::Node* root, const std::string& where);

    // A text placed inside another text's box (a number beside its label) is drawn over by the label as soon
    // as a translation makes the label longer ("Giorno1"): each sits beside the other's box.
    void CheckNestedTextsStayApart(eng::Node* root, const std::string& where);

    bool HasRow(const std::string& key);

    void CheckEveryLayoutAndTemplateBuilds();
    void CheckEveryWindowAndTemplateView();
    void CheckEveryAddressAndKeyTheCodeUses();

    std::unique_ptr<eng::HeadlessDriver> driver_;
    ConfigComponent* config_ = nullptr;
    std::set<std::pair<std::string, std::string>> boundKeys_;
};

}  // namespace forge::test
