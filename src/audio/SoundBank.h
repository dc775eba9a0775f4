// Builds the sound manager's whole clip bank in code at start-up: every effect, the five music loops
// and the voice lines, each clip named after the bank field it fills.
#pragma once

class SoundManager;

class SoundBank {
  public:
    SoundBank() = delete;
    static void fill(SoundManager& manager);
};
