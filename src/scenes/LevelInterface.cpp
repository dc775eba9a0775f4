#include "scenes/LevelInterface.h"

#include <array>
#include <string>
#include <utility>

#include "actors/PlayerJoystickLink.h"
#include "hud/BarView.h"
#include "hud/HUD.h"
#include "hud/KeyboardShortcuts.h"
#include "hud/LevelMap.h"
#include "hud/Toast.h"
#include "hud/WaitDim.h"
#include "menu/ControlsPanel.h"
#include "menu/SoundSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "presentation/DialogAnimation.h"
#include "scenes/StorePanels.h"
#include "scenes/WheelPanel.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "state/LevelLoader.h"
#include "store/CurrencyDisplay.h"
#include "store/TotalInHand.h"

using platform::Color;
using platform::Object;
using platform::TextAlign;
using platform::Vec2;

namespace {

// The tomb's colours: gold on dark wood, sand for text, and one colour per bar.
namespace colour {
const Color kGold{0.96f, 0.78f, 0.36f, 1};
const Color kGoldSoft{0.96f, 0.78f, 0.36f, 0.85f};
const Color kPanel{0.13f, 0.09f, 0.06f, 0.95f};
const Color kPanelEdge{0.62f, 0.45f, 0.18f, 1};
const Color kSand{0.97f, 0.91f, 0.78f, 1};
const Color kInk{0.16f, 0.10f, 0.04f, 1};
const Color kControl{0.09f, 0.06f, 0.04f, 0.62f};
const Color kAttack{0.50f, 0.13f, 0.08f, 0.80f};
const Color kBarBack{0.06f, 0.04f, 0.03f, 0.75f};
const Color kHealth{0.90f, 0.22f, 0.24f, 1};
const Color kTorch{1.00f, 0.62f, 0.16f, 1};
const Color kInvisible{0.55f, 0.86f, 1.00f, 1};
const Color kFailed{0.95f, 0.42f, 0.32f, 1};
const Color kLapis{0.14f, 0.24f, 0.46f, 1};
const Color kMarker{0.30f, 1.00f, 0.45f, 1};
}  // namespace colour

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTopLeft{0, 1};
const Vec2 kTopRight{1, 1};
const Vec2 kBottomLeft{0, 0};
const Vec2 kBottomRight{1, 0};

// The weapon pictures of the attack button: the three weapons, then bare hands.
const std::array<const char*, 4> kWeaponSprites{"sword", "axe", "hammer", "fist"};

class Builder {
  public:
    explicit Builder(platform::Engine& engine) : engine_(engine) {}

    Object& element(std::string name, Object& parent, Vec2 anchor, Vec2 size, Vec2 position,
                    bool active = true) {
        return platform::element(engine_, std::move(name), parent, anchor, size, position, active);
    }
    Object& stretched(std::string name, Object& parent, float inset = 0, bool active = true) {
        Object& o = engine_.ui().createElement(std::move(name), &parent, active);
        o.getComponent<platform::UiRect>()->stretch({inset, inset});
        return o;
    }

    // Pictures are decoration unless they are a button's face: pointers go through them.
    platform::Image& image(Object& o, std::string sprite, Color color, bool catchesPointers = false) {
        auto& picture = o.addComponent<platform::Image>();
        picture.sprite = std::move(sprite);
        picture.color = color;
        picture.preserveAspect = !picture.sprite.empty() && picture.sprite != "panel";
        picture.raycastTarget = catchesPointers;
        return picture;
    }
    Object& picture(std::string name, Object& parent, Vec2 anchor, Vec2 size, Vec2 position,
                    std::string sprite, Color color) {
        Object& o = element(std::move(name), parent, anchor, size, position);
        image(o, std::move(sprite), color);
        return o;
    }

    platform::Text& text(Object& o, std::string value, float size, Color color,
                         TextAlign alignment = TextAlign::MiddleCenter) {
        auto& t = o.addComponent<platform::Text>();
        t.text = std::move(value);
        t.fontSize = size;
        t.color = color;
        t.alignment = alignment;
        t.wrap = false;
        return t;
    }
    Object& label(std::string name, Object& parent, Vec2 anchor, Vec2 size, Vec2 position, std::string value,
                  float fontSize, Color color, TextAlign alignment = TextAlign::MiddleCenter) {
        Object& o = element(std::move(name), parent, anchor, size, position);
        text(o, std::move(value), fontSize, color, alignment);
        return o;
    }

    // A round control of the in-play panel: a dark disc with a gold rim.
    platform::Button& roundButton(std::string name, Object& parent, Vec2 anchor, float diameter,
                                  Vec2 position, Color face = colour::kControl) {
        Object& o = element(std::move(name), parent, anchor, {diameter, diameter}, position);
        image(o, "circle", face, true);
        picture("Rim", o, kCentre, {diameter, diameter}, {0, 0}, "ring", colour::kGoldSoft);
        return o.addComponent<platform::Button>();
    }

    // A dialog's button: a gold plate with dark letters for the way forward, a dark plate with gold
    // letters for the others.
    platform::Button& plateButton(std::string name, Object& parent, Vec2 size, Vec2 position,
                                  std::string caption, bool primary) {
        Object& o = element(std::move(name), parent, kCentre, size, position);
        image(o, "panel", primary ? colour::kGold : colour::kPanelEdge, true);
        if (!primary) picture("Face", o, kCentre, size - Vec2(6, 6), {0, 0}, "panel", colour::kPanel);
        label("Caption", o, kCentre, size, {0, 0}, std::move(caption), 30,
              primary ? colour::kInk : colour::kGold);
        return o.addComponent<platform::Button>();
    }

    // The close control in a dialog's top right corner.
    platform::Button& closeButton(Object& dialog, Vec2 dialogSize) {
        platform::Button& close =
            roundButton("CloseBtn", dialog, kCentre, 58, {dialogSize.x * 0.5f - 26, dialogSize.y * 0.5f - 26},
                        colour::kPanel);
        label("Cross", close.object(), kCentre, {58, 58}, {0, 2}, "\u2715", 30, colour::kGold);
        return close;
    }

    // A dialog: hidden until shown, resting at the screen's centre and sliding in from an edge each time
    // it is shown. A gold edge around a dark plate.
    Object& dialog(std::string name, Object& root, Vec2 size) {
        Object& o = element(std::move(name), root, kCentre, size, {0, 0}, false);
        image(o, "panel", colour::kPanelEdge, true);
        picture("Plate", o, kCentre, size - Vec2(8, 8), {0, 0}, "panel", colour::kPanel);
        o.addComponent<DialogAnimation>();
        return o;
    }
    Object& title(Object& dialog, Vec2 dialogSize, std::string value, Color color = colour::kGold) {
        return label("Title", dialog, kCentre, {dialogSize.x - 120, 60}, {0, dialogSize.y * 0.5f - 50},
                     std::move(value), 46, color);
    }

    // Coin and gem totals (the texts the currency display refreshes) on one row.
    void totals(Object& parent, Vec2 position) {
        Object& row = element("Totals", parent, kCentre, {360, 48}, position);
        picture("CoinIcon", row, kCentre, {40, 40}, {-150, 0}, "coin", {1, 1, 1, 1});
        // The totals as they stand whenever they are shown; the currency display refreshes them whenever
        // the game changes them on screen.
        Object& coins = label("CoinsInHand", row, kCentre, {150, 44}, {-50, 0},
                              CurrencyDisplay::formatN0(GameConstants::currentCoinsInHand), 30, colour::kSand,
                              TextAlign::MiddleLeft);
        coins.setTag(tags::CoinsInHand);
        coins.addComponent<TotalInHand>();
        picture("GemIcon", row, kCentre, {40, 40}, {55, 0}, "gem", {1, 1, 1, 1});
        Object& gems = label("GemsInHand", row, kCentre, {110, 44}, {135, 0},
                             CurrencyDisplay::formatN0(GameConstants::currentGemInHand), 30, colour::kSand,
                             TextAlign::MiddleLeft);
        gems.setTag(tags::GemsInHand);
        gems.addComponent<TotalInHand>();
    }

    platform::Engine& engine() { return engine_; }

  private:
    platform::Engine& engine_;
};

// The chosen explorer drawn in the portrait: a face under the man's hat or in the woman's hair.
void explorerFigure(Builder& b, Object& portrait, bool female) {
    const Color skin = female ? Color{0.86f, 0.66f, 0.52f, 1} : Color{0.80f, 0.60f, 0.45f, 1};
    const Color clothes = female ? Color{0.20f, 0.50f, 0.50f, 1} : Color{0.72f, 0.62f, 0.42f, 1};
    const Color hair{0.26f, 0.14f, 0.08f, 1};
    const Color hat{0.42f, 0.30f, 0.18f, 1};
    b.picture("Shoulders", portrait, kCentre, {74, 44}, {0, -34}, "circle", clothes);
    if (female) b.picture("Hair", portrait, kCentre, {54, 62}, {0, 2}, "circle", hair);
    b.picture("Face", portrait, kCentre, {40, 44}, {0, 4}, "circle", skin);
    if (female) {
        b.picture("Fringe", portrait, kCentre, {42, 16}, {0, 22}, "circle", hair);
    } else {
        b.picture("HatBrim", portrait, kCentre, {64, 12}, {0, 20}, "panel", hat);
        b.picture("HatCrown", portrait, kCentre, {36, 20}, {0, 30}, "panel", hat);
    }
}

// One bar of the explorer: an icon, the slider that holds the figures and the fill drawn from it.
Object& bar(Builder& b, Object& parent, std::string name, Vec2 position, const char* icon, Color iconColour,
            Color fillColour, BarView::Label shows, bool active = true) {
    constexpr Vec2 kBar{220, 22};
    Object& o = b.element(std::move(name), parent, kTopLeft, kBar, position, active);
    b.image(o, "panel", colour::kBarBack);
    auto& slider = o.addComponent<platform::Slider>();
    slider.interactable = false;
    slider.setEnabled(false);  // it holds the figures; the bar below draws them
    Object& fill = b.stretched("Fill", o, 3);
    auto& fillImage = b.image(fill, "panel", fillColour);
    fillImage.fill = platform::Image::Fill::Horizontal;
    b.picture("Icon", o, kCentre, {36, 36}, {-kBar.x * 0.5f - 26, 0}, icon, iconColour);
    Object& figure = b.label("Figure", o, kCentre, {80, 30}, {kBar.x * 0.5f + 48, 0}, "", 22, colour::kSand,
                             TextAlign::MiddleLeft);
    auto& view = o.addComponent<BarView>();
    view.slider = slider;
    view.fill = fillImage;
    view.label = figure.getComponent<platform::Text>();
    view.shows = shows;
    return o;
}

// The in-play panel: joystick, action buttons, bars, counters, pause and map buttons.
void buildPlayPanel(Builder& b, Object& root, HUD& hud) {
    Object& panel = b.stretched("HUDMenu", root);
    hud.mHUDMenu = panel;

    Object& stick = b.element("JoyStick", panel, kBottomLeft, {220, 220}, {170, 170});
    stick.addComponent<platform::Joystick>();
    stick.addComponent<PlayerJoystickLink>();
    hud.mJoyStick = stick;

    // Top left: the explorer's portrait with the health, torch and invisibility bars beside it.
    Object& frame =
        b.picture("PortraitFrame", panel, kTopLeft, {112, 112}, {72, -72}, "circle", colour::kGold);
    Object& portrait = b.picture("PlayerPic", frame, kCentre, {100, 100}, {0, 0}, "circle", colour::kLapis);
    explorerFigure(b, portrait, GameConstants::currentPlayer == 1);
    hud.mPlayerPic = portrait;
    hud.playerPics = {"circle", "circle"};
    hud.mPlayerHealthBar = bar(b, panel, "PlayerHealthBar", {298, -38}, "heart", {1, 1, 1, 1},
                               colour::kHealth, BarView::Label::Value);
    hud.mPlayerTorch = bar(b, panel, "PlayerTorch", {298, -76}, "torch", {1, 1, 1, 1}, colour::kTorch,
                           BarView::Label::Value);
    hud.mPlayerVisibilityCounter =
        bar(b, panel, "PlayerVisibilityCounter", {298, -114}, "ring", colour::kInvisible, colour::kInvisible,
            BarView::Label::SecondsLeft, false);

    // Top right: the coins and gems of this level, the map button and the pause button.
    Object& counters = b.element("LevelCounters", panel, kTopRight, {250, 56}, {-330, -56});
    b.image(counters, "panel", colour::kControl);
    b.picture("CoinIcon", counters, kCentre, {40, 40}, {-95, 0}, "coin", {1, 1, 1, 1});
    hud.mCoinsCollectInHUD = b.label("CoinsCollect", counters, kCentre, {80, 44}, {-30, 0}, "0", 28,
                                     colour::kSand, TextAlign::MiddleLeft);
    b.picture("GemIcon", counters, kCentre, {40, 40}, {30, 0}, "gem", {1, 1, 1, 1});
    hud.mGemsCollectInHUD = b.label("GemsCollect", counters, kCentre, {70, 44}, {88, 0}, "0", 28,
                                    colour::kSand, TextAlign::MiddleLeft);

    platform::Button& map = b.roundButton("MapBtn", panel, kTopRight, 76, {-148, -56});
    b.label("Caption", map.object(), kCentre, {76, 76}, {0, 0}, "MAP", 22, colour::kGold);
    map.bind("ShowMap", hud, &HUD::ShowMap);

    platform::Button& pause = b.roundButton("PauseBtn", panel, kTopRight, 76, {-56, -56});
    b.picture("BarLeft", pause.object(), kCentre, {9, 30}, {-8, 0}, "", colour::kGold);
    b.picture("BarRight", pause.object(), kCentre, {9, 30}, {8, 0}, "", colour::kGold);
    pause.bind("PauseGame", hud, &HUD::PauseGame);

    // Bottom right: attack, jump, the weapon steps either side above attack, and the invisibility.
    platform::Button& attack =
        b.roundButton("AttackBtn", panel, kBottomRight, 160, {-140, 140}, colour::kAttack);
    Object& weapon = b.element("HitBtn", attack.object(), kCentre, {96, 96}, {0, 0});
    b.image(weapon, kWeaponSprites[3], {1, 1, 1, 1}, true);
    hud.mHitBtn = weapon;
    hud.weaponsPics.assign(kWeaponSprites.begin(), kWeaponSprites.end());
    attack.bind("PlayerAttacking", hud, &HUD::PlayerAttacking);

    platform::Button& jump = b.roundButton("JumpBtn", panel, kBottomRight, 110, {-316, 84});
    b.label("Arrow", jump.object(), kCentre, {110, 40}, {0, 14}, "\u25B2", 34, colour::kGold);
    b.label("Caption", jump.object(), kCentre, {110, 30}, {0, -22}, "JUMP", 20, colour::kSand);
    jump.bind("Jump", hud, &HUD::Jump);

    b.label("WeaponCaption", panel, kBottomRight, {100, 30}, {-140, 272}, "WEAPON", 18, colour::kSand);
    platform::Button& previous = b.roundButton("PreviousWeaponBtn", panel, kBottomRight, 64, {-230, 272});
    b.label("Arrow", previous.object(), kCentre, {64, 64}, {-2, 0}, "\u25C0", 26, colour::kGold);
    previous.bind("ShowPreviousWeapon", hud, &HUD::ShowPreviousWeapon, &previous.object());
    platform::Button& next = b.roundButton("NextWeaponBtn", panel, kBottomRight, 64, {-50, 272});
    b.label("Arrow", next.object(), kCentre, {64, 64}, {2, 0}, "\u25B6", 26, colour::kGold);
    next.bind("ShowNextWeapon", hud, &HUD::ShowNextWeapon, &next.object());

    platform::Button& invisible = b.roundButton("VisiblePowerBtn", panel, kBottomRight, 96, {-330, 236});
    b.picture("Icon", invisible.object(), kCentre, {56, 56}, {0, 4}, "ring", colour::kInvisible);
    b.label("Caption", invisible.object(), kCentre, {120, 24}, {0, -62}, "INVISIBLE", 16, colour::kInvisible);
    invisible.bind("UseInvisiblePower", hud, &HUD::UseInvisiblePower);
    invisible.object().setActive(false);  // shown at start only when there is stored time
    hud.mVisblePowerBtn = invisible.object();
}

// The map overlay in the top right corner, under the map and pause buttons.
void buildMap(Builder& b, Object& root, HUD& hud) {
    const Vec2 size{300, 190};
    Object& map = b.element("Map", root, kTopRight, size, {-170, -197});
    b.image(map, "panel", {0.05f, 0.035f, 0.02f, 0.78f});
    Object& plan = b.stretched("Plan", map, 10);
    Object& chest = b.picture("ChestMarker", map, kCentre, {14, 14}, {0, 0}, "panel", colour::kGold);
    chest.setActive(false);
    Object& player = b.element("PlayerMarker", map, kCentre, {18, 18}, {0, 0});
    b.image(player, "circle", colour::kMarker);
    b.picture("Nose", player, kCentre, {6, 9}, {0, 11}, "", colour::kMarker);
    player.setActive(false);
    auto& levelMap = map.addComponent<LevelMap>();
    levelMap.plan = plan;
    levelMap.chestMarker = chest;
    levelMap.playerMarker = player;
    hud.mMap = map;
}

// The level's name from its file, under the objectives' title: the template the loader holds for the
// level is named after it. Read at start, when the level is in the scene.
class LevelNameLine : public platform::ComponentOf<LevelNameLine> {
  public:
    void start() override {
        auto* text = getComponent<platform::Text>();
        Object* loaderObject = engine().find("LevelLoader");
        auto* loader = loaderObject ? loaderObject->getComponent<LevelLoader>() : nullptr;
        const auto level = static_cast<size_t>(GameConstants::currentLevel);
        if (!text || !loader || level >= loader->levelsArray.size()) return;
        if (Object* levelTemplate = loader->levelsArray[level].get()) text->text = levelTemplate->name();
    }
};

// The advance widths (in ems of the interface's font) of the objectives' fixed words, so that each
// level's objective follows its word with one space, as one phrase.
struct ObjectiveWord {
    const char* word;
    const char* icon;
    float ems;
};
constexpr ObjectiveWord kObjectiveWords[] = {
    {"Open", "lock", 2.671f}, {"Survive the", "heart", 5.716f}, {"Collect", "coin", 3.423f}};
constexpr float kSpaceEms = 0.318f;

void buildObjectives(Builder& b, Object& root, HUD& hud) {
    const Vec2 size{820, 520};
    Object& dialog = b.dialog("ObjectiveMenu", root, size);
    b.title(dialog, size, "Level " + std::to_string(GameConstants::currentLevel + 1));
    Object& name = b.label("LevelName", dialog, kCentre, {640, 32}, {0, 160}, "", 24, colour::kGoldSoft);
    name.addComponent<LevelNameLine>();
    b.label("Subtitle", dialog, kCentre, {600, 30}, {0, 124}, "Objectives", 22, colour::kSand);

    // Each line: the icon, the fixed word in gold and the level's objective right after it; a long
    // objective wraps under its own first word and keeps clear of the next line and of the Play button.
    constexpr float kWordSize = 30, kLeft = -300, kRight = 360, kLineHeight = 84;
    platform::ObjectRef* targets[] = {&hud.mObjective1, &hud.mObjective2, &hud.mObjective3};
    for (size_t i = 0; i < std::size(kObjectiveWords); ++i) {
        const ObjectiveWord& w = kObjectiveWords[i];
        const float y = 66.f - kLineHeight * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        b.picture("ObjectiveIcon" + n, dialog, kCentre, {48, 48}, {kLeft - 40, y}, w.icon, {1, 1, 1, 1});
        const float wordWidth = w.ems * kWordSize;
        b.label("ObjectiveWord" + n, dialog, kCentre, {wordWidth + 4, 64}, {kLeft + wordWidth * 0.5f, y},
                w.word, kWordSize, colour::kGold, TextAlign::MiddleLeft);
        const float start = kLeft + wordWidth + kSpaceEms * kWordSize;
        const float width = kRight - start;
        Object& line = b.label("Objective" + n, dialog, kCentre, {width, kLineHeight - 8},
                               {start + width * 0.5f, y}, "", 28, colour::kSand, TextAlign::MiddleLeft);
        auto* text = line.getComponent<platform::Text>();
        text->wrap = true;
        text->bestFit = true;
        text->minFontSize = 18;
        *targets[i] = line;
    }

    b.plateButton("PlayBtn", dialog, {260, 74}, {0, -200}, "Play", true)
        .bind("HideObjectiveDialog", hud, &HUD::HideObjectiveDialog);
    b.closeButton(dialog, size).bind("HideObjectiveDialog", hud, &HUD::HideObjectiveDialog);
    hud.mObjectiveMenu = dialog;
}

void buildPause(Builder& b, Object& root, HUD& hud) {
    const Vec2 size{900, 600};
    Object& dialog = b.dialog("PauseMenu", root, size);
    b.title(dialog, size, "Paused");

    // Left: the three ways on, and the sound switches under them (with a free row for more settings).
    b.plateButton("ResumeBtn", dialog, {300, 74}, {-220, 164}, "Resume", true)
        .bind("ResumeGame", hud, &HUD::ResumeGame);
    b.plateButton("RestartBtn", dialog, {300, 74}, {-220, 76}, "Restart", false)
        .bind("RestartGame", hud, &HUD::RestartGame);
    b.plateButton("HomeBtn", dialog, {300, 74}, {-220, -12}, "Home", false).bind("Home", hud, &HUD::Home);
    SoundSettings& settings = SoundSettings::build(b.engine(), dialog, {-220, -172});
    // The controls panel's button, in the settings' free row, built when the dialog is first shown:
    // a level never paused has none (so the objects a level makes stay as they were).
    hud.beforeFirstPause = [&engine = platform::engine(), row = platform::ObjectRef(settings.rowSlot(2))] {
        if (Object* free = row.get()) {
            Builder late(engine);
            late.plateButton("ControlsBtn", *free, {280, 48}, {0, 0}, "Controls", false)
                .bind(ControlsPanel::kShow, [&engine] { ControlsPanel::open(engine); });
        }
    };

    // The keyboard, for players at a desktop: the steering and the back key, then the buttons' keys.
    std::string keys = "WASD, arrows\nShift\nEsc";
    std::string actions = "Walk\nRun (hold)\nPause, back";
    for (const KeyboardShortcuts::Shortcut& shortcut : KeyboardShortcuts::levelKeys()) {
        keys += "\n" + std::string(platform::keyName(shortcut.key));
        actions += "\n" + shortcut.does;
    }
    Object& legend = b.element("Keys", dialog, kCentre, {440, 420}, {200, -20});
    b.image(legend, "panel", {0.05f, 0.035f, 0.02f, 0.6f});
    b.label("KeysTitle", legend, kCentre, {380, 36}, {0, 176}, "Keyboard", 26, colour::kGold);
    b.label("KeyNames", legend, kCentre, {150, 330}, {-120, -20}, keys, 23, colour::kGold,
            TextAlign::UpperLeft);
    b.label("KeyActions", legend, kCentre, {220, 330}, {85, -20}, actions, 23, colour::kSand,
            TextAlign::UpperLeft);
    hud.mPauseMenu = dialog;
}

void buildLevelComplete(Builder& b, Object& root, HUD& hud) {
    const Vec2 size{780, 520};
    Object& dialog = b.dialog("LevelCompleteMenu", root, size);
    b.title(dialog, size, "Level Complete!");

    struct Figure {
        const char* name;
        const char* caption;
        const char* icon;
        platform::ObjectRef* target;
    };
    const Figure figures[] = {
        {"CoinsCollect", "Coins", "coin", &hud.mCoinsCollectInLevelCompleteDialog},
        {"GemsCollect", "Gems", "gem", &hud.mGemsCollectInLevelCompleteDialog},
        {"Bonus", "Kill bonus", "fist", &hud.mBonusInLevelCompleteDialog},
    };
    for (size_t i = 0; i < 3; ++i) {
        const float y = 132.f - 62.f * static_cast<float>(i);
        const Figure& f = figures[i];
        b.picture(std::string(f.name) + "Icon", dialog, kCentre, {44, 44}, {-210, y}, f.icon, {1, 1, 1, 1});
        b.label(std::string(f.name) + "Caption", dialog, kCentre, {220, 50}, {-60, y}, f.caption, 30,
                colour::kSand, TextAlign::MiddleLeft);
        *f.target = b.label(std::string(f.name) + "Figure", dialog, kCentre, {200, 50}, {160, y}, "0", 34,
                            colour::kGold, TextAlign::MiddleRight);
    }
    b.picture("Divider", dialog, kCentre, {520, 3}, {0, -30}, "", colour::kPanelEdge);
    b.label("TotalsCaption", dialog, kCentre, {200, 40}, {-210, -72}, "In hand", 24, colour::kSand,
            TextAlign::MiddleCenter);
    b.totals(dialog, {90, -72});

    b.plateButton("HomeBtn", dialog, {210, 74}, {-245, -186}, "Home", false).bind("Home", hud, &HUD::Home);
    b.plateButton("RestartBtn", dialog, {210, 74}, {0, -186}, "Restart", false)
        .bind("RestartGame", hud, &HUD::RestartGame);
    platform::Button& next =
        b.plateButton("NextLevelBtn", dialog, {210, 74}, {245, -186}, "Next \u25B6", true);
    next.bind("NextLevel", hud, &HUD::NextLevel);
    hud.mNextLevelBtn = next.object();
    hud.mLevelCompleteMenu = dialog;
}

void buildLevelFailed(Builder& b, Object& root, HUD& hud) {
    const Vec2 size{680, 380};
    Object& dialog = b.dialog("LevelFailMenu", root, size);
    b.title(dialog, size, "Level Failed", colour::kFailed);
    // Why, then the tomb's word: the HUD sets the reason as the dialog comes up.
    Object& reason = b.element("Reason", dialog, kCentre, {560, 48}, {0, 62});
    Object& reasonIcon = b.picture("Icon", reason, kCentre, {40, 40}, {-250, 0}, "heart", {1, 1, 1, 1});
    Object& reasonText = b.label("Text", reason, kCentre, {500, 48}, {20, 0}, "", 30, colour::kGold);
    hud.mLevelFailReason = reasonText;
    hud.mLevelFailReasonIcon = reasonIcon;
    b.label("Message", dialog, kCentre, {560, 40}, {0, 12}, "The tomb keeps its treasure this time.", 24,
            colour::kSand);
    b.plateButton("HomeBtn", dialog, {240, 74}, {-145, -100}, "Home", false).bind("Home", hud, &HUD::Home);
    b.plateButton("RestartBtn", dialog, {240, 74}, {145, -100}, "Try again", true)
        .bind("RestartGame", hud, &HUD::RestartGame);
    // "Watch how": the bot's winning run of this level, where the front end can show it. Built when
    // the dialog is first shown, so that a level never lost builds no more than before.
    if (HUD::watchHow)
        hud.beforeLevelFailedShown = [&engine = platform::engine(), at = platform::ObjectRef(&dialog)] {
            if (Object* shown = at.get()) {
                Builder late(engine);
                late.plateButton("WatchBtn", *shown, {260, 56}, {0, -18}, "Watch how", false)
                    .bind("WatchHow", [] {
                        if (HUD::watchHow)
                            HUD::watchHow(GameConstants::currentLevel, GameConstants::currentPlayer);
                    });
            }
        };
    hud.mLevelFailMenu = dialog;
}

// The rating prompt comes up over the level-complete dialog: a dim over the whole screen first, so that
// the rewards behind it step back, and the prompt at the screen's centre on it.
void buildRating(Builder& b, Object& root, HUD& hud) {
    const Vec2 size{620, 330};
    Object& prompt = b.stretched("RateUsMenu", root, 0, false);
    b.image(prompt, "", {0, 0, 0, 0.6f}, true);
    Object& dialog = b.element("Prompt", prompt, kCentre, size, {0, 0});
    b.image(dialog, "panel", colour::kPanelEdge, true);
    b.picture("Plate", dialog, kCentre, size - Vec2(8, 8), {0, 0}, "panel", colour::kPanel);
    dialog.addComponent<DialogAnimation>();
    b.title(dialog, size, "Enjoying the tomb?");
    Object& message = b.label("Message", dialog, kCentre, {520, 80}, {0, 28},
                              "A rating helps other explorers find their way in.", 26, colour::kSand);
    message.getComponent<platform::Text>()->wrap = true;
    b.plateButton("RateBtn", dialog, {220, 74}, {-130, -100}, "Rate us", true)
        .bind("RateUS", hud, &HUD::RateUS, &prompt);
    b.plateButton("LaterBtn", dialog, {220, 74}, {130, -100}, "Later", false)
        .bind("HideCurrentDialog", hud, &HUD::HideCurrentDialog, &prompt);
    hud.mRateUsMenu = prompt;
}

// The toast that says why a press did nothing, low in the middle, above the controls.
void buildToast(Builder& b, Object& root, HUD& hud) {
    Object& toast = b.element("Toast", root, {0.5f, 0}, {620, 52}, {0, 250}, false);
    b.image(toast, "panel", {0.05f, 0.035f, 0.02f, 0.85f});
    Object& line = b.label("Text", toast, kCentre, {600, 48}, {0, 0}, "", 24, colour::kSand);
    (void)line;
    hud.mToast = toast.addComponent<Toast>();
}

}  // namespace

Object& LevelInterface::build(platform::Engine& engine) {
    Builder b(engine);
    // Built inactive and shown when complete, so that no hook of the interface runs half-built.
    Object& root = engine.createObject("HUD", nullptr, false);
    root.setTag(tags::HUD);
    root.addComponent<platform::Canvas>();
    HUD& hud = root.addComponent<HUD>();
    root.addComponent<KeyboardShortcuts>();

    buildPlayPanel(b, root, hud);
    buildMap(b, root, hud);
    // Over the play panel and the map, under every dialog.
    Object& dim = b.stretched("WaitDim", root);
    b.image(dim, "", {0, 0, 0, 0});
    dim.addComponent<WaitDim>();
    buildObjectives(b, root, hud);
    buildPause(b, root, hud);
    buildLevelComplete(b, root, hud);
    buildLevelFailed(b, root, hud);
    // The merchant's store with its offers and the fortune wheel, bound to the HUD's operations.
    StorePanels::bindLevel(hud, StorePanels::buildLevel(engine, root));
    WheelPanel::bind(hud, WheelPanel::build(engine, root));
    buildRating(b, root, hud);
    buildToast(b, root, hud);

    root.setActive(true);
    return root;
}
