// The example scene's walker: a navigation agent that sets off for the goal when the scene starts,
// stands still while the on-screen joystick is held and walks on when it is let go, and says in the
// trace when it arrives.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Joystick;
}

namespace example {

class ExampleWalker : public platform::ComponentOf<ExampleWalker> {
  public:
    platform::ObjectRef goal;
    platform::Ref<platform::Joystick> stick;

    ExampleWalker() { setTicks(platform::tick::kUpdate); }
    void start() override;
    void update() override;
    void visitRefs(platform::RefVisitor& visit) override {
        visit(goal);
        visit(stick);
    }

  private:
    void held(const platform::Joystick& stick);
    void letGo();
    bool arrived_ = false;
};

}  // namespace example
