// Slides a dialog under a canvas (world units are screen pixels) in from a random screen edge each time
// it is shown, and out past a random edge when its close control asks, hiding it at the end.
#pragma once

#include "platform/core/Component.h"

class DialogAnimation : public platform::ComponentOf<DialogAnimation> {
  public:
    // Each time the dialog is shown.
    void onEnable() override;

    // Back to the resting place, local (0, 0, 0), then a 2 s move from one screen edge (one coordinate).
    void playAnimation();
    // A 1.25 s move to far beyond an edge drawn anew, then hideObject.
    void exitAnimation();
    // Hides the dialog; the next slide-in puts it back at its resting place first.
    void hideObject();
};
