// The demo scene, "Demo": a dark tomb room lit by the torch of a capsule explorer that the joystick
// steers, a few shapes, and a panel with a text, a button that changes the explorer's colour, a slider
// and an input field. "RenderBench" is the heavier scene the render benchmark measures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CharacterRig.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleBurst.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace demo {

using namespace platform;

namespace {

// The size goes to the renderer and the object's own scale is left alone, so children hung below a
// shape keep their own sizes and offsets in plain units.
Object& shape(Engine& e, const char* name, Object* parent, Shape kind, Vec3 position, Vec3 size,
              MaterialRef m) {
    Object& o = e.createObject(name, parent);
    o.setLocalPosition(position);
    o.addComponent<MeshRenderer>(kind, size, std::move(m));
    return o;
}

Object& pointLight(Engine& e, const char* name, Object* parent, Vec3 position, Color c, float intensity,
                   float range) {
    Object& o = e.createObject(name, parent);
    o.setLocalPosition(position);
    o.addComponent<Light>(Light::Kind::Point, c, intensity, range);
    return o;
}

// A flame's flicker: a sum of unrelated sines, so it never visibly repeats and stays repeatable.
class Flicker : public ComponentOf<Flicker> {
  public:
    // The middle of the flicker. The light's intensity is overwritten on each update, so a lasting
    // change of strength has to be made here, as the panel's slider does.
    float base = 3.8f;
    float depth = 0.12f;
    // Seconds added to the clock, so that flames with different phases don't flicker in step.
    float phase = 0;
    Flicker() { setTicks(tick::kUpdate); }
    void update() override {
        auto* light = getComponent<Light>();
        if (!light) return;
        const float t = static_cast<float>(engine().time().time()) + phase;
        // The weights add up to 1, so the wobble stays within -1 and 1. With base 3.8 and depth
        // 0.12 the intensity stays between about 3.34 and 4.26.
        const float wobble =
            0.5f * std::sin(t * 9.1f) + 0.3f * std::sin(t * 23.7f + 1.3f) + 0.2f * std::sin(t * 4.3f);
        light->intensity = base * (1.f + depth * wobble);
    }
};

// Walks the explorer under the joystick and turns it to face where it goes; the torch is its child.
class DemoExplorer : public ComponentOf<DemoExplorer> {
  public:
    float speed = 3.5f;
    // Half extents of the walkable area, with y used for the z axis. The walls' inner faces are at
    // 7.8, so the explorer's centre stops 1 m short of them. This clamp is the only limit here:
    // pillars and props don't stop the walk.
    Vec2 roomHalf{6.8f, 6.8f};
    DemoExplorer() { setTicks(tick::kUpdate); }
    void update() override {
        const Input& input = engine().input();
        Vec2 axes(input.axis("Horizontal"), input.axis("Vertical"));
        Vec3 move(axes.x, 0, axes.y);
        float len = glm::length(move);
        // The clip is chosen before the early return below, so that letting go of the stick brings
        // back the idle pose. A push of 0.5 walks, and 0.95 or more runs.
        animate(len < 0.05f ? "Keth_Idle" : len < 0.95f ? "Keth_Walk" : "Keth_Run");
        // This also keeps a zero vector away from setForward, so the explorer goes on facing the
        // way it last walked.
        if (len < 0.05f) return;
        // Only longer vectors are shortened: two keys at once give a length of 1.41, which becomes
        // 1, while half a push stays 0.5 and moves at 1.75 m/s.
        if (len > 1) move /= len;
        Object& o = object();
        Vec3 p = o.position() + move * speed * engine().time().frameSeconds();
        p.x = std::fmax(-roomHalf.x, std::fmin(roomHalf.x, p.x));
        p.z = std::fmax(-roomHalf.y, std::fmin(roomHalf.y, p.z));
        o.setPosition(p);
        o.setForward(move);
    }
    // The player sits on the model below this object, hence the search in the children. A fade is
    // asked for only when the clip changes; otherwise each update would ask for it again.
    void animate(const char* clip) {
        auto* player = object().getComponentInChildren<AnimationPlayer>();
        if (player && !player->isPlaying(clip)) player->crossFade(clip);
    }
};

// A mummy that goes through its clips in turn, so every pose can be seen.
class ClipCycler : public ComponentOf<ClipCycler> {
  public:
    std::vector<std::string> clips;
    float every = 2.5f;
    // Engine time of the next change. Zero makes the first update start the first clip at once.
    double next_ = 0;
    size_t index_ = 0;
    ClipCycler() { setTicks(tick::kUpdate); }
    // Shows one clip per period and wraps round at the end. The test for an empty list also guards
    // the modulo below against dividing by zero.
    void update() override {
        auto* player = object().getComponentInChildren<AnimationPlayer>();
        if (!player || clips.empty() || engine().time().time() < next_) return;
        // Counted from now and not from the missed time, so a long frame delays the cycle and
        // doesn't make it rush through clips to catch up.
        next_ = engine().time().time() + every;
        player->crossFade(clips[index_]);
        index_ = (index_ + 1) % clips.size();
    }
};

// Keeps the camera at a fixed offset behind and above the explorer, looking at it.
class FollowCamera : public ComponentOf<FollowCamera> {
  public:
    ObjectRef target;
    Vec3 offset{0, 9, -8};
    // The late pass lets the camera read the explorer's position after its update has moved it in
    // the same frame.
    FollowCamera() { setTicks(tick::kLateUpdate); }
    void lateUpdate() override {
        if (!target) return;
        Vec3 t = target->position();
        object().setPosition(t + offset);
        object().lookAt(t + Vec3(0, 0.8f, 0));
    }
    void visitRefs(RefVisitor& v) override { v(target); }
};

// Hangs the whole room below the root, with positions relative to it. The floor's top is at y = 0,
// so a standing shape is placed at half its height.
void buildRoom(Engine& e, Object& root) {
    auto sandstone = Material::create({0.62f, 0.5f, 0.34f, 1});
    auto wall = Material::create({0.55f, 0.44f, 0.3f, 1});
    auto pillar = Material::create({0.68f, 0.56f, 0.38f, 1});
    auto gold = Material::create({0.9f, 0.68f, 0.22f, 1});
    auto dark = Material::create({0.2f, 0.16f, 0.12f, 1});

    shape(e, "Floor", &root, Shape::Box, {0, -0.1f, 0}, {16, 0.2f, 16}, sandstone);
    shape(e, "WallNorth", &root, Shape::Box, {0, 2, 8}, {16, 4, 0.4f}, wall);
    // The wall nearest the camera is low, so the view reaches over it.
    shape(e, "WallSouth", &root, Shape::Box, {0, 0.5f, -8}, {16, 1, 0.4f}, wall);
    shape(e, "WallEast", &root, Shape::Box, {8, 2, 0}, {0.4f, 4, 16}, wall);
    shape(e, "WallWest", &root, Shape::Box, {-8, 2, 0}, {0.4f, 4, 16}, wall);
    // The first test picks the x side and the parity picks the z side: 0 to 3 give (-4,-4),
    // (-4,4), (4,-4) and (4,4).
    for (int i = 0; i < 4; ++i) {
        float x = i < 2 ? -4.f : 4.f, z = i % 2 ? 4.f : -4.f;
        shape(e, "Pillar", &root, Shape::Cylinder, {x, 1.75f, z}, {0.9f, 3.5f, 0.9f}, pillar);
        shape(e, "PillarFoot", &root, Shape::Box, {x, 0.15f, z}, {1.2f, 0.3f, 1.2f}, pillar);
    }
    // The sarcophagus on its dais, a small pyramid, urns and a floating gem.
    shape(e, "Dais", &root, Shape::Box, {0, 0.15f, 5.6f}, {4, 0.3f, 2.4f}, dark);
    Object& sarcophagus =
        shape(e, "Sarcophagus", &root, Shape::Box, {0, 0.75f, 5.6f}, {2.6f, 0.9f, 1.1f}, gold);
    // Placed relative to the sarcophagus: 0.75 + 0.5 puts its axis at 1.25, just above the box's
    // top at 1.2. The quarter turn about z lays the capsule's 2.5 length along x.
    shape(e, "Lid", &sarcophagus, Shape::Capsule, {0, 0.5f, 0}, {1, 2.5f, 1}, gold)
        .setLocalRotation(eulerDegrees(0, 0, 90));
    shape(e, "Pyramid", &root, Shape::Cone, {-5.6f, 0.7f, 5.6f}, {1.6f, 1.4f, 1.6f}, gold);
    auto clay = Material::create({0.58f, 0.3f, 0.18f, 1});
    shape(e, "Urn", &root, Shape::Sphere, {5.7f, 0.45f, 5.5f}, {0.8f, 0.9f, 0.8f}, clay);
    shape(e, "Urn", &root, Shape::Sphere, {6.5f, 0.35f, 4.8f}, {0.6f, 0.7f, 0.6f}, clay);
    auto gem = Material::create({0.25f, 0.95f, 0.6f, 1});
    gem->emission = 0.6f;
    Object& g = shape(e, "Gem", &root, Shape::Octahedron, {-5.6f, 1.9f, 5.6f}, {0.45f, 0.7f, 0.45f}, gem);
    pointLight(e, "GemGlow", &g, {0, 0, 0}, {0.3f, 1, 0.6f, 1}, 1.2f, 3);
    // A ghostly orb in the translucent shader.
    auto ghost = Material::create({0.7f, 0.85f, 1, 1}, Material::kTransparentVertexColor);
    // The alpha of 0.35 goes into this field, which is separate from the mainColor that the panel
    // changes on the explorer's material.
    ghost->color = {1, 1, 1, 0.35f};
    ghost->emission = 0.4f;
    shape(e, "Spirit", &root, Shape::Sphere, {5.2f, 1.4f, -4.8f}, {1.1f, 1.1f, 1.1f}, ghost);
    // Lifted 0.01 above the floor's top, as two surfaces at the same height would flicker through
    // each other.
    shape(e, "Rug", &root, Shape::Disc, {0, 0.01f, 0}, {5, 1, 5}, Material::create({0.45f, 0.12f, 0.1f, 1}));

    // Braziers by the south wall.
    auto flame = Material::create({1, 0.5f, 0.15f, 1});
    flame->emission = 1.3f;
    for (float x : {-6.5f, 6.5f}) {
        Object& b = shape(e, "Brazier", &root, Shape::Cylinder, {x, 0.45f, -6.8f}, {0.6f, 0.9f, 0.6f}, dark);
        shape(e, "Flame", &b, Shape::Sphere, {0, 0.6f, 0}, {0.35f, 0.45f, 0.35f}, flame);
        Object& l = pointLight(e, "BrazierLight", &b, {0, 1.1f, 0}, {1, 0.5f, 0.2f, 1}, 1.6f, 5.5f);
        auto& f = l.addComponent<Flicker>();
        // Must repeat the light's own intensity, because the flicker replaces it: the default base
        // of 3.8 would make the brazier more than twice as bright.
        f.base = 1.6f;
        // The x position, -6.5 or 6.5, serves as the phase, so the two braziers flicker
        // differently.
        f.phase = x;
    }
}

// The clip has a name, a length and a wrap mode but no tracks, and being const it can't be given
// any later.
std::shared_ptr<const AnimationClip> clip(const char* name, float length, WrapMode wrap) {
    return std::make_shared<const AnimationClip>(name, length, wrap);
}

// A figure of shapes under a model object: a capsule body, a head, and arms and legs hung from their
// shoulder and hip objects so that turning those swings the limbs. Child 0 of the character.
Object& buildFigure(Engine& e, Object& character, MaterialRef body, MaterialRef skin, float height) {
    // Made before anything else is added to the character, which is what keeps it child 0; callers
    // add a torch or other children only afterwards.
    Object& model = e.createObject("Model", &character);
    // The measures below are for a figure 2.2 high and are scaled by this factor: 1 for the mummy,
    // about 0.95 for the explorer at 2.1.
    const float k = height / 2.2f;
    Object& torso = e.createObject("Body", &model);
    torso.setLocalPosition({0, 1.25f * k, 0});
    torso.addComponent<MeshRenderer>(Shape::Capsule, Vec3(0.62f, 1.15f, 0.5f) * k, body);
    shape(e, "Head", &torso, Shape::Sphere, {0, 0.78f * k, 0}, Vec3(0.42f) * k, skin);
    for (int side = -1; side <= 1; side += 2) {
        Object& arm = e.createObject(side < 0 ? "LeftArm" : "RightArm", &torso);
        arm.setLocalPosition(Vec3(0.4f * static_cast<float>(side), 0.35f, 0) * k);
        // The offset moves only the mesh, down from the object's origin. The origin stays at the
        // shoulder, so turning the object swings the arm about its upper end.
        arm.addComponent<MeshRenderer>(Shape::Capsule, Vec3(0.18f, 0.75f, 0.18f) * k, skin).offset =
            Vec3(0, -0.32f, 0) * k;
        // Legs hang from the model and not from the torso, so they don't follow when the torso
        // turns. The arms and the head do.
        Object& leg = e.createObject(side < 0 ? "LeftLeg" : "RightLeg", &model);
        leg.setLocalPosition(Vec3(0.15f * static_cast<float>(side), 0.8f, 0) * k);
        leg.addComponent<MeshRenderer>(Shape::Capsule, Vec3(0.22f, 0.85f, 0.22f) * k, body).offset =
            Vec3(0, -0.4f, 0) * k;
    }
    model.addComponent<CharacterRig>();
    return model;
}

// Builds the explorer with its figure and torch. The scene builder later finds the light through
// the names Torch and TorchLight, so renaming either would leave the panel without a light to
// control.
Object& buildExplorer(Engine& e, Object* parent, MaterialRef body) {
    Object& explorer = e.createObject("Player", parent);
    explorer.setTag(platform::Tag("Player"));
    explorer.setLocalPosition({0, 0, -2});
    explorer.addComponent<DemoExplorer>();
    Object& model =
        buildFigure(e, explorer, std::move(body), Material::create({0.85f, 0.66f, 0.5f, 1}), 2.1f);
    auto& player = model.addComponent<AnimationPlayer>();
    // These three names are the ones the explorer's update asks for, so both places have to change
    // together.
    player.addClip(clip("Keth_Idle", 2.f, WrapMode::Loop));
    player.addClip(clip("Keth_Walk", 1.1f, WrapMode::Loop));
    player.addClip(clip("Keth_Run", 0.74f, WrapMode::Loop));
    player.playOnEnable = "Keth_Idle";
    // A child of the explorer and not of an arm, so the torch follows the walk and the turning but
    // not the swing of the limbs.
    Object& torch = e.createObject("Torch", &explorer);
    torch.setLocalPosition({0.5f, 1.05f, 0.35f});
    shape(e, "Stick", &torch, Shape::Cylinder, {0, 0, 0}, {0.08f, 0.7f, 0.08f},
          Material::create({0.4f, 0.25f, 0.12f, 1}));
    auto flame = Material::create({1, 0.62f, 0.25f, 1});
    flame->emission = 3;
    shape(e, "Flame", &torch, Shape::Sphere, {0, 0.42f, 0}, {0.2f, 0.3f, 0.2f}, flame);
    // The intensity equals the flicker's default base and the slider's first value, and the range
    // of 9 equals the text first put in the reach field. Change them together, or the panel starts
    // out showing wrong figures.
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

// The panel's operations: the button recolours the explorer, the slider sets the torch's strength and
// the field (whole numbers only) its reach in metres.
class DemoPanel : public ComponentOf<DemoPanel> {
  public:
    // The same material object the explorer's torso and legs are drawn with, so one change of
    // colour reaches all of them.
    MaterialRef body;
    Ref<Light> torch;
    Ref<Flicker> flicker;
    Ref<Text> status;
    int colour = 0;

    void ChangeColour() {
        // Entry 0 is the colour the explorer is built with, so the first press turns it to entry 1
        // and the fifth brings the first colour back. The modulo below has to match the number of
        // entries.
        static const Color kColours[] = {{0.3f, 0.55f, 0.9f, 1},
                                         {0.8f, 0.25f, 0.2f, 1},
                                         {0.3f, 0.7f, 0.35f, 1},
                                         {0.85f, 0.7f, 0.25f, 1},
                                         {0.6f, 0.35f, 0.75f, 1}};
        colour = (colour + 1) % 5;
        if (body) body->mainColor = kColours[colour];
        describe();
    }
    void setStrength(float v) {
        // Goes to the flicker's base, since a value written to the light itself would be
        // overwritten by the next flicker update.
        if (flicker) flicker->base = v;
        describe();
    }
    void setReach(const std::string& text) {
        // An empty field or a lone minus sign is no number yet, so the old reach stays.
        if (!torch || text.empty() || text == "-") return;
        const long metres = std::strtol(text.c_str(), nullptr, 10);
        // Kept within 0 and 40: "-5" gives 0 and "999" gives 40.
        torch->range = static_cast<float>(std::max(0L, std::min(40L, metres)));
        describe();
    }
    // Shows the flicker's base where there is one, so the number stays steady while the light
    // itself wavers. Without a status text or a torch it does nothing, which lets the other
    // operations call it at any time.
    void describe() {
        if (!status || !torch) return;
        char line[96];
        std::snprintf(line, sizeof line, "Torch %.1f, reach %.0f m",
                      flicker ? flicker->base : torch->intensity, torch->range);
        status->text = line;
    }
    void visitRefs(RefVisitor& v) override {
        v(torch);
        v(flicker);
        v(status);
    }
};

// Creates a text element in one call. With the anchor {0.5, 1} used throughout the panel,
// positions count from the middle of the top edge, so going down the panel means a more negative
// y.
Text& label(Engine& e, const char* name, Object& parent, Vec2 anchor, Vec2 size, Vec2 position,
            std::string text, float fontSize, TextAlign align = TextAlign::MiddleLeft,
            Color color = {0.95f, 0.9f, 0.8f, 1}) {
    auto& t = element(e, name, parent, anchor, size, position).addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = align;
    t.color = color;
    return t;
}

// The caption is a child element stretched over the button, so it follows the button's size. The
// caller binds the action; a button left unbound is only drawn.
Button& button(Engine& e, const char* name, Object& parent, Vec2 position, Vec2 size, const char* caption) {
    Object& o = element(e, name, parent, {0.5f, 1}, size, position);
    auto& image = o.addComponent<Image>();
    image.sprite = "panel";
    image.color = {0.78f, 0.55f, 0.2f, 1};
    auto& b = o.addComponent<Button>();
    Object& text = e.ui().createElement("Text", &o);
    text.getComponent<UiRect>()->stretch();
    auto& t = text.addComponent<Text>();
    t.text = caption;
    t.fontSize = 24;
    t.color = {0.12f, 0.07f, 0.03f, 1};
    return b;
}

// The panel of the demo (and, filled further, of the render benchmark): title, text, the button, the
// slider, the input field and a row of the built-in icons.
Object& buildPanel(Engine& e, Object& canvas, DemoPanel& ops, bool full) {
    // The offset is half the size plus a margin of 20 from the top right corner: 200 + 20 across,
    // and 235 + 20 or 320 + 20 down. A new panel size needs a new offset.
    Object& panel =
        element(e, "Panel", canvas, {1, 1}, {400, full ? 640.f : 470.f}, {-220, full ? -340.f : -255.f});
    auto& back = panel.addComponent<Image>();
    back.sprite = "panel";
    back.color = {0.08f, 0.06f, 0.04f, 0.82f};
    label(e, "Title", panel, {0.5f, 1}, {360, 44}, {0, -34}, "The Torch Chamber", 32, TextAlign::MiddleCenter,
          {1, 0.8f, 0.4f, 1});
    label(e, "Help", panel, {0.5f, 1}, {360, 60}, {0, -90},
          "Steer the explorer with the joystick, the arrows or WASD (Shift runs to the rim).", 19,
          TextAlign::UpperLeft);
    Button& b = button(e, "ColourButton", panel, {0, -160}, {300, 54}, "Change colour");
    b.bind("ChangeColour", ops, &DemoPanel::ChangeColour);

    label(e, "StrengthLabel", panel, {0.5f, 1}, {360, 30}, {0, -214}, "Torch strength", 20);
    auto& slider = element(e, "Strength", panel, {0.5f, 1}, {340, 22}, {0, -246}).addComponent<Slider>();
    // The maximum is set before the value, so that 3.8 is set within a range that reaches 6. The
    // handler comes after both, so filling in the first value doesn't call it.
    slider.setMaxValue(6);
    slider.setValue(3.8f);
    // The handlers outlive this function, so they keep a checked reference and do nothing once the
    // panel's component is gone.
    Ref<DemoPanel> target(ops);
    slider.onValueChanged = [target](float v) {
        if (target) target->setStrength(v);
    };
    label(e, "ReachLabel", panel, {0.5f, 1}, {180, 30}, {-90, -290}, "Reach (m)", 20);
    auto& field = element(e, "Reach", panel, {0.5f, 1}, {150, 44}, {95, -290}).addComponent<InputField>();
    field.validation = InputField::Validation::Integer;
    field.keyboardType = InputField::KeyboardType::NumberPad;
    // Three characters allow anything from -99 to 999; setReach brings the number into its range.
    field.characterLimit = 3;
    field.fontSize = 24;
    field.placeholder = "metres";
    field.setText("9");
    // Called when editing ends, so the light doesn't jump through the half-typed values.
    field.onEndEdit = [target](const std::string& text) {
        if (target) target->setReach(text);
    };
    Text& status = label(e, "Status", panel, {0.5f, 1}, {360, 30}, {0, -336}, "", 20, TextAlign::MiddleCenter,
                         {0.75f, 0.9f, 1, 1});
    // Until this is set describe returns early, so the caller has to refresh the line itself once
    // the panel is built.
    ops.status = Ref<Text>(status);
    static const char* const kIcons[] = {"coin",  "gem", "heart",  "torch", "lock",
                                         "sword", "axe", "hammer", "fist"};
    // Nine icons 36 wide at steps of 40 run from x = -160 to 160, centred in the panel. The bound
    // must match the list.
    for (int i = 0; i < 9; ++i) {
        auto& icon =
            element(e, kIcons[i], panel, {0.5f, 1}, {36, 36}, {-160.f + 40.f * static_cast<float>(i), -390})
                .addComponent<Image>();
        icon.sprite = kIcons[i];
    }
    label(e, "Legend", panel, {0.5f, 1}, {360, 28}, {0, -428}, "Coins · gems · life · fuel · keys · weapons",
          16, TextAlign::MiddleCenter, {0.7f, 0.65f, 0.55f, 1});
    if (full) {
        // The benchmark's panel carries a little of everything a game screen shows.
        for (int i = 0; i < 3; ++i) {
            // The bars stand at y = -470, -500 and -530 and are filled to 0.3, 0.55 and 0.8. They
            // only display a value, so they take no input.
            auto& bar =
                element(e, "Bar", panel, {0.5f, 1}, {340, 18}, {0, -470.f - 30.f * static_cast<float>(i)})
                    .addComponent<Slider>();
            bar.interactable = false;
            bar.setValue(0.3f + 0.25f * static_cast<float>(i));
        }
        label(e, "Coins", panel, {0.5f, 1}, {170, 36}, {-90, -570}, "12,345", 28, TextAlign::MiddleCenter);
        label(e, "Gems", panel, {0.5f, 1}, {170, 36}, {90, -570}, "678", 28, TextAlign::MiddleCenter);
        button(e, "Pause", panel, {-90, -612}, {160, 40}, "Pause").interactable = false;
        button(e, "Store", panel, {90, -612}, {160, 40}, "Store");
    }
    return panel;
}

Joystick& buildJoystick(Engine& e, Object& canvas) {
    Object& o = element(e, "Joystick", canvas, {0, 0}, {240, 240}, {180, 180});
    auto& stick = o.addComponent<Joystick>();
    stick.movementRange = 80;
    stick.knobSize = 100;
    stick.baseColor = {1, 0.9f, 0.75f, 0.16f};
    stick.knobColor = {1, 0.92f, 0.8f, 0.7f};
    return stick;
}

// The order matters: the explorer comes before the camera and the panel, which both need it, and
// the status line is written last, when the panel's references are all in place.
void buildDemo(SceneBuild& build) {
    Engine& e = build.engine();
    Object& world = e.createObject("Tomb");
    buildRoom(e, world);
    Object& ambient = e.createObject("Ambient", &world);
    ambient.addComponent<Light>(Light::Kind::Ambient, Color{0.55f, 0.5f, 0.45f, 1}, 0.07f);
    auto body = Material::create({0.3f, 0.55f, 0.9f, 1});
    Object& explorer = buildExplorer(e, nullptr, body);

    // A mummy by the sarcophagus, going through its clips.
    Object& mummy = e.createObject("Mummy");
    mummy.setLocalPosition({2.6f, 0, 3.2f});
    mummy.setLocalRotation(eulerDegrees(0, 200, 0));
    auto wraps = Material::create({0.78f, 0.72f, 0.58f, 1});
    Object& mummyModel = buildFigure(e, mummy, wraps, wraps, 2.2f);
    auto& moves = mummyModel.addComponent<AnimationPlayer>();
    // The three arrays run in parallel: entry i of each describes the same clip. A new clip needs
    // an entry in all three and a higher loop bound.
    const char* const kClips[] = {"Mook_Idle", "Mook_Run", "Mook_Attack", "Player_GotHit", "Mook_Death_1"};
    const float kLengths[] = {2.f, 0.8f, 1.1f, 0.6f, 1.2f};
    // The last clip holds its final pose: it lasts 1.2 s of its 2.5 s turn, and the figure stays
    // down for the rest.
    const WrapMode kWraps[] = {WrapMode::Loop, WrapMode::Loop, WrapMode::Once, WrapMode::Once,
                               WrapMode::ClampForever};
    auto& cycler = mummy.addComponent<ClipCycler>();
    for (int i = 0; i < 5; ++i) {
        moves.addClip(clip(kClips[i], kLengths[i], kWraps[i]));
        cycler.clips.emplace_back(kClips[i]);
    }
    // Returns the mummy to idle after its death. As the list also begins with idle, the pose lasts
    // two turns, 5 s, once the cycle wraps round.
    cycler.clips.emplace_back("Mook_Idle");

    Object& camera = e.createObject("Main Camera");
    camera.setTag(platform::kMainCameraTag);
    auto& cam = camera.addComponent<Camera>();
    cam.fieldOfView = 55;
    cam.background = {0.01f, 0.008f, 0.006f, 1};
    auto& follow = camera.addComponent<FollowCamera>();
    follow.target = ObjectRef(explorer);
    // Places the camera at once, with the same offset and aim as the follow component, so the view
    // is right even before its first late update.
    camera.setPosition(explorer.position() + follow.offset);
    camera.lookAt(explorer.position() + Vec3(0, 0.8f, 0));

    Object& canvas = e.createObject("Canvas");
    canvas.addComponent<Canvas>();
    auto& ops = canvas.addComponent<DemoPanel>();
    ops.body = body;
    Object* torch = explorer.findChild("Torch");
    Object* light = torch ? torch->findChild("TorchLight") : nullptr;
    // If the names don't lead to a light, both references stay empty, and the panel's operations
    // check for that.
    if (light) {
        ops.torch = Ref<Light>(light->getComponent<Light>());
        ops.flicker = Ref<Flicker>(light->getComponent<Flicker>());
    }
    buildPanel(e, canvas, ops, false);
    buildJoystick(e, canvas);
    ops.describe();
}

// Builds a fixed load: nothing here is random, so each run draws the same shapes and lights, and
// timings and pictures can be compared.
void buildBench(SceneBuild& build) {
    Engine& e = build.engine();
    Object& world = e.createObject("Field");
    shape(e, "Floor", &world, Shape::Box, {0, -0.1f, 0}, {60, 0.2f, 44},
          Material::create({0.6f, 0.5f, 0.35f, 1}));
    const Color palette[] = {{0.8f, 0.3f, 0.2f, 1}, {0.3f, 0.6f, 0.8f, 1}, {0.9f, 0.75f, 0.3f, 1},
                             {0.5f, 0.8f, 0.4f, 1}, {0.7f, 0.5f, 0.8f, 1}, {0.85f, 0.85f, 0.8f, 1}};
    MaterialRef materials[6];
    // Six materials are shared by all the grid's shapes, not one made for each.
    for (int i = 0; i < 6; ++i) materials[i] = Material::create(palette[i]);
    // 1,999 shapes on a 50 x 40 grid besides the floor: every kind, all in view.
    int n = 0;
    // The grid has 2,000 cells and the count stops one short, leaving the last cell empty; with
    // the floor that makes 2,000 shapes.
    for (int z = 0; z < 40 && n < 1999; ++z)
        for (int x = 0; x < 50 && n < 1999; ++x, ++n) {
            auto kind = static_cast<Shape>(n % kShapeCount);
            // Centred on the origin: x runs from -26.95 to 26.95 and z from -19.5 to 19.5, inside
            // the floor's half extents of 30 and 22.
            Vec3 p((static_cast<float>(x) - 24.5f) * 1.1f, 0.4f, (static_cast<float>(z) - 19.5f) * 1.0f);
            shape(e, "Item", &world, kind, p, {0.7f, 0.8f, 0.7f}, materials[n % 6]);
        }
    const Color lightColors[] = {
        {1, 0.6f, 0.3f, 1}, {0.4f, 0.6f, 1, 1}, {1, 0.4f, 0.4f, 1}, {0.5f, 1, 0.5f, 1}};
    for (int i = 0; i < 8; ++i) {
        // Steps of an eighth of a turn spread the lights over an ellipse 16 by 12. Four colours
        // over eight lights give opposite lights the same one.
        float a = static_cast<float>(i) * 0.785398f;
        Object& l = pointLight(e, "Light", &world, {std::cos(a) * 16, 2.5f, std::sin(a) * 12},
                               lightColors[i % 4], 2.5f, 14);
        // The base repeats the light's intensity of 2.5, since the flicker overwrites it. The
        // phase stays 0, so these lights all waver together.
        l.addComponent<Flicker>().base = 2.5f;
    }
    e.createObject("Ambient", &world).addComponent<Light>(Light::Kind::Ambient, Color{1, 1, 1, 1}, 0.08f);
    Object& camera = e.createObject("Main Camera");
    camera.setTag(platform::kMainCameraTag);
    camera.addComponent<Camera>().fieldOfView = 60;
    camera.setPosition({0, 26, -30});
    camera.lookAt({0, 0, -1});

    Object& canvas = e.createObject("Canvas");
    canvas.addComponent<Canvas>();
    // No torch, flicker or material is handed over, so the panel is there to be drawn: its
    // operations find empty references and the status line stays blank.
    auto& ops = canvas.addComponent<DemoPanel>();
    buildPanel(e, canvas, ops, true);
    buildJoystick(e, canvas);
}

}  // namespace

// Only registers the builders under their names; each runs when its scene is loaded. Loading goes
// by these exact strings.
void registerDemoScenes(Engine& engine) {
    engine.scenes().registerScene("Demo", buildDemo);
    engine.scenes().registerScene("RenderBench", buildBench);
}

}  // namespace demo
