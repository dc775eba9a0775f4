/*
 * Models the characters in code. piece() settles the request and looks in its cache, make() picks
 * the rig and the function for that kind and piece, and the function adds shapes to a ModelBuilder
 * whose build() gives the mesh. The builder carries state between calls: a colour holds until the
 * next paint and a placement until the next place, so functions that move the placement put it
 * back before they return. piece(), torch() and shadow() each keep finished meshes in a static
 * cache behind a mutex of its own.
 */
#include "scenes/CharacterBodies.h"

#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

using platform::Color;
using platform::Mat4;
using platform::ModelBuilder;
using platform::ModelMeshRef;
using platform::Vec2;
using platform::Vec3;
using Ring = platform::ModelBuilder::Ring;

namespace {

// ---- colours -------------------------------------------------------------------------------------
constexpr Color kInk{0.05f, 0.04f, 0.04f, 1};
constexpr Color kEyeWhite{0.92f, 0.9f, 0.86f, 1};
constexpr Color kLeather{0.33f, 0.2f, 0.11f, 1};
constexpr Color kDarkLeather{0.2f, 0.12f, 0.07f, 1};
constexpr Color kBrass{0.85f, 0.66f, 0.3f, 1};

// The outfits below fill these fields by position, so inserting or reordering one shifts the
// colours after it: the fifth entry is the boots, the sixth the hair.
struct Outfit {
    Color skin, top, topTrim, legs, boots, hair, lips;
};
constexpr Outfit kMale{{0.8f, 0.58f, 0.42f, 1},
                       {0.76f, 0.64f, 0.42f, 1},
                       {0.6f, 0.5f, 0.32f, 1},
                       {0.38f, 0.3f, 0.21f, 1},
                       kDarkLeather,
                       {0.22f, 0.14f, 0.08f, 1},
                       {0.62f, 0.38f, 0.3f, 1}};
constexpr Outfit kFemale{{0.88f, 0.67f, 0.53f, 1}, {0.18f, 0.52f, 0.52f, 1}, {0.12f, 0.38f, 0.38f, 1},
                         {0.5f, 0.39f, 0.26f, 1},  {0.28f, 0.17f, 0.1f, 1},  {0.3f, 0.15f, 0.07f, 1},
                         {0.75f, 0.3f, 0.3f, 1}};
constexpr Color kBandage{0.86f, 0.81f, 0.67f, 1};
constexpr Color kBandageDark{0.66f, 0.6f, 0.46f, 1};
constexpr Color kMummyRed{1.f, 0.25f, 0.1f, 1};
constexpr Color kRobe{0.2f, 0.12f, 0.28f, 1};
constexpr Color kRobeTrim{0.42f, 0.24f, 0.5f, 1};
constexpr Color kWitchSkin{0.56f, 0.68f, 0.44f, 1};
constexpr Color kWitchHair{0.7f, 0.72f, 0.7f, 1};
constexpr Color kMagic{0.45f, 1.f, 0.4f, 1};
constexpr Color kFur{0.16f, 0.15f, 0.19f, 1};
constexpr Color kFurLight{0.3f, 0.27f, 0.3f, 1};
constexpr Color kGold{0.9f, 0.7f, 0.25f, 1};
constexpr Color kLapis{0.15f, 0.3f, 0.75f, 1};
constexpr Color kLinen{0.88f, 0.85f, 0.76f, 1};
constexpr Color kStone{0.6f, 0.52f, 0.38f, 1};
constexpr Color kStoneDark{0.44f, 0.37f, 0.27f, 1};
constexpr Color kMoss{0.3f, 0.42f, 0.2f, 1};
constexpr Color kEmber{1.f, 0.55f, 0.15f, 1};
constexpr Color kWood{0.4f, 0.25f, 0.13f, 1};

Mat4 moved(Vec3 at) {
    return glm::translate(Mat4(1), at);
}
// The rotation stands to the right of the translation, so a shape turns about its own origin first
// and is then carried to its place. A ring drawn at height 0 tilts where it is; drawn at its real
// height it would also swing sideways.
Mat4 turned(Vec3 at, float degrees, Vec3 axis) {
    return glm::rotate(moved(at), glm::radians(degrees), axis);
}

// A band round a limb or the body: a short flat ring at height y.
void band(ModelBuilder& b, float y, float radius, float width, Vec2 squeeze = Vec2(1)) {
    // The profile is a list of radius and height pairs: y 0.02 with width 0.06 runs from -0.01 to
    // 0.05. The radius must exceed that of the limb under the same squeeze, or the band is buried
    // in it.
    b.lathe({{radius, y - width / 2}, {radius, y + width / 2}}, squeeze);
}

bool explorer(CharacterKind k) {
    return k == CharacterKind::MaleExplorer || k == CharacterKind::FemaleExplorer;
}
// Any kind but the female explorer gets the male outfit. make() asks for it only in its default
// branch, after the monsters have been sorted out.
const Outfit& outfit(CharacterKind k) {
    return k == CharacterKind::FemaleExplorer ? kFemale : kMale;
}

// ---- the body from the hips up (Body's space: the hips at the origin) -------------------------------

void explorerBody(ModelBuilder& b, const HumanoidRig& r, bool female) {
    const Outfit& o = female ? kFemale : kMale;
    // Torso heights are shares of the shoulder height and stretch with the rig; the rounding above
    // the shoulders keeps a fixed size.
    const float s = r.shoulderY;
    // Only the width is narrowed: x becomes 1.15 * 0.9 = 1.035 while the depth stays 0.72, so the
    // buckle and strap, set at fixed z, fit both bodies.
    const float w = female ? 0.9f : 1.f;
    const Vec2 squeeze(1.15f * w, 0.72f);
    b.paint(o.top).lathe({{0, -0.02f},
                          {0.15f, 0.0f},
                          {female ? 0.13f : 0.15f, 0.4f * s},
                          {0.18f, 0.72f * s},
                          {0.19f, 0.9f * s},
                          {0.15f, s + 0.04f},
                          {0.07f, s + 0.08f},
                          {0, s + 0.09f}},
                         squeeze);
    // Hips in the trousers, and the belt with its buckle.
    b.paint(o.legs).lathe(
        {{0, -0.16f}, {0.14f, -0.14f}, {female ? 0.18f : 0.17f, -0.05f}, {0.16f, 0.04f}, {0, 0.05f}},
        squeeze);
    b.paint(kLeather);
    // Squeezed in depth, the front of the belt lies at 0.172 * 0.72 = 0.124, just behind the
    // centre of the buckle at 0.128.
    band(b, 0.02f, 0.172f, 0.06f, squeeze);
    b.paint(kBrass).box(Vec3(0, 0.02f, 0.128f), Vec3(0.05f, 0.045f, 0.012f));
    // The open collar, the pockets and the strap of the satchel across the chest.
    b.paint(o.skin).ellipsoid(Vec3(0, s - 0.01f, 0.1f), Vec3(0.04f, 0.055f, 0.025f));
    // The neck starts at s, inside a torso that closes at s + 0.09, so no gap opens at the collar.
    // The upper 0.13 stands free.
    b.paint(o.skin).lathe({{0.055f, s}, {0.05f, s + 0.22f}});
    if (!female) {
        b.paint(o.topTrim);
        // At 0.72 * s the chest has radius 0.18, which the squeeze brings to about 0.130 in front;
        // the pockets at 0.132 lie on that surface and must move if the profile changes.
        for (float x : {-0.08f, 0.08f}) b.box(Vec3(x, 0.72f * s, 0.132f), Vec3(0.07f, 0.07f, 0.012f));
    }
    // The front half of the strap. The back half below has the same points with z negated, so the
    // two meet on the shoulder at z 0, and their lower ends at z 0.06 and -0.06 vanish into the
    // satchel. A point moved in one has to be moved in the other.
    b.paint(kLeather).tube({{-0.18f, s + 0.01f, 0.0f},
                            {-0.12f, s - 0.02f, 0.12f},
                            {0.0f, 0.62f * s, 0.142f},
                            {0.12f, 0.3f * s, 0.125f},
                            {0.19f, 0.0f, 0.06f}},
                           {0.016f, 0.016f, 0.016f, 0.016f, 0.016f});
    b.paint(kLeather).tube({{-0.18f, s + 0.01f, 0.0f},
                            {-0.12f, s - 0.02f, -0.12f},
                            {0.0f, 0.62f * s, -0.142f},
                            {0.12f, 0.3f * s, -0.125f},
                            {0.19f, 0.0f, -0.06f}},
                           {0.016f, 0.016f, 0.016f, 0.016f, 0.016f});
    b.paint(kLeather).box(Vec3(0.2f, -0.06f, 0.0f), Vec3(0.07f, 0.16f, 0.2f));
    // The flap lies on the satchel's outer side: the bag is centred on x 0.2 and 0.07 wide, which
    // puts that side at 0.235.
    b.paint(kDarkLeather).box(Vec3(0.238f, -0.02f, 0.0f), Vec3(0.012f, 0.09f, 0.2f));
}

// Unlike the explorer's, this torso and its hips are one profile, closed at both ends on the axis,
// since both wear the same bandage.
void mummyBody(ModelBuilder& b, const HumanoidRig& r) {
    const float s = r.shoulderY;
    const Vec2 squeeze(1.18f, 0.74f);
    b.paint(kBandage).lathe({{0, -0.15f},
                             {0.15f, -0.13f},
                             {0.17f, -0.02f},
                             {0.16f, 0.4f * s},
                             {0.19f, 0.72f * s},
                             {0.2f, 0.9f * s},
                             {0.15f, s + 0.04f},
                             {0.07f, s + 0.08f},
                             {0, s + 0.09f}},
                            squeeze);
    b.paint(kBandage).lathe({{0.055f, s}, {0.05f, s + 0.22f}});
    // Wrappings, a little askew, and the loose ends.
    b.paint(kBandageDark);
    // Heights written for a shoulder height of 0.5; the loop scales them by s / 0.5, so on a rig
    // with s = 0.6 the wrapping at 0.25 sits at 0.3.
    const float ys[] = {-0.1f, 0.02f, 0.13f, 0.25f, 0.37f};
    int i = 0;
    for (float y : ys) {
        const Mat4 saved = b.placement();
        // The wrapping's height goes into the placement and the band is drawn at 0, so it tilts
        // about its own middle. The counter alternates the tilt: -6 degrees for the first, 7 for
        // the second, and so on.
        b.place(turned(Vec3(0, y * s / 0.5f, 0), (i++ % 2 ? 7.f : -6.f), Vec3(0, 0, 1)));
        // The radius follows the unscaled y, so a taller rig spreads the wrappings without
        // widening them. 0.02 takes the fixed 0.172 of the hips, 0.25 gives 0.168 + 0.05 * 0.2 =
        // 0.178.
        const float rad = y < 0.05f ? 0.172f : 0.168f + 0.05f * (y - 0.05f);
        band(b, 0, rad, 0.028f, squeeze);
        b.place(saved);
    }
    b.place(Mat4(1));
    b.paint(kBandage).box(Vec3(0.1f, -0.2f, 0.11f), Vec3(0.05f, 0.22f, 0.01f));
    b.paint(kBandageDark).box(Vec3(-0.14f, 0.28f, -0.13f), Vec3(0.05f, 0.3f, 0.01f));
}

void witchBody(ModelBuilder& b, const HumanoidRig& r) {
    const float s = r.shoulderY;
    const Vec2 squeeze(1.1f, 0.75f);
    b.paint(kRobe).lathe({{0, -0.05f},
                          {0.15f, 0.0f},
                          {0.14f, 0.4f * s},
                          {0.17f, 0.75f * s},
                          {0.17f, 0.92f * s},
                          {0.13f, s + 0.04f},
                          {0.06f, s + 0.08f},
                          {0, s + 0.09f}},
                         squeeze);
    // The skirt of the robe to the ground, its hem trimmed, and a cord at the waist.
    const float hem = -r.hip + 0.06f;
    // hem lies 0.06 above the ground, which is at -hip. The points run downwards only while 0.6 *
    // hem is below -0.25, that is for a hip height above about 0.48. There is one colour for each
    // of the seven points, so a point added to the profile needs a colour at the same position.
    // The skirt belongs to the body piece, so the legs, which are pieces of their own, move inside
    // it.
    b.paint(kRobe).lathe({{0, 0.12f},
                          {0.16f, 0.1f},
                          {0.22f, -0.25f},
                          {0.3f, 0.6f * hem},
                          {0.36f, hem + 0.05f},
                          {0.37f, hem},
                          {0, hem}},
                         Vec2(1, 0.9f), {kRobe, kRobe, kRobe, kRobe, kRobe, kRobeTrim, kRobeTrim});
    b.paint(kRobeTrim);
    band(b, 0.08f, 0.175f, 0.04f, Vec2(1, 0.9f));
    b.paint(kRobeTrim).tube({{0.05f, 0.06f, 0.15f}, {0.07f, -0.15f, 0.19f}, {0.06f, -0.3f, 0.21f}},
                            {0.012f, 0.012f, 0.01f});
    b.paint(kWitchSkin).lathe({{0.05f, s}, {0.045f, s + 0.22f}});
    // An amulet that glows like her magic.
    b.paint(kMagic, 0.9f).ellipsoid(Vec3(0, s - 0.06f, 0.125f), Vec3(0.03f, 0.04f, 0.02f));
    b.paint(kRobeTrim).tube({{-0.09f, s + 0.05f, 0.07f}, {0, s - 0.03f, 0.12f}, {0.09f, s + 0.05f, 0.07f}},
                            {0.01f, 0.01f, 0.01f});
}

// The kilt, belt and tail hang at fixed distances from the hips, while the chest, collar and neck
// follow the rig's shoulder height.
void jackalBody(ModelBuilder& b, const HumanoidRig& r) {
    const float s = r.shoulderY;
    const Vec2 squeeze(1.2f, 0.75f);
    b.paint(kFur).lathe({{0, -0.08f},
                         {0.15f, -0.05f},
                         {0.15f, 0.35f * s},
                         {0.2f, 0.72f * s},
                         {0.21f, 0.9f * s},
                         {0.16f, s + 0.04f},
                         {0.08f, s + 0.1f},
                         {0, s + 0.11f}},
                        squeeze);
    // A linen kilt with a gold belt, a broad collar of gold and lapis, and a tail.
    b.paint(kLinen).lathe({{0, 0.05f}, {0.17f, 0.04f}, {0.22f, -0.2f}, {0.25f, -0.36f}, {0, -0.36f}},
                          squeeze);
    b.paint(kGold);
    band(b, 0.03f, 0.175f, 0.05f, squeeze);
    b.paint(kGold).box(Vec3(0, -0.16f, 0.17f), Vec3(0.08f, 0.3f, 0.02f));
    // The profile stays at radius 0.1 or more, which leaves the middle open for the neck. The four
    // colours belong to the four points, so the blue falls on the second one, near the outer edge.
    b.paint(kGold).lathe({{0.1f, s + 0.05f}, {0.2f, s + 0.01f}, {0.215f, s - 0.04f}, {0.1f, s - 0.02f}},
                         Vec2(1.15f, 0.85f), {kGold, kLapis, kGold, kGold});
    b.paint(kFurLight).tube({{0, -0.05f, -0.15f}, {0, -0.25f, -0.3f}, {0, -0.5f, -0.36f}, {0, -0.7f, -0.3f}},
                            {0.05f, 0.06f, 0.05f, 0.02f});
    b.paint(kFur).lathe({{0.06f, s}, {0.055f, s + 0.24f}});
}

// The stones of the hips and chest keep fixed heights; only the shoulder slab, the shoulder stones
// and the moss follow the rig. A rig with another shoulder height therefore needs the overlap of
// chest and slab looked at again.
void golemBody(ModelBuilder& b, const HumanoidRig& r) {
    const float s = r.shoulderY;
    b.paint(kStone).rock(Vec3(0, 0.05f, 0), Vec3(0.6f, 0.32f, 0.42f), 0.06f, 1);
    b.paint(kStone).rock(Vec3(0, 0.42f, 0.02f), Vec3(0.86f, 0.55f, 0.56f), 0.07f, 2);
    b.paint(kStoneDark).rock(Vec3(0, s - 0.02f, -0.04f), Vec3(0.7f, 0.22f, 0.5f), 0.08f, 3);
    // The last number of rock is its seed. The sum 4 + side is taken as an int before the cast,
    // giving 3 and 5, so the two shoulders are not built from the same seed.
    for (int side : {-1, 1})
        b.paint(kStone).rock(Vec3(0.38f * static_cast<float>(side), s + 0.02f, 0), Vec3(0.34f, 0.3f, 0.36f),
                             0.1f, static_cast<uint32_t>(4 + side));
    // Cracks in the chest with the fire inside showing, and moss on the shoulders.
    b.paint(kEmber, 1.2f).box(Vec3(-0.08f, 0.45f, 0.295f), Vec3(0.03f, 0.3f, 0.01f));
    // The chest stone is centred on z 0.02 and 0.56 deep, so its front is near 0.30; the cracks at
    // 0.295 lie in that surface and would sink out of sight in a deeper chest.
    b.paint(kEmber, 1.2f).box(Vec3(0.06f, 0.38f, 0.295f), Vec3(0.2f, 0.025f, 0.01f));
    b.paint(kEmber, 1.2f).box(Vec3(0.12f, 0.5f, 0.295f), Vec3(0.025f, 0.18f, 0.01f));
    b.paint(kMoss).rock(Vec3(-0.36f, s + 0.18f, 0), Vec3(0.22f, 0.05f, 0.24f), 0.1f, 9);
    b.paint(kMoss).rock(Vec3(0.2f, s + 0.1f, -0.1f), Vec3(0.25f, 0.05f, 0.3f), 0.1f, 10);
}

// ---- heads (the head's own space: its centre at the origin, the face towards +z) --------------------

void face(ModelBuilder& b, Color skin, Color brows, Color lips, float scale) {
    // Centres and sizes are both multiplied by scale, so the features keep their places on a
    // smaller head. Anything a caller adds afterwards, such as hair, is not scaled and must be
    // sized for the head it goes on.
    b.paint(skin).ellipsoid(Vec3(0), Vec3(0.098f, 0.118f, 0.108f) * scale);
    b.paint(skin).ellipsoid(Vec3(0, -0.06f, 0.025f) * scale, Vec3(0.078f, 0.06f, 0.075f) * scale);
    b.paint(skin).ellipsoid(Vec3(0, -0.015f, 0.105f) * scale, Vec3(0.02f, 0.035f, 0.03f) * scale);
    for (float x : {-0.097f, 0.097f})
        b.paint(skin).ellipsoid(Vec3(x, -0.005f, -0.005f) * scale, Vec3(0.018f, 0.032f, 0.022f) * scale);
    for (float x : {-0.038f, 0.038f}) {
        b.paint(kEyeWhite).ellipsoid(Vec3(x, 0.012f, 0.1f) * scale, Vec3(0.022f, 0.015f, 0.012f) * scale);
        // The pupil has to reach further forward than the white: its front is at 0.109 + 0.006 =
        // 0.115 against 0.1 + 0.012 = 0.112.
        b.paint(kInk).ellipsoid(Vec3(x, 0.012f, 0.109f) * scale, Vec3(0.011f, 0.012f, 0.006f) * scale);
        b.paint(brows).box(Vec3(x * 1.05f, 0.043f, 0.103f) * scale, Vec3(0.036f, 0.01f, 0.012f) * scale);
    }
    b.paint(lips).box(Vec3(0, -0.058f, 0.097f) * scale, Vec3(0.04f, 0.009f, 0.012f) * scale);
}

// The face is shared and the hair and headgear differ. The female branch returns early, so the hat
// below is the male explorer's alone.
void explorerHead(ModelBuilder& b, bool female) {
    const Outfit& o = female ? kFemale : kMale;
    face(b, o.skin, o.hair, o.lips, female ? 0.96f : 1.f);
    if (female) {
        // Hair over the crown and the back, a fringe swept aside, and a ponytail.
        b.paint(o.hair).ellipsoid(Vec3(0, 0.03f, -0.022f), Vec3(0.106f, 0.122f, 0.112f));
        b.paint(o.hair).ellipsoid(Vec3(0.03f, 0.075f, 0.06f), Vec3(0.07f, 0.035f, 0.045f));
        b.paint(o.hair).tube(
            {{0, 0.06f, -0.11f}, {0, -0.02f, -0.16f}, {0, -0.14f, -0.17f}, {0, -0.24f, -0.15f}},
            {0.035f, 0.04f, 0.032f, 0.015f});
        b.paint(o.topTrim);
        band(b, 0, 0.038f, 0.02f);
        // The ring's axis is y until the 60 degree turn about x points it backwards and down, the
        // way the ponytail leaves the head; its centre is the ponytail's first point.
        b.place(turned(Vec3(0, 0.06f, -0.11f), 60, Vec3(1, 0, 0)));
        band(b, 0, 0.04f, 0.02f);
        // Needed before this early return too, or the builder would be left tilted.
        b.place(Mat4(1));
        return;
    }
    // Short hair, then the brimmed hat with its band, tipped back a little.
    b.paint(o.hair).ellipsoid(Vec3(0, 0.025f, -0.012f), Vec3(0.102f, 0.105f, 0.11f));
    // A negative turn about x lifts the front of the brim and leans the crown back: at z 0.2 *
    // 1.12 = 0.224 the brim rises by about 0.031. Brim, crown and band are all drawn under this
    // placement, so they tilt as one.
    b.place(turned(Vec3(0, 0.055f, -0.005f), -8, Vec3(1, 0, 0)));
    b.paint(Color{0.45f, 0.32f, 0.19f, 1})
        .lathe({{0.2f, 0.0f}, {0.205f, 0.012f}, {0.12f, 0.022f}, {0, 0.022f}}, Vec2(1, 1.12f));
    b.paint(Color{0.45f, 0.32f, 0.19f, 1})
        .lathe({{0.118f, 0.0f}, {0.113f, 0.09f}, {0.095f, 0.125f}, {0, 0.115f}}, Vec2(1, 1.1f));
    b.paint(kDarkLeather);
    band(b, 0.028f, 0.12f, 0.026f, Vec2(1, 1.1f));
    b.place(Mat4(1));
}

void mummyHead(ModelBuilder& b) {
    b.paint(kBandage).ellipsoid(Vec3(0), Vec3(0.105f, 0.125f, 0.112f));
    b.paint(kBandage).ellipsoid(Vec3(0, -0.06f, 0.025f), Vec3(0.08f, 0.062f, 0.078f));
    // Wrappings at all angles, a dark slit with two embers for eyes.
    int i = 0;
    // Each pass sets a whole new placement instead of adding to the last one, so the tilts of -9
    // and 12 degrees do not pile up.
    for (float y : {-0.07f, -0.02f, 0.05f, 0.09f}) {
        b.place(turned(Vec3(0, y, 0), (i++ % 2 ? 12.f : -9.f), Vec3(0, 0, 1)));
        b.paint(kBandageDark);
        // The radius is that of a level slice through the head, 0.125 tall from its centre, plus
        // 0.004 to lie on top. At y 0.09 the root is of 1 - 0.518 = 0.482, which gives 0.075 +
        // 0.004 = 0.079. The floor of 0.2 keeps the root real and the ring from shrinking to
        // nothing near the crown; it takes hold beyond about 0.112, further out than the heights
        // used here.
        band(b, 0, 0.108f * std::sqrt(std::max(0.2f, 1.f - (y / 0.125f) * (y / 0.125f))) + 0.004f, 0.018f,
             Vec2(1, 1.06f));
    }
    b.place(Mat4(1));
    b.paint(kInk).box(Vec3(0, 0.015f, 0.098f), Vec3(0.12f, 0.035f, 0.03f));
    // The slit's front is at 0.098 + 0.015 = 0.113 and the embers reach 0.118, so they show in
    // front of the dark.
    for (float x : {-0.038f, 0.038f})
        b.paint(kMummyRed, 1.5f).ellipsoid(Vec3(x, 0.015f, 0.112f), Vec3(0.018f, 0.011f, 0.006f));
}

// Built on the same face as the explorers at 0.95 of its size, with the nose, chin, hair and hat
// laid over it.
void witchHead(ModelBuilder& b) {
    face(b, kWitchSkin, kInk, Color{0.3f, 0.2f, 0.25f, 1}, 0.95f);
    // The hooked nose and pointed chin, hair hanging grey, and the tall hat whose tip bends back.
    b.paint(kWitchSkin)
        .tube({{0, 0.0f, 0.1f}, {0, -0.03f, 0.15f}, {0, -0.06f, 0.16f}}, {0.02f, 0.016f, 0.01f});
    b.paint(kWitchSkin).ellipsoid(Vec3(0, -0.11f, 0.06f), Vec3(0.03f, 0.035f, 0.03f));
    b.paint(kWitchHair).ellipsoid(Vec3(0, 0.02f, -0.025f), Vec3(0.103f, 0.118f, 0.106f));
    for (float x : {-0.085f, -0.05f, 0.05f, 0.085f})
        b.paint(kWitchHair)
            .tube({{x, 0.0f, -0.04f}, {x * 1.2f, -0.12f, -0.05f}, {x * 1.25f, -0.22f, -0.06f}},
                  {0.022f, 0.02f, 0.008f});
    // Everything down to the reset is drawn in the hat's own space, with its brim at height 0. The
    // bent tip starts at 0.33, inside a cone that closes at 0.36, so the join is hidden.
    b.place(turned(Vec3(0, 0.06f, -0.01f), -6, Vec3(1, 0, 0)));
    b.paint(kRobe).lathe({{0.25f, 0.0f}, {0.25f, 0.015f}, {0.12f, 0.03f}, {0, 0.03f}});
    b.paint(kRobe).lathe({{0.125f, 0.0f}, {0.1f, 0.12f}, {0.065f, 0.24f}, {0.03f, 0.34f}, {0, 0.36f}});
    b.paint(kRobeTrim);
    band(b, 0.035f, 0.124f, 0.03f);
    b.paint(kRobe).tube({{0, 0.33f, 0}, {0, 0.4f, -0.05f}, {0, 0.42f, -0.13f}}, {0.028f, 0.018f, 0.006f});
    b.place(Mat4(1));
    // Drawn after the reset, as the eyes belong to the head and not to the tilted hat. They cover
    // the dark pupils that face() made: those reach 0.115 * 0.95 = 0.109 and these 0.104 + 0.006 =
    // 0.110, so a change of the face's scale must be matched here.
    for (float x : {-0.036f, 0.036f})
        b.paint(Color{0.85f, 1.f, 0.3f, 1}, 1.2f)
            .ellipsoid(Vec3(x, 0.012f, 0.104f), Vec3(0.01f, 0.011f, 0.006f));
}

void jackalHead(ModelBuilder& b) {
    b.paint(kFur).ellipsoid(Vec3(0, 0.01f, -0.01f), Vec3(0.1f, 0.105f, 0.11f));
    // The long muzzle with its dark nose, tall pointed ears, and a gold-striped headcloth at the back.
    b.paint(kFur).tube({{0, -0.01f, 0.05f}, {0, -0.03f, 0.15f}, {0, -0.045f, 0.24f}}, {0.06f, 0.045f, 0.03f});
    b.paint(kFurLight).tube({{0, -0.06f, 0.06f}, {0, -0.065f, 0.2f}}, {0.04f, 0.022f});
    b.paint(kInk).ellipsoid(Vec3(0, -0.035f, 0.27f), Vec3(0.022f, 0.018f, 0.018f));
    for (int side : {-1, 1}) {
        const float x = 0.055f * static_cast<float>(side);
        // The sign follows the side, so both ears lean outwards by 14 degrees; the tip, 0.21 up,
        // ends about 0.05 further out than the root. The placement is reset inside the loop
        // because the eye that follows is given in head space.
        b.place(glm::rotate(moved(Vec3(x, 0.07f, -0.03f)), glm::radians(-14.f * static_cast<float>(side)),
                            Vec3(0, 0, 1)));
        b.paint(kFur).lathe({{0.045f, 0.0f}, {0.035f, 0.08f}, {0.015f, 0.17f}, {0, 0.21f}}, Vec2(1, 0.45f));
        b.place(Mat4(1));
        b.paint(Color{1.f, 0.75f, 0.2f, 1}, 1.3f)
            .ellipsoid(Vec3(x * 0.75f, 0.03f, 0.088f), Vec3(0.016f, 0.01f, 0.008f));
    }
    // Four points and four colours in step, as in the collar; the last point lies on the axis and
    // closes the cloth underneath.
    b.paint(kGold).lathe({{0.118f, -0.01f}, {0.13f, -0.08f}, {0.15f, -0.2f}, {0.0f, -0.2f}}, Vec2(1, 0.8f),
                         {kGold, kLapis, kGold, kGold});
    b.place(moved(Vec3(0, 0, -0.04f)));
    b.paint(kLapis);
    band(b, 0.04f, 0.107f, 0.018f);
    b.place(Mat4(1));
}

// Skull, brow and jaw are separate stones with seeds of their own. The skull's front is at 0.02 +
// 0.15 = 0.17, so the brow at z 0.16 and the jaw at 0.15 stick out of it.
void golemHead(ModelBuilder& b) {
    b.paint(kStone).rock(Vec3(0, 0, 0.02f), Vec3(0.32f, 0.26f, 0.3f), 0.08f, 20);
    b.paint(kStoneDark).rock(Vec3(0, 0.07f, 0.16f), Vec3(0.3f, 0.07f, 0.06f), 0.1f, 21);
    b.paint(kStoneDark).rock(Vec3(0, -0.09f, 0.15f), Vec3(0.2f, 0.08f, 0.05f), 0.1f, 22);
    // Centred on z 0.178, just in front of the skull and beneath the overhanging brow.
    for (float x : {-0.075f, 0.075f})
        b.paint(kEmber, 1.6f).box(Vec3(x, 0.02f, 0.178f), Vec3(0.06f, 0.035f, 0.02f));
}

// ---- arms (the shoulder at the origin, the arm hanging down -y; the hand at -arm) -------------------

void explorerArm(ModelBuilder& b, const HumanoidRig& r, float side, bool female) {
    const Outfit& o = female ? kFemale : kMale;
    // Lengths down the arm are shares of A, so joints and hand move with the rig, while
    // thicknesses stay fixed. ox shifts the arm outwards from the joint: 0.025 to the right for
    // side 1, to the left for -1.
    const float A = r.arm, ox = 0.025f * side;
    b.paint(o.skin).tube({{ox, -0.02f, 0}, {ox * 1.1f, -0.45f * A, 0}, {ox * 1.1f, -0.85f * A, 0.015f}},
                         {0.06f, 0.05f, 0.041f});
    if (female) {
        b.paint(o.top).ellipsoid(Vec3(ox * 0.6f, -0.01f, 0), Vec3(0.066f, 0.06f, 0.068f));
    } else {
        // The sleeve rolled up above the elbow.
        b.paint(o.top).tube({{ox, 0.0f, 0}, {ox * 1.05f, -0.32f * A, 0}}, {0.07f, 0.062f});
        b.paint(o.topTrim);
        // band() draws round x = 0, so the placement has to bring it onto the arm's shifted axis.
        b.place(moved(Vec3(ox * 1.05f, 0, 0)));
        band(b, -0.32f * A, 0.064f, 0.04f);
        b.place(Mat4(1));
    }
    // A leather bracer and the hand, its fingers curled round what it holds.
    b.paint(kLeather).tube({{ox * 1.1f, -0.72f * A, 0.01f}, {ox * 1.1f, -0.86f * A, 0.016f}},
                           {0.05f, 0.048f});
    b.paint(o.skin).ellipsoid(Vec3(ox * 1.1f, -A + 0.02f, 0.015f), Vec3(0.045f, 0.06f, 0.052f));
    // Subtracting 0.03 * side puts this on the inner side of either hand: for side 1 its centre is
    // at 0.0275 - 0.03 = -0.0025.
    b.paint(o.skin).ellipsoid(Vec3(ox * 1.1f - 0.03f * side, -A + 0.04f, 0.04f), Vec3(0.018f, 0.03f, 0.018f));
}

void mummyArm(ModelBuilder& b, const HumanoidRig& r, float side) {
    const float A = r.arm, ox = 0.035f * side;
    b.paint(kBandage).tube({{ox, 0.0f, 0}, {ox * 1.1f, -0.45f * A, 0}, {ox * 1.1f, -0.88f * A, 0.015f}},
                           {0.075f, 0.058f, 0.048f});
    b.place(moved(Vec3(ox * 1.1f, 0, 0)));
    b.paint(kBandageDark);
    // Heights written for an arm of 0.62 and stretched to this rig's. The radius shrinks with the
    // unscaled y as the arm tapers: -0.48 gives 0.07 - 0.0144 = 0.056.
    for (float y : {-0.12f, -0.3f, -0.48f, -0.66f}) band(b, y * A / 0.62f, 0.07f - 0.03f * (-y), 0.022f);
    b.place(Mat4(1));
    b.paint(kBandage).ellipsoid(Vec3(ox * 1.1f, -A + 0.02f, 0.015f), Vec3(0.05f, 0.065f, 0.055f));
    for (float dx : {-0.025f, 0.0f, 0.025f})
        b.paint(kBandageDark)
            .tube({{ox * 1.1f + dx, -A - 0.02f, 0.03f}, {ox * 1.1f + dx, -A - 0.07f, 0.04f}},
                  {0.013f, 0.01f});
    // A loose end flapping from the forearm.
    b.paint(kBandage).box(Vec3(ox * 1.4f + 0.02f * side, -0.62f * A, -0.04f), Vec3(0.01f, 0.16f, 0.04f));
}

// For this kind the rig's arm length reaches to the tip of the staff and not to the hand, so the
// hand has a fixed place 0.56 below the shoulder. Without the staff the length is not used at all.
void witchArm(ModelBuilder& b, const HumanoidRig& r, float side, bool staff) {
    const float ox = 0.03f * side, hand = 0.56f;
    b.paint(kRobe).tube({{ox, 0.0f, 0}, {ox * 1.1f, -0.26f, 0}, {ox * 1.2f, -0.47f, 0.01f}},
                        {0.07f, 0.06f, 0.07f});
    b.paint(kRobeTrim).lathe({{0.06f, -0.48f}, {0.085f, -0.5f}, {0.05f, -0.5f}}, Vec2(1));
    b.paint(kWitchSkin).ellipsoid(Vec3(ox * 1.2f, -hand, 0.015f), Vec3(0.04f, 0.055f, 0.045f));
    if (!staff) return;
    // A gnarled staff through the hand, its head curled round the magic at the tip.
    const float tip = -r.arm;
    // The shaft wavers by 0.01 to either side to look grown. Its points run downwards only if tip
    // + 0.07 lies below -0.7, so the rig's arm must be longer than 0.77.
    b.paint(kWood).tube({{ox * 1.2f, -0.3f, 0.02f},
                         {ox * 1.2f + 0.01f, -0.5f, 0.02f},
                         {ox * 1.2f - 0.01f, -0.7f, 0.025f},
                         {ox * 1.2f, tip + 0.07f, 0.02f}},
                        {0.022f, 0.02f, 0.022f, 0.025f});
    // Starts exactly where the shaft ends and bows 0.06 sideways round the tip, ending as far
    // below it as it began above.
    b.paint(kWood).tube(
        {{ox * 1.2f, tip + 0.07f, 0.02f}, {ox * 1.2f + 0.06f, tip, 0.02f}, {ox * 1.2f, tip - 0.07f, 0.02f}},
        {0.018f, 0.016f, 0.012f});
    (void)r;
}

void jackalArm(ModelBuilder& b, const HumanoidRig& r, float side) {
    const float A = r.arm, ox = 0.04f * side;
    b.paint(kFur).tube({{ox, 0.0f, 0}, {ox * 1.1f, -0.45f * A, 0}, {ox * 1.1f, -0.85f * A, 0.015f}},
                       {0.08f, 0.06f, 0.048f});
    b.place(moved(Vec3(ox * 1.1f, 0, 0)));
    b.paint(kGold);
    band(b, -0.72f * A, 0.052f, 0.06f);
    b.paint(kLapis);
    // The blue ring lies on the gold one: slightly wider in radius, 0.054 against 0.052, so it is
    // not hidden, and only 0.015 tall against 0.06, so gold shows above and below.
    band(b, -0.72f * A, 0.054f, 0.015f);
    b.paint(kGold);
    band(b, -0.2f * A, 0.074f, 0.035f);
    b.place(Mat4(1));
    b.paint(kFur).ellipsoid(Vec3(ox * 1.1f, -A + 0.02f, 0.015f), Vec3(0.05f, 0.06f, 0.055f));
    for (float dx : {-0.028f, 0.0f, 0.028f})
        b.paint(kEyeWhite).tube({{ox * 1.1f + dx, -A - 0.01f, 0.04f}, {ox * 1.1f + dx, -A - 0.06f, 0.06f}},
                                {0.01f, 0.003f});
}

// The flag stands for the right arm: it adds the hammer and also picks the seeds, so the two arms
// are built from different stones. The stones keep fixed heights; the rig's arm length only says
// how far down the hammer's head hangs.
void golemArm(ModelBuilder& b, const HumanoidRig& r, float side, bool hammer) {
    const float ox = 0.08f * side;
    b.paint(kStone).rock(Vec3(ox, -0.18f, 0), Vec3(0.26f, 0.38f, 0.26f), 0.08f, hammer ? 30 : 31);
    b.paint(kStoneDark).rock(Vec3(ox, -0.46f, 0.01f), Vec3(0.22f, 0.3f, 0.22f), 0.08f, hammer ? 32 : 33);
    b.paint(kStone).rock(Vec3(ox, -0.7f, 0.02f), Vec3(0.25f, 0.2f, 0.25f), 0.1f, hammer ? 34 : 35);
    if (!hammer) return;
    // The hammer: a haft through the fist and a block of stone bound with bronze at the claw.
    const float head = -r.arm;
    // The haft begins inside the fist and ends 0.1 above the head's centre, within a block 0.3
    // tall. It points downwards only for an arm longer than 0.65.
    b.paint(kWood).tube({{ox, -0.55f, 0.02f}, {ox, head + 0.1f, 0.02f}}, {0.04f, 0.045f});
    b.paint(kStoneDark).rock(Vec3(ox, head, 0.02f), Vec3(0.5f, 0.3f, 0.32f), 0.05f, 36);
    // A little taller and deeper than the block, 0.32 by 0.34 against 0.3 by 0.32, so the binding
    // stands out by about 0.01 all round.
    b.paint(kBrass).box(Vec3(ox, head, 0.02f), Vec3(0.12f, 0.32f, 0.34f));
}

// ---- legs (the hip at the origin, the leg hanging down -y to the ground at -hip) --------------------

void bootedLeg(ModelBuilder& b, const HumanoidRig& r, Color trousers, Color boots, float width) {
    const float H = r.hip;
    // The trousers end at -0.8 * H, inside boots that reach up to -0.71 * H, so no gap shows.
    // width thins the trousers alone: 0.93 brings the thigh from 0.088 to 0.082, and the boots fit
    // either leg.
    b.paint(trousers).tube({{0, 0.02f, 0}, {0, -0.47f * H, 0.012f}, {0, -0.8f * H, -0.01f}},
                           {0.088f * width, 0.066f * width, 0.055f * width});
    b.paint(boots).lathe(
        {{0.062f, -0.92f * H}, {0.066f, -0.82f * H}, {0.07f, -0.72f * H}, {0.06f, -0.71f * H}},
        Vec2(1, 1.05f));
    // The centre is one vertical radius above -H, so the foot rests on the ground whatever the
    // leg's length.
    b.paint(boots).ellipsoid(Vec3(0, -H + 0.05f, 0.045f), Vec3(0.056f, 0.05f, 0.12f));
    b.paint(kInk).box(Vec3(0, -H + 0.012f, 0.045f), Vec3(0.11f, 0.024f, 0.25f));
}

void mummyLeg(ModelBuilder& b, const HumanoidRig& r) {
    const float H = r.hip;
    b.paint(kBandage).tube({{0, 0.02f, 0}, {0, -0.47f * H, 0.012f}, {0, -0.88f * H, -0.01f}},
                           {0.09f, 0.068f, 0.055f});
    b.paint(kBandageDark);
    // These are shares of the leg's length already, so they need no rescaling. The radius tapers
    // with them, from 0.080 at the top wrapping to 0.059 at the lowest.
    for (float y : {-0.15f, -0.35f, -0.55f, -0.75f}) band(b, y * H, 0.085f - 0.035f * (-y), 0.025f);
    b.paint(kBandage).ellipsoid(Vec3(0, -H + 0.045f, 0.04f), Vec3(0.055f, 0.045f, 0.11f));
}

// The leg starts 0.1 below the hip, as the robe's skirt hides everything above.
void witchLeg(ModelBuilder& b, const HumanoidRig& r) {
    const float H = r.hip;
    b.paint(Color{0.12f, 0.1f, 0.12f, 1})
        .tube({{0, -0.1f, 0}, {0, -0.5f * H, 0.01f}, {0, -0.88f * H, 0}}, {0.07f, 0.055f, 0.045f});
    b.paint(kInk).tube({{0, -H + 0.04f, -0.04f}, {0, -H + 0.035f, 0.08f}, {0, -H + 0.07f, 0.16f}},
                       {0.05f, 0.04f, 0.012f});
}

void jackalLeg(ModelBuilder& b, const HumanoidRig& r) {
    const float H = r.hip;
    // The knee is pushed forwards to z 0.04 and the joint below it back to -0.04, which gives the
    // bent hind leg of a dog.
    b.paint(kFur).tube(
        {{0, 0.02f, 0}, {0, -0.45f * H, 0.04f}, {0, -0.75f * H, -0.04f}, {0, -0.92f * H, 0.0f}},
        {0.095f, 0.07f, 0.05f, 0.045f});
    b.paint(kFur).ellipsoid(Vec3(0, -H + 0.04f, 0.05f), Vec3(0.055f, 0.04f, 0.1f));
    for (float dx : {-0.025f, 0.0f, 0.025f})
        b.paint(kEyeWhite).tube({{dx, -H + 0.03f, 0.13f}, {dx, -H + 0.01f, 0.17f}}, {0.01f, 0.003f});
    b.paint(kGold);
    band(b, -0.86f * H, 0.05f, 0.04f);
}

// Each leg takes three seeds in a row, 40 to 42 on the left and 50 to 52 on the right, so a fourth
// stone fits in without a clash.
void golemLeg(ModelBuilder& b, const HumanoidRig& r, float side) {
    const float H = r.hip;
    const uint32_t seed = side < 0 ? 40 : 50;
    b.paint(kStone).rock(Vec3(0, -0.25f * H, 0), Vec3(0.3f, 0.48f * H, 0.3f), 0.07f, seed);
    // Thigh and shin overlap by 0.01 * H. The shin ends at -0.88 * H and the foot's top is 0.14
    // above the ground, so the two stay joined for a hip height up to about 1.16.
    b.paint(kStoneDark).rock(Vec3(0, -0.68f * H, 0.01f), Vec3(0.26f, 0.4f * H, 0.26f), 0.07f, seed + 1);
    b.paint(kStone).rock(Vec3(0, -H + 0.07f, 0.06f), Vec3(0.3f, 0.14f, 0.4f), 0.08f, seed + 2);
}

// Builds one mesh afresh, with no cache; piece() calls it once for each key. It must not call
// piece() in turn, because the caller holds that function's mutex, which cannot be locked twice.
ModelMeshRef make(CharacterKind kind, CharacterBodies::Piece piece, int detail) {
    ModelBuilder b(CharacterBodies::segments(detail));
    const HumanoidRig& r = CharacterClips::rig(kind);
    const bool female = kind == CharacterKind::FemaleExplorer;
    // -1 for the left limbs and 1 otherwise; body and head get 1 too but make no use of it. The
    // same sign decides which arm holds the witch's staff or the golem's hammer: the right one.
    const float side = piece == CharacterBodies::ArmLeft || piece == CharacterBodies::LegLeft ? -1.f : 1.f;
    const bool right = side > 0;
    switch (piece) {
        case CharacterBodies::Body:
            switch (kind) {
                case CharacterKind::Mummy:
                    mummyBody(b, r);
                    break;
                case CharacterKind::Witch:
                    witchBody(b, r);
                    break;
                case CharacterKind::Jackal:
                    jackalBody(b, r);
                    break;
                case CharacterKind::Golem:
                    golemBody(b, r);
                    break;
                default:
                    explorerBody(b, r, female);
                    break;
            }
            break;
        case CharacterBodies::Head:
            switch (kind) {
                case CharacterKind::Mummy:
                    mummyHead(b);
                    break;
                case CharacterKind::Witch:
                    witchHead(b);
                    break;
                case CharacterKind::Jackal:
                    jackalHead(b);
                    break;
                case CharacterKind::Golem:
                    golemHead(b);
                    break;
                default:
                    explorerHead(b, female);
                    break;
            }
            break;
        case CharacterBodies::ArmLeft:
        case CharacterBodies::ArmRight:
            switch (kind) {
                case CharacterKind::Mummy:
                    mummyArm(b, r, side);
                    break;
                case CharacterKind::Witch:
                    witchArm(b, r, side, right);
                    break;
                case CharacterKind::Jackal:
                    jackalArm(b, r, side);
                    break;
                case CharacterKind::Golem:
                    golemArm(b, r, side, right);
                    break;
                default:
                    explorerArm(b, r, side, female);
                    break;
            }
            break;
        case CharacterBodies::LegLeft:
        // Only the golem's legs depend on the side. For the other kinds left and right come out
        // alike, though each is built and cached under its own piece.
        case CharacterBodies::LegRight:
            switch (kind) {
                case CharacterKind::Mummy:
                    mummyLeg(b, r);
                    break;
                case CharacterKind::Witch:
                    witchLeg(b, r);
                    break;
                case CharacterKind::Jackal:
                    jackalLeg(b, r);
                    break;
                case CharacterKind::Golem:
                    golemLeg(b, r, side);
                    break;
                default:
                    bootedLeg(b, r, outfit(kind).legs, outfit(kind).boots, female ? 0.93f : 1.f);
                    break;
            }
            break;
    }
    return b.build();
}

}  // namespace

// Gives a shared mesh, built on the first request for it. The kind and detail are settled before
// the cache is searched, so requests that mean the same mesh find the same entry.
ModelMeshRef CharacterBodies::piece(CharacterKind kind, Piece piece, int detail) {
    if (!explorer(kind) && kind != CharacterKind::Mummy && kind != CharacterKind::Witch &&
        kind != CharacterKind::Jackal && kind != CharacterKind::Golem)
        kind = CharacterKind::MaleExplorer;
    // Two levels exist: -3 becomes 0, and 5 becomes 1.
    detail = detail <= 0 ? 0 : 1;
    static std::mutex lock;
    static std::map<std::tuple<CharacterKind, Piece, int>, ModelMeshRef> made;
    // Held while the mesh is built as well, so two threads asking for the same piece cannot both
    // build it; a thread after another piece waits meanwhile.
    std::lock_guard<std::mutex> hold(lock);
    // A new key gets an empty ref, which the next line fills. Should building throw, the ref stays
    // empty and the next call tries again.
    ModelMeshRef& mesh = made[{kind, piece, detail}];
    if (!mesh) mesh = make(kind, piece, detail);
    return mesh;
}

// The origin is a point on the shaft, with 0.15 of wood below it and the glowing top 0.51 above,
// so the torch is placed by its grip.
ModelMeshRef CharacterBodies::torch(int detail) {
    static std::mutex lock;
    static std::array<ModelMeshRef, kDetails> made;
    std::lock_guard<std::mutex> hold(lock);
    // Index 0 or 1 only, so kDetails must be at least two.
    ModelMeshRef& mesh = made[detail <= 0 ? 0 : 1];
    if (mesh) return mesh;
    // The multiplication comes first: 20 segments give 40 / 3 = 13, where 2 / 3 alone would be 0
    // in whole numbers.
    ModelBuilder b(segments(detail) * 2 / 3);
    b.paint(kWood).lathe({{0.018f, -0.15f}, {0.022f, 0.0f}, {0.026f, 0.3f}, {0.03f, 0.36f}, {0, 0.36f}});
    b.paint(Color{0.22f, 0.14f, 0.08f, 1})
        .lathe({{0.036f, 0.33f}, {0.048f, 0.37f}, {0.052f, 0.44f}, {0.042f, 0.5f}, {0, 0.5f}});
    b.paint(Color{0.4f, 0.25f, 0.12f, 1});
    // Both bindings lie just outside the cloth, which has radius 0.048 at height 0.37 and about
    // 0.051 at 0.43.
    band(b, 0.37f, 0.05f, 0.012f);
    band(b, 0.43f, 0.054f, 0.012f);
    // Starts at 0.495, under the cloth's top at 0.5, and rises 0.01 above it.
    b.paint(kEmber, 0.8f).lathe({{0.035f, 0.495f}, {0.03f, 0.51f}, {0, 0.51f}});
    mesh = b.build();
    return mesh;
}

// The cache is keyed by the exact radius and does not shrink, so callers should keep to a few
// fixed values: radii that differ in the last digit make separate meshes. NaN must not be passed,
// as it breaks the map's ordering.
ModelMeshRef CharacterBodies::shadow(float radius) {
    static std::mutex lock;
    static std::map<float, ModelMeshRef> made;
    std::lock_guard<std::mutex> hold(lock);
    ModelMeshRef& mesh = made[radius];
    if (mesh) return mesh;
    // A fixed count of segments, so one mesh serves every level of detail.
    ModelBuilder b(16);
    b.paint(Color{0, 0, 0, 1}).softDisc(radius, 0.6f);
    mesh = b.build();
    return mesh;
}
