#pragma once
// Tweens: values driven from a start to an end over time by the frame loop. A tween works on any target
// through a getter and a setter of a float, double, vector or colour value (see TweenTraits); the small
// adapters in NodeTweens.h and beside the interface controls bind them to nodes, images, cameras and so on.
//
//   Tween t = Tweens().To(target, get, set, 5.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
//   Tweens().Kill(target);                 // every tween of the target, without completing
//
// Handles are checked: once a tween is killed (or completes with auto-kill on) its handle reads as inactive
// and every call on it does nothing. Only the main thread touches tweens.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/tween/Ease.h"

namespace forge::eng {

struct ObjectId;
class Object;

enum class LoopType {
    Restart,      // every loop runs from the start again
    Yoyo,         // odd loops run backwards
    Incremental,  // every loop starts where the last ended and moves by the same amount again
};

// What a tween animates, for killing, pausing, rewinding and restarting by target. The kind keeps the
// families apart (a node's transform and the image on the same node are different targets); the id is the
// target's identity within its family, normally its checked handle. A zero id means no target.
struct TweenTarget {
    uint32_t kind = 0;
    uint64_t id = 0;
    bool operator==(const TweenTarget&) const = default;
};

// The families of targets the engine knows; a family added later takes a number of its own.
namespace tween_target {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kNode = 1;         // position, rotation, scale of a node
inline constexpr uint32_t kImage = 2;        // fill amount, colour
inline constexpr uint32_t kCanvasGroup = 3;  // alpha
inline constexpr uint32_t kText = 4;         // colour
inline constexpr uint32_t kCamera = 5;       // orthographic size, position
inline constexpr uint32_t kValue = 6;        // plain numbers (counters)
}  // namespace tween_target

// How a value type is seen by the tween core: up to four double components. Specialise it for a vector or
// colour type (kSize, Write, Read) to tween that type.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static constexpr int kSize = 1;
    static void Write(float v, double* out) { out[0] = v; }
    static float Read(const double* in) { return static_cast<float>(in[0]); }
};

template <>
struct TweenTraits<double> {
    static constexpr int kSize = 1;
    static void Write(double v, double* out) { out[0] = v; }
    static double Read(const double* in) { return in[0]; }
};

class TweenManager;

// A checked handle to a tween or a sequence. Setters return the handle for chaining; settings are meant to be
// given right after creation, before the tween first runs.
class Tween {
public:
    Tween() = default;

    // False once the tween is killed (a tween with auto-kill off stays active after completing).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // True while the tween belongs to a sequence, which then drives it.
    bool IsNested() const;
    explicit operator bool() const { return IsActive(); }

    // Seconds of one loop, or of every loop when asked (infinity for endless loops); delay not included.
    float Duration(bool includeLoops = false) const;
    float Delay() const;
    // Seconds played since the start or the last restart, delay included.
    float Elapsed() const;
    TweenTarget Target() const;

    Tween& SetEase(Ease ease);
    // `loops` < 0 repeats without end; 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The end value is an offset from the start value (a From tween: the from value is).
    Tween& SetRelative(bool relative = true);
    // Off: the tween stays after completing, so it can be rewound and restarted.
    Tween& SetAutoKill(bool autoKill);
    // On: the tween runs on the unscaled frame time (the global tween time scale still applies).
    Tween& SetUnscaledTime(bool unscaled);
    Tween& SetTarget(TweenTarget target);
    // Checked before every step; once it answers false the tween is killed without completing (its target is
    // gone). Adapters of destroyable targets set it.
    Tween& SetAlive(std::function<bool()> alive);
    // The same for a target that is an engine object: the tween lives while the object does. Checked in
    // place, without a call per step; it replaces a check given to SetAlive, and the other way round.
    Tween& SetAliveWhile(ObjectId object);
    // Turns a To or By tween into a from tween: the target jumps to the given value (an offset from its
    // current value for By) at once and tweens back to where it was. Only before the tween first runs.
    Tween& From();
    // Rotation tweens: each component of the end value is brought within 180 degrees of the start, so the
    // turn takes the short way.
    Tween& SetShortestAngles(bool shortest = true);

    // Runs when the tween completes (it reached its end, or Complete or Kill(true) was called).
    Tween& OnComplete(std::function<void()> callback);
    // Runs when the tween is killed, for any reason, auto-kill included.
    Tween& OnKill(std::function<void()> callback);
    // Runs once, when the tween completes (true) or is killed without completing (false). Several may wait.
    // Awaiting a tween is built on this: first test IsActive() and IsComplete(), then wait here.
    Tween& OnFinished(std::function<void(bool completed)> callback);

    void Play();
    void Pause();
    // Back to the start values, before the delay, and paused.
    void Rewind();
    // Rewind and play again, delay included.
    void Restart();
    // Jump to the end (the end of the current loop for endless loops) and complete.
    void Complete();
    // Remove the tween; with `complete` it first jumps to the end and completes.
    void Kill(bool complete = false);

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A timeline of tweens, intervals and callbacks, itself a tween (it loops, delays, pauses, completes). A
// tween added to a sequence must be fresh (it has not run yet); from then on the sequence drives it.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the current end of the timeline.
    Sequence& Append(Tween tween);
    // At the start of the tween or callback added last.
    Sequence& Join(Tween tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float seconds, std::function<void()> callback);

private:
    friend class TweenManager;
    using Tween::Tween;
};

class TweenManager {
public:
    using RawGet = std::function<void(double* out)>;
    using RawSet = std::function<void(const double* in)>;

    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // From the value `get` reads when the tween starts (after its delay) to `end`.
    template <class T, class Get, class Set>
    Tween To(TweenTarget target, Get get, Set set, T end, float duration);
    // From the start value to start + `delta`.
    template <class T, class Get, class Set>
    Tween By(TweenTarget target, Get get, Set set, T delta, float duration);
    // Sets `from` at once and tweens back to the value the target had.
    template <class T, class Get, class Set>
    Tween From(TweenTarget target, Get get, Set set, T from, float duration);
    // Shakes the value away from its start by up to `strength` and back: `vibrato` swings, each smaller than
    // the last; `elasticity` (0..1) is how far the swings go past the start on the other side. Ends exactly
    // at the start value. Linear ease unless another is set.
    template <class T, class Get, class Set>
    Tween Punch(TweenTarget target, Get get, Set set, T strength, float duration, int vibrato = 10,
                float elasticity = 1.0f);

    Sequence NewSequence();

    // One frame: every playing tween advances by its frame time times the global time scale. Tweens made
    // inside this call (by callbacks) start on the next frame.
    void Update(float deltaTime, float unscaledDeltaTime);

    // The global tween time scale (the game's time-scale refresh sets it); 1 at start.
    void SetTimeScale(float scale) {
        timeScale_ = scale;
        RefreshSteps();
    }
    float TimeScale() const { return timeScale_; }

    // By target: top-level tweens and sequences whose target is `target`. Each returns how many it touched.
    int Kill(TweenTarget target, bool complete = false);
    int Pause(TweenTarget target);
    int Play(TweenTarget target);
    int Rewind(TweenTarget target);
    int Restart(TweenTarget target);
    int Complete(TweenTarget target);
    // Live top-level tweens of the target (playing ones only when asked).
    int Count(TweenTarget target, bool playingOnly = false) const;

    int KillAll(bool complete = false);
    // Live top-level tweens and sequences.
    int ActiveCount() const;
    // Room for this many tweens and sequences without reallocating.
    void Reserve(int tweens, int sequences);

    // The type-erased constructor behind To, By, From and Punch.
    enum class Mode { To, By, From, Punch };
    Tween Create(Mode mode, TweenTarget target, int size, RawGet get, RawSet set, const double* value,
                 float duration);
    // The same for a value of an engine object, read and written by plain functions of the object: the
    // manager resolves `object` before each call and makes none once it is gone (the getter then reads
    // zeros). A step costs no std::function call and no second look-up of the handle.
    using ObjectGet = void (*)(Object& object, double* out);
    using ObjectSet = void (*)(Object& object, const double* in);
    Tween CreateOnObject(Mode mode, TweenTarget target, int size, ObjectId object, ObjectGet get, ObjectSet set,
                         const double* value, float duration);
    Tween SetPunchShape(Tween tween, int vibrato, float elasticity);

    // What the punches' steps keep of the sines they worked out (defined with the steps).
    class Sines;

private:
    friend class Tween;
    friend class Sequence;
    struct Entry;
    struct Child;
    class Scope;

    template <class T, class Get, class Set>
    Tween Make(Mode mode, TweenTarget target, Get get, Set set, T value, float duration);
    Tween Setup(Entry& e, Mode mode, int size, const double* value, float duration);
    Entry* Resolve(const Tween& handle) const;
    Entry* ResolveTopLevel(const Tween& handle) const;
    uint32_t Allocate(TweenTarget target);
    // Defined, and called only, in Tween.cpp: in line in the frame's loop.
    inline void Advance(Entry& e, double seconds, Object* resolved);
    template <int Size>
    inline void StepDirect(Entry& e, double seconds, Object* object);
    inline void WriteDirect(Entry& e, const double* v, Object* object);
    void Step(Entry& e);
    void GoTo(Entry& e, double position, bool backward);
    // `resolved`, when given, is the object of the entry's accessors, resolved by the caller just before.
    void ApplyTweener(Entry& e, double position, bool backward, Object* resolved = nullptr);
    void ApplySequence(Entry& e, double oldPosition, double newPosition, bool backward);
    void MoveChildren(Entry& seq, double from, double to, bool backward);
    void ApplyChild(Child& child, double local, bool backward);
    bool Capture(Entry& e);
    void SetValueAt(Entry& e, int64_t loop, double t, Object* resolved = nullptr);
    // Defined, and called only, in Tween.cpp.
    struct LoopPoint {
        int64_t loop;
        double t;  // of the loop, 0 to 1
    };
    inline LoopPoint PastFirstLoop(const Entry& e, double position, double local, double progress) const;
    inline void SetPastFirstLoop(Entry& e, double position, double local, double progress, Object* resolved);
    void SetFirstLoopEnds(Entry& e);
    void SetFirstLoopValue(Entry& e, double t, Object* resolved = nullptr);
    bool ReadValue(Entry& e, double* v);
    // Defined, and called only, in Tween.cpp.
    inline void WriteValue(Entry& e, const double* v, Object* resolved = nullptr);
    // Where a move to `position` lands: within the tween's length, snapped to its end when a hair short.
    double Placed(const Entry& e, double position) const;
    void FinishIfDone(Entry& e, bool force);
    void DoRewind(Entry& e);
    void DoComplete(Entry& e);
    void DoKill(Entry& e, bool complete);
    void Fail(Entry& e);
    template <class F>
    int ForTarget(TweenTarget target, bool latestFirst, F f);
    void Reclaim();
    // Sets the entry playing and lists it among the playing ones (in creation order) when it is not.
    void MarkPlaying(Entry& e);
    // Works out what this frame adds to the position of a playing tween, scaled and unscaled.
    void RefreshSteps();
    // An entry of a list, checked by its creation serial: a slot reused by a newer tween does not match.
    struct Listed {
        uint32_t index;
        uint64_t serial;
    };
    // A top-level entry with a copy of its target: a search by target reads only the entries it is after.
    struct ListedTarget : Listed {
        TweenTarget target;
    };
    void Retarget(Entry& e, TweenTarget target);
    bool Current(const Listed& l) const;
    // Works out the entry's loops and lengths again, and its sequence's, after a setting changed.
    void Retime(Entry& e);
    int Loops(const Entry& e) const;
    double LoopLength(const Entry& e) const;
    double TotalLength(const Entry& e) const;
    double ChildLength(const Entry& e) const;
    void AddChild(const Sequence& seq, double at, Tween tween, std::function<void()> callback, bool join);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<uint32_t> free_;
    // Top-level entries in creation order; killed and nested ones leave it when enough of them gather.
    std::vector<ListedTarget> active_;
    size_t activeStale_ = 0;
    // The same top-level entries by target, each list in creation order, so that a search by target reads
    // only its own; an entry given another target stays listed under the old one until the list is
    // compacted (it is skipped there).
    struct TargetHash {
        size_t operator()(const TweenTarget& t) const noexcept {
            return std::hash<uint64_t>{}(t.id * 31 + t.kind);
        }
    };
    using TargetLists = std::unordered_map<TweenTarget, std::vector<Listed>, TargetHash>;
    TargetLists byTarget_;
    // Lists emptied and taken out of byTarget_, kept for targets to come (empty, with their room).
    static constexpr size_t kSpareLists = 256;
    std::vector<TargetLists::node_type> spareLists_;
    // The list last looked up (a tween made, or a search by target, usually follows another for the same
    // target); a list stays in place until it is erased, which clears this.
    TweenTarget lastTarget_;
    std::vector<Listed>* lastList_ = nullptr;
    std::vector<Listed>& ListOf(TweenTarget target);    // made when there is none
    std::vector<Listed>* FindList(TweenTarget target);  // null when there is none
    uint64_t retargets_ = 0;  // moves on whenever an entry of the list is given another target
    // The entries that may be playing, in creation order: what a frame walks. Entries that stop playing
    // leave it at the end of the frame; one played again goes back in its place.
    std::vector<Listed> playing_;
    uint64_t playingEdits_ = 0;  // moves the positions in playing_, or its storage
    // The oldest listed entry that may have stopped playing (paused, rewound, completed, killed or nested)
    // since the last sweep: every entry in playing_ before it still plays, and the sweep of the list at the
    // end of a frame starts there (it has nothing to do while no entry stopped).
    static constexpr uint64_t kNoneStale = std::numeric_limits<uint64_t>::max();
    uint64_t staleFrom_ = kNoneStale;
    size_t stopped_ = 0;  // stops noted since the last sweep (an entry may count more than once)
    void NoteStopped(const Entry& e);
    uint64_t nextSerial_ = 0;
    // Killed since the last reclaim, to be given back.
    std::vector<uint32_t> killed_;
    float timeScale_ = 1.0f;
    std::unique_ptr<Sines> sines_;  // of punches (see PunchShape)
    // The frame's engine times while Update runs, and what they add to a position: the time scale applied,
    // never negative. Index 1 is the unscaled one.
    float frameTimes_[2] = {};
    double steps_[2] = {};
    int depth_ = 0;  // nesting of public calls; slots are reclaimed when it returns to 0
    bool updating_ = false;
    bool reclaimPending_ = false;
};

// The process-wide manager that the frame loop updates and the adapters use.
TweenManager& Tweens();

// The frame loop's tween step: the process-wide manager advances by this frame's engine times.
void UpdateTweens();

// Template definitions.

namespace tween_detail {
template <class T, class Get>
TweenManager::RawGet WrapGet(Get get) {
    return [get = std::move(get)](double* out) { TweenTraits<T>::Write(static_cast<T>(get()), out); };
}
template <class T, class Set>
TweenManager::RawSet WrapSet(Set set) {
    return [set = std::move(set)](const double* in) { set(TweenTraits<T>::Read(in)); };
}
}  // namespace tween_detail

template <class T, class Get, class Set>
Tween TweenManager::Make(Mode mode, TweenTarget target, Get get, Set set, T value, float duration) {
    double v[4] = {};
    TweenTraits<T>::Write(value, v);
    return Create(mode, target, TweenTraits<T>::kSize, tween_detail::WrapGet<T>(std::move(get)),
                  tween_detail::WrapSet<T>(std::move(set)), v, duration);
}

template <class T, class Get, class Set>
Tween TweenManager::To(TweenTarget target, Get get, Set set, T end, float duration) {
    return Make(Mode::To, target, std::move(get), std::move(set), end, duration);
}

template <class T, class Get, class Set>
Tween TweenManager::By(TweenTarget target, Get get, Set set, T delta, float duration) {
    return Make(Mode::By, target, std::move(get), std::move(set), delta, duration);
}

template <class T, class Get, class Set>
Tween TweenManager::From(TweenTarget target, Get get, Set set, T from, float duration) {
    return Make(Mode::From, target, std::move(get), std::move(set), from, duration);
}

template <class T, class Get, class Set>
Tween TweenManager::Punch(TweenTarget target, Get get, Set set, T strength, float duration, int vibrato,
                          float elasticity) {
    return SetPunchShape(Make(Mode::Punch, target, std::move(get), std::move(set), strength, duration),
                         vibrato, elasticity);
}

}  // namespace forge::eng
