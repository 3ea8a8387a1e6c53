/*
 * Reads node trees written as JSON into TemplateNode values, and builds live nodes from them. Both
 * Parse functions send their roots through ParseNode, which checks keys, expands nested templates
 * in place and moves each behaviour's JSON into its node. Both Instantiate functions hand parsed
 * trees to BuildTemplateTree, which creates an inactive root, has BuildNode fill it in, runs the
 * resolvers gathered on the way, then attaches the tree and sets its active flag. Building only
 * reads the parsed tree, so one template can be instantiated many times.
 */
#include "platform/engine/template/Template.h"

#include <cstring>

#include "platform/engine/assets/AssetSystem.h"
#include "platform/engine/core/Layers.h"
#include "platform/engine/core/World.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/ui/RectTransform.h"

namespace forge::eng {
namespace {

// source and resolve are references, so a context must not outlive the arguments of the Parse call
// that made it.
struct ParseContext {
    const std::string& source;
    const TemplateResolver& resolve;
    std::shared_ptr<const std::string> sharedSource;  // what every node keeps of `source`
};

// Gives messages such as a.json: Main/Title: unknown key "x", with (root) while the path is empty.
// It never returns, so code after a failed check can rely on what was checked.
[[noreturn]] void Fail(const ParseContext& ctx, const std::string& path, const std::string& problem) {
    throw TemplateError(ctx.source + ": " + (path.empty() ? "(root)" : path) + ": " + problem);
}

// An absent key leaves out untouched, so the default is whatever the caller put there: a new
// node's initial values, or the nested root's in a nesting entry. A TemplateError from the
// conversion is thrown again with source, path and key in front.
template <class T>
void ReadOr(const ParseContext& ctx, const std::string& path, const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        FromJsonValue(*it, out);
    } catch (const TemplateError& e) {
        Fail(ctx, path, std::string("\"") + key + "\": " + e.what());
    }
}

// `pathSuffix` follows the path in the message ("a/b t"), which is only put together for a failure.
void CheckKeys(const ParseContext& ctx, const std::string& path, const Json& j,
               std::initializer_list<std::string_view> allowed, const char* pathSuffix = "") {
    // j must already be known to be an object; get_ref would otherwise throw the library's type
    // error instead of a TemplateError.
    for (const auto& [k, v] : j.get_ref<const Json::object_t&>()) {
        bool ok = false;
        for (std::string_view a : allowed) ok = ok || k == a;
        if (!ok) Fail(ctx, path + pathSuffix, "unknown key \"" + k + "\"");
    }
}

// Overwrites only what the entry gives. n arrives with defaults or as a copy of a nested root, so
// {"t":{"p":[1,2,3]}} on a nesting entry moves that root but keeps its angles and scale.
void ReadPlacement(const ParseContext& ctx, const std::string& path, const Json& j, TemplateNode& n) {
    if (j.contains("t") && j.contains("rect")) Fail(ctx, path, "a node has \"t\" or \"rect\", not both");
    // A single number scales the three axes alike: "s": 2 gives {2, 2, 2}.
    auto readScale = [&](const Json& obj) {
        auto it = obj.find("s");
        if (it != obj.end() && it->is_number()) {
            const float s = it->get<float>();
            n.scale = {s, s, s};
        } else {
            ReadOr(ctx, path, obj, "s", n.scale);
        }
    };
    if (auto it = j.find("t"); it != j.end()) {
        if (!it->is_object()) Fail(ctx, path, "\"t\" must be an object");
        CheckKeys(ctx, path, *it, {"p", "r", "s"}, " t");
        ReadOr(ctx, path, *it, "p", n.position);
        ReadOr(ctx, path, *it, "r", n.euler);
        readScale(*it);
        // A nested root may have brought a rect along; "t" replaces it with a plain placement.
        n.rect.reset();
    }
    if (auto it = j.find("rect"); it != j.end()) {
        if (!it->is_object()) Fail(ctx, path, "\"rect\" must be an object");
        CheckKeys(ctx, path, *it, {"amin", "amax", "pivot", "pos", "size", "r", "s", "z"}, " rect");
        // Starts from RectData's defaults even when a nested root has a rect, so anchors, pivot or
        // size left out here are not inherited, while angles and scale are.
        RectData r;
        ReadOr(ctx, path, *it, "amin", r.anchorMin);
        ReadOr(ctx, path, *it, "amax", r.anchorMax);
        ReadOr(ctx, path, *it, "pivot", r.pivot);
        ReadOr(ctx, path, *it, "pos", r.anchoredPosition);
        ReadOr(ctx, path, *it, "size", r.sizeDelta);
        ReadOr(ctx, path, *it, "r", n.euler);
        readScale(*it);
        float z = 0.0f;
        ReadOr(ctx, path, *it, "z", z);
        // The node's position repeats the anchored one, with z added: "pos": [10, 20] and "z": 5
        // give {10, 20, 5}.
        n.position = {r.anchoredPosition.x, r.anchoredPosition.y, z};
        n.rect = r;
    }
    // Done even when neither key was given, so that rotation matches euler in every parsed node.
    n.rotationOf = n.euler;
    n.rotation = Quat::Euler(n.euler);
}

// Takes the behaviours' fields out of `j` (moved, not copied). `path` holds the parent's path on the way in
// and out; the node's own is appended to it while the node is read.
TemplateNode ParseNode(const ParseContext& ctx, Json& j, std::string& path, bool isRoot,
                       const std::string& defaultName) {
    if (!j.is_object()) Fail(ctx, path, "a node must be a JSON object");
    // Read before the keys are checked, because the messages of the later checks carry the path
    // that the name completes.
    std::string name = defaultName;
    ReadOr(ctx, path, j, "name", name);
    // One buffer serves the whole recursion: "Main" grows to "Main/Title" for a child and is cut
    // back to 4 characters afterwards.
    const size_t parentLength = path.size();
    if (parentLength != 0) path += '/';
    path += name;

    if (auto it = j.find("template"); it != j.end()) {
        // A nesting entry can rename, place and flag the nested root, but "c", "children" and
        // "keepAlive" are refused.
        CheckKeys(ctx, path, j, {"template", "name", "active", "layer", "tag", "t", "rect"});
        if (!it->is_string()) Fail(ctx, path, "\"template\" must be an address");
        if (!ctx.resolve) Fail(ctx, path, "nested templates cannot be resolved here");
        const std::string address = it->get<std::string>();
        std::shared_ptr<const Template> nested;
        // Whatever standard exception the resolver throws comes out as a TemplateError that starts
        // with this node's source and path.
        try {
            nested = ctx.resolve(address);
        } catch (const std::exception& e) {
            Fail(ctx, path, "nested template \"" + address + "\": " + e.what());
        }
        if (!nested) Fail(ctx, path, "nested template \"" + address + "\" not found");
        // A copy, so the overrides below leave the shared template as it is. The copied nodes
        // still point to their own source and share their behaviours' JSON.
        TemplateNode n = nested->Root();
        // The copy may sit below a root, where keepAlive is not allowed, so the nested template's
        // flag is not carried over.
        n.keepAlive = false;
        // Without a "name" the nested root's own stays; the default name went only into the path.
        ReadOr(ctx, path, j, "name", n.name);
        ReadOr(ctx, path, j, "active", n.active);
        ReadOr(ctx, path, j, "layer", n.layer);
        ReadOr(ctx, path, j, "tag", n.tag);
        ReadPlacement(ctx, path, j, n);
        path.resize(parentLength);
        return n;
    }

    CheckKeys(ctx, path, j, {"name", "active", "layer", "tag", "keepAlive", "t", "rect", "c", "children"});
    // Only a template's root has a fallback, its address. Children and scene roots get an empty
    // default, so they must be named.
    if (name.empty()) Fail(ctx, path, "a node needs a \"name\"");
    TemplateNode n;
    n.name = std::move(name);
    n.source = ctx.sharedSource;
    n.layer.clear();  // inherited unless given
    ReadOr(ctx, path, j, "active", n.active);
    ReadOr(ctx, path, j, "layer", n.layer);
    ReadOr(ctx, path, j, "tag", n.tag);
    ReadOr(ctx, path, j, "keepAlive", n.keepAlive);
    if (n.keepAlive && !isRoot) Fail(ctx, path, "only a root can be kept alive");
    ReadPlacement(ctx, path, j, n);

    if (auto it = j.find("c"); it != j.end()) {
        if (!it->is_array()) Fail(ctx, path, "\"c\" must be an array of behaviours");
        for (Json& c : *it) {
            // contains comes before c["type"], since operator[] on a non-const object would insert
            // the missing key.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(ctx, path, "every behaviour needs a \"type\"");
            // This refers into c, and "enabled" is read from c as well, so both must be finished
            // with before c is moved into fields.
            const std::string& type = c["type"].get_ref<const std::string&>();
            TemplateComponent comp;
            comp.type = BehaviourRegistry::Instance().Find(type);
            if (!comp.type) Fail(ctx, path, "unknown behaviour type \"" + type + "\"");
            ReadOr(ctx, path, c, "enabled", comp.enabled);
            comp.fields = std::make_shared<const Json>(std::move(c));
            n.components.push_back(std::move(comp));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) Fail(ctx, path, "\"children\" must be an array");
        n.children.reserve(it->size());
        for (Json& c : *it) n.children.push_back(ParseNode(ctx, c, path, false, ""));
    }
    path.resize(parentLength);
    return n;
}

// root is the top of the tree being built. The resolvers gather from all its nodes and run once
// the tree is whole, when nodes created later than the field's owner exist too.
struct BuildContext {
    Node* root;
    AssetSystem* assets;
    std::vector<FieldReader::Resolver> resolvers;
};

// `path` (for messages) holds the node's own path; each child's is appended to it while the child is built.
void BuildNode(BuildContext& ctx, const TemplateNode& t, Node* node, int inheritedLayer, std::string& path) {
    // With a root on "UI", a child that names no layer gets that layer and hands it on to its own
    // children through node->Layer() below.
    node->SetLayer(t.layer.empty() ? inheritedLayer : NameToLayer(t.layer));
    node->SetTag(t.tag);
    node->SetLocalPosition(t.position);
    // Most nodes are not turned: their rotation is the new node's already, and setting it would change
    // nothing.
    const Quat rotation = SameBits(t.euler, t.rotationOf) ? t.rotation : Quat::Euler(t.euler);
    if (!SameBits(node->LocalRotation(), rotation)) node->SetLocalEulerAngles(t.euler);
    node->SetLocalScale(t.scale);
    if (t.rect) node->EnsureRect() = *t.rect;
    for (const auto& comp : t.components) {
        Behaviour* b = comp.type->add(*node);
        b->SetEnabled(comp.enabled);
        // A node not made by ParseNode may have no source, and messages then get an empty view.
        FieldReader reader(*comp.fields, *node, *ctx.root,
                           FieldReader::Place{t.source ? std::string_view(*t.source) : std::string_view(), path,
                                              comp.type->name},
                           ctx.assets, &ctx.resolvers);
        if (comp.type->read) comp.type->read(*b, reader);
        // Runs for types without a read function too, so their entries are checked as well.
        reader.CheckAllRead();
    }
    for (const auto& child : t.children) {
        Node* c = node->GetWorld().CreateNode(child.name, node);
        // Can be set before the child is filled in, because the inactive root above keeps the tree
        // asleep.
        c->SetActive(child.active);
        const size_t length = path.size();
        path += '/';
        path += child.name;
        BuildNode(ctx, child, c, node->Layer(), path);
        path.resize(length);
    }
}

}  // namespace

std::shared_ptr<Template> Template::Parse(Json json, std::string address, std::string source,
                                          const TemplateResolver& resolve) {
    const ParseContext ctx{source, resolve, std::make_shared<const std::string>(source)};
    std::string path;
    // address is the root's default name here, so it may be moved from only in the next statement.
    TemplateNode root = ParseNode(ctx, json, path, true, address);
    return std::make_shared<Template>(std::move(address), std::move(root));
}

std::shared_ptr<SceneTemplate> SceneTemplate::Parse(Json json, std::string address, std::string source,
                                                    const TemplateResolver& resolve) {
    const ParseContext ctx{source, resolve, std::make_shared<const std::string>(source)};
    if (!json.is_object() || !json.contains("roots") || !json["roots"].is_array())
        Fail(ctx, "", "a scene is {\"roots\": [...]}");
    CheckKeys(ctx, "", json, {"roots"});
    std::vector<TemplateNode> roots;
    for (Json& r : json["roots"]) {
        std::string path;
        roots.push_back(ParseNode(ctx, r, path, true, ""));
    }
    return std::make_shared<SceneTemplate>(std::move(address), std::move(roots));
}

Node* BuildTemplateTree(const TemplateNode& root, Node* parent, bool worldSpace, AssetSystem* assets) {
    World& world = World::Current();
    // Checked before a node is created, so this failure leaves nothing to destroy.
    if (parent && !parent->IsAlive()) throw MissingObjectError("cannot build '" + root.name + "' under a destroyed node");
    if (!assets) assets = AssetSystem::TryCurrent();
    // Built as an inactive root so that nothing wakes before the tree is whole.
    Node* n = world.CreateNode(root.name, nullptr);
    n->SetActive(false);
    BuildContext ctx{n, assets, {}};
    try {
        std::string path = root.name;
        // The tree is not attached yet, so the parent's layer is handed in for a root that names
        // none; without a parent it is 0.
        BuildNode(ctx, root, n, parent ? parent->Layer() : 0, path);
        // Inside the try, so that a handle that cannot be resolved also destroys the tree.
        for (const auto& resolve : ctx.resolvers) resolve();
    } catch (...) {
        world.Destroy(n);
        throw;
    }
    if (parent) n->SetParent(parent, worldSpace);
    // Interface nodes take their places from their anchors before anything wakes; a world placement that
    // was asked for stays.
    if (worldSpace && n->Rect()) AdoptLocalPosition(*n);
    SyncRectTransforms(*n);
    // The flag counts only for a tree built without a parent.
    if (root.keepAlive && !parent) n->DontDestroyOnLoad();
    n->SetActive(root.active);
    return n;
}

Node* Template::Instantiate(Node* parent, bool worldSpace, AssetSystem* assets) const {
    return BuildTemplateTree(root_, parent, worldSpace, assets);
}

std::vector<Node*> SceneTemplate::Instantiate(AssetSystem* assets) const {
    std::vector<Node*> out;
    // Each root is built and given its active flag before the next is begun, so an earlier root
    // can be awake before a later one exists.
    for (const auto& r : roots_) out.push_back(BuildTemplateTree(r, nullptr, false, assets));
    return out;
}

}  // namespace forge::eng
