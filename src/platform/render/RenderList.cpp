/*
 * Works out on the CPU what one frame draws. build() empties the lists, reads the camera, picks
 * the point lights, lets the rigs pose, then gathers shapes, models and particles. A light mask
 * holds indices into pointLights, so the lights are chosen before any shape is added and keep
 * their order afterwards. Poses change only the matrices worldMatrix() returns, and last for one
 * build. Each opaque instance is stored beside a sort key, from which sortOpaqueRuns() later makes
 * runs that share lights and texturing.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/RenderWorld.h"

namespace platform {

namespace {
// Gamma 2, matching the shaders' square root on the way out.
float srgbToLinear(float c) {
    // Squaring would turn a negative channel positive, so it is cut to 0 first. 0.5 becomes 0.25,
    // and values above 1 grow.
    return c <= 0 ? 0 : c * c;
}

// glm indexes a matrix as m[column][row], so a row has to be gathered from all four columns.
Vec4 row(const Mat4& m, int i) {
    return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
}

// Planes of the view volume (inside: dot(plane, (p, 1)) >= 0), normalised so that distances are true.
std::array<Vec4, 6> frustumPlanes(const Mat4& vp) {
    Vec4 r0 = row(vp, 0), r1 = row(vp, 1), r2 = row(vp, 2), r3 = row(vp, 3);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each inequality
    // is one plane: x >= -w gives r3 + r0, x <= w gives r3 - r0.
    std::array<Vec4, 6> p{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Only the normal's length divides, not that of all four components. dot(plane, (p, 1)) is
    // then a distance in world units and can be compared with a radius.
    for (auto& q : p) q /= glm::length(Vec3(q));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane: with radius 2, a centre 1.5 behind
// still passes, 2.5 does not. A sphere just outside a corner may pass too, which costs a draw but
// never loses a visible shape.
bool sphereVisible(const std::array<Vec4, 6>& planes, Vec3 c, float r) {
    for (const auto& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
}
}  // namespace

Vec3 RenderList::toLinear(const Color& c) {
    return Vec3(srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b));
}

// A second pose for the same part replaces the first; they do not add up.
void RenderList::setPose(const Object& part, Quat delta, Vec3 offset) {
    poses_[&part] = Pose{delta, offset};
}

// Bits are read from the lowest up, and pointLights is sorted by nearness, so the farthest lights
// drop out when more than kMaxPointLights are set. Mask 22 (binary 10110) writes 1, 2, 4 and
// returns 3; the rest of `out` is left unwritten.
int RenderList::lightsOf(LightMask mask, uint8_t (&out)[kMaxPointLights]) {
    int n = 0;
    for (int i = 0; i < kMaxLightsInView && n < kMaxPointLights && mask; ++i, mask >>= 1)
        if (mask & 1u) out[n++] = static_cast<uint8_t>(i);
    return n;
}

RenderList::LightMask RenderList::lightsReaching(Vec3 centre, float radius) const {
    LightMask mask = 0;
    for (size_t i = 0; i < pointLights.size(); ++i) {
        // Two spheres meet when their centres are closer than the sum of their radii; comparing
        // squares saves the root.
        const float reach = pointLights[i].range + radius;
        const Vec3 d = pointLights[i].position - centre;
        if (glm::dot(d, d) < reach * reach) mask |= LightMask{1} << i;
    }
    return mask;
}

// A tile of a floor is flat: its bounding sphere reaches far above and below it, so a light above
// the floor whose range ends short of it would still be counted. The box itself is measured instead,
// unless its axes are not square to each other (a scaled parent turned under it), where the sphere
// stands in.
RenderList::LightMask RenderList::lightsReachingBox(const Mat4& box) const {
    const Vec3 centre(box[3]);
    Vec3 axis[3];
    float half[3];
    for (int a = 0; a < 3; ++a) {
        // The columns are the edges of a unit box after the transform, so their lengths are its
        // full sides in world units.
        const float length = glm::length(Vec3(box[a]));
        axis[a] = length > 0 ? Vec3(box[a]) / length : Vec3(0);
        half[a] = 0.5f * length;
    }
    const float skew = std::max({std::abs(glm::dot(axis[0], axis[1])), std::abs(glm::dot(axis[0], axis[2])),
                                 std::abs(glm::dot(axis[1], axis[2]))});
    if (skew > 1e-3f) return lightsReaching(centre, glm::length(Vec3(half[0], half[1], half[2])));
    LightMask mask = 0;
    for (size_t i = 0; i < pointLights.size(); ++i) {
        const Vec3 d = pointLights[i].position - centre;
        float outside2 = 0;  // squared distance from the light to the nearest point of the box
        for (int a = 0; a < 3; ++a) {
            // How far the light lies past the box's face along this axis; between the two faces it
            // adds nothing. For a 4 x 1 x 4 tile and a light 6 above its centre with range 5,
            // beyond is 5.5, and 30.25 is not below 25: not lit. The bounding sphere (radius about
            // 2.87) would have counted it.
            const float beyond = std::abs(glm::dot(d, axis[a])) - half[a];
            if (beyond > 0) outside2 += beyond * beyond;
        }
        if (outside2 < pointLights[i].range * pointLights[i].range) mask |= LightMask{1} << i;
    }
    return mask;
}

// The two lists must grow together: sortOpaqueRuns() finds an instance's key by its position.
void RenderList::addOpaque(size_t b, const ShapeInstance& instance, SortKey key) {
    opaque[b].push_back(instance);
    sortKeys_[b].push_back(key);
}

// Each tile of a large box counts as one; models and sprites are not counted.
size_t RenderList::drawnShapes() const {
    size_t n = translucent.size();
    for (const auto& v : opaque) n += v.size();
    return n;
}

// Once any pose is set, every object's matrix is rebuilt here through its chain of parents, so an
// unposed hand still follows a posed arm. The cache spares shared parents the repeated work.
Mat4 RenderList::worldMatrix(const Object& o) {
    if (poses_.empty()) return o.localToWorld();
    auto cached = posedCache_.find(&o);
    if (cached != posedCache_.end()) return cached->second;
    Vec3 position = o.localPosition();
    Quat rotation = o.localRotation();
    auto pose = poses_.find(&o);
    if (pose != poses_.end()) {
        position += pose->second.offset;
        // Multiplying on the right turns the part about its own axes, after its local rotation;
        // the offset is in the parent's space.
        rotation = rotation * pose->second.delta;
    }
    Mat4 local =
        glm::translate(Mat4(1), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1), o.localScale());
    Mat4 world = o.parent() ? worldMatrix(*o.parent()) * local : local;
    posedCache_.emplace(&o, world);
    return world;
}

void RenderList::build(Engine& engine, int width, int height) {
    reset();
    Camera* camera = engine.mainCamera();
    hasCamera = camera != nullptr;
    if (!camera) {
        // Without a camera the matrices and the eye keep their earlier values, so hasCamera has to
        // be checked before using them. The poses are dropped here too, or they would leak into
        // the next build.
        clearColor = Color{0, 0, 0, 1};
        edgeGlow.a = 0;
        poses_.clear();
        return;
    }
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
    clearColor = camera->background;
    edgeGlow = camera->edgeGlow;
    view = camera->viewMatrix();
    projection = camera->projectionMatrix(aspect);
    viewProjection = projection * view;
    eye = camera->object().position();
    // With a 90 degree vertical field of view projection[1][1] is 1, so a screen 1080 high gives a
    // focal of 540: something 2 units wide at depth 10 covers 108 pixels.
    const Sight sight{frustumPlanes(viewProjection), camera->object().forward(),
                      projection[1][1] * static_cast<float>(height) * 0.5f, height};

    chooseLights(engine, sight.planes);

    RenderWorld& world = RenderWorld::of(engine);
    // Posing comes before the first worldMatrix() call, whose cached result would hide a pose set
    // later in the same build.
    for (CharacterRig* rig : world.rigs()) rig->pose(*this);
    for (MeshRenderer* r : world.renderers()) addShape(*r, sight);
    addModels(world, sight);
    sortOpaqueRuns();
    std::sort(translucent.begin(), translucent.end(),
              [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
    addParticles(world, engine.time().time(), sight);
    poses_.clear();
}

// clear() keeps the vectors' memory for the next frame. The ambient light is summed up and the
// cache is keyed by object address, so neither may carry over from the last build.
void RenderList::reset() {
    for (auto& v : opaque) v.clear();
    for (auto& v : sortKeys_) v.clear();
    for (auto& v : opaqueRuns) v.clear();
    translucent.clear();
    models.clear();
    modelTriangles = 0;
    blendedSprites.clear();
    glowSprites.clear();
    pointLights.clear();
    posedCache_.clear();
    culledShapes = 0;
    ambient = Vec3(0);
    sunColor = Vec3(0);
}

// One shape, unless it is out of sight: its detail by its size on the screen, into the opaque buckets
// (large boxes in tiles) or among the translucent ones.
void RenderList::addShape(const MeshRenderer& r, const Sight& sight) {
    const Material* m = r.material.get();
    if (!m) return;
    Mat4 model = r.shapeMatrix(worldMatrix(r.object()));
    const float stretch = r.capsuleStretch();
    const Vec3 centre(model[3]);
    const float l0 = glm::length(Vec3(model[0])), l1 = glm::length(Vec3(model[1])),
                l2 = glm::length(Vec3(model[2]));
    // Half the diagonal of the shape's box, plus what a capsule's stretch adds at each end along
    // y. Sides 1, 2, 1 with stretch 0.5 give about 1.22 + 1 = 2.22.
    const float radius = 0.5f * std::sqrt(l0 * l0 + l1 * l1 + l2 * l2) + stretch * l1;
    if (!sphereVisible(sight.planes, centre, radius)) {
        ++culledShapes;
        return;
    }
    const float depth = glm::dot(centre - eye, sight.axis);
    const float extent = std::max({l0, l1, l2}) + 2.f * stretch * l1;
    // A centre level with the camera or behind it has no usable screen size, though part of the
    // shape may be in view; it gets the finest detail.
    const float pixels = depth > 1e-3f ? extent * sight.focal / depth : kFineDiameter;
    const int detail = pixels >= kFineDiameter ? 0 : pixels >= kMediumDiameter ? 1 : 2;
    ShapeInstance inst;
    inst.row0 = row(model, 0);
    inst.row1 = row(model, 1);
    inst.row2 = row(model, 2);
    inst.params = Vec4(stretch, m->emission, static_cast<float>(m->texture), m->textureRepeat);
    inst.pointLightDirection = inst.pointLightColor = Vec4(0);
    // The shape then carries its point light itself and its mask stays 0, so small shapes under
    // different lights can share a run.
    if (detail == kObjectLitDetail) lightAsAWhole(centre, inst);
    const bool lit = detail != kObjectLitDetail;
    if (m->shading() == Material::Shading::Opaque) {
        inst.color = Vec4(toLinear(m->mainColor), 1);
        const size_t b = bucket(r.shape, detail);
        const bool large = pixels > 0.5f * static_cast<float>(sight.height);
        if (large && r.shape == Shape::Box) {
            addTiles(b, model, inst);
        } else {
            addOpaque(b, inst,
                      {large, textured(inst, detail), lit ? lightsReaching(centre, radius) : 0,
                       glm::dot(centre - eye, centre - eye)});
        }
    } else {
        // The two colours are multiplied as given and only then made linear; alpha is never
        // squared. Opaque shapes use mainColor alone.
        const Color& c = m->mainColor;
        const Color& t = m->color;
        Color tinted{c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
        inst.color = Vec4(toLinear(tinted), std::clamp(tinted.a, 0.f, 1.f));
        if (inst.color.w <= 0) return;
        translucent.push_back({r.shape, detail, inst, depth, lit ? lightsReaching(centre, radius) : 0});
    }
}

// Runs of the same lights and texturing, near to far within each, so that the depth test rejects
// hidden fragments early; the large ones after all the others.
void RenderList::sortOpaqueRuns() {
    for (size_t b = 0; b < opaque.size(); ++b) {
        auto& list = opaque[b];
        const auto& keys = sortKeys_[b];
        order_.resize(list.size());
        // Indices are sorted instead of the 112-byte instances, which then move only once.
        for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        std::sort(order_.begin(), order_.end(), [&](size_t x, size_t y) {
            const SortKey &a = keys[x], &c = keys[y];
            // Returning c.large puts the shape that is not large first, as the two differ here;
            // the same goes for textured.
            if (a.large != c.large) return c.large;
            if (a.textured != c.textured) return c.textured;
            if (a.lights != c.lights) return a.lights < c.lights;
            return a.distance2 < c.distance2;
        });
        sorted_.clear();
        auto& runs = opaqueRuns[b];
        for (size_t i = 0; i < order_.size(); ++i) {
            const SortKey& k = keys[order_[i]];
            // Equal keys are neighbours after the sort, so a change in any of the three starts a
            // new run. Masks 1, 1, 3 give the runs [0, 2) and [2, 3).
            if (runs.empty() || runs.back().large != k.large || runs.back().textured != k.textured ||
                runs.back().lights != k.lights)
                runs.push_back({i, i, k.lights, k.large, k.textured});
            runs.back().to = i + 1;
            sorted_.push_back(list[order_[i]]);
        }
        // The keys stay in the order of adding, so from here on they no longer match the list by
        // position.
        list.swap(sorted_);
    }
}

// The particles in sight as sprites, the blended ones far to near.
void RenderList::addParticles(RenderWorld& world, double now, const Sight& sight) {
    for (ParticleBurst* b : world.bursts()) {
        particleScratch_.clear();
        b->particles(now, particleScratch_);
        auto& out = b->glow ? glowSprites : blendedSprites;
        for (const auto& p : particleScratch_) {
            // The sprite's size serves as the radius of its sphere.
            if (!sphereVisible(sight.planes, p.position, p.size)) continue;
            out.push_back({p.position, p.size, Vec4(toLinear(p.color), std::clamp(p.color.a, 0.f, 1.f))});
        }
    }
    std::sort(blendedSprites.begin(), blendedSprites.end(), [&](const Sprite& a, const Sprite& b) {
        return glm::dot(a.position - eye, sight.axis) > glm::dot(b.position - eye, sight.axis);
    });
}

void RenderList::addTiles(size_t b, const Mat4& model, const ShapeInstance& whole) {
    // Tiles along the box's two longest axes, each a box of its own in the unit box's coordinates.
    const float len[3] = {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])),
                          glm::length(Vec3(model[2]))};
    int shortest = 0;
    for (int a = 1; a < 3; ++a)
        if (len[a] < len[shortest]) shortest = a;
    int count[3] = {1, 1, 1};
    // A floor of 10 x 0.5 x 30 gets 3 x 1 x 8 tiles. A side of 100 would need 25 and is held to
    // 12, so its tiles grow to about 8.3 units.
    for (int a = 0; a < 3; ++a)
        if (a != shortest)
            count[a] = std::clamp(static_cast<int>(std::ceil(len[a] / kTileSize)), 1, kMaxTilesPerSide);
    const Vec3 tileScale(1.f / static_cast<float>(count[0]), 1.f / static_cast<float>(count[1]),
                         1.f / static_cast<float>(count[2]));
    for (int i = 0; i < count[0]; ++i)
        for (int j = 0; j < count[1]; ++j)
            for (int k = 0; k < count[2]; ++k) {
                // The unit box runs from -0.5 to 0.5, so three tiles along an axis have their
                // centres at -1/3, 0 and 1/3.
                const Vec3 offset = Vec3(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f,
                                         static_cast<float>(k) + 0.5f) *
                                        tileScale -
                                    Vec3(0.5f);
                const Mat4 tile = glm::scale(glm::translate(model, offset), tileScale);
                ShapeInstance inst = whole;
                inst.row0 = row(tile, 0);
                inst.row1 = row(tile, 1);
                inst.row2 = row(tile, 2);
                const Vec3 centre(tile[3]);
                // Tiles are not tested against the view one by one; the whole box has already
                // passed.
                addOpaque(b, inst,
                          {true, textured(inst, bucketDetail(b)), lightsReachingBox(tile),
                           glm::dot(centre - eye, centre - eye)});
            }
}

void RenderList::lightAsAWhole(Vec3 centre, ShapeInstance& inst) const {
    // Each light's colour at the centre, and the mean direction it comes from weighted by brightness:
    // the part of the light that agrees on a direction shines from it, the rest wraps around.
    Vec3 direction(0), color(0);
    float total = 0;
    for (const PointLight& l : pointLights) {
        const Vec3 d = l.position - centre;
        const float distance = glm::length(d);
        const float a = Light::attenuation(distance, l.range);
        if (a <= 0) continue;
        const Vec3 c = l.color * a;
        const float brightness = (c.x + c.y + c.z) / 3.f;
        // A light right at the centre has no direction: it adds colour and brightness but lowers
        // the share.
        if (distance > 1e-4f) direction += d / distance * brightness;
        color += c;
        total += brightness;
    }
    if (total <= 0) return;
    const float length = glm::length(direction);
    // One light gives a share of 1, two equally bright ones at right angles about 0.71, two
    // opposite ones 0, where the direction falls back to straight up. The cap takes off rounding
    // above 1.
    const float share = std::min(1.f, length / total);
    inst.pointLightDirection = Vec4(length > 1e-6f ? direction / length : Vec3(0, 1, 0), share);
    inst.pointLightColor = Vec4(color, 0);
}

void RenderList::chooseLights(Engine& engine, const std::array<Vec4, 6>& planes) {
    struct Candidate {
        float score;
        PointLight light;
    };
    std::vector<Candidate> candidates;
    float sunStrength = -1;
    for (Light* l : RenderWorld::of(engine).lights()) {
        const Vec3 c = toLinear(l->color) * std::max(0.f, l->intensity);
        switch (l->kind) {
            case Light::Kind::Ambient:
                ambient += c;
                break;
            case Light::Kind::Directional:
                // One sun: the strongest.
                if (l->intensity > sunStrength) {
                    sunStrength = l->intensity;
                    sunColor = c;
                    sunDirection = -glm::normalize(l->object().forward());
                }
                break;
            case Light::Kind::Point: {
                if (!(l->range > 0) || c == Vec3(0)) break;
                const Vec3 p = l->object().position();
                if (!sphereVisible(planes, p, l->range)) break;
                // Distance from the eye to the edge of the light's reach, 0 inside it. A light 30
                // away with range 28 scores 2 and goes before one 12 away with range 5, which
                // scores 7.
                float score = std::max(0.f, glm::length(p - eye) - l->range);
                candidates.push_back({score, {p, l->range, c}});
                break;
            }
        }
    }
    // The lights nearest to the view, then the brighter; stable so that equal ones keep their order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    // The position a light gets here is its bit in every LightMask, so the count must not exceed
    // the mask's 64 bits.
    for (size_t i = 0; i < candidates.size() && i < static_cast<size_t>(kMaxLightsInView); ++i)
        pointLights.push_back(candidates[i].light);
}

}  // namespace platform
