#pragma once
// The whole build of the table files: every source compiled, the registry built from the results as the
// game would build it, and the validator run over it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/tablegen/TableValidator.h"

namespace forge::tablegen {

struct BuildResult {
    std::map<std::string, std::vector<std::uint8_t>> files;  // file key -> bytes
    std::vector<ValidationIssue> issues;
};

// Compiles SOURCE_DIR/<file key>.json for every table and validates them against the templates of the asset
// catalogue `assetCatalog` (empty: catalog.json in the folder above SOURCE_DIR). A missing source, a
// source that is no table, a source that does not compile or a catalogue that cannot be read throws
// SourceError; the validator's findings are returned.
BuildResult BuildTables(const std::string& sourceDir, const std::string& assetCatalog = "");

// The templates listed in an asset catalogue file; a file that cannot be read or is no catalogue throws
// SourceError.
TemplateNames ReadTemplateNames(const std::string& catalogPath);

// Validates compiled files by building the registry over them.
std::vector<ValidationIssue> ValidateFiles(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                           const TemplateNames& templates);

// Writes <dir>/<file key>.bytes for every file whose content changed, removes other .bytes files there,
// and returns the number written.
int WriteTableFiles(const BuildResult& result, const std::string& dir);

// Writes the asset catalogue of the table files in `dir`: one text asset per table, named by its file key
// and labelled "table", at a path relative to the catalogue's folder. Rewritten only when it changes.
void WriteTableCatalog(const BuildResult& result, const std::string& dir, const std::string& catalogPath);

// The JSON text of one table file.
std::string DumpTableFile(const std::string& path, const std::string& fileKey);

void TouchStamp(const std::string& path);

}  // namespace forge::tablegen
