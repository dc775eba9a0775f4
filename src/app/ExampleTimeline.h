// The example scene's conductor: a timed sequence that narrates the scene's little story into the trace.
#pragma once

#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace app {

class ExampleTimeline : public platform::ComponentOf<ExampleTimeline> {
public:
    float beat = 0.5f;  // seconds between the sequence's steps

    void start() override;

private:
    platform::Sequence Narrate();
    platform::Wait beatWait_;
};

}  // namespace app
