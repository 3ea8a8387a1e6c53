#pragma once
// The engine tests' fixture files (templates, sprites, sounds) and the catalogue that lists them.

#include <filesystem>

#include "platform/engine/assets/Catalog.h"
#include "tests/common/SourcePath.h"

namespace forge::eng {

inline std::filesystem::path Fixtures() { return ::forge::test::SourcePath("tests/platform/engine/fixtures"); }

inline Catalog FixtureCatalog() {
    Catalog c;
    c.AddFile(Fixtures() / "catalog.json");
    return c;
}

}  // namespace forge::eng
