// A small effect offered to animation events and scene wiring: its object jumps to just above the
// explorer's head and drifts back to where it was over 3.5 s.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class EnemyHeadHit : public platform::ComponentOf<EnemyHeadHit> {
  public:
    void ShowEnemyHeadHitting(platform::ObjectRef pPlayerRef);

  private:
    platform::Vec3 temp{0, 0, 0};
};
