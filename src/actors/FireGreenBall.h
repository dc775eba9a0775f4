// The magic ball a witch or a creature throws: once it knows the explorer it flies, without homing,
// to where the explorer stood (1 unit above the feet) and is gone 1.51 s after it set off. The
// explorer's trigger detects the hit (tag "MagicBall").
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

class FireGreenBall : public platform::ComponentOf<FireGreenBall> {
  public:
    FireGreenBall();

    void ShowMagicBall(platform::ObjectRef pPlayerRef, bool pDelayRequired);

    void start() override;
    void update() override;
    void visitRefs(platform::RefVisitor& visitor) override { visitor(mPlayerRef); }

    // A ball's life in the trace: "launched" (by `thrower`), "hit" (the explorer), "gone" (its time
    // ran out). `ball` tells the balls in flight apart.
    static void trace(const platform::Object& ball, const char* stage, const std::string& thrower = {});

  private:
    friend class EnemyAI;  // a launch sets the target and the delay directly
    friend struct FireGreenBallInspector;

    platform::ObjectRef mPlayerRef;
    bool isDelayRequired = false;
    bool isMoved = false;
    float timeCount = 0;
    platform::Vec3 temp{0, 0, 0};
};
