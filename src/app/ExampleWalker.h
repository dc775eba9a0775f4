// The example scene's walker: a navigation agent that sets off for the goal when the scene starts and
// says so in the trace when it arrives.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace app {

class ExampleWalker : public platform::ComponentOf<ExampleWalker> {
public:
    platform::ObjectRef goal;

    ExampleWalker() { setTicks(platform::tick::kUpdate); }
    void start() override;
    void update() override;
    void visitRefs(platform::RefVisitor& visit) override { visit(goal); }

private:
    bool arrived_ = false;
};

}  // namespace app
