/*
 * Animates object transforms by writing a value computed from the clock each frame. The public
 * calls funnel into add(), which ends a live tween on the same channel and appends the new one.
 * advance() looks up the owner by handle, starts the clock once the object is active, lets begin()
 * capture the ends after the delay and writes through apply(). kill() only marks an entry dead and
 * keeps the counts here and on the object in step; the entry leaves the list in compact(), at the
 * end of advance().
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

namespace {
constexpr float kTwoPi = 6.28318530717959f;

// Returns the ends themselves, because the blend can miss `to` by a rounding error. The tests look
// at progress and not at `eased`, so a curve such as outBack may still pass 1 on the way.
Vec3 lerpExact(Vec3 from, Vec3 to, float progress, float eased) {
    if (progress <= 0.f) return from;
    if (progress >= 1.f) return to;
    return from + (to - from) * eased;
}
}  // namespace

// Scale and Shake share a channel, as both write the local scale: a shake started during a scale
// tween ends that tween.
Tweens::Channel Tweens::channelOf(Kind kind) {
    switch (kind) {
        case Kind::Move:
            return Channel::Position;
        case Kind::Rotate:
            return Channel::Rotation;
        case Kind::Scale:
        case Kind::Shake:
            break;
    }
    return Channel::Scale;
}

Tweens::Tweens(Engine& engine) : engine_(engine) {
    tweens_.reserve(128);
}

Tweens::~Tweens() = default;

double Tweens::clock(bool realTime) const {
    return realTime ? engine_.time().realSeconds() : engine_.time().time();
}

TweenId Tweens::moveTo(Object& object, TweenArgs args) {
    return add(object, Kind::Move, false, args);
}
TweenId Tweens::moveFrom(Object& object, TweenArgs args) {
    return add(object, Kind::Move, true, args);
}
TweenId Tweens::scaleTo(Object& object, TweenArgs args) {
    return add(object, Kind::Scale, false, args);
}
TweenId Tweens::scaleFrom(Object& object, TweenArgs args) {
    return add(object, Kind::Scale, true, args);
}
TweenId Tweens::shakeScale(Object& object, TweenArgs args) {
    return add(object, Kind::Shake, false, args);
}
TweenId Tweens::rotateBy(Object& object, TweenArgs args) {
    return add(object, Kind::Rotate, false, args);
}

TweenId Tweens::add(Object& o, Kind kind, bool fromGiven, TweenArgs& args) {
    if (o.destroyed() || o.isTemplate()) {
        Log::once("tweens.unusable-object",
                  "Tweens: '" + o.name() + "' is a template or destroyed and cannot be tweened; ignored");
        return kNoTween;
    }
    // One tween drives one property of an object: the newest replaces the one already running.
    const Channel channel = channelOf(kind);
    // The object's own count spares the scan when it has no tweens. A replaced tween is only
    // marked dead, so this is allowed from a callback inside advance(), and its onComplete is
    // dropped uncalled.
    if (o.tweens_ > 0)
        for (Tween& t : tweens_)
            if (t.alive && t.owner == o.handle() && channelOf(t.kind) == channel) kill(t, &o, "replaced");

    Tween t;
    t.id = nextId_++;
    // When the counter wraps to 0, the value that means no tween, it moves on to 1.
    if (nextId_ == kNoTween) nextId_ = 1;
    t.owner = o.handle();
    t.kind = kind;
    t.loop = args.loop;
    t.space = args.space;
    t.realTime = args.realTime;
    t.fromGiven = fromGiven;
    t.duration = args.duration;
    t.delay = args.delay > 0.f ? args.delay : 0.f;
    t.easing = args.easing ? args.easing : ease::outExpo;
    t.request = args.value;
    t.onComplete = std::move(args.onComplete);
    if (fromGiven) {
        // The object jumps to the starting value now and travels back to where it is.
        if (kind == Kind::Move) {
            // The end must be read before the jump. An object at (100, 50, 0) with only x = 480
            // given starts from (480, 50, 0) and returns to (100, 50, 0). If a running tween was
            // just replaced, its midway value becomes the end.
            t.to = t.space == TweenSpace::World ? o.position() : o.localPosition();
            t.from = t.request.over(t.to);
            if (t.space == TweenSpace::World)
                o.setPosition(t.from);
            else
                o.setLocalPosition(t.from);
        } else {
            t.to = o.localScale();
            t.from = t.request.over(t.to);
            o.setLocalScale(t.from);
        }
    }
    if (o.activeInHierarchy()) {
        t.clockStarted = true;
        t.start = clock(t.realTime);
    }
    if (Trace& trace = engine_.trace(); trace.enabled()) {
        t.tracedName = o.name();
        trace.record(events::kTweenStart, [&] {
            return nlohmann::json{
                {"object", t.tracedName}, {"tween", operationName(t)}, {"duration", t.duration}};
        });
    }
    const TweenId id = t.id;
    tweens_.push_back(std::move(t));
    ++alive_;
    ++o.tweens_;
    return id;
}

// Runs once, in the first frame after the delay, so changes made to the object during the delay
// count towards its start value. "From" tweens already have both ends from add().
void Tweens::begin(Tween& t, Object& o) {
    t.begun = true;
    if (t.fromGiven) return;
    const bool world = t.space == TweenSpace::World;
    switch (t.kind) {
        case Kind::Move:
            t.from = world ? o.position() : o.localPosition();
            t.to = t.request.over(t.from);
            break;
        case Kind::Scale:
            t.from = o.localScale();
            t.to = t.request.over(t.from);
            break;
        case Kind::Shake:
            t.from = o.localScale();
            t.to = t.request.over(Vec3(0));
            // A shake of 0.5 s gets 5 swings; one of 0.04 s would round to 0 and is raised to 1. A
            // whole number brings the sine back to zero at the end.
            t.swings = std::max(1.f, std::round(kShakeFrequency * t.duration));
            break;
        case Kind::Rotate: {
            t.base = world ? o.rotation() : o.localRotation();
            t.to = t.request.over(Vec3(0));
            // Most turns are about one axis (a button's spin): a single axis-angle per frame serves.
            const int turning = (t.to.x != 0) + (t.to.y != 0) + (t.to.z != 0);
            if (turning == 1) t.turnAxis = static_cast<int8_t>(t.to.x != 0 ? 0 : t.to.y != 0 ? 1 : 2);
            break;
        }
    }
}

void Tweens::apply(const Tween& t, Object& o, float progress) {
    const bool world = t.space == TweenSpace::World;
    switch (t.kind) {
        case Kind::Move: {
            Vec3 p = lerpExact(t.from, t.to, progress, t.easing(progress));
            if (world)
                o.setPosition(p);
            else
                o.setLocalPosition(p);
            break;
        }
        case Kind::Scale:
            o.setLocalScale(lerpExact(t.from, t.to, progress, t.easing(progress)));
            break;
        case Kind::Shake: {
            if (progress >= 1.f || progress <= 0.f) {
                o.setLocalScale(t.from);
                break;
            }
            // The factor 1 - progress is the decay. With 5 swings, the first peak comes at
            // progress 0.05 and reaches 0.95 of the requested offset.
            const float offset = (1.f - progress) * std::sin(kTwoPi * t.swings * progress);
            o.setLocalScale(t.from + t.to * offset);
            break;
        }
        // The angle is scaled rather than the end rotations blended, so a 360 degree turn passes
        // through 180 at half way, although it starts and ends alike. Multiplying the turn on the
        // left of `base` turns about world axes, on the right about the object's own.
        case Kind::Rotate: {
            const float f = progress >= 1.f ? 1.f : progress <= 0.f ? 0.f : t.easing(progress);
            Quat turn;
            if (t.turnAxis >= 0) {
                static constexpr Vec3 axes[3] = {kRight, kUp, kForward};
                turn = glm::angleAxis(glm::radians(t.to[t.turnAxis] * f), axes[t.turnAxis]);
            } else {
                Vec3 angles = t.to * f;
                turn = eulerDegrees(angles.x, angles.y, angles.z);
            }
            // Both factors are unit rotations and `base` is fixed, so nothing drifts: no normalising.
            if (world)
                o.setRotation(turn * t.base);
            else
                o.setLocalRotation(t.base * turn);
            break;
        }
    }
}

void Tweens::advance() {
    // Callbacks may start, stop or destroy while the list is walked: entries are only marked dead here
    // and removed at the end, and tweens added meanwhile wait for the next frame.
    const size_t n = tweens_.size();
    // Both clocks are read once, so the tweens of a frame share the same moment however long
    // callbacks take.
    const double gameClock = clock(false), realClock = clock(true);
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (!t.alive) continue;
        Object* o = static_cast<Object*>(Registry::objects().get(t.owner));
        if (!o) {
            kill(t, nullptr, "objectGone");
            continue;
        }
        const double now = t.realTime ? realClock : gameClock;
        if (!t.clockStarted) {
            if (!o->activeInHierarchy()) continue;
            t.clockStarted = true;
            t.start = now;
        }
        double elapsed = now - t.start - t.delay;
        if (elapsed + Time::kClockTolerance < 0) continue;  // still waiting out its delay
        if (elapsed < 0) elapsed = 0;
        if (!t.begun) begin(t, *o);

        // Full progress stands for finished tweens and for those without a duration; a looping
        // tween of zero duration holds its end value and is never done.
        float progress = 1.f;
        bool done = false;
        if (t.duration <= 0.f) {
            done = t.loop == LoopType::None;
        } else if (t.loop == LoopType::None) {
            done = elapsed + Time::kClockTolerance >= t.duration;
            if (!done) progress = static_cast<float>(elapsed / t.duration);
        } else {
            // The clock tolerance decides which run a moment belongs to, so that a run ending on a
            // frame boundary starts the next one there rather than a frame late.
            const double runs = std::floor((elapsed + Time::kClockTolerance) / t.duration);
            // With a duration of 2 s, 3.5 s elapsed gives run 1 and 0.75 within it; ping-pong
            // mirrors odd runs, so progress is 0.25 on the way back. Just before a boundary the
            // tolerance may already count the next run, which makes this slightly negative, hence
            // the clamp.
            double within = elapsed / t.duration - runs;
            if (within < 0) within = 0;
            if (t.loop == LoopType::PingPong && (static_cast<int64_t>(runs) & 1)) within = 1 - within;
            progress = static_cast<float>(within);
        }
        apply(t, *o, progress);
        if (done) {
            // The callback is moved out first because kill() clears it, and it runs after kill()
            // so that it finds this tween ended and can start another on the same channel.
            std::function<void()> callback = std::move(t.onComplete);
            kill(t, o, "completed");
            if (callback) callback();  // `t` may have moved: the list can grow inside
        }
    }
    if (dead_ > 0) compact();
}

const char* Tweens::operationName(const Tween& t) {
    switch (t.kind) {
        case Kind::Move:
            return t.fromGiven ? "moveFrom" : "moveTo";
        case Kind::Scale:
            return t.fromGiven ? "scaleFrom" : "scaleTo";
        case Kind::Shake:
            return "shakeScale";
        case Kind::Rotate:
            return "rotateBy";
    }
    return "";
}

// The alive test keeps a second call from lowering the counts twice. `owner` is null when the
// object is gone. A tween added while the trace was off has no tracedName and records no end.
void Tweens::kill(Tween& t, Object* owner, const char* how) {
    if (!t.alive) return;
    if (Trace& trace = engine_.trace(); trace.enabled() && !t.tracedName.empty())
        trace.record(events::kTweenEnd, [&] {
            return nlohmann::json{{"object", t.tracedName}, {"tween", operationName(t)}, {"how", how}};
        });
    t.alive = false;
    t.onComplete = nullptr;
    --alive_;
    ++dead_;
    if (owner && owner->tweens_ > 0) --owner->tweens_;
}

// Shifts entries and so invalidates references and indices into the list; it must not run while
// the list is being walked.
void Tweens::compact() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.alive; }),
                  tweens_.end());
    dead_ = 0;
}

void Tweens::stop(TweenId id) {
    if (id == kNoTween) return;
    for (Tween& t : tweens_) {
        if (t.alive && t.id == id) {
            kill(t, static_cast<Object*>(Registry::objects().get(t.owner)), "stopped");
            return;
        }
    }
}

void Tweens::stopOwnedBy(Object& owner) {
    for (Tween& t : tweens_)
        if (t.alive && t.owner == owner.handle()) kill(t, &owner, "stopped");
}

bool Tweens::isRunning(TweenId id) const {
    if (id == kNoTween) return false;
    // A dead entry may linger until compact(), so finding the id is not enough; its alive flag
    // decides.
    for (const Tween& t : tweens_)
        if (t.id == id) return t.alive;
    return false;
}

}  // namespace platform
