#pragma once
// Reads the fields of one behaviour from its template entry. Each registered behaviour type has a reader
// that pulls the fields it knows; a field that no reader takes is an error, so a misspelt key in a
// template is reported instead of silently ignored.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/core/TypeNames.h"
#include "platform/engine/template/Json.h"

namespace forge::eng {

class AssetSystem;
class Asset;

// A template or scene that cannot be read or built; the message names the file and the node.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Conversions from JSON values; each throws TemplateError on a value of the wrong shape.
void FromJsonValue(const Json& j, bool& out);
void FromJsonValue(const Json& j, int& out);
void FromJsonValue(const Json& j, int64_t& out);
void FromJsonValue(const Json& j, float& out);
void FromJsonValue(const Json& j, double& out);
void FromJsonValue(const Json& j, std::string& out);
void FromJsonValue(const Json& j, Vec2& out);   // [x, y]
void FromJsonValue(const Json& j, Vec3& out);   // [x, y] or [x, y, z]
void FromJsonValue(const Json& j, Color& out);  // [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"
void FromJsonValue(const Json& j, Rect& out);   // [x, y, width, height]
template <class T>
void FromJsonValue(const Json& j, std::vector<T>& out);
// An object read in file order: {"idle": 1.0, "forge": 0.5}.
template <class T>
void FromJsonValue(const Json& j, std::vector<std::pair<std::string, T>>& out);

class FieldReader {
public:
    // Handles to nodes, resolved once the whole tree is built.
    using Resolver = std::function<void()>;

    // Where the fields are, for messages: "file: path/of/node: Type". The texts outlive the reader.
    struct Place {
        std::string_view file;
        std::string_view path;
        std::string_view type;
    };

    FieldReader(const Json& fields, Node& node, Node& templateRoot, Place where, AssetSystem* assets,
                std::vector<Resolver>* resolvers);

    Node& GetNode() const { return node_; }
    // "file: path/of/node: Type", put together when first asked for.
    const std::string& Where() const;
    // The asset system building this template, or null when the template is built without one.
    AssetSystem* Assets() const { return assets_; }

    bool Has(std::string_view key) const;
    // Reads `key` into `out` when present (true); leaves `out` as it is when absent (false).
    template <class T>
    bool Read(std::string_view key, T& out);
    // An enumeration written by name.
    template <class E>
    bool ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<const char*, E>> names);
    // The raw value (marked as read), or null.
    const Json* Raw(std::string_view key);

    // A node by path: relative to this behaviour's node ("" is the node itself), or to the template's root
    // with a leading "/". The path must exist in the built tree.
    bool ReadNode(std::string_view key, Ref<Node>& out);
    // The first behaviour of type T on the node at that path.
    template <class T>
    bool ReadBehaviour(std::string_view key, Ref<T>& out);
    // An asset by address, loaded now and kept by the caller's shared pointer (a template's own
    // dependency). Throws TemplateError when there is no asset system or the asset is not a T.
    template <class T>
    bool ReadAsset(std::string_view key, std::shared_ptr<T>& out);

    // Throws TemplateError naming every key that no Read took ("type" and "enabled" excepted).
    void CheckAllRead() const;

    [[noreturn]] void Fail(std::string_view key, const std::string& problem) const { FailAt(Where(), key, problem); }
    [[noreturn]] static void FailAt(const std::string& where, std::string_view key, const std::string& problem);

private:
    static Node* ResolvePath(Node& node, Node& root, const std::string& path);
    std::shared_ptr<Asset> LoadAsset(std::string_view key, const std::string& address);

    const Json& fields_;
    Node& node_;
    Node& root_;
    Place place_;
    mutable std::string where_;
    AssetSystem* assets_;
    std::vector<Resolver>* resolvers_;
    // Which of the fields a read took, by their place in the object: the first 64 in bits, any more after.
    uint64_t usedBits_ = 0;
    std::vector<bool> usedMore_;
};

template <class T>
void FromJsonValue(const Json& j, std::vector<T>& out) {
    if (!j.is_array()) throw TemplateError("expected an array");
    out.clear();
    out.reserve(j.size());
    for (const auto& e : j) {
        T v{};
        FromJsonValue(e, v);
        out.push_back(std::move(v));
    }
}

template <class T>
void FromJsonValue(const Json& j, std::vector<std::pair<std::string, T>>& out) {
    if (!j.is_object()) throw TemplateError("expected an object");
    out.clear();
    out.reserve(j.size());
    for (const auto& [k, v] : j.get_ref<const Json::object_t&>()) {
        T value{};
        FromJsonValue(v, value);
        out.emplace_back(k, std::move(value));
    }
}

template <class T>
bool FieldReader::Read(std::string_view key, T& out) {
    const Json* v = Raw(key);
    if (!v) return false;
    try {
        FromJsonValue(*v, out);
    } catch (const TemplateError& e) {
        Fail(key, e.what());
    }
    return true;
}

template <class E>
bool FieldReader::ReadEnum(std::string_view key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    std::string name;
    if (!Read(key, name)) return false;
    for (const auto& [n, value] : names)
        if (name == n) {
            out = value;
            return true;
        }
    Fail(key, "unknown value \"" + name + "\"");
}

template <class T>
bool FieldReader::ReadBehaviour(std::string_view key, Ref<T>& out) {
    std::string path;
    if (!Read(key, path)) return false;
    // The reader is gone when resolvers run: capture what they need by value.
    resolvers_->push_back([node = &node_, root = &root_, where = Where(), path, &out, k = std::string(key)] {
        Node* n = ResolvePath(*node, *root, path);
        T* b = n ? n->Get<T>() : nullptr;
        if (!b) FailAt(where, k, "no " + TypeNameOf(typeid(T)) + " at \"" + path + "\"");
        out = b;
    });
    return true;
}

template <class T>
bool FieldReader::ReadAsset(std::string_view key, std::shared_ptr<T>& out) {
    std::string address;
    if (!Read(key, address)) return false;
    if (address.empty()) {
        out.reset();
        return true;
    }
    auto typed = std::dynamic_pointer_cast<T>(LoadAsset(key, address));
    if (!typed) Fail(key, "\"" + address + "\" is not a " + TypeNameOf(typeid(T)));
    out = std::move(typed);
    return true;
}

}  // namespace forge::eng
