/*
 * Turns catalogue JSON into a list of entries that can be looked up by address or by label.
 * AddFile reads and parses a file, then hands the result to AddJson, which checks each entry and
 * appends it. The entries live in one vector, and a hash table maps each address to its index
 * there, so both must grow together. Entries are only added, so an index stays right, but the
 * pointers that Find and WithLabel return point into the vector and hold only until more entries
 * are added.
 */
#include "platform/engine/assets/Catalog.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/engine/core/RegularFile.h"
#include "platform/engine/template/JsonText.h"

namespace forge::eng {
namespace {

struct KindName {
    AssetKind kind;
    const char* name;
};
// Used in both directions: AddJson turns a written kind into its enum value and AssetKindName goes
// back. A kind without a row here is refused in a catalogue and printed as "?".
constexpr KindName kKinds[] = {{AssetKind::Template, "template"}, {AssetKind::Scene, "scene"},
                               {AssetKind::Sprite, "sprite"},     {AssetKind::Audio, "audio"},
                               {AssetKind::Text, "text"},         {AssetKind::Data, "data"}};

}  // namespace

const char* AssetKindName(AssetKind kind) {
    for (const auto& k : kKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

void Catalog::AddFile(const std::filesystem::path& catalogFile) {
    std::string text;
    // Read and parse failures both leave as AssetError, so a caller has one type to catch for
    // them.
    try {
        text = ReadRegularFileText(catalogFile);
    } catch (const RegularFileError& e) {
        throw AssetError(std::string(e.what()) + " (the catalogue)");
    }
    Json json;
    try {
        json = ParseJsonText(text);
    } catch (const std::exception& e) {
        throw AssetError(catalogFile.string() + ": " + e.what());
    }
    AddJson(std::move(json), catalogFile.parent_path(), catalogFile.string());
}

void Catalog::AddJson(Json json, const std::filesystem::path& baseDir, const std::string& source) {
    // Throws on each call, so the code after a failed check can rely on what was checked. Entries
    // added before the bad one stay in the catalogue.
    auto fail = [&](const std::string& what) { throw AssetError(source + ": " + what); };
    if (!json.is_object() || !json.contains("assets") || !json["assets"].is_object())
        fail("a catalogue is {\"assets\": {address: entry, ...}}");
    Json::object_t& assets = json["assets"].get_ref<Json::object_t&>();
    // `baseDir / file` for the relative names of a catalogue, without taking the folder apart for each of its
    // some hundreds of entries: the folder and a separator when it has a last name, as the operator does.
    std::string folder = baseDir.native();
    // A base of "/game/assets" and a file "a/b.png" give "/game/assets/a/b.png"; an empty base
    // leaves the name as it is.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (auto& item : assets) {
        const std::string& address = item.first;
        Json& e = item.second;
        // The entry's address leads its messages.
        auto failAt = [&](const std::string& what) { fail("\"" + address + "\": " + what); };
        if (!e.is_object()) failAt("an entry must be an object");
        if (byAddress_.contains(address)) failAt("listed twice (also in " + Find(address)->source + ")");
        for (const auto& [key, value] : e.items()) {
            // A misspelt key is reported here, but the values of keys such as "size" or "rect" are
            // passed on in the settings as written.
            static const char* const allowed[] = {"kind", "file", "labels", "size", "rect", "texture", "pivot", "ppu", "length"};
            if (std::find(std::begin(allowed), std::end(allowed), key) == std::end(allowed))
                failAt("unknown key \"" + key + "\"");
        }
        CatalogEntry entry;
        entry.address = address;
        entry.source = source;
        // A kind that is no string (a number, say) is refused here: read as a string it would throw the JSON
        // library's own error, which the start does not expect of a catalogue.
        const auto given = e.find("kind");
        if (given != e.end() && !given->is_string()) failAt("\"kind\" must be a name");
        const std::string kind = given == e.end() ? std::string() : given->get<std::string>();
        bool known = false;
        for (const auto& k : kKinds)
            if (kind == k.name) {
                entry.kind = k.kind;
                known = true;
            }
        if (!known) failAt("unknown kind \"" + kind + "\"");
        if (auto f = e.find("file"); f != e.end()) {
            if (!f->is_string() || f->get_ref<const std::string&>().empty()) failAt("\"file\" must be a file name");
            const std::string& name = f->get_ref<const std::string&>();
            entry.file =
                name.front() == '/' ? std::filesystem::path(name) : std::filesystem::path(folder + name);
        } else if (entry.kind != AssetKind::Sprite && entry.kind != AssetKind::Audio) {
            failAt("needs a \"file\"");
        }
        if (auto l = e.find("labels"); l != e.end()) {
            if (!l->is_array()) failAt("\"labels\" must be an array of names");
            for (const auto& label : *l) {
                if (!label.is_string()) failAt("\"labels\" must be an array of names");
                entry.labels.push_back(label.get_ref<const std::string&>());
            }
        }
        // The move empties `e`, so it comes after the last read of the entry; `address` is the
        // map's key and is not touched by it.
        entry.settings = std::make_shared<const Json>(std::move(e));
        // The size before the push is the index the new entry will get: 0 for the first.
        byAddress_.emplace(address, entries_.size());
        entries_.push_back(std::move(entry));
    }
}

const CatalogEntry* Catalog::Find(std::string_view address) const {
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &entries_[it->second];
}

std::vector<const CatalogEntry*> Catalog::WithLabel(std::string_view label) const {
    std::vector<const CatalogEntry*> out;
    for (const auto& e : entries_)
        for (const auto& l : e.labels)
            if (l == label) {
                out.push_back(&e);
                // An entry that lists the label twice is still returned once.
                break;
            }
    return out;
}

}  // namespace forge::eng
