/*
 * Turns a clip name into a pose kind and a kind into joint angles and offsets. poseFor() prefers a
 * name registered through assign() and otherwise guesses from the words in it. add() has the
 * kind's function fill a fresh pose, then adds it by weight to the caller's, so several clips
 * blend through repeated calls. Strikes and the weapon switch follow the played share of the clip;
 * the others follow its time, whatever its length.
 */
#include "platform/render/PoseLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

namespace platform {

namespace {
constexpr float kTau = 6.2831853f;
constexpr float kPi = 3.14159265f;

// Built on first use, so assign() works even while other statics are being initialised.
std::unordered_map<std::string, PoseKind>& assigned() {
    static std::unordered_map<std::string, PoseKind> table;
    return table;
}

bool has(const std::string& s, const char* word) {
    return s.find(word) != std::string::npos;
}

float smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}

// Piecewise-smooth keys (u, value) over u in 0..1, for the strikes.
template <size_t N>
float keys(float u, const float (&k)[N][2]) {
    // Outside the keys the end values hold. Key positions must rise strictly, since their
    // difference is a divisor. In strike's arm table, u = 0.35 is halfway from 35 to -95 and gives
    // -30.
    if (u <= k[0][0]) return k[0][1];
    for (size_t i = 0; i + 1 < N; ++i)
        if (u <= k[i + 1][0]) {
            float t = (u - k[i][0]) / (k[i + 1][0] - k[i][0]);
            return k[i][1] + (k[i + 1][1] - k[i][1]) * smooth(t);
        }
    return k[N - 1][1];
}

JointPose& at(BodyPose& p, Joint j) {
    return p[static_cast<size_t>(j)];
}
// The poses, by kind, each into a pose of its own at full weight: t is the clip's time, u its part
// played (0 .. 1).

// Breathing, and for the long idle a look round.
void idle(BodyPose& p, PoseKind kind, float t) {
    const float breath = std::sin(kTau * t / 2.4f);
    at(p, Joint::Body).offset.y = 0.012f * breath;
    at(p, Joint::Head).angles.x = 2.f * breath;
    at(p, Joint::LeftArm).angles.z = -3.f - 2.f * breath;
    at(p, Joint::RightArm).angles.z = 3.f + 2.f * breath;
    if (kind == PoseKind::IdleLong) {
        at(p, Joint::Head).angles.y = 28.f * std::sin(kTau * t / 5.f);
        at(p, Joint::Body).angles.y = 6.f * std::sin(kTau * t / 5.f + 0.6f);
    }
}

// Each arm swings against the leg on its own side, and a run holds both arms 20 degrees further
// forward. The absolute value in the body's height lifts it twice a stride, once a step.
void stride(BodyPose& p, PoseKind kind, float t) {
    const bool run = kind == PoseKind::Run;
    const float phase = kTau * t * (run ? 1.35f : 0.9f);  // strides (two steps) per second
    const float s = std::sin(phase);
    const float legs = run ? 42.f : 28.f, arms = run ? 38.f : 22.f;
    // Forward is a negative pitch for a limb that hangs down.
    at(p, Joint::LeftLeg).angles.x = -legs * s;
    at(p, Joint::RightLeg).angles.x = legs * s;
    at(p, Joint::LeftArm).angles.x = arms * s - (run ? 20.f : 0.f);
    at(p, Joint::RightArm).angles.x = -arms * s - (run ? 20.f : 0.f);
    at(p, Joint::Body).offset.y = (run ? 0.06f : 0.035f) * std::fabs(std::sin(phase));
    at(p, Joint::Body).angles.x = run ? 10.f : 2.f;
    at(p, Joint::Body).angles.y = (run ? 6.f : 4.f) * s;
}

// The twist is mirrored for the left arm, while the lean and the opposite leg are scaled from the
// arm's keys: at the punch's -95 the body pitches 4.75 degrees and the leg -14.25, a step forward.
void strike(BodyPose& p, PoseKind kind, float u) {
    // Wind up, punch, hold, recover.
    static const float arm[][2] = {{0, 0}, {0.25f, 35}, {0.45f, -95}, {0.65f, -90}, {1, 0}};
    static const float twist[][2] = {{0, 0}, {0.25f, -12}, {0.45f, 18}, {0.65f, 15}, {1, 0}};
    const float side = kind == PoseKind::StrikeRight ? 1.f : -1.f;
    at(p, kind == PoseKind::StrikeRight ? Joint::RightArm : Joint::LeftArm).angles.x = keys(u, arm);
    at(p, Joint::Body).angles.y = side * keys(u, twist);
    at(p, Joint::Body).angles.x = 0.1f * -keys(u, arm) * 0.5f;
    at(p, kind == PoseKind::StrikeRight ? Joint::LeftLeg : Joint::RightLeg).angles.x = -0.15f * -keys(u, arm);
}

// The body leans back 8 degrees while both arms rise, then 20 forward as they come down.
void heavyStrike(BodyPose& p, float u) {
    static const float arms[][2] = {{0, 0}, {0.35f, -165}, {0.55f, -60}, {0.75f, -55}, {1, 0}};
    static const float lean[][2] = {{0, 0}, {0.35f, -8}, {0.55f, 20}, {0.75f, 18}, {1, 0}};
    at(p, Joint::LeftArm).angles.x = keys(u, arms);
    at(p, Joint::RightArm).angles.x = keys(u, arms);
    at(p, Joint::Body).angles.x = keys(u, lean);
}

void weaponSwitch(BodyPose& p, float u) {
    static const float arm[][2] = {{0, 0}, {0.45f, -125}, {0.6f, -120}, {1, 0}};
    at(p, Joint::RightArm).angles.x = keys(u, arm);
    at(p, Joint::Head).angles.x = 0.08f * -keys(u, arm);
}

// Timed in seconds: the body reaches -18 degrees at 0.225 s and is back at rest from 0.45 s.
void hit(BodyPose& p, float t) {
    // A recoil that peaks early and settles, whatever the clip's length.
    const float k = t < 0.45f ? std::sin(kPi * t / 0.45f) : 0.f;
    at(p, Joint::Body).angles.x = -18.f * k;
    at(p, Joint::Head).angles.x = -14.f * k;
    at(p, Joint::LeftArm).angles.x = 25.f * k;
    at(p, Joint::RightArm).angles.x = 25.f * k;
    at(p, Joint::Root).offset.y = 0.02f * k;
}

// Squaring the time speeds up the fall: at 0.4 s, f is 0.25 and the tilt -22 degrees. The cap at 1
// keeps the body down afterwards.
void death(BodyPose& p, float t) {
    // Falls backwards about the feet, faster as it goes, and lies there.
    const float f = std::min(1.f, (t / 0.8f) * (t / 0.8f));
    at(p, Joint::Root).angles.x = -88.f * f;
    at(p, Joint::Root).angles.z = 8.f * f;
    at(p, Joint::LeftArm).angles.z = -40.f * f;
    at(p, Joint::RightArm).angles.z = 40.f * f;
    at(p, Joint::Head).angles.x = -10.f * f;
}

void jump(BodyPose& p, float t) {
    // Without the clamp the sine would turn negative after 0.6 s and sink the body below its
    // starting height.
    const float h = std::sin(kPi * std::clamp(t / 0.6f, 0.f, 1.f));
    at(p, Joint::Root).offset.y = 0.45f * h;
    at(p, Joint::LeftLeg).angles.x = -35.f * h;
    at(p, Joint::RightLeg).angles.x = -20.f * h;
    at(p, Joint::LeftArm).angles.x = -60.f * h;
    at(p, Joint::RightArm).angles.x = -60.f * h;
}

}  // namespace

void PoseLibrary::assign(std::string clip, PoseKind kind) {
    assigned()[std::move(clip)] = kind;
}

// Assigned names must match exactly, including case; only the guess ignores case.
PoseKind PoseLibrary::poseFor(std::string_view clip) {
    auto& table = assigned();
    auto it = table.find(std::string(clip));
    return it != table.end() ? it->second : guess(clip);
}

// The first matching word wins, wherever it stands in the name, so the order matters: "run_attack"
// is a strike, not a run, and "idle_long" has to be tested before "idle", which it contains.
PoseKind PoseLibrary::guess(std::string_view clip) {
    std::string s(clip);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (has(s, "death") || has(s, "die") || has(s, "dead")) return PoseKind::Death;
    if (has(s, "gothit") || has(s, "got_hit") || has(s, "hurt") || has(s, "damage")) return PoseKind::Hit;
    if (has(s, "jump")) return PoseKind::Jump;
    if (has(s, "switch")) return PoseKind::WeaponSwitch;
    if (has(s, "attack") || has(s, "punch") || has(s, "strike") || has(s, "combo")) {
        // The three strikes of a combo: right, left, then the heavy one.
        if (s.size() >= 2 && s[s.size() - 2] == '_') {
            if (s.back() == 'b') return PoseKind::StrikeLeft;
            if (s.back() == 'c') return PoseKind::StrikeHeavy;
        }
        return PoseKind::StrikeRight;
    }
    if (has(s, "run")) return PoseKind::Run;
    if (has(s, "walk")) return PoseKind::Walk;
    if (has(s, "idle_long") || has(s, "idlelong")) return PoseKind::IdleLong;
    if (has(s, "idle")) return PoseKind::Idle;
    return PoseKind::None;
}

void PoseLibrary::add(PoseKind kind, double time, float length, float weight, BodyPose& pose) {
    if (weight <= 0 || kind == PoseKind::None) return;
    const float t = static_cast<float>(time);
    // A clip without length counts as finished; the strike and switch keys all end at 0, so such a
    // clip adds nothing.
    const float u = length > 0 ? std::clamp(t / length, 0.f, 1.f) : 1.f;
    BodyPose p{};
    switch (kind) {
        case PoseKind::None:
            break;
        case PoseKind::Idle:
        case PoseKind::IdleLong:
            idle(p, kind, t);
            break;
        case PoseKind::Walk:
        case PoseKind::Run:
            stride(p, kind, t);
            break;
        case PoseKind::StrikeRight:
        case PoseKind::StrikeLeft:
            strike(p, kind, u);
            break;
        case PoseKind::StrikeHeavy:
            heavyStrike(p, u);
            break;
        case PoseKind::WeaponSwitch:
            weaponSwitch(p, u);
            break;
        case PoseKind::Hit:
            hit(p, t);
            break;
        case PoseKind::Death:
            death(p, t);
            break;
        case PoseKind::Jump:
            jump(p, t);
            break;
    }
    // Adds to what the caller's pose already holds, without clearing it or normalising weights: a
    // walk at 0.75 brings at most 28 * 0.75 = 21 degrees of leg swing.
    for (size_t j = 0; j < kJointCount; ++j) {
        pose[j].angles += p[j].angles * weight;
        pose[j].offset += p[j].offset * weight;
    }
}

}  // namespace platform
