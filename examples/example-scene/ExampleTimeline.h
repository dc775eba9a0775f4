// The example scene's conductor: a timed sequence that narrates the scene's little story into the
// trace, sends the lamp up with a tween on its first beat and, at its end, counts the visit in the
// saved progress.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace example {

class ExampleTimeline : public platform::ComponentOf<ExampleTimeline> {
  public:
    static constexpr const char* kVisitsKey = "ExampleVisits";  // counted and saved at the end
    float beat = 0.5f;                                          // seconds between the sequence's steps
    platform::ObjectRef lamp;                                   // raised by a tween on the first beat

    void start() override;
    void visitRefs(platform::RefVisitor& visit) override { visit(lamp); }

  private:
    platform::Sequence Narrate();
    void raiseLamp();
    platform::Wait beatWait_;
};

}  // namespace example
