#pragma once
// Small behaviours that sit on view templates and give them motion or finish: the speed trail of a mine
// cart, the floating income text, the push of a conveyor belt, the atlas rectangle of an item sprite, and
// a switch for draw-order groups.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/core/Node.h"
#include "platform/engine/physics/Collider2D.h"
#include "platform/engine/render/SpriteRenderer.h"
#include "platform/engine/tween/TweenAnimation.h"
#include "platform/engine/ui/Graphic.h"

namespace forge {

namespace eng {
class FieldReader;
}

// Leaves a ghost of the cart every spawnDuration seconds while active; the ghosts are pooled objects of
// ghostTemplatePath under the shared "GhostRoot" and fade by their own authored tweens.
class SpriteGhostTrail final : public eng::Behaviour {
public:
    float spawnTime = 0.0f;        // countdown to the next ghost
    std::string ghostTemplatePath;  // empty: no ghosts
    float spawnDuration = 1.0f;

    // Shared by every trail; made by the first that wakes.
    static eng::Ref<eng::Node> ghostRoot;

    void SetTemplate(std::string path) { ghostTemplatePath = std::move(path); }
    // A trail switched on leaves its first ghost on the next frame, then one every spawnDuration. A trail
    // switched off has nothing to do from frame to frame: it leaves the update until it is switched on.
    void SetOn(bool on) {
        isActive = on;
        if (on) SetEnabled(true);
    }
    bool IsOn() const { return isActive; }
    // The template's fields, read before the trail wakes.
    static void ReadFields(SpriteGhostTrail& t, eng::FieldReader& f);

    void Awake() override;
    void Update() override;

private:
    bool isActive = false;

    void Spawn();
};

// One ghost: it lives the sum of its animations' lengths (delay included), then goes back to its pool.
class SpriteGhost final : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::TweenAnimation>> fadeTweener;
    float fadeDuration = 0.0f;
    float currentTime = 0.0f;
    bool isShow = false;

    void ShowGhost() {
        currentTime = 0.0f;
        isShow = true;
    }

    void Awake() override;
    void Update() override;
};

// A floating income text: its own animations, restarted to show it and rewound to hide it. lDuration is
// the longest of them (delay included), in whole milliseconds.
class ShowIncomeText final : public eng::Behaviour {
public:
    std::vector<eng::Ref<eng::TweenAnimation>> tweenAnimations;
    float duration = 0.0f;
    int64_t lDuration = 0;

    void ReStart();
    // Rewinds the animations that still exist.
    void ReWind();
    int64_t GetLDuration() const { return lDuration; }

    void Awake() override;
};

// A belt segment: pushes every rigid body that stays in its trigger along `direction` with force `speed`.
class Conveyor2D final : public eng::Behaviour {
public:
    float speed = 2.0f;
    eng::Vec2 direction{0.0f, 1.0f};

    // The unit push direction times the speed; zero for a direction of length 1e-5 or less.
    eng::Vec2 Push() const {
        if (pushKnown_ && std::memcmp(&pushDirection_, &direction, sizeof direction) == 0 &&
            std::memcmp(&pushSpeed_, &speed, sizeof speed) == 0)
            return push_;
        return WorkOutPush();
    }

    void OnTriggerStay2D(eng::Collider2D& other) override;

private:
    eng::Vec2 WorkOutPush() const;
    // A belt pushes every body on it every step, and its speed and direction change seldom: the push is
    // kept with the speed and direction it was worked out from, and worked out again when either differs.
    mutable eng::Vec2 push_;
    mutable eng::Vec2 pushDirection_;
    mutable float pushSpeed_ = 0.0f;
    mutable bool pushKnown_ = false;
};

// Writes a sprite's normalised atlas rectangle into the material properties "_MinXUV", "_MaxXUV",
// "_MinYUV" and "_MaxYUV" that crop it, for an interface image or a sprite renderer on the object.
class SetAtlasUvs final : public eng::Behaviour {
public:
    bool updateEveryFrame = false;
    bool useMaterialInstanceIfPossible = false;
    eng::Ref<eng::Image> image;
    eng::Ref<eng::SpriteRenderer> spriteRenderer;
    bool isUI = false;

    // Nothing when the object has neither an image nor a sprite renderer, or no sprite.
    void GetAndSetUVs();
    // The full rectangle: 0, 1, 0, 1.
    void ResetUVs();

    // Without updateEveryFrame (a setting read before the first frame) the cut is written only when asked,
    // and the behaviour switches itself off at its start: it would have nothing to do in any frame.
    void Start() override;
    void LateUpdate() override;
    void OnCloned(const eng::CloneMap& map) override {
        image = map.Remap(image);
        spriteRenderer = map.Remap(spriteRenderer);
    }

private:
    bool FindRenderer();
    eng::Material* Target();
};

// A draw-order group: the children below it draw together in its order. Switched on and off as a whole by
// DrawOrderGroupHelper.
class DrawOrderGroup final : public eng::Behaviour {
public:
    int sortingOrder = 0;
};

// Enables the draw-order groups among its children with its object, and disables them with it.
class DrawOrderGroupHelper final : public eng::Behaviour {
public:
    // The groups, found on the first call and kept.
    const std::vector<eng::Ref<DrawOrderGroup>>& DrawOrderGroups();

    void OnEnable() override;
    void OnDisable() override;
    // A copy finds the groups of its own tree.
    void OnCloned(const eng::CloneMap&) override {
        drawOrderGroups_.clear();
        found_ = false;
    }

private:
    void SetGroupsEnabled(bool enabled);
    std::vector<eng::Ref<DrawOrderGroup>> drawOrderGroups_;
    bool found_ = false;
};

}  // namespace forge
