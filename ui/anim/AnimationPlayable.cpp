/*
 * Cross-fades clips by moving each clip state's weight a step per frame and passing it to the
 * matching input of its parent playable. Nodes form a tree (root, layer mixer, layers, clip
 * states) in which each child takes its parent's behaviour pointer when it is made, so the tree
 * has to be built from the top down. Playing a clip only sets targets and speeds. The weights move
 * later, when the graph calls PrepareFrame, which stores the frame's delta in a static and walks
 * the registered states.
 */
#include "ui/anim/AnimationPlayable.h"

#include <cmath>
#include <limits>

#include "platform/engine/template/BehaviourRegistry.h"

namespace forge {

void AnimationPlayableNode::SetWeight(float weight) {
    // The exact comparison keeps an idle state clean: a finished fade sets the same weight every
    // frame, and ApplyWeight then has nothing to send to the graph.
    if (weight == _weight) return;
    _weight = weight;
    IsWeightDirty = true;
}

void AnimationPlayableNode::Update() {
    UpdateFade();
    ApplyWeight();
}

// The speed comes from the distance still to go, so a fade begun halfway through another still
// takes the whole duration. From weight 0.4 to 1 over 0.3 s the speed is 2 per second, and frames
// of 0.125 s give 0.65, 0.9 and then 1.
void AnimationPlayableNode::StartFade(float target, float duration) {
    TargetWeight = target;
    // No duration: an infinite speed, so the next step reaches the target.
    FadeSpeed = duration > 0.0f ? std::fabs(_weight - target) / duration : std::numeric_limits<float>::infinity();
}

// Moves by one step while the distance left is larger than the step, and otherwise lands exactly
// on the target, so a weight never overshoots. With an infinite speed and a delta of 0 the step is
// NaN. Both comparisons are then false and the last branch still sets the target.
void AnimationPlayableNode::UpdateFade() {
    const float step = std::fabs(FadeSpeed * AnimationPlayableBehaviour::DeltaTime);
    const float diff = TargetWeight - _weight;
    if (diff > 0.0f && diff > step) {
        SetWeight(_weight + step);
    } else if (diff <= 0.0f && -diff > step) {
        SetWeight(_weight - step);
    } else {
        SetWeight(TargetWeight);
        // The target is assigned as an exact value, so comparing it with 0 is reliable. A state
        // that has faded out goes through Stop, which a subclass can override, and it stays
        // registered for later plays.
        if (TargetWeight == 0.0f) {
            Stop();
        } else {
            FadeSpeed = 0.0f;
        }
    }
}

void AnimationPlayableNode::ApplyWeight() {
    if (!IsWeightDirty) return;
    // Index has to match the input this node was connected to on its parent, or the weight would
    // drive a sibling. The root has no parent, so there the flag is just cleared.
    if (Parent) Parent->GetPlayable().SetInputWeight(Index, _weight);
    IsWeightDirty = false;
}

namespace {

// Links the node upwards only. Owning it, setting its Index and connecting its playable are left
// to the caller. The behaviour pointer is copied now, so the parent must already have its own.
template <class N>
void Adopt(N& node, AnimationPlayableNode* parent) {
    node.Parent = parent;
    node.PlayableBehaviour = parent ? parent->PlayableBehaviour : nullptr;
}

// A child's playable must belong to the same graph as its parent's, so the graph is read from the
// parent. Without a parent the result is a default-constructed graph.
eng::PlayableGraph GraphOf(const AnimationPlayableNode* parent) {
    return parent ? parent->GetPlayable().Graph() : eng::PlayableGraph();
}

}  // namespace

std::unique_ptr<AnimationPlayableClipNode> AnimationPlayableClipNode::New(AnimationPlayableNode* parent, const std::string& clip) {
    auto node = std::make_unique<AnimationPlayableClipNode>();
    Adopt(*node, parent);
    node->Playable = eng::Playable::CreateClip(GraphOf(parent), clip);
    return node;
}

std::unique_ptr<AnimationPlayableMixerNode> AnimationPlayableMixerNode::New(AnimationPlayableNode* parent) {
    auto node = std::make_unique<AnimationPlayableMixerNode>();
    Adopt(*node, parent);
    node->playable = eng::Playable::CreateMixer(GraphOf(parent), 0);
    return node;
}

std::unique_ptr<AnimationPlayableLayerNode> AnimationPlayableLayerNode::New(AnimationPlayableNode* parent) {
    auto node = std::make_unique<AnimationPlayableLayerNode>();
    Adopt(*node, parent);
    node->playable = eng::Playable::CreateMixer(GraphOf(parent), 0);
    return node;
}

void AnimationPlayableLayerNode::Play(const std::string& clip, float fadeDuration) {
    const std::string key = AnimationPlayableBehaviour::GetKey(clip);
    auto found = childDict.find(key);
    AnimationPlayableState* state = found == childDict.end() ? nullptr : found->second;
    if (!state) {
        std::unique_ptr<AnimationPlayableClipNode> made = AnimationPlayableClipNode::New(this, clip);
        // The index is the list size before the push, so the first clip gets input 0 and list
        // position and input number stay equal. The input count is raised before connecting,
        // because the new input must exist by then.
        made->Index = static_cast<int>(childList.size());
        state = made.get();
        childList.push_back(std::move(made));
        childDict[key] = state;
        playable.SetInputCount(static_cast<int>(childList.size()));
        playable.ConnectInput(state->Index, state->GetPlayable());
        // The update list keeps a plain pointer. It stays good while childList grows, since the
        // vector moves the unique_ptrs and not the states they own.
        if (PlayableBehaviour) PlayableBehaviour->AddUpdate(state);
    }
    DoPlay(state, fadeDuration);
}

// Every other state is sent to 0, including those still fading in from an earlier call, so quick
// successive plays leave just the newest clip heading for 1.
void AnimationPlayableLayerNode::DoPlay(AnimationPlayableState* state, float fadeDuration) {
    state->StartFade(1.0f, fadeDuration);
    for (const auto& other : childList)
        if (other.get() != state) other->StartFade(0.0f, fadeDuration);
}

std::unique_ptr<AnimationPlayableLayerMixerNode> AnimationPlayableLayerMixerNode::New(AnimationPlayableNode* parent) {
    auto node = std::make_unique<AnimationPlayableLayerMixerNode>();
    Adopt(*node, parent);
    node->Playable = eng::Playable::CreateLayerMixer(GraphOf(parent), 0);
    return node;
}

void AnimationPlayableLayerMixerNode::AddLayerNode() {
    std::unique_ptr<AnimationPlayableLayerNode> layer = AnimationPlayableLayerNode::New(this);
    layer->Index = static_cast<int>(childList.size());
    // The playable is copied out first because the local pointer is empty once the layer has moved
    // into the list.
    const eng::Playable layerPlayable = layer->GetPlayable();
    childList.push_back(std::move(layer));
    Playable.SetInputCount(static_cast<int>(childList.size()));
    Playable.ConnectInput(static_cast<int>(childList.size()) - 1, layerPlayable);
    // Sets the mixer's input directly. The layer's own weight field stays 0, and since layers are
    // not registered for updates here, no fade step writes over this input.
    Playable.SetInputWeight(0, 1.0f);
}

void AnimationPlayableLayerMixerNode::Play(int layer, const std::string& clip, float fadeDuration) {
    if (layer < 0 || layer >= static_cast<int>(childList.size())) return;
    childList[static_cast<size_t>(layer)]->Play(clip, fadeDuration);
}

void AnimationPlayableLayerMixerNodeUtil::Play(AnimationPlayableLayerMixerNode* self, const std::string& clip) {
    if (self) self->Play(0, clip, 0.3f);
}

// The order matters: the script playable needs the graph, and the root needs its playable and
// behaviour pointer before Initialize hangs the layer mixer under it. Since the graph holds the
// behaviour, dropping the returned pointer does not end it; Destroy does.
std::shared_ptr<AnimationPlayableBehaviour> AnimationPlayableBehaviour::New(eng::Animator* animator) {
    auto behaviour = std::make_shared<AnimationPlayableBehaviour>();
    behaviour->Graph = eng::PlayableGraph::Create("AnimationPlayableGraph");
    eng::Playable root = eng::Playable::CreateScript(behaviour->Graph, behaviour, 1);
    behaviour->RootNode = std::make_unique<AnimationPlayableRootNode>();
    behaviour->RootNode->Playable = root;
    behaviour->RootNode->PlayableBehaviour = behaviour.get();
    behaviour->Initialize(animator);
    return behaviour;
}

void AnimationPlayableBehaviour::Initialize(eng::Animator* animator) {
    eng::PlayableGraph::Output(Graph, RootNode->Playable, animator);
    layerMixerNode = AnimationPlayableLayerMixerNode::New(RootNode.get());
    RootNode->Playable.ConnectInput(0, layerMixerNode->GetPlayable());
    RootNode->Playable.SetInputWeight(0, 1.0f);
    // Playback starts last, once the output and the mixer are connected.
    Graph.Play();
}

void AnimationPlayableBehaviour::Destroy() {
    // The graph holds this behaviour: destroying it lets both go.
    if (Graph.IsValid()) Graph.Destroy();
}

void AnimationPlayableBehaviour::PrepareFrame(float deltaTime) {
    // The static is shared by all behaviours, so it must be written right before this one's walk
    // for its fades to use their own graph's delta.
    DeltaTime = deltaTime;
    DoUpdate();
}

void AnimationPlayableBehaviour::DoUpdate() {
    // A walk may start inside another (an update that plays a clip): keep the outer one's place.
    std::vector<IAnimationPlayableUpdate*>* outerList = currentUpdateList;
    const int outerIndex = currentUpdateIndex;
    currentUpdateList = &updateList;
    // Walking backwards by index tolerates a list that grows meanwhile: new entries land behind
    // the current position and wait for the next walk, and a reallocation does no harm.
    for (currentUpdateIndex = static_cast<int>(updateList.size()) - 1; currentUpdateIndex >= 0; --currentUpdateIndex) {
        updateList[static_cast<size_t>(currentUpdateIndex)]->Update();
    }
    // The inner walk leaves the index at -1. If the outer one stood at 2, putting 2 back lets it
    // go on with entry 1 instead of ending early.
    currentUpdateList = outerList;
    currentUpdateIndex = outerIndex;
}

void AnimationPlayableAnimator::Awake() {
    if (!animator) animator = GetNode().Get<eng::Animator>();
    Initialize();
}

void AnimationPlayableAnimator::Initialize() {
    if (isInitialized) return;
    playableBehaviour = AnimationPlayableBehaviour::New(animator.Get());
    // Creates layer 0, the one the Util's Play addresses; without it that call would find no layer
    // and do nothing.
    playableBehaviour->layerMixerNode->AddLayerNode();
    isInitialized = true;
}

// The graph is destroyed before the pointer is dropped, as it holds the behaviour too. Clearing
// the flag lets Initialize build a new graph.
void AnimationPlayableAnimator::OnDestroy() {
    if (!isInitialized) return;
    if (playableBehaviour) playableBehaviour->Destroy();
    playableBehaviour.reset();
    isInitialized = false;
}

FORGE_REGISTER_BEHAVIOUR(AnimationPlayableAnimator, "AnimationPlayableAnimator");

}  // namespace forge
