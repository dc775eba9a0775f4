/*
 * Builds the keyframed clips that characters, lids and treasure items play, from tables in code. A
 * kind's table gives each clip a name, a length, a wrap mode and a motion; of() looks up the
 * kind's proportions with rig(), and build() makes a clip of each row and has shape() hand it to
 * the function that writes its keys. Key times are fractions of the clip length, so a length can
 * change in a table without touching the motion. The lists are made on first request and cached,
 * and addTo() and find() both read them through of(). assignBodyPoses() stands apart from this
 * path: it registers a pose kind for clip names with the pose library.
 */
#include "scenes/CharacterClips.h"

#include <array>

#include "platform/animation/AnimationPlayer.h"
#include "platform/render/PoseLibrary.h"
#include "state/ClipNames.h"

using platform::AnimationClip;
using platform::Quat;
using platform::Vec3;
using platform::WrapMode;

namespace {

// What a clip does with the parts; each is worked out from the rig and the clip's length below.
enum class Motion : uint8_t {
    Breathe,
    LookAround,
    Walk,
    Run,
    Jump,
    PunchLeft,
    PunchRight,
    HookLeft,
    Thrust,
    Slash,
    Chop,
    Draw,
    Recoil,
    FallBack,
    FallForward,
    Claw,
    Cast,
    Smash,
    StepOut,
    RiseUp,
    Gesture,
    LidOpen,
    LidFall,
    LidSlide,
    Spin,
    Pop,
};

// One clip of a kind. Length is in the same unit as the key times, and the motion picks the
// function that writes the keys, so two rows may share a motion and differ only in pace.
struct ClipRow {
    const char* name;
    float length;
    WrapMode wrap;
    Motion motion;
};

constexpr WrapMode kLoop = WrapMode::Loop;
constexpr WrapMode kOnce = WrapMode::Once;
constexpr WrapMode kHold = WrapMode::ClampForever;  // death and opened lids keep their last pose

// ---- the tables --------------------------------------------------------------------------------
// Strike lengths are the waits of the combo, so each strike has swung out and back when the next one
// starts. Enemy attacks are shorter than the kind's attack period, so the attack clip has ended when
// the next cycle asks whether it is playing, and long enough that the claw reaches the explorer while
// it plays.

constexpr ClipRow kExplorer[] = {
    {clips::explorer::Idle, 2.0f, kLoop, Motion::Breathe},
    {clips::explorer::IdleLong, 4.0f, kLoop, Motion::LookAround},
    {clips::explorer::Walk, 1.0f, kLoop, Motion::Walk},
    {clips::explorer::Run, 0.6f, kLoop, Motion::Run},
    {clips::explorer::Jump, 0.833f, kOnce, Motion::Jump},
    {clips::explorer::PunchA, 0.583f, kOnce, Motion::PunchLeft},
    {clips::explorer::PunchB, 0.583f, kOnce, Motion::PunchRight},
    {clips::explorer::PunchC, 0.583f, kOnce, Motion::HookLeft},
    {clips::explorer::StrikeA, 0.792f, kOnce, Motion::Thrust},
    {clips::explorer::StrikeB, 0.792f, kOnce, Motion::Slash},
    {clips::explorer::StrikeC, 1.028f, kOnce, Motion::Chop},
    {clips::explorer::WeaponSwitch, 0.6f, kOnce, Motion::Draw},
    {clips::explorer::GotHit, 1.117f, kOnce, Motion::Recoil},
    {clips::explorer::Death, 1.2f, kHold, Motion::FallBack},
};

// The enemy tables use the same eight clip names, so a caller can ask for an attack or a death
// without knowing the kind. The run clip here is the walking motion at 0.8; the arm is fully out
// at 0.43 of the attack, about 0.6 into its 1.4.
constexpr ClipRow kMummy[] = {
    {clips::enemy::Idle, 2.0f, kLoop, Motion::Breathe},
    {clips::enemy::Run, 0.8f, kLoop, Motion::Walk},
    {clips::enemy::Attack, 1.4f, kOnce, Motion::Claw},
    {clips::enemy::Death1, 1.5f, kHold, Motion::FallBack},
    {clips::enemy::Death2, 1.5f, kHold, Motion::FallForward},
    {clips::enemy::Break, 2.0f, kOnce, Motion::StepOut},
    {clips::enemy::Rise, 2.0f, kOnce, Motion::RiseUp},
    {clips::enemy::GotHit, 0.8f, kOnce, Motion::Recoil},
};

constexpr ClipRow kWitch[] = {
    {clips::enemy::Idle, 2.0f, kLoop, Motion::Breathe},
    {clips::enemy::Run, 0.9f, kLoop, Motion::Walk},
    {clips::enemy::Attack, 1.2f, kOnce, Motion::Cast},
    {clips::enemy::Death1, 1.5f, kHold, Motion::FallBack},
    {clips::enemy::Death2, 1.5f, kHold, Motion::FallForward},
    {clips::enemy::Break, 2.0f, kOnce, Motion::StepOut},
    {clips::enemy::Rise, 2.0f, kOnce, Motion::RiseUp},
    {clips::enemy::GotHit, 0.8f, kOnce, Motion::Recoil},
};

// The one enemy whose run clip uses the running motion, with the wider swing and the forward lean.
// Its claw is fully out at 0.43 of a length of 1.0.
constexpr ClipRow kJackal[] = {
    {clips::enemy::Idle, 1.6f, kLoop, Motion::Breathe},
    {clips::enemy::Run, 0.5f, kLoop, Motion::Run},
    {clips::enemy::Attack, 1.0f, kOnce, Motion::Claw},
    {clips::enemy::Death1, 1.2f, kHold, Motion::FallBack},
    {clips::enemy::Death2, 1.2f, kHold, Motion::FallForward},
    {clips::enemy::Break, 2.0f, kOnce, Motion::StepOut},
    {clips::enemy::Rise, 2.0f, kOnce, Motion::RiseUp},
    {clips::enemy::GotHit, 0.7f, kOnce, Motion::Recoil},
};

// The hammer is down at 0.52 of the attack, about 1.35 into its 2.6, so changing the length also
// moves the moment of the blow.
constexpr ClipRow kGolem[] = {
    {clips::enemy::Idle, 2.5f, kLoop, Motion::Breathe},
    {clips::enemy::Run, 1.0f, kLoop, Motion::Walk},
    {clips::enemy::Attack, 2.6f, kOnce, Motion::Smash},
    {clips::enemy::Death1, 1.8f, kHold, Motion::FallBack},
    {clips::enemy::Death2, 1.8f, kHold, Motion::FallForward},
    {clips::enemy::Break, 2.0f, kOnce, Motion::StepOut},
    {clips::enemy::Rise, 2.0f, kOnce, Motion::RiseUp},
    {clips::enemy::GotHit, 0.8f, kOnce, Motion::Recoil},
};

// The merchant has no rig of its own and gets the default one, whose hip height places the body in
// the idle clip.
constexpr ClipRow kMerchant[] = {
    {clips::merchant::Idle, 3.0f, kLoop, Motion::Breathe},
    {clips::merchant::Greeting, 2.0f, kLoop, Motion::Gesture},
};

constexpr ClipRow kChest[] = {
    {clips::chest::Open, 1.0f, kHold, Motion::LidOpen},
};

// "Take 001" lasts as long as the enemies take to come out before the coffin breaks.
constexpr ClipRow kUprightCoffin[] = {
    {clips::coffin::Open, 2.125f, kHold, Motion::LidFall},
};
constexpr ClipRow kLyingCoffin[] = {
    {clips::coffin::Open, 4.417f, kHold, Motion::LidSlide},
};

constexpr ClipRow kTreasureItem[] = {
    {clips::treasure::Hover, 2.0f, kLoop, Motion::Spin},
    {clips::treasure::Picked, 0.5f, kOnce, Motion::Pop},
};

// Proportions: hip, shoulder x and y, arm, leg x, lunge, strike radius.
constexpr HumanoidRig kMaleRig{0.95f, 0.22f, 0.5f, 0.62f, 0.11f, 0.2f, 0.1f};
constexpr HumanoidRig kFemaleRig{0.9f, 0.2f, 0.47f, 0.6f, 0.1f, 0.22f, 0.1f};
constexpr HumanoidRig kMummyRig{0.95f, 0.22f, 0.5f, 0.62f, 0.11f, 0.2f, 0.12f};
constexpr HumanoidRig kWitchRig{0.9f, 0.2f,  0.45f, 0.9f,
                                0.1f, 0.15f, 0.12f};  // the arm reaches to the staff tip
constexpr HumanoidRig kJackalRig{0.9f, 0.24f, 0.5f, 0.65f, 0.12f, 0.2f, 0.12f};
// The motions below read only the hip, the shoulder and the lunge; the other proportions do not
// change any key.
constexpr HumanoidRig kGolemRig{1.2f,  0.38f, 0.7f, 1.2f,
                                0.18f, 0.2f,  0.22f};  // the arm reaches to the hammer head

// ---- keyframes -------------------------------------------------------------------------------------

Quat pitch(float degrees) {
    // Forward is +Z. A negative pitch lifts a hanging arm or leg forward: at -90 the direction (0,
    // -1, 0) becomes (0, 0, 1). The same sign tips an upright body backward, since its top points
    // the other way.
    return glm::angleAxis(glm::radians(degrees), Vec3(1, 0, 0));
}
Quat yaw(float degrees) {
    // A positive yaw turns something that faces forward towards +X, the side of the right
    // shoulder; a negative one turns it to the left.
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0));
}
Quat roll(float degrees) {
    // A positive roll lifts a hanging arm towards +X, which is outward for the right arm and
    // inward for the left.
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}
const Quat kRest = platform::identityRotation();

// Position keys hold the whole offset and not a change from rest, so the sliding lid's keys have
// to start from this height.
constexpr float kLyingLidHeight = 0.6f;
// Where the pop of a taken item starts. The spin writes no position keys, so a change here moves
// only the pop.
constexpr float kItemHeight = 0.45f;

// Writes one arm's blow: the swing's rotations, and a push of the shoulder forward by the lunge.
// Times in the swing and the peak are fractions of the clip from 0 to 1. The peak should lie at or
// near the key where the arm points forward, so that reach and swing add up.
void strike(AnimationClip& c, const char* arm, Vec3 shoulder, float lunge,
            std::initializer_list<std::pair<float, Quat>> swing, float peak) {
    const float L = c.length();
    auto& t = c.track(arm);
    for (const auto& [at, q] : swing) t.rotation(at * L, q);
    // The shoulder is back at 0.86 of the clip, the same moment at which the swings below return
    // to rest. For a punch of 0.583 with its peak at 0.43, the fist is furthest out at 0.25 and
    // home at 0.50, which leaves a short rest before the next strike.
    t.position(0, shoulder).position(peak * L, shoulder + Vec3(0, 0, lunge)).position(0.86f * L, shoulder);
}

// Standing: a breath at the hips, and for the long idle a look to each side.
void stand(AnimationClip& c, Motion m, const HumanoidRig& r) {
    const float L = c.length();
    const Vec3 body(0, r.hip, 0);
    // The hips sink by 0.02 at half time and return. First and last key are equal, so the loop
    // closes without a jump.
    c.track(part::kBody).position(0, body).position(L / 2, body - Vec3(0, 0.02f, 0)).position(L, body);
    if (m == Motion::LookAround)
        c.track(part::kHead)
            .rotation(0, kRest)
            .rotation(0.25f * L, yaw(-40))
            .rotation(0.5f * L, kRest)
            .rotation(0.75f * L, yaw(40))
            .rotation(L, kRest);
}

// Walking and running: legs and arms swing in opposition; a runner leans into it.
void stride(AnimationClip& c, Motion m) {
    const float L = c.length();
    // Half the swing in degrees: a walking leg goes from 25 in front to 25 behind, a running one
    // from 40 to 40.
    const float leg = m == Motion::Walk ? 25.f : 40.f, arm = m == Motion::Walk ? 20.f : 35.f;
    // At time 0 the left leg and the right arm are forward, and the other two are back. At half
    // time they have changed places, and the last key repeats the first so that the loop closes. A
    // new phase or angle has to be changed in all four tracks together.
    c.track(part::kLegLeft).rotation(0, pitch(-leg)).rotation(L / 2, pitch(leg)).rotation(L, pitch(-leg));
    c.track(part::kLegRight).rotation(0, pitch(leg)).rotation(L / 2, pitch(-leg)).rotation(L, pitch(leg));
    c.track(part::kArmLeft).rotation(0, pitch(arm)).rotation(L / 2, pitch(-arm)).rotation(L, pitch(arm));
    c.track(part::kArmRight).rotation(0, pitch(-arm)).rotation(L / 2, pitch(arm)).rotation(L, pitch(-arm));
    // Two equal keys hold the lean steady through the whole clip.
    if (m == Motion::Run) c.track(part::kBody).rotation(0, pitch(10)).rotation(L, pitch(10));
}

void jump(AnimationClip& c, const HumanoidRig& r) {
    const float L = c.length();
    const Vec3 body(0, r.hip, 0);
    // The rise is quicker than the descent: in the clip of 0.833 the body is 0.5 up at about 0.29,
    // still 0.2 up at 0.58, and back at hip height at the end.
    c.track(part::kBody)
        .position(0, body)
        .position(0.35f * L, body + Vec3(0, 0.5f, 0))
        .position(0.7f * L, body + Vec3(0, 0.2f, 0))
        .position(L, body);
    // Both legs swing forward by different angles, so they do not move as one.
    c.track(part::kLegLeft).rotation(0, kRest).rotation(0.4f * L, pitch(-35)).rotation(L, kRest);
    c.track(part::kLegRight).rotation(0, kRest).rotation(0.4f * L, pitch(-20)).rotation(L, kRest);
}

// Strikes: the arm (and the fist or weapon at its end) swings out in front and back to rest.
void attack(AnimationClip& c, Motion m, const HumanoidRig& r) {
    // The swings in the cases below are given as fractions, and strike() scales them by the
    // length; L serves only the extra tracks of the claw and the smash.
    const float L = c.length();
    const Vec3 left(-r.shoulderX, r.shoulderY, 0), right(r.shoulderX, r.shoulderY, 0);
    switch (m) {
        case Motion::PunchLeft:
            strike(c, part::kArmLeft, left, r.lunge, {{0, kRest}, {0.43f, pitch(-90)}, {0.86f, kRest}},
                   0.43f);
            break;
        case Motion::PunchRight:
        case Motion::Thrust:
        case Motion::Claw:
            // At -92 the arm points two degrees above level. The right punch and the thrust have
            // the same keys and differ only in the length from the table; the claw also raises the
            // left arm, less high and without a lunge.
            strike(c, part::kArmRight, right, r.lunge, {{0, kRest}, {0.43f, pitch(-92)}, {0.86f, kRest}},
                   0.43f);
            if (m == Motion::Claw)
                c.track(part::kArmLeft)
                    .rotation(0, kRest)
                    .rotation(0.43f * L, pitch(-60))
                    .rotation(0.86f * L, kRest);
            break;
        case Motion::HookLeft:
            // The right-hand factor of a product acts first: the pitch brings the arm level in
            // front, then the yaw swings it sideways. Here the arm goes out 45 degrees to the left
            // and then closes to straight ahead. In the other order the yaw would only twist the
            // hanging arm about its own length.
            strike(c, part::kArmLeft, left, r.lunge,
                   {{0, kRest}, {0.25f, yaw(-45) * pitch(-90)}, {0.45f, pitch(-90)}, {0.86f, kRest}}, 0.45f);
            break;
        case Motion::Slash:
            // The level arm sweeps from 45 degrees out on the right to 35 degrees across to the
            // left. The lunge peaks at 0.45, just before the sweep ends at 0.5, so the reach is
            // greatest during the cut.
            strike(c, part::kArmRight, right, r.lunge,
                   {{0, kRest}, {0.25f, yaw(45) * pitch(-90)}, {0.5f, yaw(-35) * pitch(-90)}, {0.86f, kRest}},
                   0.45f);
            break;
        // Overhead blows wind up behind the shoulder, so the weapon comes down in front only once.
        case Motion::Chop:
        case Motion::Smash:
            // The arm goes back and up through 60 to 165, nearly overhead. From there -75 is the
            // same direction as 285, only 120 degrees further on over the top, so interpolation
            // along the shorter arc brings the weapon down in front. Keep the step between
            // neighbouring keys under 180 degrees, or the blow would go round the other way.
            strike(c, part::kArmRight, right, r.lunge,
                   {{0, kRest}, {0.15f, pitch(60)}, {0.32f, pitch(165)}, {0.52f, pitch(-75)}, {0.86f, kRest}},
                   0.52f);
            if (m == Motion::Smash)
                c.track(part::kBody)
                    .rotation(0, kRest)
                    .rotation(0.52f * L, pitch(15))
                    .rotation(0.86f * L, kRest);
            break;
        case Motion::Cast:
            // Wound up like the overhead blows, but the arm stops level in front: from 170 to -90
            // is 100 degrees over the top.
            strike(c, part::kArmRight, right, r.lunge,
                   {{0, kRest}, {0.12f, pitch(60)}, {0.28f, pitch(170)}, {0.5f, pitch(-90)}, {0.86f, kRest}},
                   0.5f);
            break;
        // Not reached through shape(), which sends only the strike motions here; a motion without
        // a case would leave the clip without keys.
        default:
            break;
    }
}

// Out to the side and back: the weapon appears in the hand without reaching forward.
void drawWeapon(AnimationClip& c) {
    const float L = c.length();
    // A roll keeps the arm in the plane of the shoulders, so its Z stays 0 throughout.
    c.track(part::kArmRight).rotation(0, kRest).rotation(0.5f * L, roll(65)).rotation(L, kRest);
}

// Struck: a flinch back; killed: a fall onto the back or the face, held lying.
void hurt(AnimationClip& c, Motion m, const HumanoidRig& r) {
    const float L = c.length();
    if (m == Motion::Recoil) {
        // Body and head share their key times, so the flinch is one movement: furthest back at 0.2
        // of the clip and upright again at 0.8. The head adds its own 20 degrees.
        c.track(part::kBody).rotation(0, kRest).rotation(0.2f * L, pitch(-15)).rotation(0.8f * L, kRest);
        c.track(part::kHead).rotation(0, kRest).rotation(0.2f * L, pitch(-20)).rotation(0.8f * L, kRest);
        return;
    }
    const Vec3 body(0, r.hip, 0);
    // One sign drives both the turn and the shift, so the body moves to the side it falls towards:
    // pitch -90 with Z -0.2 onto the back, +90 with +0.2 onto the face.
    const float side = m == Motion::FallBack ? -1.f : 1.f;
    // The height is the same for every rig, so a golem's hips drop from 1.2 to 0.15 and a mummy's
    // from 0.95.
    const Vec3 lying(0, 0.15f, 0.2f * side);
    // The body is down at 0.6 of the clip, and the last key repeats that pose. The death rows
    // clamp at their end, so this is the pose a dead character keeps.
    c.track(part::kBody)
        .rotation(0, kRest)
        .rotation(0.6f * L, pitch(90 * side))
        .rotation(L, pitch(90 * side))
        .position(0, body)
        .position(0.6f * L, lying)
        .position(L, lying);
}

// Out of a coffin: stepping out of an upright one, or rising from a lying one.
void emerge(AnimationClip& c, Motion m, const HumanoidRig& r) {
    const float L = c.length();
    const Vec3 body(0, r.hip, 0);
    if (m == Motion::StepOut) {
        // Starts 0.3 behind its place, goes 0.1 past it at half time and settles back, so the
        // character ends exactly where its standing clips begin.
        c.track(part::kBody)
            .position(0, body + Vec3(0, 0, -0.3f))
            .position(0.5f * L, body + Vec3(0, 0, 0.1f))
            .position(L, body);
        // The arms rise above level in front at -120, the left one first and the right one a tenth
        // of the clip later, so that they do not move as a pair.
        c.track(part::kArmLeft).rotation(0, kRest).rotation(0.3f * L, pitch(-120)).rotation(L, kRest);
        c.track(part::kArmRight).rotation(0, kRest).rotation(0.4f * L, pitch(-120)).rotation(L, kRest);
        return;
    }
    // Starts on the back just above the floor. Turn and lift both finish at 0.7 of the clip, and
    // the last key holds the standing pose to the end.
    c.track(part::kBody)
        .rotation(0, pitch(-90))
        .rotation(0.7f * L, kRest)
        .rotation(L, kRest)
        .position(0, Vec3(0, 0.2f, 0))
        .position(0.7f * L, body)
        .position(L, body);
}

// The merchant's wares shown with a sweep of the hand.
void gesture(AnimationClip& c) {
    const float L = c.length();
    // The raised arm moves from 20 degrees left of straight ahead to 20 degrees right, dipping a
    // little between the two. It starts and ends at rest, so the looping clip shows a separate
    // gesture each time round.
    c.track(part::kArmRight)
        .rotation(0, kRest)
        .rotation(0.25f * L, yaw(-20) * pitch(-70))
        .rotation(0.5f * L, pitch(-50))
        .rotation(0.75f * L, yaw(20) * pitch(-70))
        .rotation(L, kRest);
}

// Lids: the chest's swings open, an upright coffin's falls forward, a lying one's slides off.
void lid(AnimationClip& c, Motion m) {
    const float L = c.length();
    switch (m) {
        case Motion::LidOpen:
            // The lid turns about its part's origin, so that has to lie on the hinge. A point in
            // front of the hinge goes up and over, to 20 degrees past vertical.
            c.track(part::kLid).rotation(0, kRest).rotation(L, pitch(-110));
            break;
        case Motion::LidFall:
            // The lid tips slowly to 8 degrees and then drops quickly: with a length of 2.125 it
            // starts to fall at about 0.64 and lies flat at about 1.59. The last key holds it
            // there.
            c.track(part::kLid)
                .rotation(0, kRest)
                .rotation(0.3f * L, pitch(8))
                .rotation(0.75f * L, pitch(90))
                .rotation(L, pitch(90));
            break;
        case Motion::LidSlide: {
            const Vec3 lid(0, kLyingLidHeight, 0);
            // Lifted by 0.05 while it slides sideways, then out and down: the last position is 0.9
            // to the side at a height of 0.6 - 0.45 = 0.15. The turn of 25 degrees runs over the
            // whole clip.
            c.track(part::kLid)
                .position(0, lid)
                .position(0.5f * L, lid + Vec3(0.3f, 0.05f, 0))
                .position(L, lid + Vec3(0.9f, -0.45f, 0))
                .rotation(0, kRest)
                .rotation(L, yaw(25));
            break;
        }
        default:
            break;
    }
}

// A treasure item turns while it hovers, and pops up with a half turn when taken.
void treasure(AnimationClip& c, Motion m) {
    const float L = c.length();
    if (m == Motion::Spin) {
        // A full turn needs keys in between: 0 and 360 degrees are the same orientation, so with
        // only those two the item would stand still. Steps of 120 stay below the half turn at
        // which the direction becomes ambiguous, and the end meets the start for the loop.
        c.track(part::kItem)
            .rotation(0, kRest)
            .rotation(L / 3, yaw(120))
            .rotation(2 * L / 3, yaw(240))
            .rotation(L, yaw(360));
        return;
    }
    // The item climbs from 0.45 to 0.95 while it turns.
    c.track(part::kItem)
        .rotation(0, kRest)
        .rotation(L, yaw(180))
        .position(0, Vec3(0, kItemHeight, 0))
        .position(L, Vec3(0, kItemHeight + 0.5f, 0));
}

// Sends each motion to the function that writes its keys. There is no default, so a compiler that
// checks enum switches can report a new motion that has no case here.
void shape(AnimationClip& c, Motion m, const HumanoidRig& r) {
    switch (m) {
        case Motion::Breathe:
        case Motion::LookAround:
            return stand(c, m, r);
        case Motion::Walk:
        case Motion::Run:
            return stride(c, m);
        case Motion::Jump:
            return jump(c, r);
        case Motion::PunchLeft:
        case Motion::PunchRight:
        case Motion::HookLeft:
        case Motion::Thrust:
        case Motion::Slash:
        case Motion::Chop:
        case Motion::Claw:
        case Motion::Cast:
        case Motion::Smash:
            return attack(c, m, r);
        case Motion::Draw:
            return drawWeapon(c);
        case Motion::Recoil:
        case Motion::FallBack:
        case Motion::FallForward:
            return hurt(c, m, r);
        case Motion::StepOut:
        case Motion::RiseUp:
            return emerge(c, m, r);
        case Motion::Gesture:
            return gesture(c);
        case Motion::LidOpen:
        case Motion::LidFall:
        case Motion::LidSlide:
            return lid(c, m);
        case Motion::Spin:
        case Motion::Pop:
            return treasure(c, m);
    }
}

// Makes the clips in table order. Each one is filled while it can still be changed and then moved
// behind a pointer to const, because after that all its users share it.
template <size_t N>
CharacterClips::ClipList build(const ClipRow (&rows)[N], const HumanoidRig& rig) {
    CharacterClips::ClipList clips;
    for (const ClipRow& row : rows) {
        AnimationClip clip(row.name, row.length, row.wrap);
        shape(clip, row.motion, rig);
        clips.push_back(std::make_shared<const AnimationClip>(std::move(clip)));
    }
    return clips;
}

// The number of slots in the cache. TreasureItem has to stay the last kind: one added after it
// would index past the end of the array.
constexpr size_t kKinds = static_cast<size_t>(CharacterKind::TreasureItem) + 1;

}  // namespace

// Kinds without proportions of their own, such as the merchant and the chest, get the male
// explorer's.
const HumanoidRig& CharacterClips::rig(CharacterKind kind) {
    switch (kind) {
        case CharacterKind::FemaleExplorer:
            return kFemaleRig;
        case CharacterKind::Mummy:
            return kMummyRig;
        case CharacterKind::Witch:
            return kWitchRig;
        case CharacterKind::Jackal:
            return kJackalRig;
        case CharacterKind::Golem:
            return kGolemRig;
        default:
            return kMaleRig;
    }
}

const CharacterClips::ClipList& CharacterClips::of(CharacterKind kind) {
    // Clips are content: built once for the process and shared by every copy of every character.
    static std::array<ClipList, kKinds> cache;
    ClipList& clips = cache[static_cast<size_t>(kind)];
    // An empty list means that the kind has not been built yet. Every table has at least one row,
    // so a list that has been built is not built again, and references handed out earlier stay
    // valid.
    if (!clips.empty()) return clips;
    const HumanoidRig& r = rig(kind);
    switch (kind) {
        case CharacterKind::MaleExplorer:
        case CharacterKind::FemaleExplorer:
            clips = build(kExplorer, r);
            break;
        case CharacterKind::Mummy:
            clips = build(kMummy, r);
            break;
        case CharacterKind::Witch:
            clips = build(kWitch, r);
            break;
        case CharacterKind::Jackal:
            clips = build(kJackal, r);
            break;
        case CharacterKind::Golem:
            clips = build(kGolem, r);
            break;
        case CharacterKind::Merchant:
            clips = build(kMerchant, r);
            break;
        case CharacterKind::Chest:
            clips = build(kChest, r);
            break;
        case CharacterKind::UprightCoffin:
            clips = build(kUprightCoffin, r);
            break;
        case CharacterKind::LyingCoffin:
            clips = build(kLyingCoffin, r);
            break;
        case CharacterKind::TreasureItem:
            clips = build(kTreasureItem, r);
            break;
    }
    return clips;
}

// Can be called any number of times: the initialiser of the static runs on the first call only,
// and the flag exists just to carry it.
void CharacterClips::assignBodyPoses() {
    static const bool assigned = [] {
        using platform::PoseKind;
        namespace x = clips::explorer;
        namespace n = clips::enemy;
        // Poses go by clip name and not by kind, so one row serves all enemies: the jackal's run
        // gets the walking pose although its clip is the running motion, and the golem's smash
        // counts as a right strike. A clip added for a character with a body needs its row here as
        // well.
        const std::pair<const char*, PoseKind> table[] = {
            {x::Idle, PoseKind::Idle},
            {x::IdleLong, PoseKind::IdleLong},
            {x::Walk, PoseKind::Walk},
            {x::Run, PoseKind::Run},
            {x::PunchA, PoseKind::StrikeLeft},
            {x::PunchB, PoseKind::StrikeRight},
            {x::PunchC, PoseKind::StrikeLeft},
            {x::StrikeA, PoseKind::StrikeRight},
            {x::StrikeB, PoseKind::StrikeRight},
            {x::StrikeC, PoseKind::StrikeHeavy},
            {x::Jump, PoseKind::None},
            {x::WeaponSwitch, PoseKind::None},
            {x::GotHit, PoseKind::None},
            {x::Death, PoseKind::None},
            {n::Idle, PoseKind::Idle},
            {n::Run, PoseKind::Walk},
            {n::Attack, PoseKind::StrikeRight},
            {n::Death1, PoseKind::None},
            {n::Death2, PoseKind::None},
            {n::Break, PoseKind::None},
            {n::Rise, PoseKind::None},
            {n::GotHit, PoseKind::None},
            {clips::merchant::Idle, PoseKind::Idle},
            {clips::merchant::Greeting, PoseKind::None},
        };
        for (const auto& [clip, kind] : table) platform::PoseLibrary::assign(clip, kind);
        return true;
    }();
    (void)assigned;
}

// Hands the player the cached clips themselves, so many characters of one kind do not each build
// their own.
void CharacterClips::addTo(platform::AnimationPlayer& player, CharacterKind kind) {
    for (const auto& clip : of(kind)) player.addClip(clip);
}

// Compares names one by one, which is enough for lists this short, and builds the kind's clips if
// nobody has asked for them yet. Gives null for a name the kind does not have, such as a walk for
// a chest, so callers have to check.
std::shared_ptr<const AnimationClip> CharacterClips::find(CharacterKind kind, std::string_view name) {
    for (const auto& clip : of(kind))
        if (clip->name() == name) return clip;
    return nullptr;
}
