/*
 * Checks text lookup by key and language, and the binder component that keeps an on-screen text in
 * step with the language. The fixture loads a small table whose rows each cover one special case.
 * GetValue picks the column and GetValueParam also fills placeholders; SetTextL10N writes the
 * result to a text and records key and arguments in its binder. ChangeLanguage then makes the
 * binders render again from that record. The current language lives in the shared ConfigComponent,
 * so each test sets it before its first lookup.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/UiFixture.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/l10n/L10NEvent.h"
#include "ui/l10n/L10NHelper.h"
#include "ui/l10n/TextL10NBinder.h"

namespace forge {
namespace {

class L10NTest : public test::UiTest {
protected:
    int LatencyFrames() const override { return 0; }
    void SetUp() override {
        test::UiTest::SetUp();
        DocL10N all;
        all.Key = "每种语言";
        const char* cells[] = {"cn", "en", "zhtw", "de", "es", "fr", "id", "it", "ja", "ko", "pt", "ru", "th", "tr", "vi"};
        // Runs parallel to cells: entry i of both arrays must belong to the same language, and the
        // loop below relies on both holding 15 entries. Each cell contains its own column's name,
        // so a lookup in the wrong column shows which one was read.
        std::string* columns[] = {&all.CN, &all.EN, &all.ZHTW, &all.DE, &all.ES, &all.FR, &all.ID, &all.IT,
                                  &all.JA, &all.KO, &all.PT, &all.RU, &all.TH, &all.TR, &all.VI};
        for (int i = 0; i < 15; ++i) *columns[i] = cells[i];
        all.OriginText = "origin";
        DocL10N onlyCn = Row("只有中文", "", "中文");
        UseL10N({all, onlyCn, Row("两行", "first\\nsecond"), Row("已有换行", "one\ntwo"),
                 Row("商店界面/价格说明", "Price {0} of {1}", "价格{0}/{1}"), Row("括号", "{0} {{x}}"), Row("加载界面", "Loading", "加载中")});
    }
    // The cast lets a test pass numbers outside the known languages, such as -1 or 16.
    static void Language(int lang) { ConfigComponent::Instance()->CurrentLanguageType = LanguageType(lang); }
    // The node is switched off while the binder is added, so the binder wakes only at the last
    // SetActive, when its key is already set. Added to an active node, it would wake with no key
    // to render.
    eng::Text* BoundText(const std::string& key, eng::Node* parent = nullptr) {
        eng::Node* n = eng::Node::Create("text", parent);
        n->SetActive(false);
        eng::Text* t = n->Add<eng::Text>();
        n->Add<TextL10NBinder>()->key = key;
        n->SetActive(true);
        return t;
    }
};

TEST_F(L10NTest, EveryLanguageReadsItsColumnAndAnyOtherValueReadsEnglish) {
    // 0, -1 and 16 have no column of their own and must read the English one, just as 2 does.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "en"},  {1, "cn"},  {2, "en"},  {3, "zhtw"}, {4, "de"},  {5, "es"}, {6, "fr"},  {7, "id"}, {8, "it"},
        {9, "ja"},  {10, "ko"}, {11, "pt"}, {12, "ru"},  {13, "th"}, {14, "tr"}, {15, "vi"}, {16, "en"}, {-1, "en"}};
    for (const auto& [lang, cell] : cases) {
        Language(lang);
        EXPECT_EQ(L10NHelper::GetValue("每种语言"), cell) << "language " << lang;
    }
}

TEST_F(L10NTest, LookupTrimsTheKeyAndNeverFallsBack) {
    Language(2);
    EXPECT_EQ(L10NHelper::GetValue("  每种语言\t"), "en");
    EXPECT_EQ(L10NHelper::GetValue("\u3000每种语言\u00A0"), "en") << "wide and no-break blanks are trimmed too";
    EXPECT_EQ(L10NHelper::GetValue("没有这个键"), "") << "a missing key is empty, not the key";
    EXPECT_EQ(L10NHelper::GetValue("只有中文"), "") << "an empty cell has no fallback";
    Language(1);
    EXPECT_EQ(L10NHelper::GetValue("只有中文"), "中文");
    Language(2);
    // This row's cell holds a backslash followed by the letter n, which the lookup must turn into
    // a real line break. The next row already holds a real one, which must come through unchanged.
    EXPECT_EQ(L10NHelper::GetValue("两行"), "first\nsecond");
    EXPECT_EQ(L10NHelper::GetValue("已有换行"), "one\ntwo");
    EXPECT_EQ(L10NHelper::Trim(" \u2003"), "");
}

TEST_F(L10NTest, ArgumentsFillThePlaceholdersOnlyWhenGiven) {
    Language(2);
    const L10NArgs args{FormatArg(3), FormatArg("10")};
    EXPECT_EQ(L10NHelper::GetValueParam("商店界面/价格说明", args), "Price 3 of 10");
    EXPECT_EQ(L10NHelper::GetValueParam("商店界面/价格说明", {}), "Price {0} of {1}") << "no arguments: as it stands";
    // Doubled braces are an escape: once arguments are given, {{x}} comes out as {x} while {0}
    // becomes 1.
    EXPECT_EQ(L10NHelper::GetValueParam("括号", L10NArgs{FormatArg(1)}), "1 {x}");
    // The pattern also asks for {1}, so a single argument is too few and must throw instead of
    // leaving a gap.
    EXPECT_THROW(L10NHelper::GetValueParam("商店界面/价格说明", L10NArgs{FormatArg(1)}), FormatException);

    EXPECT_EQ(TextFieldHelper::GetMoneyFormat("1.23K"), "<sprite name=T_按钮_金币> 1.23K");
    EXPECT_EQ(TextFieldHelper::GetGemFormat("30"), "<sprite name=T_货币钻石> 30");
}

TEST_F(L10NTest, SettingALocalisedTextRecordsKeyAndArgumentsInItsBinder) {
    Language(2);
    eng::Text* text = BoundText("加载界面");
    EXPECT_EQ(text->text, "Loading") << "the binder renders its key when it wakes";
    auto* binder = text->Get<TextL10NBinder>();

    TextFieldHelper::SetTextL10N(text, "商店界面/价格说明", L10NArgs{FormatArg(1), FormatArg(2)});
    EXPECT_EQ(text->text, "Price 1 of 2");
    EXPECT_EQ(binder->key, "商店界面/价格说明");
    TextFieldHelper::SetTextL10N(text, "商店界面/价格说明");
    EXPECT_EQ(text->text, "Price {0} of {1}");
    // The text was just rendered without arguments, yet the binder still holds the 1 and 2 from
    // the call before. Text and record can therefore differ after such a call.
    EXPECT_EQ(binder->_obj.size(), 2u) << "a set without arguments keeps the earlier ones";
    TextFieldHelper::SetTextL10N(text, "");
    EXPECT_EQ(binder->key, "商店界面/价格说明") << "an empty key changes nothing";
    EXPECT_EQ(text->text, "Price {0} of {1}");
    // There is nothing to compare here: the call only has to return without crashing.
    TextFieldHelper::SetTextL10N(nullptr, "商店界面/价格说明");

    binder->SetKey("加载界面");
    EXPECT_EQ(text->text, "Price {0} of {1}") << "SetKey does not render";
    // An empty list does not clear the stored arguments, so the size stays at 2.
    binder->SetObj({});
    EXPECT_EQ(binder->_obj.size(), 2u);
}

TEST_F(L10NTest, SwitchingLanguageReRendersBoundTextsInHiddenOnesTooWithTheirArguments) {
    Language(2);
    eng::Node* window = eng::Node::Create("window");
    eng::Text* title = BoundText("加载界面", window);
    eng::Text* price = BoundText("商店界面/价格说明", window);
    TextFieldHelper::SetTextL10N(price, "商店界面/价格说明", L10NArgs{FormatArg(5), FormatArg(9)});
    eng::Text* plain = eng::Node::Create("plain", window)->Add<eng::Text>();
    TextFieldHelper::SetTextL10N(plain, "加载界面");
    // Hidden before the switch, so the checks below prove that the change also reaches binders on
    // inactive nodes.
    window->SetActive(false);

    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::ChineseSimplified);
    EXPECT_EQ(ConfigComponent::Instance()->CurrentLanguageType, LanguageType::ChineseSimplified);
    EXPECT_EQ(title->text, "加载中");
    EXPECT_EQ(price->text, "价格5/9") << "the stored arguments are applied again";
    EXPECT_EQ(plain->text, "Loading") << "a text without a binder keeps its wording";

    // A destroyed binder leaves the broadcast.
    const int before = L10NEvent::Instance->OnLanguageChanged.ListenerCount();
    World().Destroy(&title->GetNode());
    Step();
    // Compared with the count taken before, so other listeners on the same event do not matter.
    EXPECT_EQ(L10NEvent::Instance->OnLanguageChanged.ListenerCount(), before - 1);
}

TEST_F(L10NTest, ABinderThatFailsIsLoggedAndTheOthersStillRender) {
    Language(2);
    eng::Text* broken = BoundText("加载界面");
    eng::Text* after = BoundText("加载界面");
    // Placeholders without their arguments: this binder's render throws.
    broken->Get<TextL10NBinder>()->SetKey("商店界面/价格说明");
    // One argument for a pattern with {0} and {1} makes formatting throw. Neither SetKey nor this
    // assignment renders, so the failure first happens during the language change.
    broken->Get<TextL10NBinder>()->_obj = {FormatArg(1)};
    ClearLog();
    L10NEventSystem::ChangeLanguage(L10NEvent::Instance, LanguageType::ChineseSimplified);
    EXPECT_EQ(after->text, "加载中");
    // The log was cleared just before the switch, so the single entry comes from the broken
    // binder.
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
}  // namespace forge
