#pragma once
// Templates: node trees written as JSON, instantiated into the world.
//
//   {"name": "UI_Main", "active": true, "layer": "UI", "tag": "Untagged",
//    "t": {"p": [x, y, z], "r": [ex, ey, ez], "s": [sx, sy, sz]},          (or "rect" for interface nodes:
//    "rect": {"amin": [0, 0], "amax": [1, 1], "pivot": [0.5, 0.5], "pos": [0, 0], "size": [w, h],
//             "r": [...], "s": [...], "z": 0},
//    "c": [{"type": "Animator", "enabled": true, ...fields read by the type's reader}],
//    "children": [ ...nodes, or {"template": "ES_Currency", "name": ..., "active": ..., "t"/"rect": ...} ]}
//
// A "template" entry nests another template by address; the entry's own name, active flag and placement,
// when given, replace the nested root's. A node without "layer" takes its parent's (the root's default is
// "Default"); "keepAlive": true on a scene root keeps it across scene loads.
// A scene is {"roots": [node, ...]}.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/core/Node.h"
#include "platform/engine/template/BehaviourRegistry.h"
#include "platform/engine/template/Json.h"

namespace forge::eng {

class AssetSystem;
class Template;

struct TemplateComponent {
    const BehaviourRegistry::TypeInfo* type = nullptr;
    bool enabled = true;
    std::shared_ptr<const Json> fields;  // the entry as written, "type" included
};

struct TemplateNode {
    std::string name;
    bool active = true;
    std::string layer = "Default";
    std::string tag = "Untagged";
    bool keepAlive = false;
    Vec3 position;
    Vec3 euler;
    // The rotation worked out from `rotationOf` when the node was read, so that a build need not turn the
    // angles into a rotation again; a node whose `euler` is no longer `rotationOf` works it out anew.
    Vec3 rotationOf;
    Quat rotation = Quat::Euler(Vec3{});
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::optional<RectData> rect;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
    std::shared_ptr<const std::string> source;  // the file it came from, for messages; shared by its nodes
};

// Gives the parsed template of a nested "template" address (throws TemplateError when it cannot).
using TemplateResolver = std::function<std::shared_ptr<const Template>(std::string_view address)>;

class Template final : public Asset {
public:
    Template(std::string address, TemplateNode root) : Asset(std::move(address), AssetKind::Template), root_(std::move(root)) {}

    // Parses one node tree. `source` names the file in messages; nested templates come from `resolve`
    // (null: a nested entry is an error). Throws TemplateError. The behaviours keep their fields out of
    // `json`, which is taken apart (pass a copy to keep a document).
    static std::shared_ptr<Template> Parse(Json json, std::string address, std::string source,
                                           const TemplateResolver& resolve);

    const TemplateNode& Root() const { return root_; }

    // Builds the tree under `parent` (null: a root of the active scene). The tree wakes only once it is
    // complete, every field read and every in-template handle resolved. Without worldSpace the template's
    // placement is local to the parent; with it, it is the world placement. Throws TemplateError (the
    // partial tree is destroyed) when a field cannot be read. Assets the fields name come from `assets`,
    // else the current asset system.
    Node* Instantiate(Node* parent = nullptr, bool worldSpace = false, AssetSystem* assets = nullptr) const;

private:
    TemplateNode root_;
};

class SceneTemplate final : public Asset {
public:
    SceneTemplate(std::string address, std::vector<TemplateNode> roots)
        : Asset(std::move(address), AssetKind::Scene), roots_(std::move(roots)) {}
    static std::shared_ptr<SceneTemplate> Parse(Json json, std::string address, std::string source,
                                                const TemplateResolver& resolve);
    const std::vector<TemplateNode>& Roots() const { return roots_; }

    // Builds every root into the world's active scene; roots marked keepAlive are kept alive.
    std::vector<Node*> Instantiate(AssetSystem* assets = nullptr) const;

private:
    std::vector<TemplateNode> roots_;
};

// Builds one parsed node tree (the shared step of templates and scenes).
Node* BuildTemplateTree(const TemplateNode& root, Node* parent, bool worldSpace, AssetSystem* assets);

}  // namespace forge::eng
