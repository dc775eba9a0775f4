/*
 * Builds the panel of sound switches and keeps its captions in step with the stored preferences. A
 * press reads the stored state, asks the sound manager for the opposite one, or writes the
 * preference itself when there is no manager, and then refresh reads the store again. No on/off
 * state is kept in the component, so several panels can show the same switches.
 */
#include "menu/SoundSettings.h"

#include <string>

#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "menu/MenuLook.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "state/SavedProgress.h"

using platform::Color;
using platform::Object;
using platform::Vec2;

namespace {

using menu_look::kGold;
using menu_look::kInk;
using menu_look::kSand;
const Color kInset{0.05f, 0.035f, 0.02f, 0.6f};
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr float kRowHeight = 52;
constexpr float kRowGap = 10;

// A row: its caption on the left and a gold switch on the right reading what it is now.
platform::Text& switchRow(platform::Engine& engine, Object& row, const char* caption, const char* operation,
                          SoundSettings& settings, void (SoundSettings::*flip)()) {
    menu_look::line(engine, "Caption", row, {170, kRowHeight}, {-60, 0}, caption, 26, kSand,
                    platform::TextAlign::MiddleLeft);
    Object& button = platform::element(engine, "Switch", row, kCentre, {110, kRowHeight - 6}, {95, 0});
    auto& face = button.addComponent<platform::Image>();
    face.sprite = "panel";
    face.color = kGold;
    button.addComponent<platform::Button>().bind(operation, settings, flip);
    // The "ON" is only a starting text; build calls refresh once both captions are in place.
    return menu_look::line(engine, "Value", button, {110, kRowHeight - 6}, {0, 0}, "ON", 24, kInk,
                           platform::TextAlign::MiddleCenter);
}

// A switch that was never stored reads 0, which counts as on.
int stored(const char* key) {
    return platform::engine().preferences().getInt(key, 0);
}

}  // namespace

SoundSettings& SoundSettings::build(platform::Engine& engine, Object& parent, Vec2 position) {
    Object& panel = platform::element(engine, "SoundSettings", parent, kCentre, kSize, position);
    auto& backing = panel.addComponent<platform::Image>();
    backing.sprite = "panel";
    backing.color = kInset;
    // The backing is only a background and takes no pointer hits.
    backing.raycastTarget = false;
    auto& settings = panel.addComponent<SoundSettings>();
    const char* names[kRows] = {"MusicRow", "SoundRow", "FreeRow"};
    for (int i = 0; i < kRows; ++i) {
        // Row pitch is 52 + 10 = 62, so the rows sit at y = 62, 0 and -62, and together fill the
        // panel's height of 3 x 52 + 2 x 10 = 176.
        const float y = (kRowHeight + kRowGap) * (1.f - static_cast<float>(i));
        settings.rows[static_cast<size_t>(i)] =
            platform::element(engine, names[i], panel, kCentre, {kSize.x - 20, kRowHeight}, {0, y});
    }
    settings.musicValue =
        switchRow(engine, *settings.rows[0], "Music", "SwitchMusic", settings, &SoundSettings::SwitchMusic);
    settings.soundValue =
        switchRow(engine, *settings.rows[1], "Sound", "SwitchSound", settings, &SoundSettings::SwitchSound);
    settings.refresh();
    return settings;
}

bool SoundSettings::musicOn() {
    // Only a stored 1 means off; any other value counts as on.
    return stored(SavedProgress::MusicStatus) != 1;
}

bool SoundSettings::soundOn() {
    return stored(SavedProgress::SoundStatus) != 1;
}

void SoundSettings::SwitchMusic() {
    playSound(SoundEffect::ButtonClick);
    SoundManager* sounds = SoundManager::Instance();
    if (musicOn()) {
        // The caption is read back from the store in refresh, so StopMusic and StartMusic have to
        // write MusicStatus before they return for it to change.
        if (sounds)
            sounds->StopMusic();
        else
            SavedProgress::store(SavedProgress::MusicStatus, 1);
    } else {
        if (sounds)
            sounds->StartMusic();
        else
            SavedProgress::store(SavedProgress::MusicStatus, 0);
    }
    refresh();
}

void SoundSettings::SwitchSound() {
    SoundManager* sounds = SoundManager::Instance();
    if (soundOn()) {
        playSound(SoundEffect::ButtonClick);  // the last click heard
        if (sounds)
            sounds->StopSound();
        else
            SavedProgress::store(SavedProgress::SoundStatus, 1);
    } else {
        if (sounds)
            sounds->StartSound();
        else
            SavedProgress::store(SavedProgress::SoundStatus, 0);
        // The click is itself a sound effect, so here it comes after the effects are switched on,
        // whereas on the way off it is played before they stop.
        playSound(SoundEffect::ButtonClick);
    }
    refresh();
}

Object* SoundSettings::rowSlot(int index) const {
    // Null for an index outside 0 to 2, and also when the row's object is gone.
    return index >= 0 && index < kRows ? rows[static_cast<size_t>(index)].get() : nullptr;
}

void SoundSettings::onEnable() {
    // The switches may have been flipped from another panel while this one was hidden.
    refresh();
}

void SoundSettings::refresh() {
    // Each caption is tested first, so a refresh before build has set them, or after they are
    // gone, does nothing.
    if (platform::Text* t = musicValue.get()) t->text = musicOn() ? "ON" : "OFF";
    if (platform::Text* t = soundValue.get()) t->text = soundOn() ? "ON" : "OFF";
}

void SoundSettings::visitRefs(platform::RefVisitor& visitor) {
    visitor(musicValue);
    visitor(soundValue);
    for (platform::ObjectRef& row : rows) visitor(row);
}
