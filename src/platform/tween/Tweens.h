// The engine's tweens: moves, scales, shakes and turns of scene objects over time, advanced at frame
// step 7. A tween's value is a pure function of its start time, duration, end values and the clock, so
// it lands exactly on its end value. Tweens belong to their object and stop when it is deactivated or
// destroyed; a new tween on an object replaces the one already driving the same property (position,
// scale or rotation), so two tweens never fight over one value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenArgs.h"

namespace platform {

class Engine;
class Object;

using TweenId = uint32_t;  // 0 is no tween
inline constexpr TweenId kNoTween = 0;

class Tweens {
  public:
    // A shake swings this many times per second while it decays.
    static constexpr float kShakeFrequency = 10.f;

    explicit Tweens(Engine& engine);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Each returns the tween's id, or kNoTween when the object cannot take tweens (a template or a
    // destroyed object). A tween on an object that is not active in the hierarchy waits: its clock
    // starts when the object is first seen active. "From" tweens set the starting value at once.
    TweenId moveTo(Object& object, TweenArgs args);
    TweenId moveFrom(Object& object, TweenArgs args);
    TweenId scaleTo(Object& object, TweenArgs args);  // local scale
    TweenId scaleFrom(Object& object, TweenArgs args);
    // Shakes the local scale back and forth by up to `value` per axis, decaying to the scale it had;
    // the swing is a fixed wave, not random, so runs repeat exactly. Easing does not apply.
    TweenId shakeScale(Object& object, TweenArgs args);
    // Turns the object by `value` degrees (Euler angles) from the rotation it has when it starts.
    TweenId rotateBy(Object& object, TweenArgs args);

    // Stops without calling the completion callback; the object stays where the tween left it.
    void stop(TweenId id);
    // Stops every tween of `owner` (not of its children: the engine walks the hierarchy).
    void stopOwnedBy(Object& owner);
    bool isRunning(TweenId id) const;
    size_t count() const { return alive_; }

    // Frame step 7.
    void advance();

  private:
    enum class Kind : uint8_t { Move, Scale, Shake, Rotate };
    enum class Channel : uint8_t { Position, Scale, Rotation };
    static Channel channelOf(Kind kind);
    struct Tween {
        TweenId id = kNoTween;
        Handle owner;
        Kind kind = Kind::Move;
        LoopType loop = LoopType::None;
        TweenSpace space = TweenSpace::World;
        bool realTime = false;
        bool fromGiven = false;     // "from" tweens know both ends at the call
        bool clockStarted = false;  // false while the object waits to be active
        bool begun = false;         // ends captured (after the delay)
        bool alive = true;
        int8_t turnAxis = -1;  // rotate-by about one axis only: 0, 1 or 2
        float duration = 1.f;
        float delay = 0.f;
        float swings = 1.f;  // shake: whole swings over the duration
        Easing easing = nullptr;
        PartialVec3 request;
        Vec3 from{0}, to{0};
        Quat base = identityRotation();
        double start = 0;
        std::function<void()> onComplete;
        std::string tracedName;  // the object's name, kept only while the trace is on
    };

    TweenId add(Object& object, Kind kind, bool fromGiven, TweenArgs& args);
    double clock(bool realTime) const;
    void begin(Tween& t, Object& o);
    void apply(const Tween& t, Object& o, float progress);
    // `how` the tween ended, for the trace: "completed", "stopped", "replaced", "objectGone".
    void kill(Tween& t, Object* owner, const char* how);
    static const char* operationName(const Tween& t);
    void compact();

    Engine& engine_;
    std::vector<Tween> tweens_;
    size_t alive_ = 0;
    size_t dead_ = 0;  // stopped entries not yet removed from the list
    TweenId nextId_ = 1;
};

}  // namespace platform
