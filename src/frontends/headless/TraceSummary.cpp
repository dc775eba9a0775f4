/*
 * Formats trace events as text lines for a person. write() skips the snapshot events and passes
 * the others in turn to line(), which prints time, frame and kind, then appends the data as
 * key=value pairs through the recursive value(). Inspect events are first cut down by inBrief().
 */
#include "frontends/headless/TraceSummary.h"

#include <cstdio>

#include "frontends/headless/ScenarioRunner.h"

namespace headless {

namespace {
// Strings come out without quotes, also inside arrays since those recurse; floats keep four
// significant digits, so 0.123456 becomes 0.1235. Objects, integers, booleans and null use their
// JSON form.
std::string value(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_float()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4g", v.get<double>());
        return buf;
    }
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + value(v[i]);
        return s + "]";
    }
    return v.dump();
}

// An inspect view is too large for one line of the summary: the dialogs shown and how many of each
// kind of widget and thing it holds (the whole view is in the trace).
nlohmann::json inBrief(const nlohmann::json& view) {
    nlohmann::json brief = nlohmann::json::object();
    for (const char* part : {"interface", "world"}) {
        if (!view.contains(part)) continue;
        for (auto it = view[part].begin(); it != view[part].end(); ++it) {
            if (it.key() == "dialogs") {
                nlohmann::json names = nlohmann::json::array();
                for (const auto& d : it.value()) names.push_back(d.value("object", ""));
                brief["dialogs"] = names;
            } else if (it.value().is_array()) {
                brief[it.key()] = it.value().size();
            }
        }
    }
    return brief;
}
}  // namespace

std::string TraceSummary::line(const platform::TraceEvent& e) {
    char head[64];
    std::snprintf(head, sizeof head, "%8.3f s  frame %5llu  ", e.time,
                  static_cast<unsigned long long>(e.frame));
    std::string s = head;
    s += e.kind;
    const bool fields = e.data.is_object() ? !e.data.empty() : !e.data.is_null();
    // Pads only when fields follow: scene_load has 10 characters and gets 4 spaces. The size test
    // keeps the unsigned subtraction from wrapping for longer kinds.
    if (fields && e.kind.size() < 14) s.append(14 - e.kind.size(), ' ');
    nlohmann::json brief;
    // brief is declared outside so that data can refer to it through the loop; other events are
    // read in place without a copy.
    const nlohmann::json& data = e.kind == events::kInspect.name ? (brief = inBrief(e.data)) : e.data;
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            s += ' ';
            s += it.key();
            s += '=';
            s += value(it.value());
        }
    } else if (!data.is_null()) {
        s += ' ' + value(data);
    }
    return s;
}

void TraceSummary::write(const std::vector<platform::TraceEvent>& events, std::ostream& out) {
    for (const auto& e : events)
        if (e.kind != events::kSnapshot.name) out << line(e) << '\n';
}

}  // namespace headless
