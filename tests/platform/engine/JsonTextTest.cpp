#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/core/RegularFile.h"
#include "platform/engine/template/JsonText.h"
#include "tests/common/SourcePath.h"

namespace forge::eng {
namespace {

// Equal as nlohmann compares, and also of the same kind at every level (nlohmann calls 1, 1u and 1.0 equal,
// and the readers of content do not), with keys in the same order.
::testing::AssertionResult SameJson(const Json& a, const Json& b, const std::string& at = "(root)") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        auto ia = a.items().begin();
        auto ib = b.items().begin();
        for (; ia != a.items().end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << at << ": key " << ia.key() << " against " << ib.key();
            if (auto r = SameJson(ia.value(), ib.value(), at + "/" + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": sizes differ";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameJson(a[i], b[i], at + "/" + std::to_string(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " against " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

// The library's verdict on a text, and ours, side by side: the same value, or the same error.
void ExpectSameAsLibrary(const std::string& text, bool traceText = true) {
    SCOPED_TRACE(traceText ? "text: " + text : std::string());
    std::string libraryError;
    Json expected;
    try {
        expected = Json::parse(text);
    } catch (const std::exception& e) {
        libraryError = e.what();
    }
    if (!libraryError.empty()) {
        try {
            ParseJsonText(text);
            ADD_FAILURE() << "accepted what the library refuses: " << libraryError;
        } catch (const std::exception& e) {
            EXPECT_EQ(libraryError, e.what());
        }
        return;
    }
    EXPECT_TRUE(SameJson(ParseJsonText(text), expected));
}

TEST(JsonTextTest, ValuesAreTheLibrarysToTheKindOfNumber) {
    const char* const texts[] = {
        // Numbers: signed with a minus, unsigned without, floating with a point or exponent, too large for
        // their kind as floating.
        "0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
        "-9223372036854775809", "1.0", "-0.0", "0.1", "3.14159265358979323846", "1e3", "1E+3", "2.5e-3",
        "123456789012345678901234567890", "4.9e-324", "1e-400", "1.7976931348623157e308",
        // Strings: escapes, UTF-8 of every length, a slash.
        R"("")", R"("plain")", R"("a\"b\\c\/d\b\f\n\r\t")", "\"\xE5\xAE\x9D\xE7\xAE\xB1\"", "\"\xC3\xA9\"",
        "\"\xF0\x9F\x94\xA8 hammer\"", R"("\u00e9\ud83d\udd28")",
        // Literals, containers, whitespace, order of keys.
        "true", "false", "null", "[]", "{}", " \t\r\n[ 1 , [ ] , { } ] \n",
        R"({"b": 1, "a": [true, null, {"z": "x", "y": -2.5}], "c": {}})",
        R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"ka":10,"kb":11,"kc":12,"kd":13})",
        // A key given twice (the library keeps the first place and the last value), small and large objects.
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"ka":10,"kb":11,"kc":12,"k4":13})",
        // A byte-order mark, which the library skips.
        "\xEF\xBB\xBF{\"a\": 1}",
    };
    for (const char* text : texts) ExpectSameAsLibrary(text);
    // Nesting deeper than a content file goes.
    ExpectSameAsLibrary(std::string(400, '[') + std::string(400, ']'));
}

TEST(JsonTextTest, RefusedTextsGiveTheLibrarysError) {
    const char* const texts[] = {
        "", "   ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{a: 1}", "[1 2]", "01", "-", "1.", ".5", "1e", "+1",
        "1e400", "-1e400", "tru", "nulls", "[1] x", "\"open", "\"tab\there\"", "\"\\x\"", R"("\ud800")",
        "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE5\xAE\"", "\"\x80\"", "[\"a\"]]",
    };
    for (const char* text : texts) ExpectSameAsLibrary(text);
}

TEST(JsonTextTest, EveryContentFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(test::SourcePath("content"))) {
        if (entry.path().extension() != ".json") continue;
        // The table sources have comments, which only the table builder allows: those give the same error.
        SCOPED_TRACE(entry.path().string());
        ExpectSameAsLibrary(ReadRegularFileText(entry.path()), false);
        ++files;
    }
    EXPECT_GT(files, 50);
    // The table catalogue that this build's table builder wrote.
    if (const char* built = std::getenv("FORGE_BINARY_DIR"))
        ExpectSameAsLibrary(ReadRegularFileText(std::filesystem::path(built) / "assets" / "tables.catalog.json"), false);
}

}  // namespace
}  // namespace forge::eng
