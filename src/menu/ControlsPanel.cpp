/*
 * Builds a panel of rebindable keys and writes the player's choices to the preference store.
 * open() only makes the root with its canvas; the first update() builds the contents and takes the
 * back key. A key's button sets waitingFor_, and a later update() hands the first key pressed to
 * bind(), which checks it, stores it and raises keysChanged. Changes of waitingFor_ and message_
 * reach the screen through refresh(), so it has to follow them.
 */
#include "menu/ControlsPanel.h"

#include <vector>

#include "hud/KeyboardShortcuts.h"
#include "menu/MenuLook.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

using platform::Color;
using platform::Key;
using platform::Object;
using platform::Vec2;

namespace {

using menu_look::kGold;
using menu_look::kInk;
using menu_look::kSand;
constexpr Color kPlate{0.12f, 0.08f, 0.05f, 0.97f};
constexpr Color kKeyFace{0.3f, 0.21f, 0.12f, 1};
constexpr Color kWaiting{0.55f, 0.38f, 0.15f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kSize{820, 600};

Object& text(platform::Engine& e, Object& parent, std::string name, Vec2 size, Vec2 at, std::string words,
             float fontSize, Color color, platform::TextAlign align = platform::TextAlign::MiddleCenter) {
    return menu_look::line(e, std::move(name), parent, size, at, std::move(words), fontSize, color, align,
                           true)
        .object();
}

// refresh() finds a row by the button's name and its words by the child name "Caption", so both
// names matter outside this helper.
platform::Button& button(platform::Engine& e, Object& parent, std::string name, Vec2 size, Vec2 at,
                         std::string caption, Color face, Color ink) {
    Object& o = platform::element(e, std::move(name), parent, kCentre, size, at);
    auto& image = o.addComponent<platform::Image>();
    image.sprite = "panel";
    image.color = face;
    text(e, o, "Caption", size, {0, 0}, std::move(caption), 28, ink);
    return o.addComponent<platform::Button>();
}

// An empty result means an unknown id; bind() relies on that to refuse it.
std::string doesOf(const std::string& id) {
    for (const KeyboardShortcuts::Shortcut& s : KeyboardShortcuts::defaultLevelKeys())
        if (s.id == id) return s.does;
    return "";
}

}  // namespace

// A non-empty answer makes bind() refuse the key. The words follow the key's name in its message,
// so they have to read on from it.
std::string ControlsPanel::keptFor(Key key) {
    switch (key) {
        case Key::W:
        case Key::A:
        case Key::S:
        case Key::D:
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down:
            return "steers the explorer";
        case Key::Shift:
            return "makes the explorer run";
        case Key::Escape:
            return "is the back key";
        case Key::M:
            return "mutes the sound";
        case Key::F11:
            return "switches to full screen";
        case Key::Backspace:
            return "edits text";
        case Key::Unknown:
        case Key::Count:
            return "is not a key the game reads";
        default:
            return "";
    }
}

// The checks run before anything is written, so a refusal leaves the stored keys as they were;
// message is set on success and on refusal alike.
bool ControlsPanel::bind(platform::PreferenceStore& store, const std::string& id, Key key,
                         std::string& message) {
    const std::string does = doesOf(id);
    if (does.empty()) {
        message = "There is no action \"" + id + "\" to give a key";
        return false;
    }
    const std::string name(platform::keyName(key));
    if (const std::string kept = keptFor(key); !kept.empty()) {
        message = name + " " + kept + ": choose another key";
        return false;
    }
    for (const KeyboardShortcuts::Shortcut& s : KeyboardShortcuts::defaultLevelKeys()) {
        // 0 stands for no stored choice. That, or a number outside the key range, falls back to
        // the action's default, so an unchanged default still counts as taken.
        const int kept = store.getInt(KeyboardShortcuts::preferenceKey(s.id), 0);
        const Key has =
            kept > 0 && static_cast<size_t>(kept) < platform::kKeyCount ? static_cast<Key>(kept) : s.key;
        // The action itself is passed over, so giving it the key it already has succeeds.
        if (s.id != id && has == key) {
            message = name + " is already " + s.does + ": choose another key";
            return false;
        }
    }
    store.setInt(KeyboardShortcuts::preferenceKey(id), static_cast<int>(key));
    store.save();
    // Raised after the store is written, so that whoever notices the change reads the new key.
    ++KeyboardShortcuts::keysChanged;
    message = does + " is now " + name;
    return true;
}

// Deletes the stored numbers rather than writing the defaults over them, so a reset action follows
// defaultLevelKeys() from then on.
void ControlsPanel::resetToDefaults(platform::PreferenceStore& store) {
    for (const KeyboardShortcuts::Shortcut& s : KeyboardShortcuts::defaultLevelKeys())
        if (store.hasKey(KeyboardShortcuts::preferenceKey(s.id)))
            store.deleteKey(KeyboardShortcuts::preferenceKey(s.id));
    store.save();
    ++KeyboardShortcuts::keysChanged;
}

// An open panel is found by its root's name and returned, so a second call does not stack another.
// A new one has no contents until its first update().
ControlsPanel& ControlsPanel::open(platform::Engine& engine) {
    if (Object* shown = engine.find(kRootName))
        if (auto* panel = shown->getComponent<ControlsPanel>()) return *panel;
    Object& root = engine.createObject(kRootName);
    auto& canvas = root.addComponent<platform::Canvas>();
    canvas.sortOrder = 100;  // over every scene's dialogs
    return root.addComponent<ControlsPanel>();
}

ControlsPanel::ControlsPanel() {
    setTicks(platform::tick::kUpdate);
}

void ControlsPanel::build() {
    platform::Engine& e = engine();
    Object& root = object();
    // A backdrop over the whole screen: nothing below takes a pointer or a key's press meanwhile.
    Object& backdrop = e.ui().createElement("Backdrop", &root);
    backdrop.getComponent<platform::UiRect>()->stretch();
    auto& shade = backdrop.addComponent<platform::Image>();
    shade.color = Color{0, 0, 0, 0.6f};

    Object& plate = platform::element(e, "Plate", root, kCentre, kSize, {0, 0});
    auto& plateImage = plate.addComponent<platform::Image>();
    plateImage.sprite = "panel";
    plateImage.color = kPlate;
    text(e, plate, "Title", {600, 60}, {0, kSize.y * 0.5f - 46}, "Controls", 44, kGold);

    const std::vector<KeyboardShortcuts::Shortcut> keys = KeyboardShortcuts::defaultLevelKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        // Rows stand 56 apart from 170 down: the sixth is at -110 and ends at -134, above the
        // message line, whose top is at -154. A seventh would run into it.
        const float y = 170 - 56 * static_cast<float>(i);
        text(e, plate, "Does-" + keys[i].id, {340, 48}, {-150, y}, keys[i].does, 28, kSand,
             platform::TextAlign::MiddleLeft);
        // Copied into the callback, because keys goes away when build() returns.
        const std::string id = keys[i].id;
        button(e, plate, id, {220, 48}, {200, y}, "", kKeyFace, kGold).bind(kRebind, [this, id] {
            startRebinding(id);
        });
    }
    text(e, plate, "Message", {740, 44}, {0, -176}, "", 24, kSand);
    button(e, plate, "ResetBtn", {300, 62}, {-170, -246}, "Reset to defaults", kKeyFace, kGold)
        .bind(kReset, [this] { reset(); });
    button(e, plate, "CloseBtn", {240, 62}, {200, -246}, "Close", kGold, kInk).bind(kHide, [this] {
        close();
    });
    built_ = true;
    refresh();
}

// Captions come from levelKeys(), where the player's own choices apply, while build() lays out the
// rows from the defaults; an id without a row is passed over.
void ControlsPanel::refresh() {
    const std::vector<KeyboardShortcuts::Shortcut> keys = KeyboardShortcuts::levelKeys();
    for (const KeyboardShortcuts::Shortcut& s : keys) {
        Object* row = object().findChild("Plate") ? object().findChild("Plate")->findChild(s.id) : nullptr;
        if (!row) continue;
        const bool waiting = waitingFor_ == s.id;
        row->getComponent<platform::Image>()->color = waiting ? kWaiting : kKeyFace;
        if (Object* caption = row->findChild("Caption"))
            caption->getComponent<platform::Text>()->text =
                waiting ? "Press a key" : std::string(platform::keyName(s.key));
    }
    if (Object* plate = object().findChild("Plate"))
        if (Object* line = plate->findChild("Message")) line->getComponent<platform::Text>()->text = message_;
}

void ControlsPanel::startRebinding(const std::string& id) {
    waitingFor_ = id;
    message_ = "Press the key for " + doesOf(id) + " (Esc: keep it as it is)";
    refresh();
}

void ControlsPanel::reset() {
    resetToDefaults(engine().preferences());
    waitingFor_.clear();
    message_ = "Every key is back to its default";
    refresh();
}

void ControlsPanel::close() {
    engine().destroy(object());
}

// close() only destroys the object; the back key taken in update() is released here.
void ControlsPanel::onDisable() {
    engine().input().giveBackKey(this);
}

void ControlsPanel::update() {
    platform::Input& input = engine().input();
    if (!built_) {
        build();
        input.takeBackKey(this);
    }
    const bool back = input.backKeyDownFor(this);
    if (waitingFor_.empty()) {
        if (back) close();
        return;
    }
    // Looked at before the other keys, since the back key would otherwise reach bind() and be
    // refused with a message instead of ending the wait quietly.
    if (back) {
        message_.clear();
        waitingFor_.clear();
        refresh();
        return;
    }
    // The first key pressed this frame is the choice.
    if (input.keyPresses().empty()) return;
    // waitingFor_ is passed by reference, so it is cleared only after the call. The result is not
    // needed: a refused key ends the wait too, with the reason in message_.
    bind(engine().preferences(), waitingFor_, input.keyPresses().front(), message_);
    waitingFor_.clear();
    refresh();
}
