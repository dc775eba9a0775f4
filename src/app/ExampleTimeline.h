// The example scene's conductor: a timed sequence that narrates the scene's little story into the trace
// and, at its end, counts the visit in the saved progress.
#pragma once

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace app {

class ExampleTimeline : public platform::ComponentOf<ExampleTimeline> {
public:
    static constexpr const char* kVisitsKey = "ExampleVisits";  // counted and saved at the end
    float beat = 0.5f;  // seconds between the sequence's steps

    void start() override;

private:
    platform::Sequence Narrate();
    platform::Wait beatWait_;
};

}  // namespace app
