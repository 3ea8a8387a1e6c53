/*
 * Compiles a folder of JSON table sources to bytes in memory, validates the result and, in
 * separate steps, puts it on disk. BuildTables passes each source through CompileTable and hands
 * the finished map to ValidateFiles together with the template names from the asset catalogue.
 * Errors that prevent a build are thrown, while validation findings come back in the result, so a
 * caller has to look at `issues` before it writes anything. WriteTableFiles and WriteTableCatalog
 * both compare with what is on disk and leave equal files untouched. DumpTableFile goes the other
 * way, from bytes to JSON.
 */
#include "tools/tablegen/TableBuild.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "config/Tables.h"
#include "tools/tablegen/TableSource.h"

namespace forge::tablegen {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte as it is on disk, which ReadBytes depends on for compiled files.
// The error names the file without its folder; ReadTemplateNames catches it to give the full path
// instead.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path.filename().string(), "", "", "cannot be read");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

// Writes through a temporary file and a rename, so a build stopped half way never leaves a cut file.
void WriteAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::path tmp = path;
    // The suffix goes after the whole name (x.bytes becomes x.bytes.tmp), so the temporary file
    // sits in the target's folder, where a rename can replace the target, and does not count as a
    // .bytes file.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, path);
}

}  // namespace

BuildResult BuildTables(const std::string& sourceDir, const std::string& assetCatalog) {
    fs::path dir(sourceDir);
    if (!fs::is_directory(dir)) throw SourceError(sourceDir, "", "", "is not a folder of table sources");
    // A source with a misspelled name would otherwise go unnoticed, so any .json file that is no
    // table stops the build before compiling starts. Files with other extensions are ignored.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string key = entry.path().stem().string();
        if (!IsTableFileKey(key)) {
            throw SourceError(entry.path().filename().string(), "", "", "is the source of no table");
        }
    }
    BuildResult result;
    // The registry's keys drive the loop rather than the folder's contents, so a table without a
    // source is an error. The first source that fails ends the build.
    for (const std::string& key : TableFileKeys()) {
        std::string file = key + ".json";
        fs::path path = dir / file;
        if (!fs::exists(path)) throw SourceError(file, "", "", "is missing from " + sourceDir);
        result.files[key] = CompileTable(key, ParseSourceText(ReadText(path), file), file);
    }
    // content/tables sits beside content/catalog.json.
    const fs::path beside = (fs::absolute(dir) / ".." / "catalog.json").lexically_normal();
    // The default path is made absolute first so that a folder given as "." works too:
    // /a/content/tables/./../catalog.json normalizes to /a/content/catalog.json.
    result.issues = ValidateFiles(result.files, ReadTemplateNames(assetCatalog.empty() ? beside.string() : assetCatalog));
    return result;
}

TemplateNames ReadTemplateNames(const std::string& catalogPath) {
    const fs::path path(catalogPath);
    Json json;
    try {
        json = Json::parse(ReadText(path));
    } catch (const Json::exception& e) {
        throw SourceError(path.string(), "", "", std::string("is no asset catalogue: ") + e.what());
    } catch (const SourceError&) {
        throw SourceError(path.string(), "", "", "cannot be read (the asset catalogue the template paths are checked against)");
    }
    const auto assets = json.is_object() ? json.find("assets") : json.end();
    if (assets == json.end() || !assets->is_object()) throw SourceError(path.string(), "", "", "has no \"assets\" object");
    TemplateNames names;
    for (const auto& [name, entry] : assets->items()) {
        // An entry without a kind reads as "" and is passed over, like entries of other kinds such
        // as the "text" ones WriteTableCatalog writes.
        if (entry.is_object() && entry.value("kind", "") == "template") names.insert(name);
    }
    return names;
}

std::vector<ValidationIssue> ValidateFiles(const std::map<std::string, std::vector<std::uint8_t>>& files,
                                           const TemplateNames& templates) {
    // The loader refers to the caller's map instead of copying it, so it must not outlive this
    // call. A key without a file yields null.
    TableLoader loader = [&files](const std::string& key) -> std::unique_ptr<TableReader> {
        auto it = files.find(key);
        if (it == files.end()) return nullptr;
        return std::make_unique<TableReader>(it->second);
    };
    Tables tables(loader);
    return ValidateTables(tables, templates);
}

int WriteTableFiles(const BuildResult& result, const std::string& dirName) {
    fs::path dir(dirName);
    fs::create_directories(dir);
    // Whatever is absent from `result.files` is deleted, so passing a result with only some of the
    // tables removes the files of the others.
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".bytes" && !result.files.count(entry.path().stem().string())) {
            fs::remove(entry.path());
        }
    }
    int written = 0;
    for (const auto& [key, bytes] : result.files) {
        fs::path path = dir / (key + ".bytes");
        // Skipping equal files keeps their modification times, and they are not counted in the
        // return value.
        if (fs::exists(path) && ReadBytes(path) == bytes) continue;
        WriteAtomically(path, bytes);
        ++written;
    }
    return written;
}

void WriteTableCatalog(const BuildResult& result, const std::string& dirName, const std::string& catalogPath) {
    fs::path catalog(catalogPath);
    // A bare name such as "catalog.json" has an empty parent path; "." gives the calls below a
    // real folder to work on.
    fs::path base = catalog.parent_path().empty() ? fs::path(".") : catalog.parent_path();
    fs::create_directories(base);
    Json assets = Json::object();
    for (const std::string& key : TableFileKeys()) {
        if (!result.files.count(key)) continue;
        // lexically_relative only compares path text, so both sides are made absolute and
        // normalized first. With the catalogue at out/catalog.json and the tables in out/tables,
        // key K gets "tables/K.bytes", with forward slashes on every platform.
        fs::path file = fs::absolute(fs::path(dirName) / (key + ".bytes")).lexically_normal();
        assets[key] = {{"kind", "text"},
                       {"file", file.lexically_relative(fs::absolute(base).lexically_normal()).generic_string()},
                       {"labels", Json::array({"table"})}};
    }
    // Put together by hand to give each asset a line of its own. The comma depends on the
    // position: of three assets, those at 0 and 1 get one and the last does not.
    std::string text = "{\"assets\": {\n";
    std::size_t i = 0;
    for (auto it = assets.begin(); it != assets.end(); ++it, ++i) {
        text += "  " + Json(it.key()).dump() + ": " + it.value().dump() + (i + 1 < assets.size() ? ",\n" : "\n");
    }
    text += "}}\n";
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (fs::exists(catalog) && ReadBytes(catalog) == bytes) return;
    WriteAtomically(catalog, bytes);
}

std::string DumpTableFile(const std::string& pathName, const std::string& fileKey) {
    fs::path path(pathName);
    std::string key = fileKey.empty() ? path.stem().string() : fileKey;
    if (!IsTableFileKey(key)) {
        throw SourceError(path.filename().string(), "", "", "\"" + key + "\" is not the file key of a table (use --table)");
    }
    try {
        return FormatTableJson(DumpTable(key, ReadBytes(path)));
    } catch (const Exception& e) {
        // The exception's key and value pairs are added to the message, since the runtime_error
        // thrown in its place carries only text.
        std::string where;
        for (const auto& [k, v] : e.Data()) where += " " + k + "=" + v;
        throw std::runtime_error(path.string() + ": " + e.TypeName() + ": " + e.what() + where);
    }
}

// Truncating and rewriting renews the stamp's modification time on each call, even when no table
// file had to change.
void TouchStamp(const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    out << "tables\n";
}

}  // namespace forge::tablegen
