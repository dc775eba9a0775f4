#include "frontends/headless/TraceSummary.h"

#include <cstdio>

namespace headless {

namespace {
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
}  // namespace

std::string TraceSummary::line(const platform::TraceEvent& e) {
    char head[64];
    std::snprintf(head, sizeof head, "%8.3f s  frame %5llu  ", e.time, static_cast<unsigned long long>(e.frame));
    std::string s = head;
    s += e.kind;
    const bool fields = e.data.is_object() ? !e.data.empty() : !e.data.is_null();
    if (fields && e.kind.size() < 14) s.append(14 - e.kind.size(), ' ');
    if (e.data.is_object()) {
        for (auto it = e.data.begin(); it != e.data.end(); ++it) {
            s += ' ';
            s += it.key();
            s += '=';
            s += value(it.value());
        }
    } else if (!e.data.is_null()) {
        s += ' ' + value(e.data);
    }
    return s;
}

void TraceSummary::write(const std::vector<platform::TraceEvent>& events, std::ostream& out) {
    for (const auto& e : events)
        if (e.kind != "snapshot") out << line(e) << '\n';
}

}  // namespace headless
