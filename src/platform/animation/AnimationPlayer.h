// The animation player of a character's model (the component the game calls its legacy animation
// component): named clips, play and cross-fade by name, "is playing", and each frame the clips' keyframes
// applied to the model's parts. The engine advances enabled players at frame step 7 with scaled time.
//
// Pose: every enabled clip state contributes to each part it animates with its weight. When the weights
// on a part add up to 1 or more they are normalised; when they add up to less (a clip fading in over
// one that does not move that part) the part's rest pose fills the remainder, so parts ease in and out
// of a fade instead of jumping. Parts that no playing clip animates keep whatever pose they last had.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

// One clip's playback on one player. Read-only outside the player (the renderer poses from it).
class AnimationState {
  public:
    const std::string& name() const { return clip_->name(); }
    const AnimationClip& clip() const { return *clip_; }
    bool enabled() const { return enabled_; }
    float weight() const { return weight_; }
    // Seconds since it started; keeps growing across the runs of a looping clip.
    double time() const { return time_; }
    // The moment of the clip being shown, in [0, length].
    float clipTime() const { return clip_->clipTime(time_); }
    // time / length: 2.5 is halfway through the third run of a loop.
    float normalizedTime() const {
        return clip_->length() > 0 ? static_cast<float>(time_ / clip_->length()) : 0.f;
    }

  private:
    friend class AnimationPlayer;
    explicit AnimationState(std::shared_ptr<const AnimationClip> clip) : clip_(std::move(clip)) {}

    std::shared_ptr<const AnimationClip> clip_;
    double time_ = 0;
    float weight_ = 0;
    float fadeFrom_ = 0;
    float fadeTo_ = 0;
    float fadeLength_ = 0;
    float fadeElapsed_ = 0;
    bool fading_ = false;
    bool enabled_ = false;
    bool bound_ = false;
    std::vector<int> bindings_;  // per track: index of the part in the player's table, or -1
};

class AnimationPlayer : public ComponentOf<AnimationPlayer> {
  public:
    static constexpr float kDefaultFadeLength = 0.3f;

    // A clip that starts when the player is enabled and nothing is playing; empty for none.
    std::string playOnEnable;

    AnimationPlayer() = default;
    // A copy shares the clips; it starts with nothing playing and finds its own parts.
    AnimationPlayer(const AnimationPlayer& other);
    ~AnimationPlayer() override;

    // Adds a clip; a clip of the same name is replaced (its state stops).
    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addClip(AnimationClip clip) { addClip(std::make_shared<const AnimationClip>(std::move(clip))); }
    bool hasClip(std::string_view name) const { return find(name) != nullptr; }

    // Plays `name` at full weight at once and stops every other clip. A clip that is already playing
    // goes on from where it is; one that is not starts at its beginning. Unknown names are ignored.
    void play(std::string_view name);
    // Fades `name` in and every other playing clip out over `fadeLength` seconds; a clip whose weight
    // reaches 0 stops. Same start rule as play. Unknown names are ignored (and logged once).
    void crossFade(std::string_view name, float fadeLength = kDefaultFadeLength);
    void stop();
    void stop(std::string_view name);

    // True while the clip's state is enabled: a looping or clamped clip until it is faded out or
    // stopped, a once clip until its end.
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;

    // The clip last played or faded to while it still plays; else the playing clip of most weight;
    // empty when nothing plays.
    std::string currentClip() const;

    std::span<const AnimationState> states() const { return states_; }
    const AnimationState* state(std::string_view name) const { return find(name); }

    // Forgets the parts found so far, for a model whose hierarchy was rebuilt.
    void rebind();

    // Moves the clips on by `dt` seconds and poses the parts. Called by AnimationSystem.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AnimationSystem;

    struct Part {
        std::string name;
        ObjectRef object;
        Vec3 restPosition{0};
        Quat restRotation = identityRotation();
        Vec3 position{0};
        Vec4 rotation{0};
        float positionWeight = 0;
        float rotationWeight = 0;
        bool positionTouched = false;
        bool rotationTouched = false;
    };

    AnimationState* find(std::string_view name);
    const AnimationState* find(std::string_view name) const;
    void ignoreUnknown(std::string_view name) const;
    static void begin(AnimationState& s);
    static void halt(AnimationState& s);
    static void fadeTo(AnimationState& s, float target, float length);
    void bind(AnimationState& s);
    int partIndex(const std::string& name);
    void accumulate(const AnimationState& s, float clipTime);
    void writePose();
    // A change of clip, for the trace: `fade` 0 for a play.
    void changedTo(const AnimationState& target, float fade);

    std::vector<AnimationState> states_;
    std::vector<Part> parts_;
    int current_ = -1;     // index of the last clip asked for
    int systemSlot_ = -1;  // index in AnimationSystem's list while enabled
};

}  // namespace platform
