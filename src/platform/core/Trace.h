// The trace: every observable event of a run (sounds, saves, scene loads, ads, logs, watched fields),
// stamped with game time and frame number, kept in memory and optionally written as JSON lines.
// Each engine owns one (Engine::trace()); front ends and the program configure it through the engine.
#pragma once

#include <concepts>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/TraceKind.h"

namespace platform {

struct TraceEvent {
    double time = 0;
    uint64_t frame = 0;
    std::string kind;
    nlohmann::json data;  // object with the event's own fields

    // The event as a line of the trace file: {"t", "frame", "kind", then its own fields}.
    static nlohmann::json line(double time, uint64_t frame, std::string_view kind,
                               const nlohmann::json& data);
    nlohmann::json line() const { return line(time, frame, kind, data); }
};

class Trace {
  public:
    // An event without fields of its own.
    void record(TraceKind kind) {
        if (enabled()) write(kind, nlohmann::json::object());
    }
    // An event whose fields `fields()` makes (a JSON object); it is called only while the trace is on,
    // so an event costs a test of two members when nobody listens:
    //     trace.record(events::kSceneActive, [&] { return nlohmann::json{{"scene", name}}; });
    template <class Fields>
    requires std::invocable<Fields&>
    void record(TraceKind kind, Fields&& fields) {
        if (enabled()) write(kind, fields());
    }

    // Writes every event from now on to `path` as JSON lines; returns false if it cannot be opened.
    bool openFile(const std::string& path);
    void closeFile();
    // Events are kept in memory as well (the scenario runner and tests read them); off by default.
    void setKeepInMemory(bool keep) { keep_ = keep; }
    const std::vector<TraceEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

    // A watched value is compared at the end of every frame; a change records a "watch" event.
    void watch(std::string name, std::function<nlohmann::json()> read);
    void unwatch(std::string_view prefix);
    void checkWatches();

    void setClock(double time, uint64_t frame) {
        time_ = time;
        frame_ = frame;
    }
    bool enabled() const { return keep_ || file_ != nullptr; }

  private:
    struct Watch {
        std::string name;
        std::function<nlohmann::json()> read;
        nlohmann::json last;
    };
    void write(TraceKind kind, nlohmann::json data);

    double time_ = 0;
    uint64_t frame_ = 0;
    bool keep_ = false;
    std::vector<TraceEvent> events_;
    std::unique_ptr<std::ofstream> file_;
    std::vector<Watch> watches_;
};

}  // namespace platform
