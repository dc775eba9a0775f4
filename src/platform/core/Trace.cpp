#include "platform/core/Trace.h"

namespace platform {

Trace& Trace::get() {
    static Trace trace;
    return trace;
}

nlohmann::json TraceEvent::line(double time, uint64_t frame, std::string_view kind, const nlohmann::json& data) {
    nlohmann::json line = {{"t", time}, {"frame", frame}, {"kind", kind}};
    for (auto& [k, v] : data.items()) line[k] = v;
    return line;
}

void Trace::record(std::string_view kind, nlohmann::json data) {
    if (!enabled()) return;
    if (file_) {
        const nlohmann::json line = TraceEvent::line(time_, frame_, kind, data);
        // Keys and texts may come from files: bytes that are not UTF-8 are replaced, never thrown on.
        *file_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    if (keep_) events_.push_back(TraceEvent{time_, frame_, std::string(kind), std::move(data)});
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
    record("watch", {{"name", watches_.back().name}, {"value", first}});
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
            record("watch", {{"name", w.name}, {"value", now}});
        }
    }
}

}  // namespace platform
