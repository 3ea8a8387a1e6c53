#pragma once
// Layered animation with cross-fades on a playable graph instead of the animator's state machine. An
// AnimationPlayableAnimator on an animated object builds one graph: a root, one layer mixer, its layers,
// and under each layer one state per clip played on it. Playing a clip on a layer fades its state in and
// every other state of the layer out; weights move once per frame of the graph.
//
//     auto* anim = node->Get<AnimationPlayableAnimator>();       // carried by the object's template
//     AnimationPlayableLayerMixerNodeUtil::Play(anim->playableBehaviour->layerMixerNode.get(), "Run");
//
// Clips are named by the animator's template; a clip's key is its name. States are only ever added.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/Playables.h"
#include "platform/engine/core/Behaviour.h"

namespace forge {

class AnimationPlayableBehaviour;

class IAnimationPlayableUpdate {
public:
    virtual ~IAnimationPlayableUpdate() = default;
    virtual void Update() = 0;
};

class AnimationPlayableNode : public IAnimationPlayableUpdate {
public:
    int Index = 0;  // its input on the parent
    bool IsWeightDirty = false;
    float TargetWeight = 0.0f;
    float FadeSpeed = 0.0f;  // weight per second
    AnimationPlayableNode* Parent = nullptr;
    AnimationPlayableBehaviour* PlayableBehaviour = nullptr;

    float Weight() const { return _weight; }
    // Marks the weight dirty only when it changes.
    void SetWeight(float weight);

    // One fade step, then the weight to the parent's input.
    void Update() override;
    virtual eng::Playable GetPlayable() const = 0;
    virtual void Stop() { SetWeight(0.0f); }

    // Heads for `target` over `duration` seconds (0: reached at the next frame).
    void StartFade(float target, float duration);

protected:
    void UpdateFade();
    void ApplyWeight();

    float _weight = 0.0f;
};

// A node that can sit under a layer.
class AnimationPlayableState : public AnimationPlayableNode {};

class AnimationPlayableClipNode final : public AnimationPlayableState {
public:
    eng::Playable Playable;
    static std::unique_ptr<AnimationPlayableClipNode> New(AnimationPlayableNode* parent, const std::string& clip);
    eng::Playable GetPlayable() const override { return Playable; }
};

// A state that mixes states of its own; nothing makes one yet.
class AnimationPlayableMixerNode final : public AnimationPlayableState {
public:
    eng::Playable playable;
    static std::unique_ptr<AnimationPlayableMixerNode> New(AnimationPlayableNode* parent);
    eng::Playable GetPlayable() const override { return playable; }
};

class AnimationPlayableLayerNode final : public AnimationPlayableNode {
public:
    eng::Playable playable;
    std::vector<std::unique_ptr<AnimationPlayableState>> childList;  // in order of addition
    std::map<std::string, AnimationPlayableState*> childDict;         // by clip key

    static std::unique_ptr<AnimationPlayableLayerNode> New(AnimationPlayableNode* parent);
    eng::Playable GetPlayable() const override { return playable; }
    // Fades the clip's state (made on its first play) in and every other state of the layer out.
    void Play(const std::string& clip, float fadeDuration);

private:
    void DoPlay(AnimationPlayableState* state, float fadeDuration);
};

class AnimationPlayableLayerMixerNode final : public AnimationPlayableNode {
public:
    eng::Playable Playable;
    std::vector<std::unique_ptr<AnimationPlayableLayerNode>> childList;

    static std::unique_ptr<AnimationPlayableLayerMixerNode> New(AnimationPlayableNode* parent);
    eng::Playable GetPlayable() const override { return Playable; }
    // A new layer as the last input; layers after the first start at weight 0.
    void AddLayerNode();
    // Nothing for a layer that does not exist.
    void Play(int layer, const std::string& clip, float fadeDuration);
    bool IsLayerAdditive(uint32_t layer) const { return Playable.IsLayerAdditive(layer); }
    void SetLayerAdditive(uint32_t layer, bool additive) { Playable.SetLayerAdditive(layer, additive); }
    void SetLayerMask(uint32_t layer, std::string mask) { Playable.SetLayerMask(layer, std::move(mask)); }
};

class AnimationPlayableRootNode final : public AnimationPlayableNode {
public:
    eng::Playable Playable;
    eng::Playable GetPlayable() const override { return Playable; }
};

class AnimationPlayableLayerMixerNodeUtil {
public:
    // On layer 0, fading over 0.3 s.
    static void Play(AnimationPlayableLayerMixerNode* self, const std::string& clip);
};

// The behaviour of the graph's root; it walks the clip states every frame.
class AnimationPlayableBehaviour final : public eng::PlayableBehaviour {
public:
    std::unique_ptr<AnimationPlayableRootNode> RootNode;
    eng::PlayableGraph Graph;
    std::vector<IAnimationPlayableUpdate*> updateList;
    std::unique_ptr<AnimationPlayableLayerMixerNode> layerMixerNode;
    // The delta of the frame being prepared, scaled.
    inline static float DeltaTime = 0.0f;

    // A graph named "AnimationPlayableGraph" that plays into `animator`, with its layer mixer.
    static std::shared_ptr<AnimationPlayableBehaviour> New(eng::Animator* animator);
    static std::string GetKey(const std::string& clip) { return clip; }
    void AddUpdate(IAnimationPlayableUpdate* update) { updateList.push_back(update); }
    // Destroys the graph when it is still valid.
    void Destroy();

    void PrepareFrame(float deltaTime) override;

private:
    void Initialize(eng::Animator* animator);
    void DoUpdate();
    std::vector<IAnimationPlayableUpdate*>* currentUpdateList = nullptr;
    int currentUpdateIndex = 0;
};

// On an animated object: builds the object's graph when it wakes, destroys it with the object.
class AnimationPlayableAnimator final : public eng::Behaviour {
public:
    eng::Ref<eng::Animator> animator;  // the object's own when not set
    std::shared_ptr<AnimationPlayableBehaviour> playableBehaviour;
    bool isInitialized = false;

    void Awake() override;
    void Initialize();
    void OnDestroy() override;
};

}  // namespace forge
