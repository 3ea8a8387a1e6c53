/*
 * Stores playable graphs and hands out light handles to them. A PlayableGraph shares ownership of
 * one GraphData, and a Playable is that same data plus an index into its list, so copies of a
 * handle see the same playable. Playables are created in a graph, wired by ConnectInput and given
 * to an animator by Output, after which Evaluate calls their behaviours on each step that runs the
 * graph. Destroy marks the shared data as gone, and from then on the remaining handles read as
 * invalid and give empty answers.
 */
#include "platform/engine/anim/Playables.h"

#include <algorithm>
#include <map>

#include "platform/engine/anim/Animator.h"

namespace forge::eng {
namespace detail {

// One record serves every kind: behaviour is filled for scripts, clipName for clips, and the two
// layer maps for layer mixers. Inputs name their source by index rather than by pointer, because
// the list that holds the records moves them as it grows.
struct PlayableData {
    PlayableKind kind = PlayableKind::None;
    std::shared_ptr<PlayableBehaviour> behaviour;
    std::string clipName;
    struct In {
        int source = -1;  // index of the connected playable, -1 free
        float weight = 0.0f;
    };
    std::vector<In> inputs;
    std::map<uint32_t, bool> additive;
    std::map<uint32_t, std::string> masks;
};

struct GraphData {
    std::string name;
    // Needed besides the shared pointer: handles keep this data alive after Destroy, and the flag
    // is how they learn that it is over.
    bool destroyed = false;
    bool playing = false;
    std::vector<PlayableData> playables;
    int outputRoot = -1;
    Ref<Animator> animator;
};

}  // namespace detail

namespace {
// Gives the getters that return a reference something lasting to refer to when there is no
// playable or graph.
const std::string kEmpty;
}

Playable Playable::Create(const PlayableGraph& graph, PlayableKind kind, int inputCount) {
    if (!graph.IsValid()) return {};
    detail::PlayableData data;
    data.kind = kind;
    data.inputs.resize(static_cast<size_t>(std::max(0, inputCount)));
    graph.data_->playables.push_back(std::move(data));
    // The new record is the last one, so a third playable gets index 2. Single playables are not
    // removed, which keeps an index right until the whole graph is destroyed.
    return Playable(graph.data_, static_cast<int>(graph.data_->playables.size()) - 1);
}

Playable Playable::CreateScript(const PlayableGraph& graph, std::shared_ptr<PlayableBehaviour> behaviour, int inputCount) {
    Playable p = Create(graph, PlayableKind::Script, inputCount);
    if (detail::PlayableData* d = p.Get()) d->behaviour = std::move(behaviour);
    return p;
}

Playable Playable::CreateMixer(const PlayableGraph& graph, int inputCount) {
    return Create(graph, PlayableKind::Mixer, inputCount);
}

Playable Playable::CreateLayerMixer(const PlayableGraph& graph, int inputCount) {
    return Create(graph, PlayableKind::LayerMixer, inputCount);
}

Playable Playable::CreateClip(const PlayableGraph& graph, std::string clipName) {
    Playable p = Create(graph, PlayableKind::Clip, 0);
    if (detail::PlayableData* d = p.Get()) d->clipName = std::move(clipName);
    return p;
}

detail::PlayableData* Playable::Get() const {
    // The one gate for the other methods: an empty handle, a destroyed graph or an index out of
    // range gives nullptr. The pointer leads into the vector and dies when a playable is added, so
    // use it at once and do not store it.
    if (!graph_ || graph_->destroyed || index_ < 0 || index_ >= static_cast<int>(graph_->playables.size())) return nullptr;
    return &graph_->playables[static_cast<size_t>(index_)];
}

bool Playable::IsValid() const { return Get() != nullptr; }

PlayableKind Playable::Kind() const {
    detail::PlayableData* d = Get();
    return d ? d->kind : PlayableKind::None;
}

PlayableGraph Playable::Graph() const { return IsValid() ? PlayableGraph(graph_) : PlayableGraph(); }

std::shared_ptr<PlayableBehaviour> Playable::Behaviour() const {
    detail::PlayableData* d = Get();
    return d ? d->behaviour : nullptr;
}

const std::string& Playable::ClipName() const {
    detail::PlayableData* d = Get();
    return d ? d->clipName : kEmpty;
}

int Playable::InputCount() const {
    detail::PlayableData* d = Get();
    return d ? static_cast<int>(d->inputs.size()) : 0;
}

void Playable::SetInputCount(int count) {
    // Shrinking forgets the connections and weights cut off. Going from 3 inputs to 2 and back
    // gives a third input that is free, with weight 0; a negative count means none.
    if (detail::PlayableData* d = Get()) d->inputs.resize(static_cast<size_t>(std::max(0, count)));
}

float Playable::InputWeight(int input) const {
    detail::PlayableData* d = Get();
    if (!d || input < 0 || input >= static_cast<int>(d->inputs.size())) return 0.0f;
    return d->inputs[static_cast<size_t>(input)].weight;
}

void Playable::SetInputWeight(int input, float weight) {
    detail::PlayableData* d = Get();
    if (!d || input < 0 || input >= static_cast<int>(d->inputs.size())) return;
    d->inputs[static_cast<size_t>(input)].weight = weight;
}

Playable Playable::Input(int input) const {
    detail::PlayableData* d = Get();
    if (!d || input < 0 || input >= static_cast<int>(d->inputs.size())) return {};
    const int source = d->inputs[static_cast<size_t>(input)].source;
    return source < 0 ? Playable() : Playable(graph_, source);
}

void Playable::ConnectInput(int input, const Playable& source) {
    detail::PlayableData* d = Get();
    // Only the index of the source is kept, so it must belong to the same graph: index 2 of
    // another graph would name an unrelated playable here. The input's weight is left as it was.
    if (!d || !source.IsValid() || source.graph_ != graph_) return;
    if (input < 0 || input >= static_cast<int>(d->inputs.size())) return;
    d->inputs[static_cast<size_t>(input)].source = source.index_;
}

bool Playable::IsLayerAdditive(uint32_t layer) const {
    detail::PlayableData* d = Get();
    if (!d) return false;
    auto it = d->additive.find(layer);
    return it != d->additive.end() && it->second;
}

void Playable::SetLayerAdditive(uint32_t layer, bool additive) {
    // Settings for other kinds are dropped silently. The layer is a map key and not an input
    // index, so it may be set before the input exists.
    detail::PlayableData* d = Get();
    if (d && d->kind == PlayableKind::LayerMixer) d->additive[layer] = additive;
}

void Playable::SetLayerMask(uint32_t layer, std::string mask) {
    detail::PlayableData* d = Get();
    if (d && d->kind == PlayableKind::LayerMixer) d->masks[layer] = std::move(mask);
}

std::string Playable::LayerMask(uint32_t layer) const {
    detail::PlayableData* d = Get();
    if (!d) return {};
    auto it = d->masks.find(layer);
    return it == d->masks.end() ? std::string() : it->second;
}

PlayableGraph PlayableGraph::Create(std::string name) {
    auto data = std::make_shared<detail::GraphData>();
    data->name = std::move(name);
    return PlayableGraph(std::move(data));
}

void PlayableGraph::Output(const PlayableGraph& graph, const Playable& root, Animator* animator) {
    if (!graph.IsValid() || !root.IsValid() || root.graph_ != graph.data_) return;
    // Output also starts the graph, so no separate Play is needed. Both sides are linked here: the
    // graph remembers its animator for Destroy, and the animator holds the graph it will evaluate.
    graph.data_->outputRoot = root.index_;
    if (Animator* before = graph.data_->animator.Get(); before && before != animator) before->SetGraph({});
    graph.data_->animator = animator;
    if (animator) animator->SetGraph(graph);
    graph.data_->playing = true;
}

bool PlayableGraph::IsValid() const { return data_ && !data_->destroyed; }

// Looks at the data and not at IsValid, so a destroyed graph can still tell its name.
const std::string& PlayableGraph::Name() const { return data_ ? data_->name : kEmpty; }

void PlayableGraph::Play() {
    if (IsValid()) data_->playing = true;
}

void PlayableGraph::Stop() {
    if (IsValid()) data_->playing = false;
}

bool PlayableGraph::IsPlaying() const { return IsValid() && data_->playing; }

void PlayableGraph::Destroy() {
    if (!IsValid()) return;
    // Set first, so a behaviour that calls Destroy again from its callback returns at the top.
    data_->destroyed = true;
    data_->playing = false;
    // The animator may have been given another graph since, and that one must not be taken from
    // it.
    if (Animator* animator = data_->animator.Get(); animator && animator->Graph() == *this) animator->SetGraph({});
    data_->animator = {};
    // Behaviours may hold handles of this graph: they hear of it once the graph reads as gone.
    std::vector<detail::PlayableData> playables = std::move(data_->playables);
    data_->playables.clear();
    // The local list keeps the behaviours alive through their callbacks. Moving them out of the
    // graph also breaks the ring of shared pointers that forms when a behaviour stores a handle of
    // its own graph.
    for (detail::PlayableData& p : playables)
        if (p.behaviour) p.behaviour->OnPlayableDestroy();
}

void PlayableGraph::Evaluate(float deltaTime) const {
    if (!IsPlaying()) return;
    // A behaviour may add playables while it prepares its frame: the walk covers the ones there now.
    const size_t count = data_->playables.size();
    // Goes in order of creation and covers unconnected playables too; weights play no part.
    // IsPlaying is asked again before each one, since a behaviour may stop or destroy the graph,
    // and a destroyed graph's list is empty.
    for (size_t i = 0; i < count && IsPlaying(); ++i) {
        // A copy of the pointer, not a reference: PrepareFrame may add playables and move the
        // vector, or destroy the graph, and the behaviour must outlive its own call.
        std::shared_ptr<PlayableBehaviour> behaviour = data_->playables[i].behaviour;
        if (behaviour) behaviour->PrepareFrame(deltaTime);
    }
}

Playable PlayableGraph::OutputRoot() const {
    if (!IsValid() || data_->outputRoot < 0) return {};
    return Playable(data_, data_->outputRoot);
}

}  // namespace forge::eng
