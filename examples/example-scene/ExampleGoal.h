// The example scene's goal: a trigger volume that notes in the trace who walks into it.
#pragma once

#include "platform/core/Component.h"

namespace example {

class ExampleGoal : public platform::ComponentOf<ExampleGoal> {
  public:
    void onEnterTrigger(platform::Collider& other) override;
};

}  // namespace example
