// Turns trace events into lines a person reads: game time, frame, kind and the event's fields.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Trace.h"

namespace headless {

class TraceSummary {
  public:
    // "   1.250 s  frame    75  scene_load     scene=MainMenu mode=sync"
    static std::string line(const platform::TraceEvent& event);
    // Every event except the final snapshot, one line each.
    static void write(const std::vector<platform::TraceEvent>& events, std::ostream& out);
};

}  // namespace headless
