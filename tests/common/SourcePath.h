#pragma once
// A file of this checkout, found through the source folder that CTest names (a compiled-in __FILE__ is
// relative when ccache rewrites paths under its base folder, and would then be looked up from the test's
// working folder).

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace forge::test {

inline std::filesystem::path SourcePath(const std::filesystem::path& relative) {
    const char* root = std::getenv("FORGE_SOURCE_DIR");
    if (!root || !*root) throw std::runtime_error("FORGE_SOURCE_DIR is not set; run the tests through CTest");
    return std::filesystem::path(root) / relative;
}

}  // namespace forge::test
