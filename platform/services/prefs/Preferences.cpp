#include "platform/services/prefs/Preferences.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/DeviceClock.h"

namespace forge::eng {
namespace {

// The file: {"key": {"int": 5}, "other": {"float": 0.5}, "name": {"string": "text"}}.
constexpr const char* kInt = "int";
constexpr const char* kFloat = "float";
constexpr const char* kString = "string";

// JSON numbers have no infinity or NaN; such floats are written as these words.
float NonFinite(const std::string& word, const std::string& key) {
    if (word == "inf") return std::numeric_limits<float>::infinity();
    if (word == "-inf") return -std::numeric_limits<float>::infinity();
    if (word == "nan") return std::numeric_limits<float>::quiet_NaN();
    throw std::runtime_error("bad float at \"" + key + "\"");
}

nlohmann::json FloatJson(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return static_cast<double>(f);
}

}  // namespace

Preferences::Preferences(std::shared_ptr<FileStore> store, std::string relativePath)
    : store_(std::move(store)), path_(std::move(relativePath)) {
    if (!store_) return;
    Load();
    // The preferences are written only when a setting changed: the temporary file of a killed write would
    // otherwise wait for that.
    store_->RemoveLeftovers(path_);
}

void Preferences::Load() {
    // Something there that is no regular file may still lead to one the system will not reach (a loop of
    // links, a link through a folder the game may not search): it is read too, to tell that apart.
    const bool isFile = store_->Exists(path_);
    if (!isFile && !store_->Present(path_)) return;
    try {
        const std::vector<uint8_t> bytes = store_->Read(path_);
        const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        std::map<std::string, Value, std::less<>> values;
        for (const auto& [key, entry] : doc.items()) {
            if (!entry.is_object() || entry.size() != 1)
                throw std::runtime_error("bad entry \"" + key + "\"");
            if (const auto it = entry.find(kInt); it != entry.end() && it->is_number_integer()) {
                // A number above the largest int64 is kept unsigned by the parser: taken as an int64 it would
                // wrap round into range (18446744073709551615 as -1).
                const bool fits =
                    it->is_number_unsigned()
                        ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                        : it->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                              it->get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (!fits) throw std::runtime_error("int out of range at \"" + key + "\"");
                values.emplace(key, static_cast<int32_t>(it->get<int64_t>()));
            } else if (const auto f = entry.find(kFloat); f != entry.end() && f->is_number()) {
                values.emplace(key, static_cast<float>(f->get<double>()));
            } else if (f != entry.end() && f->is_string()) {
                values.emplace(key, NonFinite(f->get<std::string>(), key));
            } else if (const auto s = entry.find(kString); s != entry.end() && s->is_string()) {
                values.emplace(key, s->get<std::string>());
            } else {
                throw std::runtime_error("bad entry \"" + key + "\"");
            }
        }
        values_ = std::move(values);
    } catch (const std::exception& e) {
        // A read the system refused (no permission, an input/output error) says nothing of what the file
        // holds: it is left as it is, for the player to mend, rather than taken for damage and replaced by
        // defaults.
        if (const auto* io = dynamic_cast<const FileStoreError*>(&e); io && io->AccessFailed()) throw;
        // A pipe or a link that leads nowhere holds no settings and is no damaged file to keep. A folder (or
        // a link to one, or to a device) is kept aside all the same: no write could replace it, so every save
        // of the settings would fail, at every run.
        if (!isFile && !store_->IsFolder(path_) && store_->WhyNotReplaceable(path_).empty()) return;
        // Never lose what the file held: keep it beside for a person to look at, and start empty.
        loadError_ = e.what();
        damagedInPlace_ = true;
        // The game goes on without them, as with a save file that its backup replaced: a warning, which says
        // where the file is only once it is there.
        try {
            const std::string aside = KeepDamagedAside();
            EngineLogWarning("the preferences file " + path_ + " cannot be read (" + loadError_ +
                             "); started without it and kept it as " + aside);
        } catch (const std::exception& renameError) {
            EngineLogWarning("the preferences file " + path_ + " cannot be read (" + loadError_ +
                             "); started without it, but keeping it aside failed (" + renameError.what() +
                             "), so the settings are not written over it");
        }
        values_.clear();
    }
}

std::string Preferences::KeepDamagedAside() {
    std::string aside = store_->KeepAside(path_, DeviceClock().UtcNowMs() / 1000);
    damagedInPlace_ = false;
    return aside;
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

int32_t Preferences::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::Put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

void Preferences::SetInt(std::string_view key, int32_t value) {
    Put(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

void Preferences::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Preferences::Save() {
    if (held_) return;
    if (!dirty_ || !store_) {
        dirty_ = false;
        return;
    }
    // A damaged file that could not be kept aside at the start is tried again, and never replaced while it
    // stays in place (one removed since has nothing left to keep).
    if (damagedInPlace_ && !store_->Present(path_)) damagedInPlace_ = false;
    if (damagedInPlace_) {
        try {
            KeepDamagedAside();
        } catch (const FileStoreError& e) {
            throw FileStoreError("the damaged " + path_ + " is not written over: keeping it aside failed (" +
                                 e.what() + ")");
        }
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<int32_t>(&value)) {
            doc[key] = {{kInt, *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            doc[key] = {{kFloat, FloatJson(*f)}};
        } else {
            doc[key] = {{kString, std::get<std::string>(value)}};
        }
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than failing the save.
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    store_->Write(path_, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    dirty_ = false;
}

}  // namespace forge::eng
