#include "scenes/HomeScene.h"

#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "menu/ControlsPanel.h"
#include "menu/MainMenu.h"
#include "menu/MenuPlayerController.h"
#include "menu/SmoothFollowMainMenu.h"
#include "menu/SoundSettings.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "scenes/CharacterModels.h"
#include "scenes/Meshes.h"
#include "scenes/StorePanels.h"
#include "scenes/TorchFlicker.h"
#include "scenes/WheelPanel.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "store/CurrencyDisplay.h"
#include "store/TotalInHand.h"

using platform::Color;
using platform::Engine;
using platform::Object;
using platform::ObjectRef;
using platform::Vec2;
using platform::Vec3;

namespace {

constexpr const char* kCanvasName = "MenuCanvas";
constexpr const char* kStorePanelsName = "StorePanels";

// ---------------------------------------------------------------------------------------------------
// The hall

// The hall spans x -9..9 and z -10..10; the doorway in the back wall (z = 10) opens on a corridor.
constexpr float kHallHalfWidth = 9.f;
constexpr float kHallFront = -10.f;
constexpr float kHallBack = 10.f;
constexpr float kHallHeight = 6.f;
constexpr float kDoorHalfWidth = 1.5f;
constexpr float kDoorHeight = 3.2f;
constexpr float kCorridorEnd = 22.f;

// The camera: its viewpoints are aim points behind what it looks at, so that it stands close to the
// chosen explorer while keeping its fixed distance to the aim point.
constexpr float kCameraDistance = 5.8f;
constexpr float kCameraHeight = 1.3f;
const Vec3 kMainView{0.f, 1.2f, 0.8f};
// A little inside the chosen explorer, so that the other one stands well inside the picture too.
const Vec3 kMaleView{-0.9f, 1.05f, 2.6f};
const Vec3 kFemaleView{0.9f, 1.05f, 2.6f};

const Color kTorchLight{1.f, 0.6f, 0.28f, 1.f};

Object& piece(Engine& e, Object& parent, const char* name, Vec3 center, Vec3 size, const char* material,
              Form form = Form::Box) {
    Object& o = e.createObject(name, &parent);
    o.setLocalPosition(center);
    Meshes::add(o, form, size, material);
    return o;
}

// A torch in an iron ring: a wooden stick, a flickering flame and the warm light that reaches the hall.
void wallTorch(Engine& e, Object& parent, const std::string& name, Vec3 at, float intensity) {
    Object& torch = e.createObject(name, &parent);
    torch.setLocalPosition(at);
    Meshes::add(torch, Form::Cylinder, Vec3(0.07f, 0.55f, 0.07f), "TorchWood");
    Meshes::add(torch, Form::Cylinder, Vec3(0.16f, 0.05f, 0.16f), "Steel", Vec3(0, 0.12f, 0));
    Object& flame = e.createObject("Flame", &torch);
    flame.setLocalPosition(Vec3(0, 0.42f, 0));
    Meshes::add(flame, Form::Cone, Vec3(0.2f, 0.36f, 0.2f), "Flame");
    Meshes::add(flame, Form::Octahedron, Vec3(0.1f, 0.18f, 0.1f), "FlameCore", Vec3(0, -0.04f, 0));
    flame.addComponent<TorchFlicker>().strength = 0.18f;
    Object& light = e.createObject("Light", &torch);
    light.setLocalPosition(Vec3(0, 0.5f, -0.3f));
    light.addComponent<platform::Light>(platform::Light::Kind::Point, kTorchLight, intensity, 10.f);
}

// A column with its base and capital, and a torch on the side that faces the camera.
void column(Engine& e, Object& parent, const std::string& name, Vec3 at) {
    Object& c = e.createObject(name, &parent);
    c.setLocalPosition(at);
    Meshes::add(c, Form::Cylinder, Vec3(0.9f, kHallHeight, 0.9f), "Wall", Vec3(0, kHallHeight / 2, 0));
    Meshes::add(c, Form::Box, Vec3(1.3f, 0.35f, 1.3f), "CoffinStone", Vec3(0, 0.175f, 0));
    Meshes::add(c, Form::Box, Vec3(1.3f, 0.4f, 1.3f), "CoffinStone", Vec3(0, kHallHeight - 0.6f, 0));
    // Painted bands round the shaft.
    Meshes::add(c, Form::Cylinder, Vec3(0.94f, 0.12f, 0.94f), "Turquoise", Vec3(0, 4.6f, 0));
    Meshes::add(c, Form::Cylinder, Vec3(0.94f, 0.06f, 0.94f), "Gold", Vec3(0, 4.8f, 0));
    wallTorch(e, c, "Torch", Vec3(0, 2.1f, -0.55f), 1.6f);
}

// An upright painted coffin standing against a wall, with its golden face.
void sarcophagus(Engine& e, Object& parent, const std::string& name, Vec3 at) {
    Object& s = e.createObject(name, &parent);
    s.setLocalPosition(at);
    Meshes::add(s, Form::Box, Vec3(1.0f, 2.3f, 0.6f), "CoffinStone", Vec3(0, 1.15f, 0));
    Meshes::add(s, Form::Box, Vec3(0.84f, 2.1f, 0.08f), "CoffinPaint", Vec3(0, 1.1f, -0.32f));
    Meshes::add(s, Form::Sphere, Vec3(0.36f, 0.44f, 0.12f), "Gold", Vec3(0, 1.8f, -0.37f));
    for (float y : {0.6f, 0.9f, 1.2f})
        Meshes::add(s, Form::Box, Vec3(0.7f, 0.05f, 0.02f), "Gold", Vec3(0, y, -0.37f));
}

// A heap of treasure: coins, gems, a chest and an urn, glinting in the torchlight.
void treasure(Engine& e, Object& parent, Vec3 at) {
    Object& t = e.createObject("Treasure", &parent);
    t.setLocalPosition(at);
    Meshes::add(t, Form::Sphere, Vec3(1.6f, 0.5f, 1.2f), "Gold", Vec3(0, 0.05f, 0));
    Meshes::add(t, Form::Box, Vec3(0.9f, 0.55f, 0.55f), "ChestWood", Vec3(0.35f, 0.28f, 0.35f));
    Meshes::add(t, Form::Box, Vec3(0.94f, 0.08f, 0.59f), "Gold", Vec3(0.35f, 0.5f, 0.35f));
    Meshes::add(t, Form::Cylinder, Vec3(0.42f, 0.75f, 0.42f), "Bronze", Vec3(-0.75f, 0.38f, 0.3f));
    const Vec3 coins[] = {
        {0.5f, 0.22f, -0.4f}, {-0.3f, 0.24f, -0.5f}, {0.1f, 0.3f, -0.1f}, {-0.6f, 0.1f, -0.6f}};
    for (Vec3 c : coins) Meshes::add(t, Form::Cylinder, Vec3(0.2f, 0.03f, 0.2f), "Gold", c);
    Meshes::add(t, Form::Octahedron, Vec3(0.18f, 0.24f, 0.18f), "Gem", Vec3(-0.1f, 0.36f, -0.3f));
    Meshes::add(t, Form::Octahedron, Vec3(0.14f, 0.2f, 0.14f), "Gem", Vec3(0.45f, 0.3f, -0.55f));
}

void buildHall(Engine& e) {
    Object& hall = e.createObject("Hall");
    const float width = 2 * kHallHalfWidth, depth = kHallBack - kHallFront,
                midZ = (kHallBack + kHallFront) / 2;
    piece(e, hall, "Floor", Vec3(0, -0.1f, midZ), Vec3(width, 0.2f, depth), "Floor");
    piece(e, hall, "Ceiling", Vec3(0, kHallHeight + 0.2f, midZ), Vec3(width, 0.4f, depth), "Wall");
    // A runner leads from the explorers to the doorway, edged in gold.
    piece(e, hall, "Carpet", Vec3(0, 0.01f, 4.5f), Vec3(2.2f, 0.02f, 11.f), "Leather");
    for (float side : {-1.f, 1.f})
        piece(e, hall, "CarpetEdge", Vec3(side * 1.05f, 0.015f, 4.5f), Vec3(0.1f, 0.02f, 11.f), "Bronze");
    for (float side : {-1.f, 1.f}) {
        piece(e, hall, side < 0 ? "WallLeft" : "WallRight",
              Vec3(side * (kHallHalfWidth + 0.3f), kHallHeight / 2, midZ), Vec3(0.6f, kHallHeight, depth),
              "Wall");
        // The back wall on each side of the doorway.
        const float span = kHallHalfWidth - kDoorHalfWidth;
        piece(e, hall, side < 0 ? "BackWallLeft" : "BackWallRight",
              Vec3(side * (kDoorHalfWidth + span / 2), kHallHeight / 2, kHallBack + 0.3f),
              Vec3(span, kHallHeight, 0.6f), "Wall");
        // Painted friezes on the back wall and the door posts.
        for (int row = 0; row < 3; ++row)
            piece(e, hall, "Frieze",
                  Vec3(side * 5.2f, 2.2f + 0.9f * static_cast<float>(row), kHallBack - 0.02f),
                  Vec3(5.0f, 0.35f, 0.04f), row == 1 ? "Turquoise" : "CoffinPaint");
        piece(e, hall, "DoorPost", Vec3(side * (kDoorHalfWidth + 0.2f), kDoorHeight / 2, kHallBack - 0.1f),
              Vec3(0.4f, kDoorHeight, 0.4f), "CoffinStone");
    }
    piece(e, hall, "Lintel", Vec3(0, (kHallHeight + kDoorHeight) / 2, kHallBack + 0.3f),
          Vec3(2 * kDoorHalfWidth, kHallHeight - kDoorHeight, 0.6f), "Wall");
    piece(e, hall, "LintelGold", Vec3(0, kDoorHeight + 0.2f, kHallBack - 0.05f), Vec3(3.8f, 0.4f, 0.1f),
          "Gold");

    // The corridor behind the doorway, dark but for one far torch.
    const float corridor = kCorridorEnd - kHallBack, corridorZ = (kCorridorEnd + kHallBack) / 2;
    piece(e, hall, "CorridorFloor", Vec3(0, -0.1f, corridorZ),
          Vec3(2 * kDoorHalfWidth + 1.2f, 0.2f, corridor), "Floor");
    piece(e, hall, "CorridorCeiling", Vec3(0, kDoorHeight + 0.2f, corridorZ),
          Vec3(2 * kDoorHalfWidth + 1.2f, 0.4f, corridor), "Wall");
    for (float side : {-1.f, 1.f})
        piece(e, hall, "CorridorWall", Vec3(side * (kDoorHalfWidth + 0.3f), kDoorHeight / 2, corridorZ),
              Vec3(0.6f, kDoorHeight, corridor), "Wall");
    piece(e, hall, "CorridorEnd", Vec3(0, kDoorHeight / 2, kCorridorEnd + 0.3f),
          Vec3(2 * kDoorHalfWidth, kDoorHeight, 0.6f), "Wall");
    wallTorch(e, hall, "CorridorTorch", Vec3(kDoorHalfWidth - 0.1f, 2.0f, kCorridorEnd - 4.f), 1.2f);

    // Four columns, two rows of them, each with its torch; two more torches flank the doorway.
    column(e, hall, "ColumnFrontLeft", Vec3(-4.6f, 0, 1.5f));
    column(e, hall, "ColumnFrontRight", Vec3(4.6f, 0, 1.5f));
    column(e, hall, "ColumnBackLeft", Vec3(-4.6f, 0, 6.5f));
    column(e, hall, "ColumnBackRight", Vec3(4.6f, 0, 6.5f));
    wallTorch(e, hall, "DoorTorchLeft", Vec3(-2.3f, 2.3f, kHallBack - 0.25f), 1.4f);
    wallTorch(e, hall, "DoorTorchRight", Vec3(2.3f, 2.3f, kHallBack - 0.25f), 1.4f);

    sarcophagus(e, hall, "SarcophagusLeft", Vec3(-6.8f, 0, kHallBack - 0.5f));
    sarcophagus(e, hall, "SarcophagusRight", Vec3(6.8f, 0, kHallBack - 0.5f));
    treasure(e, hall, Vec3(3.4f, 0, 4.4f));
    for (float x : {-7.6f, -6.9f, 7.6f})
        piece(e, hall, "Urn", Vec3(x, 0.4f, 4.f + x * 0.1f), Vec3(0.5f, 0.8f, 0.5f), "Bronze",
              Form::Cylinder);

    // The tomb is dark; a faint warm ambient term keeps the walls readable between the torches.
    hall.addComponent<platform::Light>(platform::Light::Kind::Ambient, Color{0.62f, 0.5f, 0.4f, 1.f}, 0.32f);
}

// ---------------------------------------------------------------------------------------------------
// The explorers and the camera

struct Cast {
    Object* male = nullptr;
    Object* female = nullptr;
};

// A menu explorer: its navigation agent and MenuPlayerController, its route, and as child 0 a copy of
// the explorer's model (clips, torch and all), hidden until the intro shows it.
Object& menuExplorer(Engine& e, bool female, Object& routes) {
    Object& character = e.createObject(female ? "MenuPlayerFemale" : "MenuPlayerMale", nullptr, false);
    character.setPosition(female ? HomeScene::kFemaleStand : HomeScene::kMaleStand);
    character.setRotation(platform::eulerDegrees(0, 180, 0));  // facing the camera
    auto& agent = character.addComponent<platform::NavAgent>();
    agent.angularSpeed = 720.f;

    // The model comes from the level's explorer, which carries the play rules as well: only the model
    // is copied, from a source that is thrown away at once.
    Object& source = e.createTemplate("ExplorerSource");
    Object& explorer = CharacterModels::explorer(e, &source, female);
    Object& model = e.instantiate(*explorer.child(0), Vec3(0), platform::identityRotation(), &character);
    model.setLocalPosition(Vec3(0));
    model.setLocalRotation(platform::identityRotation());
    model.setActive(false);
    e.destroy(source);

    auto& runner = character.addComponent<MenuPlayerController>();
    // Out through the doorway and down the corridor, without pausing at the turns.
    runner.atTargetWaitTime = 0.f;
    const float side = female ? 1.f : -1.f;
    const Vec3 route[] = {{side * 0.5f, 0, 4.f}, {0, 0, kHallBack + 1.f}, {0, 0, kCorridorEnd - 1.f}};
    int index = 0;
    for (Vec3 at : route) {
        Object& point = e.createObject(
            std::string(female ? "FemaleRoute-" : "MaleRoute-") + std::to_string(index++), &routes);
        point.setPosition(at);
        runner.patrolWayPoints.emplace_back(point);
    }
    return character;
}

Cast buildCast(Engine& e) {
    Object& routes = e.createObject("Routes");
    Cast cast;
    cast.male = &menuExplorer(e, false, routes);
    cast.female = &menuExplorer(e, true, routes);
    cast.male->setActive(true);
    cast.female->setActive(true);
    return cast;
}

Object& viewpoint(Engine& e, Object& parent, const char* name, Vec3 at) {
    Object& o = e.createObject(name, &parent);
    o.setPosition(at);
    return o;
}

void buildCamera(Engine& e) {
    Object& views = e.createObject("CameraViewpoints");
    Object& aim = viewpoint(e, views, "CameraTarget", kMainView);
    Object& main = viewpoint(e, views, "MainView", kMainView);
    Object& male = viewpoint(e, views, "MaleView", kMaleView);
    Object& female = viewpoint(e, views, "FemaleView", kFemaleView);

    Object& camera = e.createObject("MainCamera", nullptr, false);
    camera.setTag(platform::kMainCameraTag);
    auto& lens = camera.addComponent<platform::Camera>();
    lens.fieldOfView = 55.f;
    lens.background = Color{0.03f, 0.02f, 0.015f, 1.f};
    auto& follow = camera.addComponent<SmoothFollowMainMenu>();
    follow.target = aim;
    follow.distance = kCameraDistance;
    follow.height = kCameraHeight;
    follow.mMainTarget = main;
    follow.targetMale = male;
    follow.targetFemale = female;
    // Already where the follow puts it, so the first frame does not swing in.
    camera.setPosition(kMainView + Vec3(0, kCameraHeight, -kCameraDistance));
    camera.lookAt(kMainView);
    camera.setActive(true);
}

// ---------------------------------------------------------------------------------------------------
// The interface

const Color kSandstone{0.80f, 0.60f, 0.28f, 1.f};
const Color kDeepBlue{0.13f, 0.30f, 0.45f, 1.f};
const Color kDarkPanel{0.09f, 0.06f, 0.035f, 0.86f};
const Color kInk{0.16f, 0.09f, 0.03f, 1.f};
const Color kParchment{0.97f, 0.9f, 0.72f, 1.f};
const Color kGold{1.f, 0.82f, 0.35f, 1.f};

Object& panel(Engine& e, std::string name, Object& parent, bool active) {
    Object& o = e.ui().createElement(std::move(name), &parent, active);
    o.getComponent<platform::UiRect>()->stretch();
    return o;
}

platform::Text& text(Engine& e, Object& parent, std::string name, const std::string& words, float size,
                     Color color, Vec2 anchor, Vec2 box, Vec2 position = {0, 0}) {
    Object& o = element(e, std::move(name), parent, anchor, box, position);
    auto& t = o.addComponent<platform::Text>();
    t.text = words;
    t.fontSize = size;
    t.color = color;
    return t;
}

void label(Engine& e, Object& button, const std::string& words, float size, Color color) {
    Object& o = e.ui().createElement("Label", &button);
    o.getComponent<platform::UiRect>()->stretch({8, 4});
    auto& t = o.addComponent<platform::Text>();
    t.text = words;
    t.fontSize = size;
    t.color = color;
    t.bestFit = true;
}

platform::Button& button(Engine& e, std::string name, Object& parent, Vec2 anchor, Vec2 size, Vec2 position,
                         Color color, const std::string& words, float fontSize = 30.f, Color ink = kInk) {
    Object& o = element(e, std::move(name), parent, anchor, size, position);
    auto& image = o.addComponent<platform::Image>();
    image.sprite = "panel";
    image.color = color;
    auto& b = o.addComponent<platform::Button>();
    if (!words.empty()) label(e, o, words, fontSize, ink);
    return b;
}

void icon(Engine& e, Object& parent, const char* sprite, Vec2 anchor, Vec2 size, Vec2 position, Color color) {
    Object& o = element(e, std::string("Icon-") + sprite, parent, anchor, size, position);
    auto& image = o.addComponent<platform::Image>();
    image.sprite = sprite;
    image.color = color;
    image.raycastTarget = false;
}

// What the player holds, in the top-left corner: the figures the store and the wheel keep up to date.
void totals(Engine& e, Object& parent) {
    Object& row = element(e, "Totals", parent, {0, 1}, {300, 56}, {282, -56});
    auto& backing = row.addComponent<platform::Image>();
    backing.sprite = "panel";
    backing.color = kDarkPanel;
    backing.raycastTarget = false;
    const struct {
        const char* name;
        const char* sprite;
        platform::Tag tag;
        int value;
        float x;
    } figures[] = {{"Coins", "coin", tags::CoinsInHand, GameConstants::currentCoinsInHand, -122},
                   {"Gems", "gem", tags::GemsInHand, GameConstants::currentGemInHand, 34}};
    for (const auto& f : figures) {
        icon(e, row, f.sprite, {0.5f, 0.5f}, {38, 38}, {f.x, 0}, Color{1, 1, 1, 1});
        platform::Text& figure =
            text(e, row, std::string(f.name) + "InHand", CurrencyDisplay::formatN0(f.value), 28, kGold,
                 {0.5f, 0.5f}, {100, 44}, {f.x + 76, 0});
        figure.alignment = platform::TextAlign::MiddleLeft;
        figure.wrap = false;
        figure.object().setTag(f.tag);
        figure.object().addComponent<TotalInHand>();
    }
}

// The home scene's settings: a round button in the top-left corner opens a small dialog with the sound
// switches (the same panel as the pause dialog's).
class SettingsDialog : public platform::ComponentOf<SettingsDialog> {
  public:
    ObjectRef dialog;
    void ShowSettings() {
        playSound(SoundEffect::ButtonClick);
        if (Object* d = dialog.get()) d->setActive(!d->activeSelf());
    }
    void HideSettings() {
        playSound(SoundEffect::ButtonClick);
        if (Object* d = dialog.get()) d->setActive(false);
    }
    void visitRefs(platform::RefVisitor& visitor) override { visitor(dialog); }
};

void settings(Engine& e, Object& main) {
    platform::Button& open = button(e, "SettingsBtn", main, {0, 1}, {76, 76}, {62, -56}, kDeepBlue, "", 30);
    auto& opener = open.object().addComponent<SettingsDialog>();
    Object& gear = e.ui().createElement("Label", &open.object());
    gear.getComponent<platform::UiRect>()->stretch();
    auto& glyph = gear.addComponent<platform::Text>();
    glyph.text = "\xe2\x99\xab";  // a pair of notes: the sound settings
    glyph.fontSize = 40;
    glyph.color = kParchment;
    open.bind("ShowSettings", opener, &SettingsDialog::ShowSettings);

    const Vec2 size{400, 330};
    Object& dialog =
        element(e, "SettingsMenu", main, {0, 1}, size, {24 + size.x / 2, -106 - size.y / 2}, false);
    auto& plate = dialog.addComponent<platform::Image>();
    plate.sprite = "panel";
    plate.color = Color{kDarkPanel.r, kDarkPanel.g, kDarkPanel.b, 0.95f};
    text(e, dialog, "Title", "Settings", 34, kGold, {0.5f, 1}, {300, 50}, {0, -36});
    SoundSettings& switches = SoundSettings::build(e, dialog, {0, -22});
    // The keys of the player's choice (the controls panel), in the settings' free row.
    button(e, "ControlsBtn", *switches.rowSlot(2), {0.5f, 0.5f}, {280, 46}, {0, 0}, kDeepBlue, "Controls", 24,
           kParchment)
        .bind(ControlsPanel::kShow, [&e] { ControlsPanel::open(e); });
    button(e, "CloseBtn", dialog, {1, 1}, {48, 48}, {-32, -32}, kDeepBlue, "\xe2\x9c\x95", 24, kParchment)
        .bind("HideSettings", opener, &SettingsDialog::HideSettings);
    opener.dialog = dialog;
}

void buildMainMenuPanel(Engine& e, Object& canvas, MainMenu& menu) {
    Object& main = panel(e, "MainMenuPanel", canvas, true);
    menu.mMainMenu = main;
    // The title and tagline keep below the banner strip at the top centre.
    text(e, main, "Title", "TORCH TOMB", 78, kGold, {0.5f, 1}, {900, 110}, {0, -128});
    // The tagline crosses the doorway's gilded lintel: a dark band keeps it readable there.
    Object& band = element(e, "TaglineBand", main, {0.5f, 1}, {600, 42}, {0, -198});
    auto& bandImage = band.addComponent<platform::Image>();
    bandImage.sprite = "panel";
    bandImage.color = Color{0.09f, 0.06f, 0.035f, 0.55f};
    bandImage.raycastTarget = false;
    text(e, main, "Tagline", "Light your way through the pharaoh's halls", 26, kParchment, {0.5f, 1},
         {900, 40}, {0, -198});
    totals(e, main);
    settings(e, main);

    button(e, "PlayBtn", main, {0.5f, 0}, {300, 100}, {0, 100}, kSandstone, "PLAY", 44)
        .bind("Play", menu, &MainMenu::Play);
    platform::Button& store =
        button(e, "StoreBtn", main, {0.5f, 0}, {230, 82}, {-320, 92}, kDeepBlue, "", 30);
    label(e, store.object(), "STORE", 30, kParchment);
    icon(e, store.object(), "gem", {0, 0.5f}, {44, 44}, {34, 0}, Color{0.5f, 1.f, 0.75f, 1});
    store.bind("ShowStoreDialog", menu, &MainMenu::ShowStoreDialog);
    platform::Button& wheel = button(e, "SpinBtn", main, {0.5f, 0}, {230, 82}, {320, 92}, kDeepBlue, "", 30);
    label(e, wheel.object(), "WHEEL", 30, kParchment);
    icon(e, wheel.object(), "coin", {0, 0.5f}, {44, 44}, {34, 0}, kGold);
    wheel.bind("ShowSpinMenu", menu, &MainMenu::ShowSpinMenu);

    // The sub-menu button in the top-right corner, shown once a level has been played in this run.
    // Child 0 is the sub-menu with the three links; its backing takes no pointers, so a press between
    // the links does not reach the button that toggles it.
    Object& toggle = element(e, "SubMenuBtn", main, {1, 1}, {86, 86}, {-72, -72}, false);
    auto& toggleImage = toggle.addComponent<platform::Image>();
    toggleImage.color = kGold;
    menu.subMenuBtnSprites = {"ring", "circle"};
    toggleImage.sprite = menu.subMenuBtnSprites[0];
    toggle.addComponent<platform::Button>().bind("ShowSubMenu", menu, &MainMenu::ShowSubMenu);
    menu.subMenuBtn = toggle;
    Object& links = element(e, "SubMenu", toggle, {0.5f, 0}, {300, 250}, {-100, -140}, false);
    auto& backing = links.addComponent<platform::Image>();
    backing.sprite = "panel";
    backing.color = kDarkPanel;
    backing.raycastTarget = false;
    Object& toggleLabel = e.ui().createElement("Label", &toggle);
    toggleLabel.getComponent<platform::UiRect>()->stretch();
    auto& dots = toggleLabel.addComponent<platform::Text>();
    dots.text = "\xe2\x89\xa1";  // the three-bar menu sign
    dots.fontSize = 48;
    dots.color = kParchment;
    button(e, "MoreGamesBtn", links, {0.5f, 1}, {260, 62}, {0, -45}, kSandstone, "More games", 26)
        .bind("MoreGames", menu, &MainMenu::MoreGames);
    platform::Button& rate =
        button(e, "RateUsBtn", links, {0.5f, 1}, {260, 62}, {0, -125}, kSandstone, "Rate us", 26);
    rate.bind("RateUs", menu, &MainMenu::RateUs);
    menu.rateUsBtn = rate.object();
    button(e, "PrivacyPolicyBtn", links, {0.5f, 1}, {260, 62}, {0, -205}, kSandstone, "Privacy policy", 26)
        .bind("PrivacyPolice", menu, &MainMenu::PrivacyPolice);
}

void buildProfilePanel(Engine& e, Object& canvas, MainMenu& menu) {
    Object& profile = panel(e, "ProfileMenu", canvas, false);
    menu.mProfileMenu = profile;
    text(e, profile, "Title", "CHOOSE YOUR EXPLORER", 48, kGold, {0.5f, 1}, {900, 80}, {0, -100});
    // The button shown while the man is chosen switches to the woman, on the side where she stands,
    // and the other way round: high up at the screen's edge, above the explorers' heads.
    platform::Button& toFemale = button(e, "FemaleActiveBtn", profile, {1, 1}, {200, 84}, {-124, -196},
                                        kDeepBlue, "HER \xe2\x80\xba", 36, kParchment);
    toFemale.bind("SetProfile", menu, &MainMenu::SetProfile, 1);
    menu.mFemaleActiveBtn = toFemale.object();
    platform::Button& toMale = button(e, "MaleActiveBtn", profile, {0, 1}, {200, 84}, {124, -196}, kDeepBlue,
                                      "\xe2\x80\xb9 HIM", 36, kParchment);
    toMale.bind("SetProfile", menu, &MainMenu::SetProfile, 0);
    menu.mMaleActiveBtn = toMale.object();
    toMale.object().setActive(false);
    button(e, "SelectBtn", profile, {0.5f, 0}, {280, 92}, {0, 80}, kSandstone, "SELECT", 40)
        .bind("PlayerSelected", menu, &MainMenu::PlayerSelected);
    button(e, "BackBtn", profile, {0, 1}, {170, 70}, {115, -60}, kDeepBlue, "BACK", 28, kParchment)
        .bind("BackFromProfile", menu, &MainMenu::BackFromProfile);
}

// A level button: named after its level, showing the level's number as the player counts (from 1);
// child 1 the lock, shown until the level is unlocked; the first one has the first-play marker as
// child 2.
void levelButton(Engine& e, Object& grid, MainMenu& menu, int level) {
    constexpr int kColumns = 5;
    const int k = level % 15, row = k / kColumns, col = k % kColumns;
    const Vec2 at{(static_cast<float>(col) - 2.f) * 150.f, (1.f - static_cast<float>(row)) * 135.f};
    platform::Button& b = button(e, std::to_string(level), grid, {0.5f, 0.5f}, {124, 112}, at, kSandstone,
                                 std::to_string(level + 1), 44);
    Object& o = b.object();
    b.bind("LoadLevel", menu, &MainMenu::LoadLevel, &o);

    Object& lock = e.ui().createElement("Lock", &o);
    lock.getComponent<platform::UiRect>()->stretch();
    auto& veil = lock.addComponent<platform::Image>();
    veil.sprite = "panel";
    veil.color = Color{0.22f, 0.16f, 0.09f, 1.f};  // opaque: the number under it must not show through
    veil.raycastTarget = false;
    icon(e, lock, "lock", {0.5f, 0.5f}, {58, 58}, {0, 0}, Color{0.85f, 0.8f, 0.7f, 1});

    if (level != 0) return;
    Object& marker = element(e, "FirstPlay", o, {0.5f, 1}, {150, 44}, {0, 30}, false);
    auto& badge = marker.addComponent<platform::Image>();
    badge.sprite = "panel";
    badge.color = Color{0.85f, 0.2f, 0.12f, 1};
    badge.raycastTarget = false;
    label(e, marker, "START \xe2\x96\xbc", 24, kParchment);
}

void buildLevelSelectionPanel(Engine& e, Object& canvas, MainMenu& menu) {
    Object& selection = panel(e, "LevelSelectionMenu", canvas, false);
    menu.mLevelSelectionMenu = selection;
    selection.getComponent<platform::UiRect>()->stretch({110, 40});
    auto& backing = selection.addComponent<platform::Image>();
    backing.sprite = "panel";
    // Nearly opaque: the explorers standing behind the grid would clutter the level buttons.
    backing.color = Color{kDarkPanel.r, kDarkPanel.g, kDarkPanel.b, 0.95f};

    // Child 0: the pages, each with its grid as child 0, then its arrow and its page number.
    Object& pages = panel(e, "Pages", selection, true);
    for (int page = 0; page < 2; ++page) {
        Object& p = panel(e, "Page" + std::to_string(page), pages, page == 0);
        Object& grid = element(e, "Grid", p, {0.5f, 0.5f}, {740, 400}, {0, -10});
        for (int k = 0; k < 15; ++k) levelButton(e, grid, menu, 15 * page + k);
        const bool next = page == 0;
        platform::Button& arrow = button(e, next ? "NextPageBtn" : "PreviousPageBtn", p,
                                         {next ? 1.f : 0.f, 0.5f}, {96, 150}, {next ? -70.f : 70.f, -10},
                                         kDeepBlue, next ? "\xe2\x80\xba" : "\xe2\x80\xb9", 72, kParchment);
        arrow.bind("showNextLevels", menu, &MainMenu::showNextLevels, next ? 1 : 0);
        text(e, p, "PageNumber", next ? "1 / 2" : "2 / 2", 26, kParchment, {0.5f, 0}, {200, 40}, {0, 40});
    }
    text(e, selection, "Title", "CHOOSE A LEVEL", 46, kGold, {0.5f, 1}, {800, 70}, {0, -50});
    button(e, "BackBtn", selection, {0, 0}, {170, 70}, {115, 60}, kDeepBlue, "BACK", 28, kParchment)
        .bind("BackFromLevelSelection", menu, &MainMenu::BackFromLevelSelection);
}

MainMenu& buildInterface(Engine& e) {
    Object& canvas = e.createObject(kCanvasName, nullptr, false);
    canvas.addComponent<platform::Canvas>();
    MainMenu& menu = canvas.addComponent<MainMenu>();
    buildMainMenuPanel(e, canvas, menu);
    buildProfilePanel(e, canvas, menu);
    buildLevelSelectionPanel(e, canvas, menu);
    // The store, its offer dialogs and the fortune wheel's panel, after the other panels so they draw
    // over them.
    Object& storePanels = panel(e, kStorePanelsName, canvas, true);
    StorePanels::bindMenu(menu, StorePanels::buildMenu(e, storePanels));
    WheelPanel::bind(menu, WheelPanel::build(e, storePanels));
    canvas.setActive(true);
    return menu;
}

}  // namespace

void HomeScene::build(platform::SceneBuild& build) {
    Engine& e = build.engine();
    buildHall(e);
    buildCamera(e);
    platform::Ref<MainMenu> menu(buildInterface(e));
    // The explorers are the heavy part: a step of their own, so the load from the start-up scene
    // shows progress.
    build.step([&e, menu] {
        Cast cast = buildCast(e);
        if (MainMenu* m = menu.get()) m->players = {ObjectRef(cast.male), ObjectRef(cast.female)};
    });
}

void HomeScene::registerWith(platform::SceneManager& scenes) {
    scenes.registerScene(GameConstants::Home_Screen, &HomeScene::build);
}

Object* HomeScene::storePanels(Engine& engine) {
    Object* canvas = engine.find(kCanvasName);
    return canvas ? canvas->findChild(kStorePanelsName) : nullptr;
}

MainMenu* HomeScene::mainMenu(Engine& engine) {
    Object* canvas = engine.find(kCanvasName);
    return canvas ? canvas->getComponent<MainMenu>() : nullptr;
}
