/*
 * Turns play and cross-fade requests into a weight per clip, and blends the weighted keyframes
 * into the local transforms of the model's parts. Requests move no part; they set the states'
 * times, weights and fades. The parts move in advance(), which steps each enabled state, binds its
 * tracks to the parts table on first use, adds its samples to the sums kept there, and writes the
 * table out once after the last state. Enabling lists the player with the AnimationSystem;
 * disabling or destroying it takes it off.
 */
#include "platform/animation/AnimationPlayer.h"

#include <cmath>
#include <string>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

namespace {
// Depth first, each child before its own children, so a match under the first child wins over a
// direct child that comes later. The root is not compared, and a destroyed child hides its whole
// subtree.
Object* findDescendant(const Object& root, std::string_view name) {
    for (Object* c : root.children()) {
        if (c->destroyed()) continue;
        if (c->name() == name) return c;
        if (Object* deeper = findDescendant(*c, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

// Each state is built afresh from its clip: bindings index the other player's parts table and
// would be wrong here. The slot keeps its default of -1, so the copy does not pass for a listed
// player.
AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : ComponentOf<AnimationPlayer>(other), playOnEnable(other.playOnEnable) {
    states_.reserve(other.states_.size());
    for (const AnimationState& s : other.states_) states_.push_back(AnimationState(s.clip_));
}

AnimationPlayer::~AnimationPlayer() {
    if (systemSlot_ >= 0) engine().animation().remove(*this);
}

void AnimationPlayer::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    // Replacing in place keeps the other states' indices, and so current_, valid. The fresh state
    // is unbound, so the new clip's tracks get bound on their next use.
    if (AnimationState* existing = find(clip->name())) {
        *existing = AnimationState(std::move(clip));
        return;
    }
    states_.push_back(AnimationState(std::move(clip)));
}

AnimationState* AnimationPlayer::find(std::string_view name) {
    for (AnimationState& s : states_)
        if (s.clip_->name() == name) return &s;
    return nullptr;
}

const AnimationState* AnimationPlayer::find(std::string_view name) const {
    for (const AnimationState& s : states_)
        if (s.clip_->name() == name) return &s;
    return nullptr;
}

void AnimationPlayer::ignoreUnknown(std::string_view name) const {
    std::string owner = handle().index != 0 ? object().name() : std::string("(unattached)");
    Log::once(
        "animation.unknown-clip." + std::string(name),
        "Animation: '" + owner + "' has no clip named '" + std::string(name) + "'; the request is ignored");
}

void AnimationPlayer::begin(AnimationState& s) {
    if (s.enabled_) return;
    s.enabled_ = true;
    s.time_ = 0;
    s.weight_ = 0;
    s.fading_ = false;
}

void AnimationPlayer::halt(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.weight_ = 0;
    s.fading_ = false;
}

void AnimationPlayer::fadeTo(AnimationState& s, float target, float length) {
    // Weights move at a steady rate, the whole way in `length` seconds. Asking again for the fade that
    // is under way goes on with it: characters cross-fade to their clip every step or so, and a fade
    // started over from where it stood would leave the clips it fades out playing for ever.
    if (s.fading_ && s.fadeTo_ == target) return;
    s.fadeFrom_ = s.weight_;
    s.fadeTo_ = target;
    // The length is for the full way from 0 to 1: from weight 0.25 to 1 with length 0.4 the fade
    // takes 0.3 seconds.
    s.fadeLength_ = length * std::abs(target - s.weight_);
    s.fadeElapsed_ = 0;
    // With no way to go no fade starts, so advance() does not divide by a zero fadeLength_.
    s.fading_ = s.weight_ != target;
}

// Call this before begin(): it reads the target's enabled flag to tell a fresh start from a
// repeat. The target must be an element of states_, as its index comes from its address.
void AnimationPlayer::changedTo(const AnimationState& target, float fade) {
    const int index = static_cast<int>(&target - states_.data());
    const bool change = current_ != index || !target.enabled_;
    current_ = index;
    Trace& trace = engine().trace();
    if (!change || !trace.enabled()) return;
    // Named after the character, chest or coffin the model belongs to: the nearest tagged object.
    const Object* owner = &object();
    for (const Object* o = owner; o; o = o->parent())
        if (o->tag() != kUntagged) {
            owner = o;
            break;
        }
    trace.record(events::kClip, [&] {
        return nlohmann::json{{"object", owner->name()}, {"clip", target.name()}, {"fade", fade}};
    });
}

std::string AnimationPlayer::currentClip() const {
    if (current_ >= 0 && states_[static_cast<size_t>(current_)].enabled_)
        return states_[static_cast<size_t>(current_)].name();
    const AnimationState* heaviest = nullptr;
    for (const AnimationState& s : states_)
        if (s.enabled_ && (!heaviest || s.weight_ > heaviest->weight_)) heaviest = &s;
    return heaviest ? heaviest->name() : std::string();
}

void AnimationPlayer::play(std::string_view name) {
    AnimationState* target = find(name);
    if (!target) return ignoreUnknown(name);
    changedTo(*target, 0);
    for (AnimationState& s : states_)
        if (&s != target) halt(s);
    begin(*target);
    // begin() leaves a running fade alone, so the weight is set and the fade ended here; otherwise
    // an old fade would go on changing the weight.
    target->weight_ = 1;
    target->fading_ = false;
}

void AnimationPlayer::crossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0) return play(name);
    AnimationState* target = find(name);
    if (!target) return ignoreUnknown(name);
    changedTo(*target, fadeLength);
    begin(*target);
    fadeTo(*target, 1, fadeLength);
    for (AnimationState& s : states_)
        if (&s != target && s.enabled_) fadeTo(s, 0, fadeLength);
}

void AnimationPlayer::stop() {
    for (AnimationState& s : states_) halt(s);
}

void AnimationPlayer::stop(std::string_view name) {
    if (AnimationState* s = find(name)) halt(*s);
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
    const AnimationState* s = find(name);
    return s && s->enabled_;
}

bool AnimationPlayer::isPlaying() const {
    for (const AnimationState& s : states_)
        if (s.enabled_) return true;
    return false;
}

// Bindings are indices into parts_, so both are cleared together. The next advance looks the parts
// up again and takes their pose at that time as the rest pose.
void AnimationPlayer::rebind() {
    parts_.clear();
    for (AnimationState& s : states_) {
        s.bound_ = false;
        s.bindings_.clear();
    }
}

// Clips that move the same part share one entry, which is how their weights add up. An unknown
// name gives -1 and leaves the table as it was.
int AnimationPlayer::partIndex(const std::string& name) {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (parts_[i].name == name) return static_cast<int>(i);
    Object* child = findDescendant(object(), name);
    if (!child) return -1;
    Part p;
    p.name = name;
    p.object = child;
    // The pose the part has before any clip touches it is where fades lead to and from.
    p.restPosition = child->localPosition();
    p.restRotation = child->localRotation();
    parts_.push_back(std::move(p));
    return static_cast<int>(parts_.size() - 1);
}

// A missing part stays at -1 because bound_ is set regardless; a child added later is not looked
// for until the state is bound anew.
void AnimationPlayer::bind(AnimationState& s) {
    s.bound_ = true;
    const auto& tracks = s.clip_->tracks();
    s.bindings_.assign(tracks.size(), -1);
    for (size_t i = 0; i < tracks.size(); ++i) {
        s.bindings_[i] = partIndex(tracks[i].child());
        if (s.bindings_[i] < 0)
            Log::once("animation.missing-part." + s.clip_->name() + "." + tracks[i].child(),
                      "Animation: clip '" + s.clip_->name() + "' moves '" + tracks[i].child() + "', which '" +
                          object().name() + "' does not have; that track is skipped");
    }
}

void AnimationPlayer::accumulate(const AnimationState& s, float clipTime) {
    const auto& tracks = s.clip_->tracks();
    const float w = s.weight_;
    for (size_t i = 0; i < tracks.size(); ++i) {
        int index = s.bindings_[i];
        if (index < 0) continue;
        Part& part = parts_[static_cast<size_t>(index)];
        const AnimationTrack& track = tracks[i];
        if (!track.positions().empty()) {
            part.position += track.samplePosition(clipTime) * w;
            part.positionWeight += w;
            // Set even at weight 0: the last frame of a fade-out then puts the part exactly at
            // rest if nothing else moves it.
            part.positionTouched = true;
        }
        if (!track.rotations().empty()) {
            Quat q = track.sampleRotation(clipTime);
            // q and -q are one rotation: add them on the rest pose's side so that they do not cancel.
            if (glm::dot(q, part.restRotation) < 0) q = -q;
            part.rotation += Vec4(q.x, q.y, q.z, q.w) * w;
            part.rotationWeight += w;
            part.rotationTouched = true;
        }
    }
}

void AnimationPlayer::writePose() {
    for (Part& part : parts_) {
        Object* o = part.positionTouched || part.rotationTouched ? part.object.get() : nullptr;
        if (o) {
            if (part.positionTouched) {
                // Weights 1 and 0.5 sum to 1.5 and are divided out; a lone 0.25 leaves 0.75 for
                // the rest pose.
                const float w = part.positionWeight;
                o->setLocalPosition(w >= 1.f ? part.position / w
                                             : part.position + part.restPosition * (1.f - w));
            }
            if (part.rotationTouched) {
                const float w = part.rotationWeight;
                const Quat& r = part.restRotation;
                Vec4 sum =
                    w >= 1.f ? part.rotation / w : part.rotation + Vec4(r.x, r.y, r.z, r.w) * (1.f - w);
                // Blended quaternions are seldom of unit length, and opposing ones can cancel out;
                // a sum too short to normalise falls back to the rest rotation.
                float len = glm::length(sum);
                o->setLocalRotation(len > 1e-6f ? Quat(sum.w / len, sum.x / len, sum.y / len, sum.z / len)
                                                : r);
            }
        }
        part.position = Vec3(0);
        part.rotation = Vec4(0);
        part.positionWeight = part.rotationWeight = 0;
        part.positionTouched = part.rotationTouched = false;
    }
}

void AnimationPlayer::advance(float dt) {
    bool posed = false;
    for (AnimationState& s : states_) {
        if (!s.enabled_) continue;
        s.time_ += dt;
        if (s.fading_) {
            s.fadeElapsed_ += dt;
            float f = s.fadeElapsed_ / s.fadeLength_;
            if (f >= 1.f) {
                s.weight_ = s.fadeTo_;
                s.fading_ = false;
            } else {
                s.weight_ = s.fadeFrom_ + (s.fadeTo_ - s.fadeFrom_) * f;
            }
        }
        const AnimationClip& clip = *s.clip_;
        // A clip fading in also starts at weight 0, so only one with no fade under way counts as
        // faded out.
        bool ends = !s.fading_ && s.weight_ <= 0.f;  // faded out
        float at = clip.clipTime(s.time_);
        if (clip.wrapMode() == WrapMode::Once && s.time_ + Time::kClockTolerance >= clip.length()) {
            ends = true;
            at = clip.length();  // a once clip shows its last frame as it stops
        }
        if (!s.clip_->tracks().empty()) {
            if (!s.bound_) bind(s);
            accumulate(s, at);
            posed = true;
        }
        // Halting zeroes the weight, so it waits until the last pose has been added.
        if (ends) halt(s);
    }
    if (posed) writePose();
}

void AnimationPlayer::onEnable() {
    engine().animation().add(*this);
    // Disabling halts nothing, so a clip caught in the middle goes on here and playOnEnable is
    // left out.
    if (!playOnEnable.empty() && !isPlaying()) play(playOnEnable);
}

void AnimationPlayer::onDisable() {
    engine().animation().remove(*this);
}

}  // namespace platform
