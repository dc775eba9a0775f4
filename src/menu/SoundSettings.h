// The sound switches as the player sees them, one component for the home scene's settings dialog and
// the level's pause dialog: a row for the music and a row for the sound effects, each a button that
// reads "ON" or "OFF" and flips it through the sound manager (StopMusic / StartMusic, StopSound /
// StartSound), and a third row for one more control (the controls panel's button, which the home
// scene and the pause dialog put there). What the buttons read comes from the
// stored switches ("MusicStatus", "SoundStatus": 1 off), so both places always agree.
//
//     SoundSettings& settings = SoundSettings::build(engine, dialog, {0, -150});
//     settings.rowSlot(2);  // the third row: a place for another control
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {
class Engine;
class Object;
class Text;
}  // namespace platform

class SoundSettings : public platform::ComponentOf<SoundSettings> {
  public:
    static constexpr platform::Vec2 kSize{320, 176};  // three rows of 52 with gaps
    static constexpr int kRows = 3;

    // The panel under `parent`, centred at `position` (reference pixels from the parent's centre).
    static SoundSettings& build(platform::Engine& engine, platform::Object& parent, platform::Vec2 position);

    // Bound to the two buttons.
    void SwitchMusic();
    void SwitchSound();

    static bool musicOn();
    static bool soundOn();

    // Row `index` (0 music, 1 sound, 2 free) of the panel: an empty element the width of the panel.
    platform::Object* rowSlot(int index) const;

    platform::Ref<platform::Text> musicValue;
    platform::Ref<platform::Text> soundValue;
    std::array<platform::ObjectRef, kRows> rows;

    void onEnable() override;
    void visitRefs(platform::RefVisitor& visitor) override;

  private:
    void refresh();
};
