#pragma once
// Playable graphs: a small tree of playables that drives an animator instead of its state machine. A graph
// holds script playables (each with a behaviour told of every frame), mixers, layer mixers and clip
// playables; every playable has numbered inputs with weights, and a source connects to one input. An
// animation output routes a graph into an animator, whose animation step then evaluates the graph each
// frame. Headless nothing is posed: the weights are the state tests read.
//
//     eng::PlayableGraph graph = eng::PlayableGraph::Create("Blend");
//     eng::Playable mixer = eng::Playable::CreateMixer(graph, 0);
//     eng::Playable clip = eng::Playable::CreateClip(graph, "Walk");
//     mixer.SetInputCount(1);
//     mixer.ConnectInput(0, clip);
//     mixer.SetInputWeight(0, 1.0f);
//     eng::PlayableGraph::Output(graph, mixer, animator);   // and Play
//
// Playable and PlayableGraph are handles: copies name the same object, and every call on a handle whose
// graph was destroyed does nothing (reads give 0 or none).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forge::eng {

class Animator;
class PlayableGraph;

namespace detail {
struct GraphData;
struct PlayableData;
}  // namespace detail

// Told of each frame of the graph that holds its script playable.
class PlayableBehaviour {
public:
    virtual ~PlayableBehaviour() = default;
    // Before the graph is evaluated; deltaTime is the frame's scaled delta.
    virtual void PrepareFrame(float /*deltaTime*/) {}
    // When its playable goes with its graph.
    virtual void OnPlayableDestroy() {}
};

enum class PlayableKind { None, Script, Mixer, LayerMixer, Clip };

class Playable {
public:
    Playable() = default;

    static Playable CreateScript(const PlayableGraph& graph, std::shared_ptr<PlayableBehaviour> behaviour,
                                 int inputCount);
    static Playable CreateMixer(const PlayableGraph& graph, int inputCount);
    static Playable CreateLayerMixer(const PlayableGraph& graph, int inputCount);
    // A clip of the animator's template, by name.
    static Playable CreateClip(const PlayableGraph& graph, std::string clipName);

    bool IsValid() const;
    PlayableKind Kind() const;
    PlayableGraph Graph() const;
    std::shared_ptr<PlayableBehaviour> Behaviour() const;  // script playables only
    const std::string& ClipName() const;                   // clip playables only, else ""

    int InputCount() const;
    // New inputs are free and weigh 0; dropped inputs let go of their sources.
    void SetInputCount(int count);
    float InputWeight(int input) const;  // 0 for an input that does not exist
    void SetInputWeight(int input, float weight);
    Playable Input(int input) const;  // none for a free or missing input
    // Connects `source` to `input` (replacing what was there); both must belong to this graph.
    void ConnectInput(int input, const Playable& source);

    // Layer mixers: whether a layer adds to the layers below it, and the mask of bones it drives.
    bool IsLayerAdditive(uint32_t layer) const;
    void SetLayerAdditive(uint32_t layer, bool additive);
    void SetLayerMask(uint32_t layer, std::string mask);
    std::string LayerMask(uint32_t layer) const;

    bool operator==(const Playable& other) const { return graph_ == other.graph_ && index_ == other.index_; }

private:
    friend class PlayableGraph;
    Playable(std::shared_ptr<detail::GraphData> graph, int index) : graph_(std::move(graph)), index_(index) {}
    static Playable Create(const PlayableGraph& graph, PlayableKind kind, int inputCount);
    detail::PlayableData* Get() const;
    std::shared_ptr<detail::GraphData> graph_;
    int index_ = -1;
};

class PlayableGraph {
public:
    PlayableGraph() = default;

    static PlayableGraph Create(std::string name);
    // Routes `root` into `animator` and plays the graph: from then on the animator's animation step
    // evaluates the graph instead of running its state machine. A graph drives at most one animator and an
    // animator follows at most one graph (the latest).
    static void Output(const PlayableGraph& graph, const Playable& root, Animator* animator);

    bool IsValid() const;
    const std::string& Name() const;
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Destroys every playable (their behaviours hear it) and releases the animator.
    void Destroy();
    // One frame: every script playable's behaviour prepares it, in order of creation. Nothing while the
    // graph is stopped or gone.
    void Evaluate(float deltaTime) const;
    // The root routed to the output, or none.
    Playable OutputRoot() const;

    bool operator==(const PlayableGraph& other) const { return data_ == other.data_; }

private:
    friend class Playable;
    explicit PlayableGraph(std::shared_ptr<detail::GraphData> data) : data_(std::move(data)) {}
    std::shared_ptr<detail::GraphData> data_;
};

}  // namespace forge::eng
