// Builds the sound manager's clip bank in code: every effect, the five music loops and the voice
// lines, each clip named after the bank field it fills. A game that nobody hears (no output device:
// headless runs, a machine without sound) gets every clip at its length in silence, which costs next
// to nothing.
//
// The whole bank at once (fill), or in steps: the clips the home scene plays as it opens (fillFirst),
// then the others a few at a time (fillMore). A clip comes out the same either way.
#pragma once

class SoundManager;

class SoundBank {
  public:
    SoundBank() = delete;
    static void fill(SoundManager& manager, bool heard = true);
    static void fillFirst(SoundManager& manager, bool heard = true);
    // Makes up to `count` of the other clips not made yet, in the bank's order; true while any is left.
    static bool fillMore(SoundManager& manager, bool heard, int count);
};
