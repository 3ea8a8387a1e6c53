#include "platform/engine/tween/Tween.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include "platform/engine/core/Object.h"
#include "platform/engine/log/EngineLog.h"
#include "platform/engine/time/FrameTime.h"

namespace forge::eng {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Frame deltas are floats: 75 steps of 0.02f add up to a hair under 1.5 s. A tween this close to its end
// finishes in that frame instead of lingering one more.
constexpr double kEndSnap = 1e-5;
// A sequence position before its first element, so elements at time 0 count as reached.
constexpr double kBeforeStart = -1.0;

using Values = std::array<double, 4>;

// What a punch's shape works out from its vibrato alone, made once when the vibrato is given: the angle the
// swings turn through per unit of progress, and how much of the progress is left after the first peak.
struct PunchCurve {
    double turn = 0.0;
    double settle = 1.0;

    void Set(int vibrato) {
        const double swings = std::max(1, vibrato);
        const double firstPeak = 1.0 / (4.0 * swings);
        settle = 1.0 - firstPeak;
        turn = 2.0 * std::numbers::pi * swings;
    }
};

}  // namespace

// The sines of the punch swings met lately, by the bits of their angle. Punches of one length stepped by
// frames of one length pass through the same angles, punch after punch (every hammer blow shakes its table
// alike), and std::sin gives the same bits for the same angle every time: a sine kept is the one it would
// work out again.
class TweenManager::Sines {
public:
    double operator()(double angle) {
        const uint64_t bits = std::bit_cast<uint64_t>(angle);
        Slot& slot = slots_[(bits * 0x9E3779B97F4A7C15u) >> (64 - kBits)];
        if (slot.angle != bits) slot = {bits, std::sin(angle)};
        return slot.value;
    }

private:
    static constexpr int kBits = 6;
    // A slot not used yet holds the angle +0, whose sine is +0.
    struct Slot {
        uint64_t angle = 0;
        double value = 0.0;
    };
    std::array<Slot, size_t{1} << kBits> slots_{};
};

namespace {

// Offset of a punch at progress t, as a fraction of the strength: swings that shrink to nothing at the end.
inline double PunchShape(double t, const PunchCurve& curve, double elasticity, TweenManager::Sines& sine) {
    if (!(t > 0.0) || t >= 1.0) return 0.0;
    const double amplitude = std::min(1.0, (1.0 - t) / curve.settle);
    double s = sine(curve.turn * t);
    if (s < 0.0) s *= elasticity;
    return amplitude * s;
}

// Runs game code handed to a tween; a failure is logged and the tween goes on.
template <class F>
bool Guarded(const char* what, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& ex) {
        EngineLogError(std::string("Tween ") + what + " failed: " + ex.what());
        return false;
    }
}

// Callbacks may kill or re-arm the tween they belong to, so each runs from a copy.
void RunCallback(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    auto copy = callback;
    Guarded(what, copy);
}

void RunWaiters(std::vector<std::function<void(bool)>>& waiters, bool completed) {
    auto ready = std::move(waiters);
    waiters.clear();
    for (auto& w : ready) Guarded("completion callback", [&] { w(completed); });
}

double WrapAngle(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return d;
}

}  // namespace

struct TweenManager::Child {
    uint32_t index = 0;  // the nested entry; unused for callbacks
    double start = 0.0;
    std::function<void()> callback;   // set for callback elements
    double lastLocal = kBeforeStart;  // local time last applied
};

namespace {

// The ends of one loop as std::lerp sees them, with what it works out from the ends alone made once: per
// component the ends and their span, and a bit each for ends on either side of zero (or one at zero), for a
// rising span, and for ends that move inside a loop by a clamp alone (see Lerp).
struct LoopEnds {
    struct Component {
        double from = 0.0;
        double to = 0.0;
        double span = 0.0;  // to - from
        // The ends in order, for a steady component.
        double low = 0.0;
        double high = 0.0;
    };
    std::array<Component, 4> c{};
    uint8_t crosses = 0;
    uint8_t rising = 0;
    uint8_t falling = 0xff;  // ~rising
    // Finite ends on one side of zero, or one value (the same bits at both ends): from a progress of 0 up to
    // short of 1 the component is x held between its ends.
    uint8_t steady = 0;

    void Set(int size, const double* from, const double* to, double steps) {
        crosses = 0;
        rising = 0;
        steady = 0;
        for (int i = 0; i < size; ++i) {
            const double offset = steps * (to[i] - from[i]);
            Component& k = c[i];
            k.from = from[i] + offset;
            k.to = to[i] + offset;
            k.span = k.to - k.from;
            const bool crossing = (k.from <= 0 && k.to >= 0) || (k.from >= 0 && k.to <= 0);
            const bool rise = k.to > k.from;
            if (crossing) crosses |= 1u << i;
            if (rise) rising |= 1u << i;
            // Ends on one side of zero are finite when their span is; ends that cross are one value only as
            // the same zero at both.
            if (crossing ? std::bit_cast<uint64_t>(k.from) == std::bit_cast<uint64_t>(k.to)
                         : std::isfinite(k.span)) {
                steady |= 1u << i;
                k.low = rise ? k.from : k.to;
                k.high = rise ? k.to : k.from;
            }
        }
        falling = static_cast<uint8_t>(~rising);
    }
};

// std::lerp(from, to, p) for each of the first N components, step for step as the standard library works it
// out, with the tests on the ends alone taken from `ends`: the same operations on the same values, so the
// same bits.
template <int N>
[[gnu::always_inline]] inline void Lerp(const LoopEnds& ends, double p, double* v) {
    constexpr unsigned kAll = (1u << N) - 1;
    if (p >= 0 && p < 1 && (ends.steady & kAll) == kAll) {
        // Inside a loop, where the eases that do not overshoot stay: x can only pass the end it heads for,
        // and that by a rounding, so the test against that end is a clamp between the two. A fixed value
        // comes out as itself, signed zeros too: x equals both bounds, and the clamp gives the bound.
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) {
            const LoopEnds::Component& k = ends.c[i];
            const double x = k.from + p * k.span;
            const double above = x > k.low ? x : k.low;
            v[i] = above < k.high ? above : k.high;
        }
        return;
    }
    const double rest = 1 - p;
    if (p == 1) {
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) {
            const LoopEnds::Component& k = ends.c[i];
            v[i] = ends.crosses & (1u << i) ? p * k.to + rest * k.from : k.to;
        }
        return;
    }
    // Where the ends do not cross zero: the larger of x and the end when the progress is past the end on the
    // side the span points to, the smaller otherwise.
    const unsigned larger = p > 1 ? ends.rising : ends.falling;
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
        const LoopEnds::Component& k = ends.c[i];
        if (ends.crosses & (1u << i)) {
            v[i] = p * k.to + rest * k.from;
        } else {
            const double x = k.from + p * k.span;
            v[i] = larger & (1u << i) ? (k.to < x ? x : k.to) : (k.to > x ? x : k.to);
        }
    }
}

[[gnu::always_inline]] inline void Lerp(int size, const LoopEnds& ends, double p, double* v) {
    // Vectors first: most tweens move, turn or scale a node.
    if (size == 3) {
        Lerp<3>(ends, p, v);
    } else if (size == 1) {
        Lerp<1>(ends, p, v);
    } else if (size == 2) {
        Lerp<2>(ends, p, v);
    } else {
        Lerp<4>(ends, p, v);
    }
}

// What a tween holds apart from its accessors and callbacks: plain values, reset in one go when the slot is
// given back.
struct EntryValues {
    using Mode = TweenManager::Mode;

    // What a frame's step reads, together at the front.
    uint64_t serial = 0;    // creation order
    int64_t parent = -1;    // owning sequence
    double position = 0.0;  // seconds since the start, delay included
    double delay = 0.0;
    double duration = 0.0;
    // Timing that follows from the settings (see Retime). The defaults fit a fresh entry.
    double totalLength = 0.0;
    // Instead of get and set: the object's accessors (see CreateOnObject).
    TweenManager::ObjectSet objectSet = nullptr;
    ObjectId object;
    ObjectId aliveObject;
    // Only ever set for a used entry that is not killed (see Allocate and MarkPlaying), so that a step
    // reads this alone.
    bool playing = false;
    bool aliveByObject = false;  // alive while `aliveObject` resolves (instead of `alive`)
    bool aliveIsObject = false;  // alive by the object the accessors work on: the step's check resolves it
    bool unscaled = false;
    bool isSequence = false;
    bool started = false;  // has been stepped at least once (a sequence only takes fresh tweens)
    bool captured = false;
    // The plain step of most tweens: a captured tween of an object's value with a length, alive while that
    // object is, whose slot is listed (see SlotListed). Worked out again whenever one of those settings
    // changes (see RefreshDirect).
    bool direct = false;
    // What a frame does with the entry, from `playing`, `parent` and `direct` (see Restep): one read
    // instead of three.
    enum class Run : uint8_t { Skip, Step, Direct, DirectVector };
    Run run = Run::Skip;
    Mode mode = Mode::To;
    Ease ease = kDefaultEase;
    int size = 1;
    // The first loop, where most steps fall: its ends as every step of it works them out (a zero incremental
    // offset added). Kept from when `from` or `to` last changed (see SetFirstLoopEnds).
    LoopEnds first;

    uint32_t generation = 1;
    uint32_t index = 0;
    bool used = false;
    bool listed = false;  // in playing_

    // Settings.
    TweenTarget target;
    TweenManager::ObjectGet objectGet = nullptr;
    Values arg{};
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoKill = true;
    bool shortestAngles = false;
    PunchCurve punch;  // see SetPunchShape
    double elasticity = 1.0;
    int loopCount = 1;
    double loopLength = 0.0;

    // State.
    Values from{};
    Values to{};
    // The ends of loop `laterLoop` of an incremental tween, past the first (0: none yet).
    LoopEnds later;
    int64_t laterLoop = 0;
    bool complete = false;
    bool killed = false;
    bool completing = false;  // jumping to the end: a loop boundary shows the loop's end

    // Sequence.
    double intervalEnd = 0.0;  // end of the timeline as intervals extend it
    double lastAddedStart = 0.0;
    double seqLocal = kBeforeStart;
};

// The object's slot is in the table (which never shrinks, nor goes away): a step reads the slot in place.
bool SlotListed(ObjectId id) {
    return objects::table && id.slot < objects::table->slots.size();
}

// Works out `run` again; called wherever `playing`, `parent` or `direct` changes.
void Restep(EntryValues& e) {
    using Run = EntryValues::Run;
    if (!e.playing || e.parent >= 0) {
        e.run = Run::Skip;
    } else if (!e.direct) {
        e.run = Run::Step;
    } else {
        // Three components not punched: the step in line with its size known (see StepDirect).
        e.run = e.size == 3 && e.mode != EntryValues::Mode::Punch ? Run::DirectVector : Run::Direct;
    }
}

void SetPlaying(EntryValues& e, bool playing) {
    e.playing = playing;
    Restep(e);
}

void RefreshDirect(EntryValues& e) {
    e.direct = e.aliveByObject && e.aliveIsObject && e.captured && !e.isSequence && e.duration > 0.0 &&
               SlotListed(e.object);
    Restep(e);
}

// Empties a callback or a list of them the way assigning an empty one over it does: what it held ends
// after it reads as empty.
template <class T>
void Drop(T& held) {
    // Most slots hold no callbacks at all (a tween of an object's value has no accessors either): what is
    // empty already stays as it is.
    if constexpr (requires { held.capacity(); }) {
        if (held.capacity() == 0) return;
    } else {
        if (!held) return;
    }
    T().swap(held);
}

}  // namespace

struct TweenManager::Entry : EntryValues {
    RawGet get;
    RawSet set;
    std::function<bool()> alive;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::vector<std::function<void(bool)>> onFinished;
    std::vector<Child> children;  // of a sequence: sorted by start, insertion order among equal starts
};

// Keeps slots alive while a public call runs: callbacks may kill tweens (even their own) or make new ones,
// and a slot is only reset once the outermost call returns.
class TweenManager::Scope {
public:
    explicit Scope(TweenManager& m) : m_(m) { ++m_.depth_; }
    ~Scope() {
        if (--m_.depth_ == 0 && m_.reclaimPending_) m_.Reclaim();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    TweenManager& m_;
};

TweenManager::TweenManager() : sines_(std::make_unique<Sines>()) {}
TweenManager::~TweenManager() = default;

TweenManager& Tweens() {
    static TweenManager manager;
    return manager;
}

void UpdateTweens() {
    Tweens().Update(Time().deltaTime, Time().unscaledDeltaTime);
}

// ---------------------------------------------------------------------------------------------------------
// Creation

uint32_t TweenManager::Allocate(TweenTarget target) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(entries_.size());
        entries_.push_back(std::make_unique<Entry>());
    }
    // The slot is fresh: a new one is, and a reclaimed one was reset when it was given back (nothing writes
    // to a free slot; every list checks an entry's serial before it touches it).
    Entry& e = *entries_[index];
    e.index = index;
    e.serial = ++nextSerial_;
    e.used = true;
    SetPlaying(e, true);
    e.listed = true;
    e.target = target;
    active_.push_back({{index, e.serial}, target});
    ListOf(target).push_back({index, e.serial});
    playing_.push_back({index, e.serial});
    ++playingEdits_;  // the list may have moved
    return index;
}

Tween TweenManager::Create(Mode mode, TweenTarget target, int size, RawGet get, RawSet set,
                           const double* value, float duration) {
    Scope scope(*this);
    Entry& e = *entries_[Allocate(target)];
    e.get = std::move(get);
    e.set = std::move(set);
    return Setup(e, mode, size, value, duration);
}

Tween TweenManager::CreateOnObject(Mode mode, TweenTarget target, int size, ObjectId object, ObjectGet get,
                                   ObjectSet set, const double* value, float duration) {
    Scope scope(*this);
    Entry& e = *entries_[Allocate(target)];
    e.objectGet = get;
    e.objectSet = set;
    e.object = object;
    return Setup(e, mode, size, value, duration);
}

Tween TweenManager::Setup(Entry& e, Mode mode, int size, const double* value, float duration) {
    e.mode = mode;
    e.size = std::clamp(size, 1, 4);
    std::copy(value, value + e.size, e.arg.begin());
    e.duration = std::isfinite(duration) ? std::max(0.0, static_cast<double>(duration)) : 0.0;
    Retime(e);
    if (mode == Mode::By) e.relative = true;
    if (mode == Mode::Punch) {
        e.ease = Ease::Linear;
        e.punch.Set(10);  // the vibrato until SetPunchShape gives one
    }
    if (mode == Mode::From) {
        // A from tween shows its from value at once, not one frame late.
        if (Capture(e)) SetValueAt(e, 0, 0.0);
    }
    return Tween(this, e.index, e.generation);
}

Tween TweenManager::SetPunchShape(Tween tween, int vibrato, float elasticity) {
    if (Entry* e = Resolve(tween)) {
        e->punch.Set(vibrato);
        e->elasticity = std::clamp(static_cast<double>(elasticity), 0.0, 1.0);
    }
    return tween;
}

Sequence TweenManager::NewSequence() {
    Scope scope(*this);
    const uint32_t index = Allocate({});
    Entry& e = *entries_[index];
    e.isSequence = true;
    e.ease = Ease::Linear;
    Retime(e);
    return Sequence(this, index, e.generation);
}

void TweenManager::Reserve(int tweens, int sequences) {
    const size_t n = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
    entries_.reserve(n);
    active_.reserve(n);
    playing_.reserve(n);
    ++playingEdits_;
    free_.reserve(n);
}

// ---------------------------------------------------------------------------------------------------------
// Lookup

TweenManager::Entry* TweenManager::Resolve(const Tween& h) const {
    if (h.manager_ != this || h.index_ >= entries_.size()) return nullptr;
    Entry* e = entries_[h.index_].get();
    if (!e->used || e->killed || e->generation != h.generation_) return nullptr;
    return e;
}

TweenManager::Entry* TweenManager::ResolveTopLevel(const Tween& h) const {
    Entry* e = Resolve(h);
    return e && e->parent < 0 ? e : nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Timing

// A frame reads the lengths several times per tween and a sequence's length walks its whole timeline, so
// they are worked out when a setting changes instead; a sequence follows the changes of its elements.
void TweenManager::Retime(Entry& e) {
    // Inside a sequence endless loops would never let the timeline end; they count as one loop.
    e.loopCount = e.loops < 0 ? (e.parent >= 0 ? 1 : -1) : std::max(1, e.loops);
    if (e.isSequence) {
        double end = e.intervalEnd;
        for (const Child& c : e.children) {
            const double len = c.callback ? 0.0 : ChildLength(*entries_[c.index]);
            end = std::max(end, c.start + len);
        }
        e.loopLength = end;
    } else {
        e.loopLength = e.duration;
    }
    // A tween without length cannot repeat: its loops would all fall into one instant.
    if (e.loopLength <= 0.0) {
        e.totalLength = e.delay;
    } else if (e.loopCount < 0) {
        e.totalLength = kInfinity;
    } else {
        e.totalLength = e.delay + e.loopLength * e.loopCount;
    }
    if (e.parent >= 0) Retime(*entries_[static_cast<size_t>(e.parent)]);
}

int TweenManager::Loops(const Entry& e) const {
    return e.loopCount;
}

double TweenManager::LoopLength(const Entry& e) const {
    return e.loopLength;
}

double TweenManager::TotalLength(const Entry& e) const {
    return e.totalLength;
}

double TweenManager::ChildLength(const Entry& e) const {
    return TotalLength(e);
}

// ---------------------------------------------------------------------------------------------------------
// Applying values

bool TweenManager::Capture(Entry& e) {
    if (e.captured) return true;
    Values current{};
    if (!ReadValue(e, current.data())) {
        Fail(e);
        return false;
    }
    switch (e.mode) {
        case Mode::To:
        case Mode::By:
            e.from = current;
            for (int i = 0; i < e.size; ++i) e.to[i] = e.relative ? current[i] + e.arg[i] : e.arg[i];
            if (e.shortestAngles) {
                for (int i = 0; i < e.size; ++i) e.to[i] = e.from[i] + WrapAngle(e.to[i] - e.from[i]);
            }
            break;
        case Mode::From:
            e.to = current;
            for (int i = 0; i < e.size; ++i) e.from[i] = e.relative ? current[i] + e.arg[i] : e.arg[i];
            break;
        case Mode::Punch:
            e.from = current;
            e.to = current;
            break;
    }
    e.captured = true;
    RefreshDirect(e);
    SetFirstLoopEnds(e);
    return true;
}

void TweenManager::SetFirstLoopEnds(Entry& e) {
    // Every loop's ends carry the incremental offset: zero times the range in the first.
    e.first.Set(e.size, e.from.data(), e.to.data(), 0.0);
    e.laterLoop = 0;
}

void TweenManager::SetValueAt(Entry& e, int64_t loop, double t, Object* resolved) {
    if (loop == 0 && e.mode != Mode::Punch) {
        SetFirstLoopValue(e, t, resolved);
        return;
    }
    Values v{};
    if (e.mode == Mode::Punch) {
        const double shape = PunchShape(t, e.punch, e.elasticity, *sines_);
        for (int i = 0; i < e.size; ++i) v[i] = e.from[i] + e.arg[i] * shape;
    } else {
        const bool backwards = e.loopType == LoopType::Yoyo && loop % 2 == 1;
        const double p = EaseValue(e.ease, backwards ? 1.0 - t : t);
        if (e.loopType != LoopType::Incremental) {
            // No offset: the ends of every loop are the first loop's.
            Lerp(e.size, e.first, p, v.data());
        } else {
            // Each loop moves on by the range; its ends are worked out when it begins.
            if (e.laterLoop != loop) {
                e.later.Set(e.size, e.from.data(), e.to.data(), static_cast<double>(loop));
                e.laterLoop = loop;
            }
            Lerp(e.size, e.later, p, v.data());
        }
    }
    WriteValue(e, v.data(), resolved);
}

// Loop 0 of a To, By or From tween: no yoyo turn and no incremental offset, so the ends are the kept ones.
void TweenManager::SetFirstLoopValue(Entry& e, double t, Object* resolved) {
    Values v{};
    Lerp(e.size, e.first, EaseValue(e.ease, t), v.data());
    WriteValue(e, v.data(), resolved);
}

bool TweenManager::ReadValue(Entry& e, double* v) {
    return Guarded("target getter", [&] {
        if (!e.objectGet) {
            e.get(v);
        } else if (Object* o = ResolveObject(e.object)) {
            e.objectGet(*o, v);
        }
    });
}

// Most steps end here (the direct step calls its object's setter the same way itself), so the guard is
// spelt out instead of going through Guarded.
[[gnu::always_inline]] inline void TweenManager::WriteValue(Entry& e, const double* v, Object* resolved) {
    try {
        if (!e.objectSet) {
            e.set(v);
        } else if (Object* o = resolved ? resolved : ResolveObject(e.object)) {
            e.objectSet(*o, v);
        }
        return;
    } catch (const std::exception& ex) {
        EngineLogError(std::string("Tween target setter failed: ") + ex.what());
    }
    Fail(e);
}

// `progress` (at least 1) is the loops played at `position`, `local` the seconds played after the delay.
[[gnu::always_inline]] inline TweenManager::LoopPoint TweenManager::PastFirstLoop(const Entry& e,
                                                                                  double position,
                                                                                  double local,
                                                                                  double progress) const {
    const int loops = Loops(e);
    LoopPoint at{0, 1.0};
    const double k = std::floor(progress);
    if (loops >= 0 && k >= loops) {
        at.loop = loops - 1;
    } else {
        at.loop = static_cast<int64_t>(std::min(k, 9.0e15));
        at.t = (local - k * e.duration) / e.duration;
        // The exact end of a loop shows that loop's end, not the next loop's start, when it is the end.
        if (at.t == 0.0 && at.loop > 0 && (e.completing || position >= TotalLength(e))) {
            --at.loop;
            at.t = 1.0;
        }
    }
    return at;
}

[[gnu::always_inline]] inline void TweenManager::SetPastFirstLoop(Entry& e, double position, double local,
                                                                  double progress, Object* resolved) {
    const LoopPoint at = PastFirstLoop(e, position, local, progress);
    SetValueAt(e, at.loop, at.t, resolved);
}

void TweenManager::ApplyTweener(Entry& e, double position, bool backward, Object* resolved) {
    if (position < e.delay || (position <= 0.0 && backward)) {
        // Inside the delay the target keeps its value; going back into it shows the start again.
        if (backward && e.captured) SetValueAt(e, 0, 0.0, resolved);
        return;
    }
    if (!e.captured) {
        if (!Capture(e)) return;
        resolved = nullptr;  // the getter ran since the caller's check
    }
    const double local = position - e.delay;
    if (!(e.duration > 0.0)) {
        SetValueAt(e, 0, 1.0, resolved);
        return;
    }
    const double progress = local / e.duration;
    if (progress < 1.0) {
        // Inside the first loop, as most steps are: the floor below would give loop 0 and this same t.
        SetValueAt(e, 0, progress, resolved);
    } else {
        SetPastFirstLoop(e, position, local, progress, resolved);
    }
}

void TweenManager::ApplySequence(Entry& e, double oldPosition, double newPosition, bool backward) {
    const double length = LoopLength(e);
    auto locate = [&](double position, int64_t& loop) -> double {
        // Position to (loop, timeline time), with yoyo loops running the timeline backwards.
        if (position < e.delay) {
            loop = 0;
            return kBeforeStart;
        }
        const double local = position - e.delay;
        if (length <= 0.0) {
            loop = 0;
            return 0.0;
        }
        const int loops = Loops(e);
        double k = std::floor(local / length);
        double t = local - k * length;
        if (loops >= 0 && k >= loops) {
            k = loops - 1;
            t = length;
        } else if (t == 0.0 && k > 0 && (e.completing || position >= TotalLength(e))) {
            k -= 1;
            t = length;
        }
        loop = static_cast<int64_t>(std::min(k, 9.0e15));
        const bool backwards = e.loopType == LoopType::Yoyo && loop % 2 == 1;
        return backwards ? length - t : t;
    };
    int64_t newLoop = 0;
    const double target = locate(newPosition, newLoop);
    if (backward || newPosition < oldPosition) {
        // Rewinding: everything back to where it stands at the target time.
        MoveChildren(e, e.seqLocal, target, true);
        e.seqLocal = target;
        return;
    }
    int64_t oldLoop = 0;
    locate(oldPosition, oldLoop);
    if (newLoop != oldLoop && e.seqLocal != kBeforeStart) {
        // Finish the loop that was running, then begin the new one where the timeline restarts.
        const bool oldBackwards = e.loopType == LoopType::Yoyo && oldLoop % 2 == 1;
        MoveChildren(e, e.seqLocal, oldBackwards ? 0.0 : length, oldBackwards);
        const bool newBackwards = e.loopType == LoopType::Yoyo && newLoop % 2 == 1;
        if (newBackwards) {
            e.seqLocal = length;
        } else if (e.loopType == LoopType::Yoyo) {
            e.seqLocal = 0.0;
        } else {
            MoveChildren(e, oldBackwards ? 0.0 : length, kBeforeStart, true);
            e.seqLocal = kBeforeStart;
        }
    }
    MoveChildren(e, e.seqLocal, target, target < e.seqLocal);
    e.seqLocal = target;
}

void TweenManager::MoveChildren(Entry& seq, double from, double to, bool backward) {
    const size_t n = seq.children.size();
    for (size_t step = 0; step < n && !seq.killed; ++step) {
        const size_t i = backward ? n - 1 - step : step;
        if (i >= seq.children.size()) break;
        Child& c = seq.children[i];
        if (c.callback) {
            if (!backward && c.start > from && c.start <= to) RunCallback(c.callback, "sequence callback");
            continue;
        }
        Entry& child = *entries_[c.index];
        if (child.killed) continue;
        if (!backward && to < c.start) continue;
        if (backward && !child.captured && !child.isSequence) continue;
        const double local = std::clamp(to - c.start, 0.0, ChildLength(child));
        if (to < c.start && c.lastLocal == kBeforeStart) continue;
        if (local == c.lastLocal && !(backward && local == 0.0)) continue;
        ApplyChild(c, local, backward);
    }
}

void TweenManager::ApplyChild(Child& c, double local, bool backward) {
    Entry& child = *entries_[c.index];
    const double old = c.lastLocal == kBeforeStart ? 0.0 : c.lastLocal;
    c.lastLocal = local;
    if (child.isSequence) {
        if (backward && local <= 0.0) {
            MoveChildren(child, child.seqLocal, kBeforeStart, true);
            child.seqLocal = kBeforeStart;
        } else {
            ApplySequence(child, old, local, backward);
        }
    } else {
        ApplyTweener(child, local, backward);
    }
    child.position = local;
    const bool done = local >= ChildLength(child);
    if (backward) {
        child.complete = false;
    } else if (done && !child.complete) {
        child.complete = true;
        RunCallback(child.onComplete, "completion callback");
        RunWaiters(child.onFinished, true);
    }
}

double TweenManager::Placed(const Entry& e, double position) const {
    const double total = TotalLength(e);
    position = std::clamp(position, 0.0, total);
    if (std::isfinite(total) && total - position < kEndSnap) position = total;
    return position;
}

void TweenManager::GoTo(Entry& e, double position, bool backward) {
    position = Placed(e, position);
    const double old = e.position;
    e.position = position;
    if (e.isSequence) {
        ApplySequence(e, old, position, backward);
    } else {
        ApplyTweener(e, position, backward);
    }
}

void TweenManager::FinishIfDone(Entry& e, bool force) {
    if (e.killed || e.complete || (!force && e.position < TotalLength(e))) return;
    e.complete = true;
    SetPlaying(e, false);
    NoteStopped(e);
    RunCallback(e.onComplete, "completion callback");
    if (e.killed) return;
    RunWaiters(e.onFinished, true);
    if (e.autoKill && !e.killed && e.parent < 0) DoKill(e, false);
}

// In line in the frame's loop, its only caller: every playing tween passes here every frame. `seconds` is
// never negative (see RefreshSteps).
[[gnu::always_inline]] inline void TweenManager::Advance(Entry& e, double seconds, Object* resolved) {
    e.started = true;
    if (e.isSequence) {
        GoTo(e, e.position + seconds, false);
    } else {
        // GoTo and ApplyTweener forward, with the usual step (past the delay, inside the first loop) in line.
        // Nothing runs between the frame's check of the object and the write of a captured tween.
        // Placed, for a position that is never negative: past the end, or a hair short of it, is the end (an
        // endless tween's length is infinite, and nothing finite comes within a hair of it).
        const double total = e.totalLength;
        const double moved = e.position + seconds;
        const double position = total - moved < kEndSnap ? total : moved;
        e.position = position;
        if (position >= e.delay && e.captured && e.duration > 0.0) {
            const double local = position - e.delay;
            const double progress = local / e.duration;
            if (progress >= 1.0) {
                SetPastFirstLoop(e, position, local, progress, resolved);
            } else if (e.mode == Mode::Punch) {
                SetValueAt(e, 0, progress, resolved);
            } else {
                Values v{};
                Lerp(e.size, e.first, EaseValue(e.ease, progress), v.data());
                WriteValue(e, v.data(), resolved);
            }
        } else {
            ApplyTweener(e, position, false);
        }
    }
    // Most steps end short of the end; only the one that does not pays for the call.
    if (!(e.position < TotalLength(e))) FinishIfDone(e, false);
}

// WriteValue for a direct entry, whose object's setter is known to be there.
[[gnu::always_inline]] inline void TweenManager::WriteDirect(Entry& e, const double* v, Object* object) {
    try {
        e.objectSet(*object, v);
    } catch (const std::exception& ex) {
        EngineLogError(std::string("Tween target setter failed: ") + ex.what());
        Fail(e);
    }
}

// Advance for a direct entry (see EntryValues::direct), `object` being its object, alive. `Size` 3 is the
// step of a three-component tween other than a punch, the most common by far; 0 takes any.
template <int Size>
[[gnu::always_inline]] inline void TweenManager::StepDirect(Entry& e, double seconds, Object* object) {
    e.started = true;
    const double total = e.totalLength;
    const double moved = e.position + seconds;
    const double position = total - moved < kEndSnap ? total : moved;
    e.position = position;
    // Back inside the delay after a rewind, the target keeps its value.
    if (position >= e.delay) {
        const double local = position - e.delay;
        const double progress = local / e.duration;
        if (Size == 0 && e.mode == Mode::Punch) {
            // As SetValueAt, which a punch reaches with the time in its loop whatever the loop.
            const double t = progress < 1.0 ? progress : PastFirstLoop(e, position, local, progress).t;
            const double shape = PunchShape(t, e.punch, e.elasticity, *sines_);
            Values v;
            for (int i = 0; i < e.size; ++i) v[i] = e.from[i] + e.arg[i] * shape;
            WriteDirect(e, v.data(), object);
        } else if (progress >= 1.0) {
            if constexpr (Size == 0) {
                SetPastFirstLoop(e, position, local, progress, object);
            } else {
                // SetValueAt in line, for the last step of every tween and the later loops.
                const LoopPoint at = PastFirstLoop(e, position, local, progress);
                const bool backwards = e.loopType == LoopType::Yoyo && at.loop % 2 == 1;
                const double p = EaseValue(e.ease, backwards ? 1.0 - at.t : at.t);
                Values v;
                if (at.loop != 0 && e.loopType == LoopType::Incremental) {
                    if (e.laterLoop != at.loop) {
                        e.later.Set(e.size, e.from.data(), e.to.data(), static_cast<double>(at.loop));
                        e.laterLoop = at.loop;
                    }
                    Lerp<Size>(e.later, p, v.data());
                } else {
                    Lerp<Size>(e.first, p, v.data());
                }
                WriteDirect(e, v.data(), object);
            }
        } else {
            // Only the first `size` components are worked out, and only they are read.
            Values v;
            if constexpr (Size == 0) {
                Lerp(e.size, e.first, EaseValue(e.ease, progress), v.data());
            } else {
                Lerp<Size>(e.first, EaseValue(e.ease, progress), v.data());
            }
            WriteDirect(e, v.data(), object);
        }
    }
    if (!(e.position < TotalLength(e))) FinishIfDone(e, false);
}

// A frame's step of any other entry, apart so that the loop over the direct ones stays small.
[[gnu::noinline]] void TweenManager::Step(Entry& e) {
    Object* object = nullptr;
    if (e.aliveByObject) {
        object = ResolveObject(e.aliveObject);
        if (!object) {
            DoKill(e, false);
            return;
        }
        if (!e.aliveIsObject) object = nullptr;
    } else if (e.alive) {
        bool alive = false;
        Guarded("target check", [&] { alive = e.alive(); });
        if (!alive) {
            DoKill(e, false);
            return;
        }
    }
    Advance(e, steps_[e.unscaled], object);
}

void TweenManager::RefreshSteps() {
    for (int i = 0; i < 2; ++i) steps_[i] = std::max(0.0, static_cast<double>(frameTimes_[i]) * timeScale_);
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    if (updating_) {
        EngineLogWarning("TweenManager::Update called from inside a tween callback; ignored");
        return;
    }
    Scope scope(*this);
    updating_ = true;
    frameTimes_[0] = deltaTime;
    frameTimes_[1] = unscaledDeltaTime;
    RefreshSteps();
    // Tweens made inside this call start on the next frame; one played again by a callback is met when it
    // comes after the one running, as in creation order.
    const uint64_t limit = nextSerial_;
    uint64_t cursor = 0;
    uint64_t edits = playingEdits_;
    const Listed* at = playing_.data();
    const Listed* end = at + playing_.size();
    // The slots move only when a tween is made, which moves the edits on too.
    const std::unique_ptr<Entry>* slots = entries_.data();
    for (;;) {
        if (edits != playingEdits_) {
            edits = playingEdits_;
            at = std::upper_bound(playing_.data(), playing_.data() + playing_.size(), cursor,
                                  [](uint64_t serial, const Listed& l) { return serial < l.serial; });
            end = playing_.data() + playing_.size();
            slots = entries_.data();
        }
        if (at == end || at->serial > limit) break;
        const Listed l = *at++;
        cursor = l.serial;
        Entry& e = *slots[l.index];
        // A playing entry is used and not killed (see MarkPlaying).
        if (e.serial != l.serial) continue;
        if (e.run >= EntryValues::Run::Direct) {
            // Its object is the one it is alive by; ResolveObject, less the checks SlotListed made once (an
            // alive slot always holds its object).
            const objects::Slot& slot = objects::table->slots[e.object.slot];
            if (!slot.alive || slot.generation != e.object.generation) {
                DoKill(e, false);
                continue;
            }
            if (e.run == EntryValues::Run::DirectVector) {
                StepDirect<3>(e, steps_[e.unscaled], slot.object);
            } else {
                StepDirect<0>(e, steps_[e.unscaled], slot.object);
            }
            continue;
        }
        if (e.run == EntryValues::Run::Step) Step(e);
    }
    updating_ = false;
    // What stopped playing leaves the list (it comes back when played again), once there is enough of it to
    // be worth the sweep: until then the walk passes over it. Everything listed before the first entry that
    // stopped still plays.
    if (staleFrom_ == kNoneStale || stopped_ * 4 < playing_.size()) return;
    stopped_ = 0;
    const auto from = std::lower_bound(playing_.begin(), playing_.end(), staleFrom_,
                                       [](const Listed& l, uint64_t serial) { return l.serial < serial; });
    staleFrom_ = kNoneStale;
    playing_.erase(std::remove_if(from, playing_.end(),
                                  [&](const Listed& l) {
                                      if (!Current(l)) return true;
                                      Entry& e = *entries_[l.index];
                                      if (e.playing && e.parent < 0) return false;
                                      e.listed = false;
                                      return true;
                                  }),
                   playing_.end());
}

void TweenManager::NoteStopped(const Entry& e) {
    staleFrom_ = std::min(staleFrom_, e.serial);
    ++stopped_;
}

void TweenManager::Retarget(Entry& e, TweenTarget target) {
    e.target = target;
    // The list is in creation order; a nested entry may have left it already.
    const auto at = std::lower_bound(active_.begin(), active_.end(), e.serial,
                                     [](const ListedTarget& l, uint64_t serial) { return l.serial < serial; });
    if (at == active_.end() || at->serial != e.serial || at->target == target) return;
    at->target = target;
    ++retargets_;
    std::vector<Listed>& listed = ListOf(target);
    const auto place = std::lower_bound(listed.begin(), listed.end(), e.serial,
                                        [](const Listed& l, uint64_t serial) { return l.serial < serial; });
    if (place == listed.end() || place->serial != e.serial) listed.insert(place, {e.index, e.serial});
}

bool TweenManager::Current(const Listed& l) const {
    return entries_[l.index]->serial == l.serial;
}

void TweenManager::MarkPlaying(Entry& e) {
    // A restart whose rewind failed has killed the tween; it stays stopped.
    if (e.killed) return;
    SetPlaying(e, true);
    if (e.listed) return;
    e.listed = true;
    const auto at = std::upper_bound(playing_.begin(), playing_.end(), e.serial,
                                     [](uint64_t serial, const Listed& l) { return serial < l.serial; });
    playing_.insert(at, {e.index, e.serial});
    ++playingEdits_;
}

// ---------------------------------------------------------------------------------------------------------
// Control

void TweenManager::DoRewind(Entry& e) {
    GoTo(e, 0.0, true);
    if (e.isSequence) {
        // Elements at time 0 (callbacks too) count as not reached yet.
        MoveChildren(e, e.seqLocal, kBeforeStart, true);
        e.seqLocal = kBeforeStart;
    }
    e.position = 0.0;
    e.complete = false;
    SetPlaying(e, false);
    NoteStopped(e);
}

void TweenManager::DoComplete(Entry& e) {
    if (e.complete) return;
    double end = TotalLength(e);
    if (!std::isfinite(end)) {
        // Endless: the end of the loop now running.
        const double loop = LoopLength(e);
        const double local = std::max(0.0, e.position - e.delay);
        end = e.delay + (std::floor(local / loop) + 1.0) * loop;
    }
    e.started = true;
    e.completing = true;
    GoTo(e, end, false);
    e.completing = false;
    FinishIfDone(e, true);
}

void TweenManager::DoKill(Entry& e, bool complete) {
    if (e.killed) return;
    if (complete && !e.complete) {
        DoComplete(e);
        if (e.killed) return;
    }
    e.killed = true;
    SetPlaying(e, false);
    NoteStopped(e);
    reclaimPending_ = true;
    killed_.push_back(e.index);
    RunCallback(e.onKill, "kill callback");
    if (!e.complete) RunWaiters(e.onFinished, false);
    for (const Child& c : e.children) {
        if (!c.callback) DoKill(*entries_[c.index], false);
    }
}

void TweenManager::Fail(Entry& e) {
    // A target that throws is as good as gone; a sequence loses the whole timeline with it.
    Entry* top = &e;
    while (top->parent >= 0) top = entries_[static_cast<size_t>(top->parent)].get();
    DoKill(*top, false);
}

void TweenManager::Reclaim() {
    reclaimPending_ = false;
    // Given back in slot order.
    // Resetting a slot ends its callbacks, which may kill tweens again and come back here: the list is taken
    // out first, and its buffer handed back afterwards when the list is still empty.
    std::vector<uint32_t> dead;
    dead.swap(killed_);
    std::sort(dead.begin(), dead.end());
    for (uint32_t i : dead) {
        Entry& e = *entries_[i];
        if (e.parent < 0) ++activeStale_;
        const uint32_t generation = e.generation + 1;
        // As a fresh entry assigned over it, without making one: the values, then what the accessors and
        // callbacks held, in the order of the fields.
        static_cast<EntryValues&>(e) = EntryValues{};
        Drop(e.get);
        Drop(e.set);
        Drop(e.alive);
        Drop(e.onComplete);
        Drop(e.onKill);
        Drop(e.onFinished);
        Drop(e.children);
        e.generation = generation;
        free_.push_back(i);
    }
    if (killed_.empty()) {
        dead.clear();
        killed_.swap(dead);
    }
    // Killed and nested entries are skipped wherever the list is read; it is compacted once they are half.
    if (activeStale_ * 2 < active_.size()) return;
    activeStale_ = 0;
    std::erase_if(active_, [&](const ListedTarget& l) {
        const Entry& e = *entries_[l.index];
        return !Current(l) || !e.used || e.parent >= 0;
    });
    lastList_ = nullptr;  // lists may go
    for (auto it = byTarget_.begin(); it != byTarget_.end();) {
        std::erase_if(it->second, [&](const Listed& l) {
            const Entry& e = *entries_[l.index];
            return !Current(l) || !e.used || e.parent >= 0 || !(e.target == it->first);
        });
        if (!it->second.empty()) {
            ++it;
            continue;
        }
        // An emptied list is kept, with its room, for the next target that gets one: targets come and go
        // with the short-lived effects that tween them.
        const auto next = std::next(it);
        if (spareLists_.size() < kSpareLists)
            spareLists_.push_back(byTarget_.extract(it));
        else
            byTarget_.erase(it);
        it = next;
    }
}

std::vector<TweenManager::Listed>& TweenManager::ListOf(TweenTarget target) {
    if (!lastList_ || !(lastTarget_ == target)) {
        auto found = byTarget_.find(target);
        if (found == byTarget_.end()) {
            if (spareLists_.empty()) {
                found = byTarget_.try_emplace(target).first;
            } else {
                TargetLists::node_type spare = std::move(spareLists_.back());
                spareLists_.pop_back();
                spare.key() = target;
                found = byTarget_.insert(std::move(spare)).position;
            }
        }
        lastList_ = &found->second;
        lastTarget_ = target;
    }
    return *lastList_;
}

std::vector<TweenManager::Listed>* TweenManager::FindList(TweenTarget target) {
    if (lastList_ && lastTarget_ == target) return lastList_;
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return nullptr;
    lastList_ = &found->second;
    lastTarget_ = target;
    return lastList_;
}

// The target's entries that were there when the call began, in creation order or the other way round.
template <class F>
int TweenManager::ForTarget(TweenTarget target, bool latestFirst, F f) {
    Scope scope(*this);
    std::vector<Listed>* const found = FindList(target);
    if (!found) return 0;
    int n = 0;
    auto visit = [&](const Listed& l) {
        if (!Current(l)) return;
        Entry& e = *entries_[l.index];
        if (!e.used || e.killed || e.parent >= 0 || !(e.target == target)) return;
        n += f(e) ? 1 : 0;
    };
    // What `f` calls may add tweens, at the ends of the lists, which the walks stop short of (a list lives in
    // its own node of the table, so it stays where it is). Nothing leaves the lists before the outermost
    // call returns, and only a new target puts an entry in the middle of one, after which the list is not
    // read again.
    const size_t count = active_.size();
    const std::vector<Listed>& listed = *found;
    const size_t listedCount = listed.size();
    const uint64_t retargets = retargets_;
    for (size_t k = 0; k < listedCount; ++k) {
        const Listed l = listed[latestFirst ? listedCount - 1 - k : k];
        visit(l);
        if (retargets_ == retargets) continue;
        // A tween was given another target meanwhile, maybe this one: the rest goes by the whole list as it
        // stands now, from the place of the entry just met.
        const auto at = std::lower_bound(active_.begin(), active_.end(), l.serial,
                                         [](const ListedTarget& a, uint64_t serial) { return a.serial < serial; });
        const size_t here = static_cast<size_t>(at - active_.begin());
        auto rest = [&](size_t i) {
            if (active_[i].target == target) visit(active_[i]);
        };
        if (latestFirst) {
            for (size_t i = std::min(here, count); i-- > 0;) rest(i);
        } else {
            for (size_t i = here + 1; i < count; ++i) rest(i);
        }
        return n;
    }
    return n;
}

int TweenManager::Kill(TweenTarget target, bool complete) {
    return ForTarget(target, false, [&](Entry& e) {
        DoKill(e, complete);
        return true;
    });
}

int TweenManager::Pause(TweenTarget target) {
    return ForTarget(target, false, [this](Entry& e) {
        SetPlaying(e, false);
        NoteStopped(e);
        return true;
    });
}

int TweenManager::Play(TweenTarget target) {
    return ForTarget(target, false, [this](Entry& e) {
        if (e.complete) return false;
        MarkPlaying(e);
        return true;
    });
}

// Latest first, so when several tweens drive the same value the oldest one's start wins.
int TweenManager::Rewind(TweenTarget target) {
    return ForTarget(target, true, [this](Entry& e) {
        DoRewind(e);
        return true;
    });
}

int TweenManager::Restart(TweenTarget target) {
    return ForTarget(target, true, [this](Entry& e) {
        DoRewind(e);
        MarkPlaying(e);
        return true;
    });
}

int TweenManager::Complete(TweenTarget target) {
    return ForTarget(target, false, [this](Entry& e) {
        if (e.complete) return false;
        DoComplete(e);
        return true;
    });
}

int TweenManager::Count(TweenTarget target, bool playingOnly) const {
    const auto found = byTarget_.find(target);
    if (found == byTarget_.end()) return 0;
    int n = 0;
    for (const Listed& l : found->second) {
        if (!Current(l)) continue;
        const Entry& e = *entries_[l.index];
        if (!e.used || e.killed || e.parent >= 0 || !(e.target == target)) continue;
        if (playingOnly && !e.playing) continue;
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    Scope scope(*this);
    int n = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        if (!Current(active_[i])) continue;
        Entry& e = *entries_[active_[i].index];
        if (!e.used || e.killed || e.parent >= 0) continue;
        DoKill(e, complete);
        ++n;
    }
    return n;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const ListedTarget& l : active_) {
        if (!Current(l)) continue;
        const Entry& e = *entries_[l.index];
        n += e.used && !e.killed && e.parent < 0;
    }
    return n;
}

void TweenManager::AddChild(const Sequence& seq, double at, Tween tween, std::function<void()> callback,
                            bool join) {
    Scope scope(*this);
    Entry* s = ResolveTopLevel(seq);
    if (!s || !s->isSequence) return;
    if (s->started) {
        EngineLogWarning("Tween sequence: elements can only be added before it runs");
        return;
    }
    Child c;
    Entry* t = nullptr;
    if (callback) {
        c.callback = std::move(callback);
    } else {
        t = ResolveTopLevel(tween);
        if (!t || t == s || t->started) {
            EngineLogWarning("Tween sequence: only a fresh top-level tween can be added");
            return;
        }
        t->parent = seq.index_;
        Restep(*t);
        NoteStopped(*t);  // a nested tween leaves the playing list too
        ++activeStale_;  // it leaves the top-level list
        c.index = tween.index_;
    }
    if (join) at = s->lastAddedStart;
    c.start = std::max(0.0, at);
    s->lastAddedStart = c.start;
    // Keep the timeline sorted by start; among equal starts, the order of adding.
    auto pos = std::upper_bound(s->children.begin(), s->children.end(), c.start,
                                [](double v, const Child& other) { return v < other.start; });
    s->children.insert(pos, std::move(c));
    // A nested tween's endless loops now count as one, and the timeline may have grown.
    Retime(t ? *t : *s);
}

// ---------------------------------------------------------------------------------------------------------
// Handles

bool Tween::IsActive() const {
    return manager_ && manager_->Resolve(*this);
}

bool Tween::IsPlaying() const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    return e && e->playing && !e->complete;
}

bool Tween::IsComplete() const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    return e && e->complete;
}

bool Tween::IsNested() const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    return e && e->parent >= 0;
}

float Tween::Duration(bool includeLoops) const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    if (!e) return 0.0f;
    if (!includeLoops) return static_cast<float>(manager_->LoopLength(*e));
    return static_cast<float>(manager_->TotalLength(*e) - e->delay);
}

float Tween::Delay() const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    return e ? static_cast<float>(e->delay) : 0.0f;
}

float Tween::Elapsed() const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    return e ? static_cast<float>(e->position) : 0.0f;
}

TweenTarget Tween::Target() const {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    return e ? e->target : TweenTarget{};
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) e->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) {
        e->loops = loops == 0 ? 1 : loops;
        e->loopType = type;
        manager_->Retime(*e);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) {
        e->delay = std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0;
        manager_->Retime(*e);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    if (!e || e->isSequence || e->mode == TweenManager::Mode::Punch) return *this;
    e->relative = relative;
    if (e->mode == TweenManager::Mode::From && e->captured && !e->started) {
        // The from value was shown at creation; show it again as an offset.
        for (int i = 0; i < e->size; ++i) e->from[i] = relative ? e->to[i] + e->arg[i] : e->arg[i];
        manager_->SetFirstLoopEnds(*e);
        manager_->SetValueAt(*e, 0, 0.0);
    }
    return *this;
}

Tween& Tween::From() {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    if (!e || e->isSequence || e->started || e->mode == TweenManager::Mode::Punch ||
        e->mode == TweenManager::Mode::From) {
        return *this;
    }
    TweenManager::Scope scope(*manager_);
    e->mode = TweenManager::Mode::From;
    e->captured = false;
    RefreshDirect(*e);
    if (manager_->Capture(*e)) manager_->SetValueAt(*e, 0, 0.0);
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) e->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) e->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) manager_->Retarget(*e, target);
    return *this;
}

Tween& Tween::SetAlive(std::function<bool()> alive) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) {
        e->alive = std::move(alive);
        e->aliveByObject = false;
        RefreshDirect(*e);
    }
    return *this;
}

Tween& Tween::SetAliveWhile(ObjectId object) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) {
        e->alive = nullptr;
        e->aliveByObject = true;
        e->aliveObject = object;
        e->aliveIsObject = e->objectSet && object == e->object;
        RefreshDirect(*e);
    }
    return *this;
}

Tween& Tween::SetShortestAngles(bool shortest) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) e->shortestAngles = shortest;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) e->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) e->onKill = std::move(callback);
    return *this;
}

Tween& Tween::OnFinished(std::function<void(bool)> callback) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) {
        if (callback) e->onFinished.push_back(std::move(callback));
    }
    return *this;
}

void Tween::Play() {
    if (auto* e = manager_ ? manager_->ResolveTopLevel(*this) : nullptr) {
        if (!e->complete) manager_->MarkPlaying(*e);
    }
}

void Tween::Pause() {
    if (auto* e = manager_ ? manager_->ResolveTopLevel(*this) : nullptr) {
        SetPlaying(*e, false);
        manager_->NoteStopped(*e);
    }
}

void Tween::Rewind() {
    if (!manager_) return;
    TweenManager::Scope scope(*manager_);
    if (auto* e = manager_->ResolveTopLevel(*this)) manager_->DoRewind(*e);
}

void Tween::Restart() {
    if (!manager_) return;
    TweenManager::Scope scope(*manager_);
    if (auto* e = manager_->ResolveTopLevel(*this)) {
        manager_->DoRewind(*e);
        manager_->MarkPlaying(*e);
    }
}

void Tween::Complete() {
    if (!manager_) return;
    TweenManager::Scope scope(*manager_);
    if (auto* e = manager_->ResolveTopLevel(*this)) manager_->DoComplete(*e);
}

void Tween::Kill(bool complete) {
    if (!manager_) return;
    TweenManager::Scope scope(*manager_);
    if (auto* e = manager_->ResolveTopLevel(*this)) manager_->DoKill(*e, complete);
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* e = manager_ ? manager_->Resolve(*this) : nullptr) {
        manager_->AddChild(*this, manager_->LoopLength(*e), tween, nullptr, false);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (manager_) manager_->AddChild(*this, 0.0, tween, nullptr, true);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    if (manager_) manager_->AddChild(*this, seconds, tween, nullptr, false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* e = manager_ ? manager_->ResolveTopLevel(*this) : nullptr;
    if (e && e->isSequence && !e->started && std::isfinite(seconds)) {
        e->intervalEnd = manager_->LoopLength(*e) + std::max(0.0, static_cast<double>(seconds));
        manager_->Retime(*e);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto* e = manager_ ? manager_->Resolve(*this) : nullptr;
    if (e && callback)
        manager_->AddChild(*this, manager_->LoopLength(*e), Tween(), std::move(callback), false);
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (manager_ && callback) manager_->AddChild(*this, seconds, Tween(), std::move(callback), false);
    return *this;
}

}  // namespace forge::eng
