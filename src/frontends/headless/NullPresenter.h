// The headless front end's presenter: draws nothing, counts the frames it was asked to draw.
#pragma once

#include <cstdint>

#include "platform/core/Engine.h"

namespace headless {

class NullPresenter : public platform::Presenter {
  public:
    void draw(platform::Engine& /*engine*/) override { ++frames_; }
    uint64_t frames() const { return frames_; }

  private:
    uint64_t frames_ = 0;
};

}  // namespace headless
