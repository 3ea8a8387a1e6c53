/*
 * Turns requests for addresses, labels, instances and scenes into shared operation records that
 * handles read and the system completes. A request goes through Start, waits in pending_ while it
 * has latency left, then passes through Complete, which calls Run to do the work and Finish to
 * tell the callbacks. Run takes counted uses of cached assets and notes them in the operation, so
 * a failure, a release or the sweep of destroyed instances can give back exactly what was taken.
 * Parsed templates and scenes, and the facts read about sprites and sounds, are kept apart from
 * those counts and outlive them.
 */
#include "platform/engine/assets/AssetSystem.h"

#include <algorithm>
#include <functional>
#include <fstream>
#include <iterator>

#include "platform/engine/core/Guard.h"
#include "platform/engine/core/RegularFile.h"
#include "platform/engine/core/World.h"
#include "platform/engine/template/FieldReader.h"
#include "platform/engine/template/JsonText.h"
#include "platform/engine/template/Template.h"

namespace forge::eng {

namespace detail {

enum class OpKind { Load, Label, Instantiate, Scene, UnloadScene };

// The state of one request, shared by its handles, by pending_ while it waits and by instances_
// while its instance lives. Which fields matter depends on the kind.
struct AssetOp {
    // Set to null when the system is destroyed, so a handle that outlives it does not call into
    // it.
    AssetSystem* system = nullptr;
    OpKind kind = OpKind::Load;
    std::string key;
    // Pumps still to come before completion; fixed when the request is made, so a later latency
    // change leaves it alone.
    int framesLeft = 0;
    AssetStatus status = AssetStatus::Pending;
    std::string error;
    std::vector<std::shared_ptr<Asset>> results;
    std::vector<std::string> uses;  // addresses this operation keeps loaded
    Ref<Node> parent;
    // Tells "no parent was asked for" from "the parent has died since": in both cases the
    // reference gives null when Run looks.
    bool hasParent = false;
    bool worldSpace = false;
    Ref<Node> instance;
    int32_t instanceId = 0;  // the key in instances_ once made
    SceneLoadMode mode = SceneLoadMode::Single;
    int sceneId = -1;
    std::vector<std::function<void(const AssetHandle&)>> callbacks;
    // Called for each result of a successful load, before the completion callbacks.
    std::function<void(const std::shared_ptr<Asset>&)> perAsset;
};

}  // namespace detail

namespace {

using detail::AssetOp;
using detail::OpKind;

// The slot is a function-local static, so it is ready whenever it is first asked for, whatever the
// order of static initialisation.
AssetSystem*& AssetSlot() {
    static AssetSystem* current = nullptr;
    return current;
}

// A content file comes from outside the program: a pipe or a device in its place, or a huge file, is refused
// with the file's name rather than waited on or read into memory.
std::string ReadFile(const std::filesystem::path& file) {
    try {
        return ReadRegularFileText(file);
    } catch (const RegularFileError& e) {
        throw AssetError(e.what());
    }
}

Json ReadJson(const std::filesystem::path& file) {
    const std::string text = ReadFile(file);
    try {
        return ParseJsonText(text);
    } catch (const std::exception& e) {
        // A parse error knows nothing of the file, so the path is put in front of it here.
        throw AssetError(file.string() + ": " + e.what());
    }
}

// The bytes are widened to unsigned before shifting, so a high top byte cannot shift into a sign
// bit. 00 00 01 00 gives 256.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

uint32_t LittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Width and height from a PNG's header chunk; false when the file is not a PNG.
bool PngSize(const std::filesystem::path& file, Vec2& size) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    // The 24 bytes needed: 8 of signature, 4 of chunk length, 4 of chunk type, then width at 16
    // and height at 20. A shorter file fails the read.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return false;
    size = {static_cast<float>(BigEndian32(h + 16)), static_cast<float>(BigEndian32(h + 20))};
    return true;
}

// Seconds of sound in a PCM WAV file; false when the header cannot be read.
bool WavLength(const std::filesystem::path& file, float& seconds) {
    const std::string bytes = ReadFile(file);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    uint32_t byteRate = 0;
    // Chunks start after the 12-byte RIFF header; each has a 4-byte id, a 4-byte size and then its
    // body.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id(bytes.data() + at, 4);
        const uint32_t size = LittleEndian32(p + at + 4);
        const size_t body = at + 8;
        // The byte rate sits 8 bytes into the format body. It has to be found before the data
        // chunk, or no length can be worked out.
        if (id == "fmt " && size >= 16 && body + 16 <= bytes.size()) byteRate = LittleEndian32(p + body + 8);
        if (id == "data") {
            if (byteRate == 0) return false;
            // A cut-off file may declare more data than it holds, so the bytes present set the
            // limit. At 176400 bytes a second, 352800 bytes give 2 seconds.
            const size_t available = std::min<size_t>(size, bytes.size() - body);
            seconds = static_cast<float>(static_cast<double>(available) / byteRate);
            return true;
        }
        // Chunk bodies are padded to an even length, and the padding is not counted in the size: a
        // body of 5 bytes moves on by 6.
        at = body + size + (size & 1u);
    }
    return false;
}

// Reads one optional setting. False means the key is absent and `out` keeps its value, which lets
// callers chain fallbacks; a value of the wrong form throws, naming the source, address and key.
template <class T>
bool Setting(const CatalogEntry& e, const char* key, T& out) {
    auto it = e.settings->find(key);
    if (it == e.settings->end()) return false;
    try {
        FromJsonValue(*it, out);
    } catch (const TemplateError& err) {
        throw AssetError(e.source + ": \"" + e.address + "\": \"" + key + "\": " + err.what());
    }
    return true;
}

// Combines settings, image and defaults, in that order of preference. A file that is not a
// readable PNG leaves def.file empty, so the sprite becomes a placeholder.
Sprite::Def ReadSpriteDef(const CatalogEntry& e) {
    Sprite::Def def;
    Vec2 imageSize;
    const bool hasImage = !e.file.empty() && PngSize(e.file, imageSize);
    if (hasImage) def.file = e.file.string();
    Vec2 size;
    // An explicit rectangle wins, then a size placed at the origin, then the whole image; with
    // none of them the 100 by 100 default stays.
    if (Setting(e, "rect", def.rect)) {
    } else if (Setting(e, "size", size)) {
        def.rect = {0, 0, size.x, size.y};
    } else if (hasImage) {
        def.rect = {0, 0, imageSize.x, imageSize.y};
    }
    // Without a setting or an image, the texture reaches just to the far corner of the rectangle:
    // x 10, y 20, width 30, height 40 gives 40 by 60.
    if (!Setting(e, "texture", def.textureSize))
        def.textureSize =
            hasImage ? imageSize : Vec2{def.rect.x + def.rect.width, def.rect.y + def.rect.height};
    Setting(e, "pivot", def.pivot);
    Setting(e, "ppu", def.pixelsPerUnit);
    return def;
}

detail::SoundFile ReadSound(const CatalogEntry& e) {
    detail::SoundFile sound;
    const bool exists = !e.file.empty() && std::filesystem::exists(e.file);
    // A configured length spares reading the file. If the WAV header gives no answer either, the
    // length stays 0.
    if (!Setting(e, "length", sound.length) && exists) WavLength(e.file, sound.length);
    if (exists) sound.file = e.file.string();
    return sound;
}

// Removes the addresses being parsed when a nested parse ends, however it ends.
struct ParsingGuard {
    std::vector<std::string>& stack;
    // Pops the last address, so the guard must be made right after the push it undoes.
    ~ParsingGuard() { stack.pop_back(); }
};

}  // namespace

// ---- AssetHandle

bool AssetHandle::IsValid() const { return op_ && op_->status != AssetStatus::Released; }
// An empty handle is not done, although its Status reads Released; code that waits for IsDone has
// to rule out empty handles first.
bool AssetHandle::IsDone() const { return op_ && op_->status != AssetStatus::Pending; }
AssetStatus AssetHandle::Status() const { return op_ ? op_->status : AssetStatus::Released; }

const std::string& AssetHandle::Error() const {
    static const std::string none;
    return op_ ? op_->error : none;
}

const std::string& AssetHandle::Key() const {
    static const std::string none;
    return op_ ? op_->key : none;
}

// Only address and label loads fill the results, so an instantiation or scene handle gives null
// here even after it succeeds.
std::shared_ptr<Asset> AssetHandle::Result() const {
    return op_ && !op_->results.empty() ? op_->results.front() : nullptr;
}

const std::vector<std::shared_ptr<Asset>>& AssetHandle::Results() const {
    static const std::vector<std::shared_ptr<Asset>> none;
    return op_ ? op_->results : none;
}

Node* AssetHandle::Instance() const { return op_ ? op_->instance.Get() : nullptr; }
int AssetHandle::SceneId() const { return op_ ? op_->sceneId : -1; }

// The callback may run inside this call, when the operation has already ended, so callers must
// have their own state ready before they register.
void AssetHandle::OnCompleted(std::function<void(const AssetHandle&)> callback) const {
    if (!op_ || !callback) return;
    if (op_->status != AssetStatus::Pending) {
        GuardedCall([&] { callback(*this); });
        return;
    }
    op_->callbacks.push_back(std::move(callback));
}

// Does nothing once the system is gone: the operation then stays pending for good.
void AssetHandle::WaitForCompletion() const {
    if (op_ && op_->status == AssetStatus::Pending && op_->system) op_->system->Complete(op_);
}

// ---- AssetSystem

AssetSystem::AssetSystem(World& world, Catalog catalog, int latencyFrames)
    : world_(world), catalog_(std::move(catalog)), latencyFrames_(std::max(latencyFrames, 0)) {
    if (!AssetSlot()) AssetSlot() = this;
}

AssetSystem::~AssetSystem() {
    if (AssetSlot() == this) AssetSlot() = nullptr;
    // The nodes can outlive this system, and each holds a pointer to watch_, a member about to be
    // destroyed.
    for (auto& [id, op] : instances_)
        if (Node* n = op->instance.Get()) n->WatchDestruction(nullptr);
    // The callbacks of requests that never finished hold the suspended frames waiting on them, and those
    // frames often hold the very views whose handles keep the requests: drop them, so that the waiting
    // chains unwind instead of keeping each other alive.
    std::vector<std::function<void(const AssetHandle&)>> dropped;
    for (auto& op : pending_) {
        op->system = nullptr;
        for (auto& cb : op->callbacks) dropped.push_back(std::move(cb));
        op->callbacks.clear();
    }
    // The list is emptied before the callbacks are destroyed, because destroying them can release
    // handles and so come back into this object while its members still exist.
    pending_.clear();
    dropped.clear();
}

AssetSystem& AssetSystem::Current() {
    if (!AssetSlot()) throw AssetError("no asset system is running");
    return *AssetSlot();
}

AssetSystem* AssetSystem::TryCurrent() { return AssetSlot(); }

// Replaces whichever system was current; the destructor clears the slot only if it still names the
// system being destroyed.
void AssetSystem::MakeCurrent() { AssetSlot() = this; }

// With no latency the work is done before the handle is returned, so callbacks added to it
// afterwards run at once. Otherwise the request joins the end of pending_, which keeps request
// order.
AssetHandle AssetSystem::Start(std::shared_ptr<AssetOp> op) {
    op->system = this;
    op->framesLeft = latencyFrames_;
    AssetHandle handle(op);
    if (latencyFrames_ == 0)
        Complete(op);
    else
        pending_.push_back(std::move(op));
    return handle;
}

AssetHandle AssetSystem::Load(std::string_view address) {
    auto op = std::make_shared<AssetOp>();
    op->kind = OpKind::Load;
    op->key = address;
    return Start(std::move(op));
}

AssetHandle AssetSystem::LoadLabel(std::string_view label, std::function<void(const std::shared_ptr<Asset>&)> perAsset) {
    auto op = std::make_shared<AssetOp>();
    op->kind = OpKind::Label;
    op->key = label;
    op->perAsset = std::move(perAsset);
    return Start(std::move(op));
}

AssetHandle AssetSystem::Instantiate(std::string_view address, Node* parent, bool worldSpace) {
    auto op = std::make_shared<AssetOp>();
    op->kind = OpKind::Instantiate;
    op->key = address;
    op->parent = parent;
    op->hasParent = parent != nullptr;
    op->worldSpace = worldSpace;
    return Start(std::move(op));
}

// The local handle may go: instances_ holds the operation, and with it the template's use, while
// the instance lives. The result is null if the instance destroyed itself while it woke, since
// that still counts as success.
Node* AssetSystem::InstantiateNow(std::string_view address, Node* parent, bool worldSpace) {
    AssetHandle h = Instantiate(address, parent, worldSpace);
    h.WaitForCompletion();
    if (h.Status() != AssetStatus::Succeeded) throw AssetError(h.Error());
    return h.Instance();
}

bool AssetSystem::ReleaseInstance(Node* instance) {
    if (!instance) return false;
    auto it = instances_.find(instance->GetInstanceID());
    if (it == instances_.end()) return false;
    // The temporary handle keeps the operation alive while Release erases its map entry.
    Release(AssetHandle(it->second));
    return true;
}

AssetHandle AssetSystem::LoadScene(std::string_view address, SceneLoadMode mode) {
    auto op = std::make_shared<AssetOp>();
    op->kind = OpKind::Scene;
    op->key = address;
    op->mode = mode;
    return Start(std::move(op));
}

AssetHandle AssetSystem::UnloadScene(const AssetHandle& sceneHandle) {
    auto op = std::make_shared<AssetOp>();
    op->kind = OpKind::UnloadScene;
    op->key = sceneHandle.Key();
    // The scene id is copied now, not when the unload runs. A scene load still pending gives -1,
    // and the unload then fails in Run. The scene handle keeps its own use of the scene asset
    // until it is released.
    op->sceneId = sceneHandle.SceneId();
    return Start(std::move(op));
}

// Ends an operation in any state. One that already completed has had its callbacks, so only a
// pending one goes through Finish.
void AssetSystem::Release(const AssetHandle& handle) {
    const auto& op = handle.op_;
    if (!op || op->status == AssetStatus::Released) return;
    if (op->status == AssetStatus::Pending) {
        std::erase(pending_, op);
        // Set before Finish, so the callbacks see Released and a further Release from one of them
        // does nothing.
        op->status = AssetStatus::Released;
        Finish(op);
        return;
    }
    if (Node* n = op->instance.Get()) {
        // Stops the watch first, so this destruction is not also reported for the next sweep.
        n->WatchDestruction(nullptr);
        world_.Destroy(n);
    }
    if (op->kind == OpKind::Instantiate)
        if (auto it = instances_.find(op->instanceId); it != instances_.end() && it->second == op) instances_.erase(it);
    // Gives back the counts; an asset someone else still points to stays in memory though it
    // leaves the cache.
    DropUses(*op);
    op->results.clear();
    op->status = AssetStatus::Released;
}

// Sweeps first, so uses held by dead instances end before new work runs. With a latency of 2, a
// request survives the first pump with 1 frame left and completes in the second.
void AssetSystem::Pump() {
    if (!watch_.destroyed.empty()) SweepInstances();
    if (pending_.empty()) return;  // most frames: every request was completed where it was made
    // Requests made by the callbacks of this pump wait for the next one.
    const auto due = pending_;
    // The status is checked again for each one, since a callback earlier in this pump may have
    // released or completed it.
    for (const auto& op : due)
        if (op->status == AssetStatus::Pending && --op->framesLeft <= 0) Complete(op);
}

// Runs an operation to its end, whether from Start, Pump or WaitForCompletion. An exception from
// Run becomes the Failed status and its message, and does not reach the caller.
void AssetSystem::Complete(const std::shared_ptr<AssetOp>& op) {
    // Taken off the list before the work, so no later pump finds it; with no latency it was never
    // there.
    std::erase(pending_, op);
    try {
        Run(*op);
        op->status = AssetStatus::Succeeded;
        if (op->kind == OpKind::Instantiate) {
            if (Node* n = op->instance.Get()) {
                op->instanceId = n->GetInstanceID();
                // From here the map owns the operation, so the template stays in use even if the
                // caller drops the handle.
                instances_[op->instanceId] = op;
                Watch(*n);
            }
            else
                DropUses(*op);  // the instance destroyed itself while it woke
        }
    } catch (const std::exception& e) {
        // Run may have taken some uses before it threw: a label load that fails on its third asset
        // gives back the first two.
        DropUses(*op);
        op->results.clear();
        op->status = AssetStatus::Failed;
        op->error = e.what();
    }
    // Outside the try block and guarded, so a throwing per-asset callback cannot turn a finished
    // load into a failed one.
    if (op->status == AssetStatus::Succeeded && op->perAsset)
        for (const auto& a : op->results) GuardedCall([&] { op->perAsset(a); });
    Finish(op);
}

void AssetSystem::Finish(const std::shared_ptr<AssetOp>& op) {
    // Moved out so that they run once and are destroyed here, which also breaks the cycle when a
    // callback holds a handle to this same operation.
    const auto callbacks = std::move(op->callbacks);
    op->callbacks.clear();
    const AssetHandle handle(op);
    for (const auto& cb : callbacks) GuardedCall([&] { cb(handle); });
}

// Does the work of one kind of request and throws on failure, leaving the clean-up to Complete.
void AssetSystem::Run(AssetOp& op) {
    // Takes a use and records it. The record comes second, so an address that could not be
    // acquired is not given back later.
    auto hold = [&](const std::string& address) {
        auto asset = Acquire(address);
        op.uses.push_back(address);
        return asset;
    };
    switch (op.kind) {
        case OpKind::Load:
            op.results = {hold(op.key)};
            break;
        case OpKind::Label: {
            const auto entries = catalog_.WithLabel(op.key);
            if (entries.empty()) throw AssetError("no asset has the label \"" + op.key + "\"");
            for (const CatalogEntry* e : entries) op.results.push_back(hold(e->address));
            break;
        }
        case OpKind::Instantiate: {
            // The parent can die during the latency frames. Without this check the instance would
            // silently be made with no parent.
            if (op.hasParent && !op.parent)
                throw AssetError("the parent of \"" + op.key + "\" was destroyed before it could be instantiated");
            auto asset = hold(op.key);
            auto* tmpl = dynamic_cast<const Template*>(asset.get());
            if (!tmpl) throw AssetError("\"" + op.key + "\" is a " + AssetKindName(asset->Kind()) + ", not a template");
            // Passes this system along so the template can fetch the assets it depends on.
            op.instance = tmpl->Instantiate(op.parent.Get(), op.worldSpace, this);
            break;
        }
        case OpKind::Scene: {
            auto asset = hold(op.key);
            auto* scene = dynamic_cast<const SceneTemplate*>(asset.get());
            // Address, parsing and kind are all settled before a single load destroys anything, so
            // a bad request leaves the running scenes as they were.
            if (!scene) throw AssetError("\"" + op.key + "\" is a " + AssetKindName(asset->Kind()) + ", not a scene");
            const int previous = world_.ActiveScene();
            if (op.mode == SceneLoadMode::Single) world_.DestroyAllButKeepAlive();
            op.sceneId = world_.NewScene(op.key);
            scene->Instantiate(this);
            // The additive scene's nodes exist by now, so the scene that was active before can be
            // put back.
            if (op.mode == SceneLoadMode::Additive) world_.SetActiveScene(previous);
            break;
        }
        case OpKind::UnloadScene:
            if (op.sceneId < 0) throw AssetError("\"" + op.key + "\" is not a loaded scene");
            world_.DestroyScene(op.sceneId);
            break;
    }
}

// Returns the cached asset with one more use, or reads it and caches it with a first use. Two
// loads of an address count 2, and the entry goes with the second release.
std::shared_ptr<Asset> AssetSystem::Acquire(const std::string& address) {
    if (auto it = cache_.find(address); it != cache_.end()) {
        ++it->second.uses;
        return it->second.asset;
    }
    const CatalogEntry* entry = catalog_.Find(address);
    if (!entry) throw AssetError("unknown address \"" + address + "\"");
    // Read may throw, so the entry is added only afterwards; a failed read leaves nothing in the
    // cache.
    auto asset = Read(*entry);
    cache_[address] = {asset, 1};
    return asset;
}

void AssetSystem::DropUse(const std::string& address) {
    auto it = cache_.find(address);
    if (it == cache_.end()) return;
    if (--it->second.uses <= 0) cache_.erase(it);
}

// Clears the list as well, so a second call, such as a release after a failure, cannot give back
// the same uses twice.
void AssetSystem::DropUses(AssetOp& op) {
    for (const auto& a : op.uses) DropUse(a);
    op.uses.clear();
}

// Takes no use and adds nothing to cache_: the caller's pointer alone keeps a freshly read sprite
// or sound alive, and UseCount does not change.
std::shared_ptr<Asset> AssetSystem::LoadDependency(std::string_view address) {
    if (auto it = cache_.find(address); it != cache_.end()) return it->second.asset;
    const CatalogEntry* entry = catalog_.Find(address);
    if (!entry) throw AssetError("unknown address \"" + std::string(address) + "\"");
    return Read(*entry);
}

int AssetSystem::UseCount(std::string_view address) const {
    auto it = cache_.find(address);
    return it == cache_.end() ? 0 : it->second.uses;
}

// Parses a template once and keeps it in parsed_, from which nothing is removed, so loading it
// again after its uses end costs no parsing.
std::shared_ptr<const Template> AssetSystem::ParsedTemplate(std::string_view address) {
    if (auto it = parsed_.find(address); it != parsed_.end()) return std::dynamic_pointer_cast<const Template>(it->second);
    const CatalogEntry* entry = catalog_.Find(address);
    if (!entry) throw AssetError("unknown address \"" + std::string(address) + "\"");
    if (entry->kind != AssetKind::Template)
        throw AssetError("\"" + std::string(address) + "\" is a " + AssetKindName(entry->kind) + ", not a template");
    // The list holds the templates now being parsed, outermost first. If A nests B and B nests A,
    // it holds A and B when A comes round again, and the error reads "A -> B -> A".
    if (std::find(parsing_.begin(), parsing_.end(), address) != parsing_.end()) {
        std::string chain;
        for (const auto& a : parsing_) chain += a + " -> ";
        throw TemplateError("templates nest each other: " + chain + std::string(address));
    }
    parsing_.emplace_back(address);
    ParsingGuard guard{parsing_};
    // Nested templates come back into this method through the callback, which is how parsing_
    // grows.
    auto tmpl = Template::Parse(ReadJson(entry->file), entry->address, entry->file.string(),
                                [this](std::string_view nested) { return ParsedTemplate(nested); });
    // Stored only after a successful parse, so a failed template is tried again at the next
    // request.
    parsed_[entry->address] = tmpl;
    return tmpl;
}

std::shared_ptr<Asset> AssetSystem::Read(const CatalogEntry& e) {
    switch (e.kind) {
        case AssetKind::Template:
            // The constness is cast away only to fit the cache's pointer type. The same parsed
            // object serves all users of the address, so it must not be modified.
            return std::const_pointer_cast<Template>(ParsedTemplate(e.address));
        case AssetKind::Scene: {
            if (auto it = parsed_.find(e.address); it != parsed_.end())
                return std::const_pointer_cast<Asset>(it->second);
            auto scene = SceneTemplate::Parse(ReadJson(e.file), e.address, e.file.string(),
                                              [this](std::string_view nested) { return ParsedTemplate(nested); });
            parsed_[e.address] = scene;
            return scene;
        }
        case AssetKind::Sprite: {
            // The key is the entry's place in memory, so catalog_ must not be changed or replaced
            // once reads have begun. Only the definition is kept; each read makes a new Sprite
            // with its own instance id.
            auto at = spriteDefs_.find(&e);
            if (at == spriteDefs_.end()) at = spriteDefs_.emplace(&e, ReadSpriteDef(e)).first;
            return std::make_shared<Sprite>(e.address, at->second);
        }
        case AssetKind::Audio: {
            auto at = sounds_.find(&e);
            if (at == sounds_.end()) at = sounds_.emplace(&e, ReadSound(e)).first;
            return std::make_shared<AudioClip>(e.address, at->second.file, at->second.length);
        }
        case AssetKind::Text:
            // Text and data keep nothing beyond cache_: once their uses end, the next load reads
            // the file again.
            return std::make_shared<TextAsset>(e.address, ReadFile(e.file));
        case AssetKind::Data:
            return std::make_shared<DataAsset>(e.address, ReadJson(e.file));
    }
    // Reached only when the kind holds a value outside the enumeration.
    throw AssetError("\"" + e.address + "\": unknown kind");
}

// The instances destroyed some other way (with a parent, or by a scene load) since the last pump, in the
// order of their ids: the template's use ends with each.
void AssetSystem::SweepInstances() {
    // Takes the list and leaves it empty, so destructions reported from now on wait for the next
    // sweep.
    std::vector<int32_t> destroyed = std::move(watch_.destroyed);
    watch_.destroyed.clear();
    std::sort(destroyed.begin(), destroyed.end());
    for (int32_t id : destroyed) {
        auto it = instances_.find(id);
        // Skips ids already released, and operations whose node can still be reached.
        if (it == instances_.end() || it->second->instance) continue;
        DropUses(*it->second);
        // Handles to the operation now read Released. No callbacks run, as they ran when the
        // instantiation completed.
        it->second->status = AssetStatus::Released;
        instances_.erase(it);
    }
}

// The node keeps a pointer to watch_, so Release and the destructor must take it back while the
// node lives.
void AssetSystem::Watch(Node& instance) { instance.WatchDestruction(&watch_); }

}  // namespace forge::eng
