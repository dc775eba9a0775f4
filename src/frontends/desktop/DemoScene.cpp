// The demo scene, "Demo": a dark tomb room lit by the torch of a capsule explorer that the joystick
// steers, a few shapes, and a panel with a text, a button that changes the explorer's colour, a slider
// and an input field. "RenderBench" is the heavier scene the render benchmark measures.
#include <cmath>
#include <string>

#include "frontends/desktop/DesktopRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/SceneManager.h"

namespace desktop {

using namespace platform;

namespace {

// Position is local to the parent. Size goes to the MeshRenderer and not to the object's scale, so
// children hung on the returned object are not stretched by it.
Object& shape(Engine& e, const char* name, Object* parent, Shape kind, Vec3 position, Vec3 size, MaterialRef m) {
    Object& o = e.createObject(name, parent);
    o.setLocalPosition(position);
    o.addComponent<MeshRenderer>(kind, size, std::move(m));
    return o;
}

// Returns the light's object so that callers can add a Flicker beside the Light, where Flicker
// looks for it.
Object& pointLight(Engine& e, const char* name, Object* parent, Vec3 position, Color c, float intensity, float range) {
    Object& o = e.createObject(name, parent);
    o.setLocalPosition(position);
    o.addComponent<Light>(Light::Kind::Point, c, intensity, range);
    return o;
}

// A flame's flicker: a sum of unrelated sines, so it never visibly repeats and stays repeatable.
class Flicker : public ComponentOf<Flicker> {
public:
    // Centre of the flicker. It replaces the Light's own intensity at each update, so it has to
    // repeat the value given to pointLight.
    float base = 3.8f;
    // Largest relative swing. The sine weights 0.5, 0.3 and 0.2 add up to 1, so with base 3.8 the
    // intensity stays between about 3.34 and 4.26.
    float depth = 0.12f;
    // Seconds added to the engine clock; lights with equal phases flicker in step.
    float phase = 0;
    Flicker() { setTicks(tick::kUpdate); }
    void update() override {
        auto* light = getComponent<Light>();
        if (!light) return;
        const float t = static_cast<float>(engine().time().time()) + phase;
        const float wobble = 0.5f * std::sin(t * 9.1f) + 0.3f * std::sin(t * 23.7f + 1.3f) + 0.2f * std::sin(t * 4.3f);
        // Computed afresh from base, not from the previous intensity, so the light cannot drift.
        light->intensity = base * (1.f + depth * wobble);
    }
};

// Walks the explorer under the joystick and turns it to face where it goes; the torch is its child.
class DemoExplorer : public ComponentOf<DemoExplorer> {
public:
    float speed = 3.5f;
    // Limits around the world origin, with y bounding z. The walls' inner faces lie at 7.8, so 6.8
    // keeps the explorer's centre one unit away.
    Vec2 roomHalf{6.8f, 6.8f};
    DemoExplorer() { setTicks(tick::kUpdate); }
    void update() override {
        Vec2 axes = demoAxes();
        Vec3 move(axes.x, 0, axes.y);
        float len = glm::length(move);
        // Dead zone: the last facing is kept, and setForward is not handed a zero vector.
        if (len < 0.05f) return;
        // Only longer vectors are shortened: (1, 1) becomes about (0.71, 0.71), so diagonals are
        // no faster, while a shorter vector keeps its lower speed.
        if (len > 1) move /= len;
        Object& o = object();
        Vec3 p = o.position() + move * speed * engine().time().deltaTime();
        // Each axis is clamped by itself, so a move held back in x can still slide along z.
        p.x = std::fmax(-roomHalf.x, std::fmin(roomHalf.x, p.x));
        p.z = std::fmax(-roomHalf.y, std::fmin(roomHalf.y, p.z));
        o.setPosition(p);
        o.setForward(move);
    }
    Vec2 demoAxes() const { return Vec2(0); }
};

// Keeps the camera at a fixed offset behind and above the explorer, looking at it.
class FollowCamera : public ComponentOf<FollowCamera> {
public:
    ObjectRef target;
    // Added in world axes, so the camera does not swing round when the target turns.
    Vec3 offset{0, 9, -8};
    // Uses the late tick, apart from DemoExplorer's update, so that the camera follows the
    // position already moved in that frame.
    FollowCamera() { setTicks(tick::kLateUpdate); }
    void lateUpdate() override {
        if (!target) return;
        Vec3 t = target->position();
        object().setPosition(t + offset);
        object().lookAt(t + Vec3(0, 0.8f, 0));
    }
    // Passes on the one reference held here; another ObjectRef member would have to be added to be
    // visited.
    void visitRefs(RefVisitor& v) override { v(target); }
};

void buildRoom(Engine& e, Object& root) {
    auto sandstone = Material::create({0.62f, 0.5f, 0.34f, 1});
    auto wall = Material::create({0.55f, 0.44f, 0.3f, 1});
    auto pillar = Material::create({0.68f, 0.56f, 0.38f, 1});
    auto gold = Material::create({0.9f, 0.68f, 0.22f, 1});
    auto dark = Material::create({0.2f, 0.16f, 0.12f, 1});

    // Centred half its thickness below zero, which puts the walking surface at y = 0; heights
    // below are measured from there.
    shape(e, "Floor", &root, Shape::Box, {0, -0.1f, 0}, {16, 0.2f, 16}, sandstone);
    shape(e, "WallNorth", &root, Shape::Box, {0, 2, 8}, {16, 4, 0.4f}, wall);
    shape(e, "WallSouth", &root, Shape::Box, {0, 2, -8}, {16, 4, 0.4f}, wall);
    shape(e, "WallEast", &root, Shape::Box, {8, 2, 0}, {0.4f, 4, 16}, wall);
    shape(e, "WallWest", &root, Shape::Box, {-8, 2, 0}, {0.4f, 4, 16}, wall);
    for (int i = 0; i < 4; ++i) {
        // i / 2 picks the x side and i % 2 the z side: 0 to 3 give (-4, -4), (-4, 4), (4, -4) and
        // (4, 4).
        float x = i < 2 ? -4.f : 4.f, z = i % 2 ? 4.f : -4.f;
        shape(e, "Pillar", &root, Shape::Cylinder, {x, 1.75f, z}, {0.9f, 3.5f, 0.9f}, pillar);
        shape(e, "PillarFoot", &root, Shape::Box, {x, 0.15f, z}, {1.2f, 0.3f, 1.2f}, pillar);
    }
    // The sarcophagus on its dais, a small pyramid, urns and a floating gem.
    shape(e, "Dais", &root, Shape::Box, {0, 0.15f, 5.6f}, {4, 0.3f, 2.4f}, dark);
    // The dais top is at 0.3, and 0.75 less half of 0.9 is also 0.3, so the box rests on it.
    Object& sarcophagus = shape(e, "Sarcophagus", &root, Shape::Box, {0, 0.75f, 5.6f}, {2.6f, 0.9f, 1.1f}, gold);
    // Turned 90 degrees about z so that the capsule's 2.5 length lies along x, like the
    // sarcophagus. Its height of 0.5 is measured from the sarcophagus's centre.
    shape(e, "Lid", &sarcophagus, Shape::Capsule, {0, 0.5f, 0}, {1, 2.5f, 1}, gold)
        .setLocalRotation(eulerDegrees(0, 0, 90));
    shape(e, "Pyramid", &root, Shape::Cone, {-5.6f, 0.7f, 5.6f}, {1.6f, 1.4f, 1.6f}, gold);
    auto clay = Material::create({0.58f, 0.3f, 0.18f, 1});
    shape(e, "Urn", &root, Shape::Sphere, {5.7f, 0.45f, 5.5f}, {0.8f, 0.9f, 0.8f}, clay);
    shape(e, "Urn", &root, Shape::Sphere, {6.5f, 0.35f, 4.8f}, {0.6f, 0.7f, 0.6f}, clay);
    auto gem = Material::create({0.25f, 0.95f, 0.6f, 1});
    gem->emission = 0.6f;
    // The pyramid's tip is at 1.4 and the gem's lower point at 1.55, which leaves the gap that
    // makes it float.
    Object& g = shape(e, "Gem", &root, Shape::Octahedron, {-5.6f, 1.9f, 5.6f}, {0.45f, 0.7f, 0.45f}, gem);
    pointLight(e, "GemGlow", &g, {0, 0, 0}, {0.3f, 1, 0.6f, 1}, 1.2f, 3);
    // A ghostly orb in the translucent shader.
    auto ghost = Material::create({0.7f, 0.85f, 1, 1}, Material::kTransparentVertexColor);
    ghost->color = {1, 1, 1, 0.35f};
    ghost->emission = 0.4f;
    shape(e, "Spirit", &root, Shape::Sphere, {5.2f, 1.4f, -4.8f}, {1.1f, 1.1f, 1.1f}, ghost);
    // Raised 0.01 above the floor's surface, since two coplanar faces would fight for depth.
    shape(e, "Rug", &root, Shape::Disc, {0, 0.01f, 0}, {5, 1, 5}, Material::create({0.45f, 0.12f, 0.1f, 1}));

    // Braziers by the south wall.
    auto flame = Material::create({1, 0.55f, 0.2f, 1});
    flame->emission = 2.5f;
    for (float x : {-6.5f, 6.5f}) {
        Object& b = shape(e, "Brazier", &root, Shape::Cylinder, {x, 0.45f, -6.8f}, {0.6f, 0.9f, 0.6f}, dark);
        shape(e, "Flame", &b, Shape::Sphere, {0, 0.6f, 0}, {0.35f, 0.45f, 0.35f}, flame);
        Object& l = pointLight(e, "BrazierLight", &b, {0, 1.1f, 0}, {1, 0.5f, 0.2f, 1}, 1.6f, 5.5f);
        auto& f = l.addComponent<Flicker>();
        // Without this the default base of 3.8 would replace the brazier's 1.6 at the first
        // update.
        f.base = 1.6f;
        // The x of -6.5 or 6.5 doubles as phase, putting the two flames 13 seconds apart in the
        // same pattern.
        f.phase = x;
    }
}

// The explorer's origin is at its feet: the body is 1.8 tall and centred at 0.9. Body, head and
// torch are children, so moving or turning the explorer carries them along.
Object& buildExplorer(Engine& e, Object* parent, MaterialRef body) {
    Object& explorer = e.createObject("Player", parent);
    explorer.setTag("Player");
    explorer.setLocalPosition({0, 0, -2});
    explorer.addComponent<DemoExplorer>();
    shape(e, "Body", &explorer, Shape::Capsule, {0, 0.9f, 0}, {0.7f, 1.8f, 0.7f}, std::move(body));
    shape(e, "Head", &explorer, Shape::Sphere, {0, 1.95f, 0}, {0.42f, 0.42f, 0.42f},
          Material::create({0.85f, 0.66f, 0.5f, 1}));
    Object& torch = e.createObject("Torch", &explorer);
    torch.setLocalPosition({0.45f, 1.2f, 0.25f});
    shape(e, "Stick", &torch, Shape::Cylinder, {0, 0, 0}, {0.08f, 0.7f, 0.08f}, Material::create({0.4f, 0.25f, 0.12f, 1}));
    auto flame = Material::create({1, 0.62f, 0.25f, 1});
    flame->emission = 3;
    shape(e, "Flame", &torch, Shape::Sphere, {0, 0.42f, 0}, {0.2f, 0.3f, 0.2f}, flame);
    // Sits just above the flame, whose top is at 0.57 in the torch's space. The intensity of 3.8
    // equals Flicker's default base, so the Flicker needs no setting.
    Object& light = pointLight(e, "TorchLight", &torch, {0, 0.6f, 0}, {1, 0.64f, 0.32f, 1}, 3.8f, 9);
    light.addComponent<Flicker>();
    auto& sparks = torch.addComponent<ParticleBurst>();
    sparks.count = 6;
    sparks.lifetime = 0.9f;
    sparks.speedMin = 0.3f;
    sparks.speedMax = 0.8f;
    sparks.spreadDegrees = 25;
    sparks.gravity = 0.6f;
    sparks.sizeStart = 0.07f;
    sparks.sizeEnd = 0.01f;
    sparks.colorStart = {1, 0.8f, 0.3f, 1};
    sparks.colorEnd = {1, 0.3f, 0.1f, 0};
    sparks.glow = true;
    return explorer;
}

// Builds the explorer before the camera, because the follow target and the starting view are both
// taken from it.
void buildDemo(SceneBuild& build) {
    Engine& e = build.engine();
    Object& world = e.createObject("Tomb");
    buildRoom(e, world);
    Object& ambient = e.createObject("Ambient", &world);
    ambient.addComponent<Light>(Light::Kind::Ambient, Color{0.55f, 0.5f, 0.45f, 1}, 0.07f);
    auto body = Material::create({0.25f, 0.45f, 0.75f, 1});
    Object& explorer = buildExplorer(e, nullptr, body);

    Object& camera = e.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& cam = camera.addComponent<Camera>();
    cam.fieldOfView = 55;
    cam.background = {0.01f, 0.008f, 0.006f, 1};
    auto& follow = camera.addComponent<FollowCamera>();
    follow.target = ObjectRef(explorer);
    // Repeats FollowCamera's placement so the view is right before its first tick: an explorer at
    // (0, 0, -2) puts the camera at (0, 9, -10).
    camera.setPosition(explorer.position() + follow.offset);
    camera.lookAt(explorer.position() + Vec3(0, 0.8f, 0));
}

void buildBench(SceneBuild& build) {
    Engine& e = build.engine();
    Object& world = e.createObject("Field");
    shape(e, "Floor", &world, Shape::Box, {0, -0.1f, 0}, {60, 0.2f, 44}, Material::create({0.6f, 0.5f, 0.35f, 1}));
    const Color palette[] = {{0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.6f, 0.8f, 1}, {0.9f, 0.75f, 0.3f, 1},
                             {0.5f, 0.8f, 0.4f, 1}, {0.7f, 0.5f, 0.8f, 1}, {0.85f, 0.85f, 0.8f, 1}};
    MaterialRef materials[6];
    for (int i = 0; i < 6; ++i) materials[i] = Material::create(palette[i]);
    // 1,999 shapes on a 50 x 40 grid besides the floor: every kind, all in view.
    int n = 0;
    // The grid has 2,000 cells, so the test on n leaves the last one empty; with the floor the
    // total is 2,000 shapes.
    for (int z = 0; z < 40 && n < 1999; ++z)
        for (int x = 0; x < 50 && n < 1999; ++x, ++n) {
            auto kind = static_cast<Shape>(n % kShapeCount);
            // 24.5 and 19.5 are the middle indices, which centres the grid: x runs from -26.95 to
            // 26.95 and z from -19.5 to 19.5, inside the 60 x 44 floor. A height of 0.4 is half an
            // item's 0.8.
            Vec3 p((static_cast<float>(x) - 24.5f) * 1.1f, 0.4f, (static_cast<float>(z) - 19.5f) * 1.0f);
            shape(e, "Item", &world, kind, p, {0.7f, 0.8f, 0.7f}, materials[n % 6]);
        }
    const Color lightColors[] = {{1, 0.6f, 0.3f, 1}, {0.4f, 0.6f, 1, 1}, {1, 0.4f, 0.4f, 1}, {0.5f, 1, 0.5f, 1}};
    for (int i = 0; i < 8; ++i) {
        // An eighth of a full turn in radians, so the eight lights are spread round an ellipse
        // with radii 16 and 12.
        float a = static_cast<float>(i) * 0.785398f;
        Object& l = pointLight(e, "Light", &world, {std::cos(a) * 16, 2.5f, std::sin(a) * 12}, lightColors[i % 4], 2.5f, 14);
        // Matches the intensity passed above. Phase stays 0, so these lights flicker together.
        l.addComponent<Flicker>().base = 2.5f;
    }
    e.createObject("Ambient", &world).addComponent<Light>(Light::Kind::Ambient, Color{1, 1, 1, 1}, 0.08f);
    Object& camera = e.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>().fieldOfView = 60;
    camera.setPosition({0, 26, -30});
    camera.lookAt({0, 0, -1});
}

}  // namespace

// Hands over the builders as functions without calling them, so registering creates no objects.
void registerDemoScene(Engine& engine) {
    engine.scenes().registerScene("Demo", buildDemo);
    engine.scenes().registerScene("RenderBench", buildBench);
}

}  // namespace desktop
