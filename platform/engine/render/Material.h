#pragma once
// A material: a name and named float and colour properties that shaders would read. Renderers share one
// material until code asks for their own instance.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/core/Math.h"
#include "platform/engine/template/Json.h"

namespace forge::eng {

class FieldReader;

class Material {
public:
    explicit Material(std::string name = "Default") : name_(std::move(name)) {}

    static int32_t PropertyToID(std::string_view name);

    const std::string& Name() const { return name_; }
    void SetFloat(int32_t id, float value) { floats_[id] = value; }
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    // 0 when the property was never set.
    float GetFloat(int32_t id) const;
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    bool HasFloat(int32_t id) const { return floats_.contains(id); }
    void SetColor(int32_t id, Color c) { colors_[id] = c; }
    void SetColor(std::string_view name, Color c) { SetColor(PropertyToID(name), c); }
    Color GetColor(int32_t id) const;
    const std::map<int32_t, float>& Floats() const { return floats_; }
    // Shader keywords switched on for this material.
    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword) { keywords_.erase(std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(std::string(keyword)); }

    // {"name": "M_Item", "floats": {"_FadeAmount": 1}, "colors": {"_Tint": [1, 1, 1]}}
    static std::shared_ptr<Material> FromJson(const Json& j);

private:
    std::string name_;
    std::map<int32_t, float> floats_;
    std::map<int32_t, Color> colors_;
    std::set<std::string> keywords_;
};

// Reads a "material" field into `out` (a new material each time the template is built).
bool ReadMaterial(FieldReader& f, std::string_view key, std::shared_ptr<Material>& out);

}  // namespace forge::eng
