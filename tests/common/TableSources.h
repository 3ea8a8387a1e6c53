#pragma once
// The game's table sources (content/tables) and the table files of the build, for the tests.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tools/tablegen/TableSource.h"

namespace forge::testing {

inline std::filesystem::path SourceDir() {
    const char* root = std::getenv("FORGE_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "content" / "tables";
}

inline std::filesystem::path BuiltTableDir() {
    const char* root = std::getenv("FORGE_BINARY_DIR");
    return std::filesystem::path(root ? root : ".") / "assets" / "tables";
}

inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Sources = std::map<std::string, tablegen::Json>;

// Every table's source, parsed.
inline Sources LoadSources() {
    Sources sources;
    for (const std::string& key : tablegen::TableFileKeys()) {
        sources[key] = tablegen::ParseSourceText(ReadFileText(SourceDir() / (key + ".json")), key + ".json");
    }
    return sources;
}

// The rows of a keyed source, with or without shared defaults.
inline tablegen::Json& Rows(tablegen::Json& source) { return source.is_array() ? source : source["rows"]; }

inline std::map<std::string, std::vector<std::uint8_t>> CompileAll(const Sources& sources) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& [key, json] : sources) files[key] = tablegen::CompileTable(key, json, key + ".json");
    return files;
}

}  // namespace forge::testing
