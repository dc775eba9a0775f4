/*
 * Turns the simulated ad settings into JSON and back. One list of name and field pairs serves both
 * directions, and overloads chosen by the field's type check a value and word the error. Reading
 * fills a copy, which replaces the settings only after the whole object has passed.
 */
#include "platform/ads/SimulatedAdSettings.h"

namespace platform {

namespace {
// A setting has to be listed here to be read or written. The fields differ in type, so the visitor
// must be generic.
template <class Visit>
void eachField(SimulatedAdSettings& s, Visit&& visit) {
    visit("initDelay", s.initDelay);
    visit("initFails", s.initFails);
    visit("loadDelay", s.loadDelay);
    visit("fill", s.fill);
    visit("noFill", s.noFill);
    visit("showFails", s.showFails);
    visit("clickOnShow", s.clickOnShow);
    visit("rewardedPlacements", s.rewardedPlacements);
    visit("bannerFill", s.bannerFill);
    visit("displayInitDelay", s.displayInitDelay);
    visit("displayLoadDelay", s.displayLoadDelay);
    visit("displayFill", s.displayFill);
    visit("interstitialLength", s.interstitialLength);
    visit("rewardedLength", s.rewardedLength);
    visit("waitForPlayer", s.waitForPlayer);
}

bool read(const nlohmann::json& v, double& out) {
    if (!v.is_number()) return false;
    // Stored before the range check: -1 returns false but is still left in `out`, which is
    // harmless to readJson because `out` belongs to its copy.
    out = v.get<double>();
    return out >= 0;
}
bool read(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}
bool read(const nlohmann::json& v, std::vector<std::string>& out) {
    if (!v.is_array()) return false;
    // Collected apart, so a bad item halfway through leaves `out` as it was.
    std::vector<std::string> list;
    for (const auto& item : v) {
        if (!item.is_string()) return false;
        list.push_back(item.get<std::string>());
    }
    out = std::move(list);
    return true;
}
const char* expected(const double&) {
    return "a number of seconds, 0 or more";
}
const char* expected(const bool&) {
    return "true or false";
}
const char* expected(const std::vector<std::string>&) {
    return "a list of placement names";
}
}  // namespace

bool SimulatedAdSettings::readJson(const nlohmann::json& object, std::string& error) {
    if (!object.is_object()) {
        error = "ad settings must be an object";
        return false;
    }
    // With {"fill": false, "loadDelay": -1} the bad delay rejects the whole object, and `fill`
    // keeps its old value too.
    SimulatedAdSettings next = *this;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        bool known = false, ok = false;
        const char* want = "";
        eachField(next, [&](const char* name, auto& field) {
            if (key != name) return;
            known = true;
            ok = read(value, field);
            want = expected(field);
        });
        if (!known) {
            error = "unknown ad setting '" + key + "'";
            return false;
        }
        if (!ok) {
            error = "ad setting '" + key + "' must be " + want;
            return false;
        }
    }
    *this = std::move(next);
    return true;
}

nlohmann::json SimulatedAdSettings::toJson() const {
    nlohmann::json out = nlohmann::json::object();
    // eachField takes a mutable reference, which a const method can only supply from a copy.
    SimulatedAdSettings copy = *this;
    eachField(copy, [&](const char* name, const auto& field) { out[name] = field; });
    return out;
}

}  // namespace platform
