/*
 * Turns template JSON into typed values and tracks which fields were taken. Reads go through Raw,
 * which marks the field, then FromJsonValue, whose errors gain the file, node and key on the way
 * out. Node references are queued as resolvers, to be run after the tree is built. CheckAllRead
 * belongs after the reads, as it reports whatever is still unmarked.
 */
#include "platform/engine/template/FieldReader.h"

#include <cstdio>

#include "platform/engine/assets/AssetSystem.h"

namespace forge::eng {
namespace {

float Number(const Json& j) {
    if (!j.is_number()) throw TemplateError("expected a number");
    return j.get<float>();
}

// Accepts minCount to N numbers and leaves the remaining elements of `out` untouched, so callers
// fill in their defaults first: a colour [1, 0, 0] keeps the alpha of 1 set beforehand.
template <size_t N>
void Floats(const Json& j, float (&out)[N], size_t minCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > N)
        throw TemplateError("expected an array of " + std::to_string(minCount) +
                            (minCount == N ? "" : " to " + std::to_string(N)) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) out[i] = Number(j[i]);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void FromJsonValue(const Json& j, bool& out) {
    if (!j.is_boolean()) throw TemplateError("expected true or false");
    out = j.get<bool>();
}

void FromJsonValue(const Json& j, int& out) {
    // A number written as 1.0 is a floating-point value to the JSON library and is refused here.
    if (!j.is_number_integer()) throw TemplateError("expected a whole number");
    const int64_t v = j.get<int64_t>();
    // Checked in 64 bits, before the cast could change the value.
    if (v < INT32_MIN || v > INT32_MAX) throw TemplateError("number out of range");
    out = static_cast<int>(v);
}

void FromJsonValue(const Json& j, int64_t& out) {
    if (!j.is_number_integer()) throw TemplateError("expected a whole number");
    out = j.get<int64_t>();
}

void FromJsonValue(const Json& j, float& out) { out = Number(j); }

void FromJsonValue(const Json& j, double& out) {
    if (!j.is_number()) throw TemplateError("expected a number");
    out = j.get<double>();
}

void FromJsonValue(const Json& j, std::string& out) {
    if (!j.is_string()) throw TemplateError("expected a string");
    out = j.get<std::string>();
}

void FromJsonValue(const Json& j, Vec2& out) {
    float f[2] = {};
    Floats(j, f, 2);
    out = {f[0], f[1]};
}

void FromJsonValue(const Json& j, Vec3& out) {
    float f[3] = {0, 0, 0};
    Floats(j, f, 2);
    out = {f[0], f[1], f[2]};
}

void FromJsonValue(const Json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw TemplateError("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        float c[4] = {1, 1, 1, 1};
        // Each pass reads the two digits after position i, so 7 characters give three channels and
        // 9 give four. "#FF8000" becomes 255/255 = 1, 128/255 = about 0.502 and 0, with alpha left
        // at 1.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = HexDigit(s[i + 1]);
            const int lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) throw TemplateError("bad hex colour \"" + s + "\"");
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    float f[4] = {1, 1, 1, 1};
    Floats(j, f, 3);
    out = {f[0], f[1], f[2], f[3]};
}

void FromJsonValue(const Json& j, Rect& out) {
    float f[4] = {};
    Floats(j, f, 4);
    out = {f[0], f[1], f[2], f[3]};
}

FieldReader::FieldReader(const Json& fields, Node& node, Node& templateRoot, Place where, AssetSystem* assets,
                         std::vector<Resolver>* resolvers)
    : fields_(fields), node_(node), root_(templateRoot), place_(where), assets_(assets), resolvers_(resolvers) {
    // Only objects with more than 64 fields need the overflow flags: 70 fields make 6, and field
    // 64 uses flag 0.
    if (fields.is_object() && fields.size() > 64) usedMore_.assign(fields.size() - 64, false);
}

const std::string& FieldReader::Where() const {
    // Built once and cached, so reads that succeed without needing a message don't pay for the
    // string.
    if (where_.empty()) {
        where_.reserve(place_.file.size() + place_.path.size() + place_.type.size() + 4);
        where_.append(place_.file).append(": ").append(place_.path).append(": ").append(place_.type);
    }
    return where_;
}

bool FieldReader::Has(std::string_view key) const { return fields_.contains(key); }

// Finds the key by walking the object, because the mark is kept by position. CheckAllRead walks
// the same object in the same order, so the JSON must not change while the reader is in use.
const Json* FieldReader::Raw(std::string_view key) {
    if (!fields_.is_object()) return nullptr;
    const Json::object_t& object = fields_.get_ref<const Json::object_t&>();
    size_t at = 0;
    for (const auto& [k, v] : object) {
        if (k == key) {
            if (at < 64) {
                // The 1 must be 64 bits wide, as `at` goes up to 63.
                usedBits_ |= uint64_t{1} << at;
            } else {
                usedMore_[at - 64] = true;
            }
            return &v;
        }
        ++at;
    }
    return nullptr;
}

void FieldReader::FailAt(const std::string& where, std::string_view key, const std::string& problem) {
    throw TemplateError(where + ": field \"" + std::string(key) + "\": " + problem);
}

// For example, "" is the node itself, "/" the root, "/a/b" is looked up from the root as "a/b",
// and "a/b" from the node.
Node* FieldReader::ResolvePath(Node& node, Node& root, const std::string& path) {
    if (path.empty()) return &node;
    if (path == "/") return &root;
    if (path.front() == '/') return root.Find(std::string_view(path).substr(1));
    return node.Find(path);
}

bool FieldReader::ReadNode(std::string_view key, Ref<Node>& out) {
    std::string path;
    if (!Read(key, path)) return false;
    // Runs after this reader may be gone, so the text is captured by value. `out` and both nodes
    // are held by address and must still exist, unmoved, when the resolver runs. A true result
    // therefore means only that the field was present; a missing node is reported later.
    resolvers_->push_back([node = &node_, root = &root_, where = Where(), path, &out, k = std::string(key)] {
        Node* n = ResolvePath(*node, *root, path);
        if (!n) FailAt(where, k, "no node at \"" + path + "\"");
        out = n;
    });
    return true;
}

std::shared_ptr<Asset> FieldReader::LoadAsset(std::string_view key, const std::string& address) {
    if (!assets_) Fail(key, "assets cannot be loaded here (no asset system)");
    try {
        // Whatever standard exception loading throws is rethrown as a TemplateError naming this
        // field.
        return assets_->LoadDependency(address);
    } catch (const std::exception& e) {
        Fail(key, e.what());
    }
}

void FieldReader::CheckAllRead() const {
    std::string unknown;
    if (!fields_.is_object()) return;
    const Json::object_t& object = fields_.get_ref<const Json::object_t&>();
    size_t at = 0;
    for (const auto& [k, v] : object) {
        const bool used = at < 64 ? (usedBits_ >> at & 1u) != 0 : usedMore_[at - 64];
        ++at;
        // These two keys are exempt, so a reader need not take them.
        if (used || k == "type" || k == "enabled") continue;
        unknown += unknown.empty() ? "\"" + k + "\"" : ", \"" + k + "\"";
    }
    // Throws after the loop, so that one message lists all the unknown fields.
    if (!unknown.empty()) throw TemplateError(Where() + ": unknown field " + unknown);
}

}  // namespace forge::eng
