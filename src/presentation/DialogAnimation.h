// Slides a dialog in from a random screen edge each time it is shown, and out past a random edge when
// its close control asks, hiding it at the end. Meant for dialogs under a canvas, whose world units are
// screen pixels with the origin at the bottom left; the dialog rests at local position (0, 0, 0).
#pragma once

#include "platform/core/Component.h"

class DialogAnimation : public platform::ComponentOf<DialogAnimation> {
  public:
    // Each time the dialog is shown.
    void onEnable() override;

    // Back to the resting place, then a 2 s move from one screen edge (one coordinate only).
    void playAnimation();
    // A 1.25 s move to far beyond an edge drawn anew, then hideObject.
    void exitAnimation();
    // Hides the dialog; the next slide-in puts it back at its resting place first.
    void hideObject();
};
