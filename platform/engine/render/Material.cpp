/*
 * Stores material properties under integer ids, so that the overloads taking a name convert it
 * through PropertyToID first, and builds materials from template JSON. ReadMaterial ties that
 * parsing to a FieldReader, which adds the place and key to error messages.
 */
#include "platform/engine/render/Material.h"

#include "platform/engine/core/NameHash.h"
#include "platform/engine/template/FieldReader.h"

namespace forge::eng {

int32_t Material::PropertyToID(std::string_view name) { return RememberName(name); }

float Material::GetFloat(int32_t id) const {
    // Looks up with find because operator[] would add an entry, and a mere read must not make
    // HasFloat true.
    auto it = floats_.find(id);
    return it == floats_.end() ? 0.0f : it->second;
}

Color Material::GetColor(int32_t id) const {
    auto it = colors_.find(id);
    return it == colors_.end() ? Color{} : it->second;
}

std::shared_ptr<Material> Material::FromJson(const Json& j) {
    if (!j.is_object()) throw TemplateError("a material is {\"name\": ..., \"floats\": {...}}");
    // Unknown keys are refused before anything is built, so a misspelt "colours" is an error.
    for (const auto& [k, v] : j.items())
        if (k != "name" && k != "floats" && k != "colors") throw TemplateError("unknown material key \"" + k + "\"");
    std::string name = "Default";
    if (j.contains("name")) FromJsonValue(j["name"], name);
    auto m = std::make_shared<Material>(name);
    if (j.contains("floats")) {
        std::vector<std::pair<std::string, float>> floats;
        FromJsonValue(j["floats"], floats);
        for (const auto& [k, v] : floats) m->SetFloat(k, v);
    }
    if (j.contains("colors")) {
        std::vector<std::pair<std::string, Color>> colors;
        FromJsonValue(j["colors"], colors);
        for (const auto& [k, v] : colors) m->SetColor(k, v);
    }
    return m;
}

bool ReadMaterial(FieldReader& f, std::string_view key, std::shared_ptr<Material>& out) {
    const Json* j = f.Raw(key);
    if (!j) return false;
    try {
        out = Material::FromJson(*j);
    } catch (const TemplateError& e) {
        // Fail throws again with the field's place in front; `out` is then left as it was.
        f.Fail(key, e.what());
    }
    return true;
}

}  // namespace forge::eng
