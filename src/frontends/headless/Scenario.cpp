/*
 * Turns a scripted run in JSON into a Scenario, or refuses it with one message about the first
 * fault found. load reads and parses the file and hands the document to fromJson, which checks the
 * top-level fields and then passes the steps one by one to parseStep. Both look fields up through
 * a Checker, which keeps the first error. A running time, the cursor, is carried from step to
 * step, so steps must stand in time order. The time limit has to be settled before the steps,
 * because they are measured against it.
 */
#include "frontends/headless/Scenario.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "platform/ads/SimulatedAdSettings.h"
#include "platform/core/TextFile.h"

namespace headless {

namespace {

using nlohmann::json;

// The kinds a script can name: parseStep searches this table and kindList prints it. A new kind
// must be added here as well as in fieldsOf and stepKindName, or its name is refused as unknown.
constexpr StepKind kKinds[] = {StepKind::Press,   StepKind::Drag, StepKind::Release, StepKind::Back,
                               StepKind::Type,    StepKind::Warp, StepKind::Wait,    StepKind::Screenshot,
                               StepKind::Inspect, StepKind::Bot,  StepKind::Set};

// The fields each kind of step may have, besides "at", "do" and "note".
std::vector<std::string> fieldsOf(StepKind kind) {
    switch (kind) {
        case StepKind::Press:
            return {"operation", "button"};
        case StepKind::Drag:
            return {"direction", "rim"};
        case StepKind::Type:
            return {"field", "text"};
        case StepKind::Warp:
            return {"object", "tag", "to"};
        case StepKind::Wait:
        case StepKind::Bot:
            return {"seconds"};
        case StepKind::Set:
            return {"health", "fuel"};
        case StepKind::Screenshot:
            return {"file"};
        case StepKind::Release:
        case StepKind::Back:
        case StepKind::Inspect:
            break;
    }
    // These kinds have no fields of their own, so only the common ones are accepted.
    return {};
}

std::string kindList() {
    std::string s;
    for (StepKind k : kKinds) {
        if (!s.empty()) s += ", ";
        s += stepKindName(k);
    }
    return s;
}

std::string seconds(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Collects the first error with its place ("step 3: " or nothing for the top level).
class Checker {
  public:
    // Keeps a reference to the object, not a copy, so the document must outlive the checker.
    Checker(const json& object, std::string place) : object_(object), place_(std::move(place)) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Later errors are dropped, so checks can run on after a failure without hiding its cause. An
    // empty error_ means success, which is why a message must never be empty.
    void fail(const std::string& field, const std::string& what) {
        if (error_.empty()) error_ = place_ + "field '" + field + "' " + what;
    }
    // For faults that concern several fields together, where naming one would mislead.
    void failPlain(const std::string& what) {
        if (error_.empty()) error_ = place_ + what;
    }

    // The pointer leads into the document. A field set to null counts as present: it passes here
    // even when required, and the typed readers below then refuse it for its type.
    const json* get(const std::string& field, bool required) {
        auto it = object_.find(field);
        if (it == object_.end()) {
            if (required) fail(field, "is missing");
            return nullptr;
        }
        return &*it;
    }

    // Like the other typed readers, returns nothing both for an absent optional field and for a
    // bad value; only failed() tells the two apart.
    std::optional<double> finite(const std::string& field, bool required) {
        const json* v = get(field, required);
        if (!v) return std::nullopt;
        if (!v->is_number()) {
            fail(field, "must be a number");
            return std::nullopt;
        }
        double d = v->get<double>();
        if (!std::isfinite(d)) {
            fail(field, "must be a finite number");
            return std::nullopt;
        }
        return d;
    }

    std::optional<std::string> text(const std::string& field, bool required, bool nonEmpty) {
        const json* v = get(field, required);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            fail(field, "must be a string");
            return std::nullopt;
        }
        std::string s = v->get<std::string>();
        if (nonEmpty && s.empty()) {
            fail(field, "must not be empty");
            return std::nullopt;
        }
        return s;
    }

    // Takes JSON booleans only: 1 and "true" are refused.
    std::optional<bool> flag(const std::string& field) {
        const json* v = get(field, false);
        if (!v) return std::nullopt;
        if (!v->is_boolean()) {
            fail(field, "must be true or false");
            return std::nullopt;
        }
        return v->get<bool>();
    }

    // Accepts lo to hi inclusive. A number written with a fraction, such as 3.0, is no integer
    // here. hi must not be negative, since it is cast to unsigned for the first comparison. That
    // comparison has to precede the signed read: 18446744073709551615 would otherwise turn into -1
    // and could pass a range that reaches below zero.
    std::optional<long long> integer(const std::string& field, bool required, long long lo, long long hi) {
        const json* v = get(field, required);
        if (!v) return std::nullopt;
        if (!v->is_number_integer()) {
            fail(field, "must be an integer");
            return std::nullopt;
        }
        // Unsigned values beyond the signed range cannot be in any range we accept.
        if (v->is_number_unsigned() && v->get<unsigned long long>() > static_cast<unsigned long long>(hi)) {
            fail(field, "must be at most " + std::to_string(hi));
            return std::nullopt;
        }
        long long n = v->get<long long>();
        if (n < lo || n > hi) {
            fail(field, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
            return std::nullopt;
        }
        return n;
    }

    // An array of `count` finite numbers.
    std::optional<std::vector<float>> vector(const std::string& field, size_t count) {
        const json* v = get(field, true);
        if (!v) return std::nullopt;
        // The type test is needed beside the size, as a lone number also has size 1. In the loop
        // below, is_number must come before get<double>, which throws for a string.
        bool ok = v->is_array() && v->size() == count;
        if (ok)
            for (const auto& e : *v) ok = ok && e.is_number() && std::isfinite(e.get<double>());
        if (!ok) {
            fail(field, "must be an array of " + std::to_string(count) + " numbers");
            return std::nullopt;
        }
        std::vector<float> out;
        for (const auto& e : *v) out.push_back(e.get<float>());
        return out;
    }

    // Catches misspelt optional fields, which would otherwise be ignored silently. Objects are
    // walked in key order, so with several unknown fields the alphabetically first is reported,
    // not the first in the file.
    void onlyFields(const std::vector<std::string>& allowed, const std::string& owner) {
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            bool known = false;
            for (const auto& a : allowed) known = known || a == it.key();
            if (!known) fail(it.key(), "is not a field of " + owner);
        }
    }

  private:
    const json& object_;
    std::string place_;
    std::string error_;
};

// cursor is both input and output: the earliest time this step may have, then the earliest for the
// next. On failure `out` and cursor may be partly updated, so the caller must give up the whole
// scenario.
bool parseStep(const json& s, int number, double& cursor, double timeLimit, ScenarioStep& out,
               std::string& error) {
    const std::string place = "step " + std::to_string(number) + ": ";
    if (!s.is_object()) {
        error = place + "must be an object such as {\"at\": 1.0, \"do\": \"press\", \"operation\": \"Play\"}";
        return false;
    }
    Checker c(s, place);
    out.number = number;

    // The kind is settled first because it decides which other fields are allowed.
    auto kindName = c.text("do", true, false);
    if (c.failed()) {
        error = c.error() + " (one of " + kindList() + ")";
        return false;
    }
    bool found = false;
    for (StepKind k : kKinds) {
        if (*kindName == stepKindName(k)) {
            out.kind = k;
            found = true;
        }
    }
    if (!found) {
        error = place + "field 'do': unknown step kind '" + *kindName + "' (one of " + kindList() + ")";
        return false;
    }

    std::vector<std::string> allowed = fieldsOf(out.kind);
    allowed.insert(allowed.end(), {"at", "do", "note"});
    c.onlyFields(allowed, std::string("a '") + stepKindName(out.kind) + "' step");

    // A step without "at" happens at the cursor. The tolerance absorbs rounding in summed waits: a
    // wait of 0.2 at 0.1 leaves the cursor at 0.30000000000000004, and a following "at": 0.3 must
    // still be accepted. The cursor then takes the written value, a hair earlier.
    if (auto at = c.finite("at", false)) {
        if (*at < 0)
            c.fail("at", "must not be negative");
        else if (*at + 1e-9 < cursor)
            c.fail("at",
                   "(" + seconds(*at) + " s) is earlier than the step before it (" + seconds(cursor) + " s)");
        else
            cursor = *at;
    }
    // A time exactly at the limit is allowed. After a bad "at" this holds the previous cursor,
    // hence the test of failed() before the limit is checked.
    out.at = cursor;
    if (!c.failed() && out.at > timeLimit + 1e-9)
        c.fail("at", "(" + seconds(out.at) + " s) is after the time limit (" + seconds(timeLimit) + " s)");
    // Checked for its type only; the text is not kept.
    c.text("note", false, false);

    switch (out.kind) {
        case StepKind::Press:
            if (auto op = c.text("operation", true, true)) out.operation = *op;
            if (auto b = c.text("button", false, true)) out.button = *b;
            break;
        case StepKind::Drag:
            // "rim" is looked at only once the direction is valid. [0, 0] is accepted for a plain
            // drag, but it points nowhere, so it cannot be carried out to the rim.
            if (auto d = c.vector("direction", 2)) {
                out.direction = {(*d)[0], (*d)[1]};
                if (auto rim = c.flag("rim")) out.rim = *rim;
                if (out.rim && out.direction == platform::Vec2(0, 0))
                    c.fail("direction", "must not be [0, 0] for a drag to the rim");
            }
            break;
        case StepKind::Type:
            if (auto f = c.text("field", true, true)) out.field = *f;
            // The text may be empty, unlike the name of the field it goes into.
            if (auto t = c.text("text", true, false)) out.text = *t;
            break;
        case StepKind::Warp: {
            bool byName = s.contains("object"), byTag = s.contains("tag");
            // Equal means both or neither was given; either way the target would be ambiguous or
            // absent.
            if (byName == byTag) {
                c.failPlain("a 'warp' step needs exactly one of the fields 'object' (a name) and 'tag'");
                break;
            }
            if (byName) {
                if (auto o = c.text("object", true, true)) out.object = *o;
            } else if (auto t = c.text("tag", true, true)) {
                out.tag = *t;
            }
            if (auto to = c.vector("to", 3)) out.to = {(*to)[0], (*to)[1], (*to)[2]};
            break;
        }
        case StepKind::Wait:
        case StepKind::Bot:
            if (auto w = c.finite("seconds", true)) {
                out.seconds = *w;
                if (*w < 0) {
                    c.fail("seconds", "must not be negative");
                } else if (out.kind == StepKind::Bot) {
                    // The bot plays alongside the steps that follow: they keep their own times.
                    if (*w == 0) c.fail("seconds", "must be more than 0 for the bot to play");
                } else {
                    // A wait pushes the cursor on: at 2 for 3 seconds leaves it at 5, so the next
                    // step defaults to 5 and an "at" of 4 is refused as too early. A bot step with
                    // the same numbers leaves it at 2.
                    cursor += *w;
                    if (cursor > timeLimit + 1e-9)
                        c.fail("seconds", "reaches " + seconds(cursor) + " s, after the time limit (" +
                                              seconds(timeLimit) + " s)");
                }
            }
            break;
        case StepKind::Screenshot:
            if (auto f = c.text("file", true, true)) {
                out.file = *f;
                const std::string suffix = ".png";
                // The length test must come first: for a name shorter than the suffix the
                // subtraction would wrap around and compare would throw. It also refuses a bare
                // ".png". The match is case-sensitive, so "grid.PNG" fails.
                if (out.file.size() <= suffix.size() ||
                    out.file.compare(out.file.size() - suffix.size(), suffix.size(), suffix) != 0)
                    c.fail("file", "must name a PNG file, such as \"grid.png\"");
            }
            // At 0 no frame has been drawn yet: there would be nothing to take in the window.
            if (!c.failed() && out.at < 1e-9)
                c.fail("at", "must be after 0 for a screenshot (a frame must be drawn first)");
            break;
        case StepKind::Set:
            if (auto h = c.integer("health", false, 0, 100000)) out.health = static_cast<int>(*h);
            if (auto f = c.integer("fuel", false, 0, 100000)) out.fuel = static_cast<int>(*f);
            // Both fields are optional one by one, but a step with neither would change nothing.
            if (!c.failed() && !out.health && !out.fuel)
                c.failPlain("a 'set' step needs at least one of the fields 'health' and 'fuel'");
            break;
        case StepKind::Release:
        case StepKind::Back:
        case StepKind::Inspect:
            break;
    }
    if (c.failed()) {
        error = c.error();
        return false;
    }
    return true;
}

}  // namespace

// These strings are the script's own vocabulary: parseStep matches "do" against them, so renaming
// one breaks existing scripts.
const char* stepKindName(StepKind kind) {
    switch (kind) {
        case StepKind::Press:
            return "press";
        case StepKind::Drag:
            return "drag";
        case StepKind::Release:
            return "release";
        case StepKind::Back:
            return "back";
        case StepKind::Type:
            return "type";
        case StepKind::Warp:
            return "warp";
        case StepKind::Wait:
            return "wait";
        case StepKind::Screenshot:
            return "screenshot";
        case StepKind::Inspect:
            return "inspect";
        case StepKind::Bot:
            return "bot";
        case StepKind::Set:
            return "set";
    }
    // Reached only by a value outside the cases above.
    return "?";
}

// On success `out` holds the whole scenario; on failure it may be partly filled and should not be
// used.
bool Scenario::fromJson(const json& doc, Scenario& out, std::string& error) {
    // Clears whatever an earlier read left, so that absent optional fields get their defaults.
    out = Scenario{};
    if (!doc.is_object()) {
        error = "a scenario must be a JSON object";
        return false;
    }
    Checker c(doc, "");
    c.onlyFields({"description", "scene", "level", "explorer", "levelFile", "ads", "preferences", "timeLimit",
                  "strict", "seed", "steps"},
                 "a scenario");
    if (auto d = c.text("description", false, false)) out.description = *d;
    if (auto s = c.text("scene", false, true)) out.scene = *s;
    if (auto l = c.integer("level", false, 0, 1000)) out.level = static_cast<int>(*l);
    if (auto e = c.text("explorer", false, true)) out.explorer = *e;
    if (auto f = c.text("levelFile", false, true)) out.levelFile = *f;
    // The start is given either by a scene or by a level, never both, and an explorer only goes
    // with a level. The guards skip these tests once a field has failed.
    if (!c.failed() && out.scene.empty() && !out.level)
        c.failPlain("field 'scene' is missing (the scene to start in)");
    if (!c.failed() && !out.scene.empty() && out.level)
        c.failPlain("fields 'scene' and 'level' exclude each other");
    if (!c.failed() && out.explorer && !out.level) c.fail("explorer", "needs the field 'level'");

    // Required. A bad value is still stored, but the return below comes before the steps could be
    // measured against it.
    if (auto t = c.finite("timeLimit", true)) {
        if (*t <= 0) c.fail("timeLimit", "must be a positive number of seconds");
        out.timeLimit = *t;
    }
    if (auto s = c.flag("strict")) out.strict = *s;
    if (auto seed = c.integer("seed", false, 0, std::numeric_limits<uint32_t>::max()))
        out.seed = static_cast<uint32_t>(*seed);

    if (const json* prefs = c.get("preferences", false)) {
        if (!prefs->is_object()) {
            c.fail("preferences", "must be an object of integer values, such as {\"CoinsInHand\": 500}");
        } else {
            for (auto it = prefs->begin(); it != prefs->end() && !c.failed(); ++it) {
                const json& v = it.value();
                // The range is tested before get<int>, which would cut the value down silently:
                // 4294967297 would become 1. The unsigned test goes first so that the signed reads
                // cannot wrap.
                bool ok = v.is_number_integer() &&
                          !(v.is_number_unsigned() &&
                            v.get<unsigned long long>() > std::numeric_limits<int>::max()) &&
                          v.get<long long>() >= std::numeric_limits<int>::min() &&
                          v.get<long long>() <= std::numeric_limits<int>::max();
                if (!ok)
                    c.fail("preferences." + it.key(), "must be a 32-bit integer");
                else
                    out.preferences.emplace_back(it.key(), v.get<int>());
            }
        }
    }
    if (const json* ads = c.get("ads", false)) {
        // Checked here against scratch settings, so that a misspelt field stops the run before it starts.
        platform::SimulatedAdSettings scratch;
        std::string problem;
        if (!ads->is_object())
            c.fail("ads", "must be an object of ad-network settings, such as {\"fill\": false}");
        else if (!scratch.readJson(*ads, problem))
            c.fail("ads", "is not usable: " + problem);
        else
            out.ads = *ads;
    }
    // Stops here so that steps are checked only against a valid time limit.
    if (c.failed()) {
        error = c.error();
        return false;
    }

    // Steps are optional; without them, or with an empty array, the scenario simply has none.
    if (const json* steps = c.get("steps", false)) {
        if (!steps->is_array()) {
            error = "field 'steps' must be an array";
            return false;
        }
        double cursor = 0;
        int number = 0;
        for (const auto& s : *steps) {
            ScenarioStep step;
            // Numbers count from 1, as the messages show them. The first bad step ends the
            // reading.
            if (!parseStep(s, ++number, cursor, out.timeLimit, step, error)) return false;
            out.steps.push_back(std::move(step));
        }
    }
    return true;
}

// Puts the path before each message, as in "scenario a.json: step 3: field 'at' is ...". If the
// file cannot be read or parsed, `out` is left untouched, since only fromJson resets it.
bool Scenario::load(const std::string& path, Scenario& out, std::string& error) {
    platform::TextFile::Read file = platform::TextFile::read(path);
    if (!file.ok()) {
        error = "scenario " + path + ": " + file.problem();
        return false;
    }
    // The parser reports bad syntax by throwing; catching it here turns that into the same false
    // and message as the other failures.
    json doc;
    try {
        doc = json::parse(file.text);
    } catch (const json::exception& e) {
        error = "scenario " + path + ": not valid JSON: " + e.what();
        return false;
    }
    if (!fromJson(doc, out, error)) {
        error = "scenario " + path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace headless
