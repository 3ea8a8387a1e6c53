#pragma once
// The catalogue of assets: which file holds each address, and the labels that group addresses. Code never
// builds a file path from an address; an address that the catalogue does not list is an error.
//
//   {"assets": {
//      "UI_Main":  {"kind": "template", "file": "layouts/UI_Main.json"},
//      "tbworld":  {"kind": "text", "file": "tables/tbworld.bytes", "labels": ["table"]},
//      "T_按钮_绿": {"kind": "sprite", "file": "sprites/btn_green.png", "size": [200, 80]},
//      "SE_吃金币": {"kind": "audio", "file": "audio/coin.wav", "length": 0.4}}}
//
// Kinds: template, scene, sprite, audio, text, data. Files are relative to the catalogue's own folder.
// Sprites may omit the file (a placeholder of "size", default 100 x 100) and may give an atlas cut:
// "rect": [x, y, w, h] and "texture": [w, h]. Audio lengths come from "length", else from a WAV header.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/template/Json.h"

namespace forge::eng {

// A catalogue or asset file that cannot be read, or an address that is not catalogued.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hashes an address, whether held as a string or a view of one, for the tables looked up by address.
struct AddressHash {
    using is_transparent = void;
    size_t operator()(std::string_view address) const noexcept {
        return std::hash<std::string_view>{}(address);
    }
};
template <class T>
using AddressMap = std::unordered_map<std::string, T, AddressHash, std::equal_to<>>;

struct CatalogEntry {
    std::string address;
    AssetKind kind = AssetKind::Data;
    std::filesystem::path file;  // absolute, or empty (a sprite placeholder)
    std::vector<std::string> labels;
    std::shared_ptr<const Json> settings;  // the entry as written (sizes, lengths); never null once catalogued
    std::string source;  // the catalogue file, for messages
};

class Catalog {
public:
    // Adds every entry of a catalogue file. Throws AssetError (naming the file) for unreadable JSON, a
    // bad entry, or an address that an earlier catalogue already has.
    void AddFile(const std::filesystem::path& catalogFile);
    // The same for a catalogue already in memory; files are relative to `baseDir`. The entries' settings are
    // taken out of `json`.
    void AddJson(Json json, const std::filesystem::path& baseDir, const std::string& source);

    const CatalogEntry* Find(std::string_view address) const;
    // The entries of a label, in catalogue order.
    std::vector<const CatalogEntry*> WithLabel(std::string_view label) const;
    const std::vector<CatalogEntry>& Entries() const { return entries_; }

private:
    std::vector<CatalogEntry> entries_;
    AddressMap<size_t> byAddress_;
};

const char* AssetKindName(AssetKind kind);

}  // namespace forge::eng
