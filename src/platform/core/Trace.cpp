#include "platform/core/Trace.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/TraceEvents.h"

namespace platform {

namespace {

#ifndef NDEBUG
// Every line's own fields; an event's data must not reuse them (checked in debug builds).
constexpr const char* kLineFields[] = {"t", "frame", "kind"};
#endif

}  // namespace

nlohmann::json TraceEvent::line(double time, uint64_t frame, std::string_view kind,
                                const nlohmann::json& data) {
    nlohmann::json line = data.is_object() ? data : nlohmann::json::object();
    // The line's own fields win whatever the event holds.
    line["t"] = time;
    line["frame"] = frame;
    line["kind"] = kind;
    return line;
}

void Trace::write(TraceKind kind, nlohmann::json data) {
#ifndef NDEBUG
    // A field named like the line's own would overwrite it in the file ({"kind": 0} for the kind of
    // enemy): a fault of the code that records, stopped where it is made.
    for (const char* field : kLineFields)
        if (data.is_object() && data.contains(field)) {
            std::fprintf(stderr,
                         "trace: the event '%.*s' has a field '%s', which every line has of its own\n",
                         static_cast<int>(kind.name.size()), kind.name.data(), field);
            std::abort();
        }
#endif
    if (file_) {
        const nlohmann::json line = TraceEvent::line(time_, frame_, kind.name, data);
        // Keys and texts may come from files: bytes that are not UTF-8 are replaced, never thrown on.
        *file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    if (keep_) events_.push_back(TraceEvent{time_, frame_, std::string(kind.name), std::move(data)});
}

bool Trace::openFile(const std::string& path) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*f) return false;
    file_ = std::move(f);
    return true;
}

void Trace::closeFile() {
    if (file_) file_->flush();
    file_.reset();
}

void Trace::watch(std::string name, std::function<nlohmann::json()> read) {
    nlohmann::json first = read();
    watches_.push_back(Watch{std::move(name), std::move(read), first});
    record(events::kWatch, [&] { return nlohmann::json{{"name", watches_.back().name}, {"value", first}}; });
}

void Trace::unwatch(std::string_view prefix) {
    std::erase_if(watches_, [&](const Watch& w) { return w.name.starts_with(prefix); });
}

void Trace::checkWatches() {
    if (!enabled()) return;
    for (auto& w : watches_) {
        nlohmann::json now = w.read();
        if (now != w.last) {
            w.last = now;
            record(events::kWatch, [&] { return nlohmann::json{{"name", w.name}, {"value", now}}; });
        }
    }
}

}  // namespace platform
