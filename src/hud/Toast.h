// A short message on screen that says why a press did nothing ("No weapon yet ..."): shown at once,
// fading out over its last half second, hidden after kSeconds of real time (it also reads while the
// level is paused). The Text is on the toast's object or under it; the toast shows and hides its object.
#pragma once

#include <string>

#include "platform/core/Component.h"

class Toast : public platform::ComponentOf<Toast> {
  public:
    static constexpr float kSeconds = 2.f;

    Toast();
    // Shows `message` for kSeconds from now, replacing what it said.
    void say(std::string message);
    void update() override;

  private:
    float left_ = 0;
    float opacity_ = 1;  // the text's own opacity, kept while it fades
};
