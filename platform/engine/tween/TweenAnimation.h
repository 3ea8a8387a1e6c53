#pragma once
// A tween authored on a template: a behaviour that holds what to animate, how far, how long and how, and
// makes the tween when it plays. Views restart and rewind these and read their duration and delay.
//
//   {"type": "TweenAnimation", "animation": "PunchScale", "to": [0.3, 0.3, 0.3], "duration": 0.2,
//    "vibrato": 3, "autoPlay": false}
//
// Animations of the node's placement are built in ("Move", "LocalMove", "Rotate", "LocalRotate", "Scale",
// "PunchScale"); the interface controls add theirs ("Fade", "Fill", "Color"...) with RegisterKind.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/core/Node.h"
#include "platform/engine/tween/Tween.h"

namespace forge::eng {

struct TweenAnimationSpec {
    std::string animation;      // the kind, as registered
    std::array<float, 4> to{};  // end value (or punch strength), `count` components given
    int count = 0;              // 1: a number (a uniform scale, an alpha), 2..4: a vector or colour
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool from = false;        // tween from `to` back to the current value
    bool beyond360 = false;   // rotations: turn by the full difference, not the short way
    int vibrato = 10;         // punch
    float elasticity = 1.0f;  // punch
    bool autoPlay = true;     // play when the behaviour starts
    bool autoKill = false;    // drop the tween when it completes (then it cannot restart)
};

class TweenAnimation : public Behaviour {
public:
    // Builds the tween of one kind on a node; a null tween when the node lacks what the kind animates.
    using Factory = std::function<Tween(Node&, const TweenAnimationSpec&)>;

    TweenAnimation() = default;
    // A copy (a cloned template) animates its own node with its own tween.
    TweenAnimation(const TweenAnimation& other) : Behaviour(other), spec_(other.spec_) {}

    // Adds a kind of animation; the name must be new (std::logic_error otherwise).
    static void RegisterKind(std::string name, Factory factory);
    static bool HasKind(std::string_view name);

    const TweenAnimationSpec& Spec() const { return spec_; }
    // Changes what the next made tween does; the tween made so far is killed.
    void SetSpec(TweenAnimationSpec spec);

    // Seconds of one loop, and the delay before the first, as authored.
    float Duration() const { return spec_.duration; }
    float Delay() const { return spec_.delay; }

    // The tween, once made (by Play, Restart or autoPlay).
    Tween GetTween() const { return tween_; }

    // Plays from where the tween stands, making it first when needed.
    void Play();
    void Pause();
    // Makes the tween when needed and plays it from the start, delay included.
    void Restart();
    // Back to the start values and paused (nothing when no tween was made yet).
    void Rewind();
    void Complete();
    void Kill();

    void Start() override;
    void OnDestroy() override;

private:
    bool Make();

    TweenAnimationSpec spec_;
    Tween tween_;
};

}  // namespace forge::eng
