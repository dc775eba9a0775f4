// Removes a one-shot effect (dust, stone chips, a glow) once it has played, so that effects copied
// into a level do not pile up.
#pragma once

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

class EffectLifetime : public platform::ComponentOf<EffectLifetime> {
  public:
    float seconds = 1.5f;  // game time from entering the scene to removal

    EffectLifetime() = default;
    explicit EffectLifetime(float s) : seconds(s) {}

    void onCreate() override;

  private:
    platform::Sequence removeLater();
};
