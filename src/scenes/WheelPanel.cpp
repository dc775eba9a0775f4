#include "scenes/WheelPanel.h"

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "scenes/StorePanels.h"
#include "store/FortuneWheelManager.h"

using platform::Button;
using platform::Color;
using platform::Engine;
using platform::Object;
using platform::Text;
using platform::Vec2;
using Style = StorePanels::Style;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kWheelSize = 448;
constexpr float kSectorRadius = 140;
constexpr float kBulbRadius = 206;
constexpr float kSpokeLength = 216;
constexpr float kHalfSector = 22.5f;
constexpr float kRightHalf = 258;  // the x of the title, the counters and spin button 2

enum class Outcome { Coins, Gems, Video, Nothing };

// What each stop angle pays (the wheel's award table): the sector drawn with angle a stops under the
// pointer at a rotation of -a, so its artwork sits a degrees counter-clockwise from the top.
Outcome outcomeAt(float angle) {
    switch (static_cast<int>(angle)) {
        case 90:
            return Outcome::Gems;
        case 315:
            return Outcome::Coins;
        case 225:
        case 360:
            return Outcome::Nothing;
        default:
            return Outcome::Video;  // 45, 135, 180, 270
    }
}

struct Look {
    Color badge;
    Color text;
    const char* icon;  // sprite, or nullptr for a glyph
    const char* glyph;
    const char* label;
};

Look lookOf(Outcome outcome) {
    switch (outcome) {
        // The value is written across the coin or the gem.
        case Outcome::Coins:
            return {{0.96f, 0.78f, 0.30f, 1}, Style::kDark, "coin", nullptr, "500"};
        case Outcome::Gems:
            return {{0.10f, 0.55f, 0.44f, 1}, Style::kDark, "gem", nullptr, "5"};
        case Outcome::Video:
            return {{0.46f, 0.27f, 0.66f, 1}, {1, 1, 1, 1}, nullptr, "\u25B6", "VIDEO"};
        case Outcome::Nothing:
            return {{0.40f, 0.36f, 0.33f, 1}, {0.90f, 0.86f, 0.80f, 1}, nullptr, "\u2715", "NOTHING"};
    }
    return {};
}

// A point `radius` from the centre, `degrees` counter-clockwise from the top.
Vec2 polar(float degrees, float radius) {
    const float r = degrees * 3.14159265358979f / 180.f;
    return {-std::sin(r) * radius, std::cos(r) * radius};
}

Object& disc(Engine& engine, std::string name, Object& parent, float size, Color color,
             Vec2 position = {0, 0}, const char* sprite = "circle") {
    Object& o = element(engine, std::move(name), parent, kCentre, {size, size}, position);
    StorePanels::image(o, sprite, color).raycastTarget = false;
    return o;
}

// The sector drawn at `angle`, with what it pays.
Object& sector(Engine& engine, Object& circle, float angle) {
    const Look look = lookOf(outcomeAt(angle));
    Object& sector = disc(engine, "Sector" + std::to_string(static_cast<int>(angle)), circle, 94, look.badge,
                          polar(angle, kSectorRadius));
    // Turned to face out from the hub, so that the sector that stops under the pointer reads upright.
    sector.setLocalRotation(platform::eulerDegrees(0, 0, angle));
    // Everything in a sector is centred on it. The wheel carries its pieces round with it but text
    // stays upright, so a label set below its icon would end up beside or over it after a turn.
    if (look.icon) {
        disc(engine, "Icon", sector, 64, {1, 1, 1, 1}, {0, 0}, look.icon);
        Text& value =
            StorePanels::label(engine, "Label", sector, look.label, 24, look.text, kCentre, {80, 30});
        value.wrap = false;
    } else {
        // The glyph at the top of a box centred on the sector, the word at its bottom.
        StorePanels::label(engine, "Icon", sector, look.glyph, 24, look.text, kCentre, {84, 54}).alignment =
            platform::TextAlign::UpperCenter;
        Text& word =
            StorePanels::label(engine, "Label", sector, look.label, 18, look.text, kCentre, {84, 54});
        word.alignment = platform::TextAlign::LowerCenter;
        word.wrap = false;
    }
    return sector;
}

// The wheel's face: rims, spokes with a bulb between each two sectors, and the sectors.
Object& wheelFace(Engine& engine, Object& group, WheelPanel::Panel& p) {
    disc(engine, "Rim", group, kWheelSize + 36, Style::kRim);
    disc(engine, "RimShade", group, kWheelSize + 14, {0.10f, 0.06f, 0.03f, 1});
    Object& circle = disc(engine, "Circle", group, kWheelSize, {0.27f, 0.16f, 0.08f, 1});
    p.circle = &circle;
    disc(engine, "Ring", circle, kWheelSize - 6, {0.84f, 0.63f, 0.27f, 0.45f}, {0, 0}, "ring");
    for (int k = 0; k < 8; ++k) {
        const float between = kHalfSector + 45.f * static_cast<float>(k);
        Object& spoke = element(engine, "Spoke", circle, kCentre, {5, kSpokeLength});
        spoke.getComponent<platform::UiRect>()->setPivot({0.5f, 0.f});
        spoke.setLocalRotation(platform::eulerDegrees(0, 0, between));
        StorePanels::image(spoke, "solid", {0.84f, 0.63f, 0.27f, 0.8f}).raycastTarget = false;
        disc(engine, "Bulb", circle, 16, {1.f, 0.94f, 0.72f, 1}, polar(between, kBulbRadius));
    }
    for (size_t k = 0; k < FortuneWheelManager::kSectorAngles.size(); ++k)
        p.sectors[k] = &sector(engine, circle, FortuneWheelManager::kSectorAngles[k]);
    return circle;
}

// The pointer stays at the top: a diamond whose lower corner reaches into the wheel.
Object& pointer(Engine& engine, Object& group) {
    Object& pointer = element(engine, "Pointer", group, kCentre, {40, 40}, {0, kWheelSize * 0.5f + 12});
    pointer.setLocalRotation(platform::eulerDegrees(0, 0, 45));
    StorePanels::image(pointer, "solid", Style::kGold).raycastTarget = false;
    disc(engine, "PointerCap", group, 22, Style::kDark, {0, kWheelSize * 0.5f + 16});
    return pointer;
}

// What the last spin won, said under the spin button when the wheel stops, until the next spin.
class WheelResult : public platform::ComponentOf<WheelResult> {
  public:
    platform::Ref<FortuneWheelManager> wheel;
    platform::Ref<Text> line;

    WheelResult() { setTicks(platform::tick::kUpdate); }

    void update() override {
        FortuneWheelManager* w = wheel.get();
        Text* t = line.get();
        if (!w || !t) return;
        if (w->_isStarted) {
            t->text.clear();
        } else if (turning_) {
            t->text = WheelPanel::resultText(-w->_startAngle);
        }
        turning_ = w->_isStarted;
    }
    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(wheel);
        visitor(line);
    }

  private:
    bool turning_ = false;
};

// Spin button 1: the hub. The wheel tints the button images white, so the hub is a coin.
Button& hub(Engine& engine, Object& group) {
    Object& hub = element(engine, "Hub", group, kCentre, {118, 118});
    StorePanels::image(hub, "coin", {1, 1, 1, 1});
    Button& hubButton = hub.addComponent<Button>();
    StorePanels::label(engine, "Caption", hub, "SPIN", 24, Style::kDark, kCentre, {90, 36}).wrap = false;
    return hubButton;
}

// The panel's own coin and gem counters.
void counters(Engine& engine, Object& card, FortuneWheelManager& wheel) {
    Object& counters = element(engine, "Counters", card, kCentre, {360, 58}, {kRightHalf, 92});
    StorePanels::image(counters, "panel", Style::kInset);
    const struct {
        const char* name;
        const char* sprite;
        float at;
        platform::Ref<Text>* field;
    } totals[] = {{"Coins", "coin", -150, &wheel.coinsInHandTxt}, {"Gems", "gem", 28, &wheel.gemsInHandTxt}};
    for (const auto& t : totals) {
        disc(engine, std::string(t.name) + "Icon", counters, 38, {1, 1, 1, 1}, {t.at, 0}, t.sprite);
        Text& figure = StorePanels::label(engine, std::string(t.name) + "InHandTxt", counters, "0", 28,
                                          Style::kGold, kCentre, {110, 40}, {t.at + 80, 0});
        figure.alignment = platform::TextAlign::MiddleLeft;
        figure.wrap = false;
        *t.field = figure;
    }
}

// Spin button 2, with its price.
Button& spinButton(Engine& engine, Object& card, const FortuneWheelManager& wheel) {
    Object& spin = element(engine, "Spin", card, kCentre, {320, 88}, {kRightHalf, -40});
    StorePanels::image(spin, "panel", {1, 1, 1, 1});
    Button& button = spin.addComponent<Button>();
    StorePanels::label(engine, "Caption", spin, "SPIN", 36, Style::kDark, kCentre, {130, 50}, {-62, 0}).wrap =
        false;
    disc(engine, "CoinIcon", spin, 40, {1, 1, 1, 1}, {40, 0}, "coin");
    StorePanels::label(engine, "Cost", spin, std::to_string(wheel.TurnCost), 30, Style::kDark, kCentre,
                       {80, 44}, {100, 0})
        .wrap = false;
    return button;
}

// The right half: title, the counters, spin button 2 and what the wheel pays.
Button& rightHalf(Engine& engine, Object& card, FortuneWheelManager& wheel) {
    Text& title = StorePanels::label(engine, "WheelTitle", card, "Fortune Wheel", 44, Style::kGold, kCentre,
                                     {430, 56}, {kRightHalf, 214});
    title.wrap = false;
    StorePanels::label(engine, "WheelSubtitle", card, "Spin for coins, gems or a reward video", 19,
                       Style::kSand, kCentre, {430, 28}, {kRightHalf, 170});
    counters(engine, card, wheel);
    Button& spin = spinButton(engine, card, wheel);
    wheel.TurnButton2 = spin;
    Text& result = StorePanels::label(engine, "Result", card, "", 30, Style::kGold, kCentre, {430, 40},
                                      {kRightHalf, -118});
    result.wrap = false;
    auto& watcher = card.addComponent<WheelResult>();
    watcher.wheel = wheel;
    watcher.line = result;
    StorePanels::label(engine, "Prizes", card, "Win 500 coins, 5 gems or a reward video", 19, Style::kSand,
                       kCentre, {430, 28}, {kRightHalf, -166});
    StorePanels::label(engine, "VideoPrize", card,
                       "Watch a reward video to the end for " + std::to_string(wheel.TurnCost) + " coins", 17,
                       Style::kSand, kCentre, {430, 26}, {kRightHalf, -198});
    return spin;
}

}  // namespace

std::string WheelPanel::resultText(float stopAngle) {
    float angle = std::fmod(stopAngle, 360.f);
    if (angle <= 0) angle += 360.f;
    switch (outcomeAt(std::round(angle))) {
        case Outcome::Coins:
            return "You won 500 coins!";
        case Outcome::Gems:
            return "You won 5 gems!";
        case Outcome::Video:
            return "A reward video: watch it for 100 coins";
        case Outcome::Nothing:
            break;
    }
    return "No luck this time";
}

WheelPanel::Panel WheelPanel::build(Engine& engine, Object& parent) {
    Panel p;
    StorePanels::Frame f = StorePanels::frame(engine, "SpinMenu", parent, {1010, 610}, "", "", false, false);
    p.spinMenu = f.dialog;
    p.close = f.close;
    Object& card = *f.card;
    FortuneWheelManager& wheel = f.dialog->addComponent<FortuneWheelManager>();
    p.wheel = &wheel;

    // The wheel, on the left half.
    Object& group = element(engine, "Wheel", card, kCentre, {500, 500}, {-228, -8});
    wheel.Circle = wheelFace(engine, group, p);
    p.pointer = &pointer(engine, group);
    Button& hubButton = hub(engine, group);
    wheel.TurnButton1 = hubButton;

    Button& spin = rightHalf(engine, card, wheel);
    for (Button* b : {&hubButton, &spin}) b->bind("TurnWheel", wheel, &FortuneWheelManager::TurnWheel);
    return p;
}
