// Builds the sound manager's whole clip bank in code at start-up: every effect, the five music loops
// and the voice lines, each clip named after the bank field it fills. A game that nobody hears (no
// output device: headless runs, a machine without sound) gets every clip at its length in silence,
// which costs next to nothing.
#pragma once

class SoundManager;

class SoundBank {
  public:
    SoundBank() = delete;
    static void fill(SoundManager& manager, bool heard = true);
};
