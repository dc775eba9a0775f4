/*
 * Reads a level file into a LevelDescription, or reports one fault with the place it was found.
 * LevelFile::read() loads the text, parseText() turns it into JSON and parse() runs DocumentReader
 * over it, part by part. DocumentReader knows the level's rules and turns names into indices;
 * Reader beneath it checks single fields for type and range and records the fault. Every step
 * returns false on a fault, and the callers stop at once, so the description is handed out
 * complete or not at all. Parts are read in a fixed order, because later ones are checked against
 * earlier ones.
 */
#include "scenes/LevelFile.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <unordered_map>

#include "platform/core/TextFile.h"
#include "state/GameTags.h"

using nlohmann::json;
using platform::Vec3;

// The place is left out when the fault concerns the whole file. A full message reads like
// "level-03.json: enemies[2].health: 0 is outside 1 .. 100000".
std::string LevelProblem::message() const {
    std::string text = file;
    if (!path.empty()) text += ": " + path;
    return text + ": " + what;
}

namespace {

constexpr auto& kPickUpTags = tags::kPickUps;
constexpr auto& kTreasureTags = tags::kTreasures;
constexpr auto& kAmountTags = tags::kWithAmount;
// The order must match EnemyKind, because kind() casts the index of the name found here straight
// to the enumeration. A fifth name also needs the limit of 4 in kind() raised.
constexpr const char* kKindNames[] = {"mummy", "witch", "jackal", "golem"};

// The two overloads let oneOf() and listOf() work on plain strings and on tags alike.
std::string_view textOf(const char* item) {
    return item;
}
// The tag arrives by value, so name() has to return text that outlives this copy.
std::string_view textOf(platform::Tag item) {
    return item.name();
}

// An exact comparison, so upper and lower case differ. The array's length comes from its type, so
// a longer list needs no change here.
template <class T, size_t N>
bool oneOf(std::string_view s, const T (&list)[N]) {
    for (const T& item : list)
        if (s == textOf(item)) return true;
    return false;
}

// Joins the entries for a message, as in "mummy, witch, jackal, golem".
template <class T, size_t N>
std::string listOf(const T (&list)[N]) {
    std::string text;
    for (const T& item : list) text += (text.empty() ? "" : ", ") + std::string(textOf(item));
    return text;
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// A stream prints 0.25 as "0.25", where std::to_string would give "0.250000". It keeps six
// significant digits, so a limit of a million shows as 1e+06.
std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Builds the place named in a fault: "start" and "position" give "start.position", while a field
// of the document itself stands without a dot.
std::string at(const std::string& path, std::string_view field) {
    return path.empty() ? std::string(field) : path + "." + std::string(field);
}
// The form for array entries: "enemies" and 2 give "enemies[2]", counted from 0.
std::string at(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Walks the document; the first fault found is kept in `problem` and every read after it fails.
class Reader {
  public:
    // Clears what an earlier read left in `problem`, so a caller may use one object for many
    // files. The reference is kept, so `problem` must outlive the reader.
    Reader(std::string_view file, LevelProblem& problem) : problem_(problem) {
        problem_ = {};
        problem_.file = std::string(file);
    }

    // Returns false so that a check can report and give up in one statement. A second call would
    // overwrite the first fault; the first one survives because callers stop as soon as a read
    // returns false.
    bool fail(std::string path, std::string what) {
        problem_.path = std::move(path);
        problem_.what = std::move(what);
        return false;
    }

    // An object with no fields but the named ones.
    bool object(const json& j, const std::string& path, std::initializer_list<const char*> fields) {
        if (!j.is_object()) return fail(path, "must be an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            // A misspelt optional field would otherwise go unnoticed and leave its default in
            // place, so a name outside the list is a fault.
            for (const char* f : fields) known = known || it.key() == f;
            if (!known) return fail(at(path, it.key()), "unknown field");
        }
        return true;
    }

    // Null means the field is absent, whether or not that is a fault; a fault is recorded just for
    // a required one. Callers therefore answer null with `!required`. The pointer leads into the
    // document and is good as long as that lives.
    const json* field(const json& obj, const std::string& path, const char* name, bool required) {
        auto it = obj.find(name);
        if (it == obj.end()) {
            if (required) fail(path, std::string("missing field '") + name + "'");
            return nullptr;
        }
        return &*it;
    }

    // Missing optional fields leave `out` as it is; the return value says whether reading went on.
    bool real(const json& obj, const std::string& path, const char* name, float& out, bool required,
              float min = -1e6f, float max = 1e6f) {
        const json* j = field(obj, path, name, required);
        if (!j) return !required;
        const std::string where = at(path, name);
        if (!j->is_number()) return fail(where, "must be a number");
        // The range is checked on the double, before narrowing to float, so the value tested and
        // the value shown in the message are the one in the file.
        const double v = j->get<double>();
        if (!std::isfinite(v) || v < min || v > max)
            return fail(where, number(v) + " is outside " + number(min) + " .. " + number(max));
        out = static_cast<float>(v);
        return true;
    }

    // Limits are inclusive, and each caller has to give them.
    bool integer(const json& obj, const std::string& path, const char* name, int& out, bool required, int min,
                 int max) {
        const json* j = field(obj, path, name, required);
        if (!j) return !required;
        const std::string where = at(path, name);
        // A number written with a fraction is refused even if it is whole: 2.0 is not accepted for
        // 2.
        if (!j->is_number_integer()) return fail(where, "must be a whole number");
        // Compared at full width before the cast. 4294967297 would turn into 1 as a 32-bit int and
        // pass; here it is out of range.
        const long long v = j->get<long long>();
        if (v < min || v > max)
            return fail(where, std::to_string(v) + " is outside " + std::to_string(min) + " .. " +
                                   std::to_string(max));
        out = static_cast<int>(v);
        return true;
    }

    bool boolean(const json& obj, const std::string& path, const char* name, bool& out, bool required) {
        const json* j = field(obj, path, name, required);
        if (!j) return !required;
        // The numbers 0 and 1 are not taken for false and true.
        if (!j->is_boolean()) return fail(at(path, name), "must be true or false");
        out = j->get<bool>();
        return true;
    }

    bool text(const json& obj, const std::string& path, const char* name, std::string& out, bool required) {
        const json* j = field(obj, path, name, required);
        if (!j) return !required;
        if (!j->is_string()) return fail(at(path, name), "must be a string");
        out = j->get<std::string>();
        // An empty string is a fault in optional fields too. After a successful read, an empty
        // `out` that started empty thus means the field was absent, which enemy() uses for
        // "coffin".
        if (out.empty()) return fail(at(path, name), "must not be empty");
        return true;
    }

    // Components are written as they are checked, so after a fault `out` may be half filled;
    // callers drop it then. With `positive`, zero is refused as well, which keeps boxes from being
    // flat.
    bool vec3(const json& obj, const std::string& path, const char* name, Vec3& out, bool required,
              bool positive = false) {
        const json* j = field(obj, path, name, required);
        if (!j) return !required;
        const std::string where = at(path, name);
        if (!j->is_array() || j->size() != 3) return fail(where, "must be three numbers [x, y, z]");
        for (size_t i = 0; i < 3; ++i) {
            const json& c = (*j)[i];
            if (!c.is_number()) return fail(at(where, i), "must be a number");
            const double v = c.get<double>();
            if (!std::isfinite(v) || std::fabs(v) > 1e6)
                return fail(at(where, i), number(v) + " is out of range");
            if (positive && v <= 0) return fail(at(where, i), "a size must be greater than 0");
            out[static_cast<int>(i)] = static_cast<float>(v);
        }
        return true;
    }

    // An array field; a missing optional one reads as empty.
    const json* array(const json& obj, const std::string& path, const char* name, bool required, bool& ok) {
        // Null alone does not tell absent from faulty, so `ok` does: null with `ok` true is an
        // optional field left out, null with `ok` false is a fault already recorded.
        ok = true;
        const json* j = field(obj, path, name, required);
        if (!j) {
            ok = !required;
            return nullptr;
        }
        if (!j->is_array()) ok = fail(at(path, name), "must be an array");
        return ok ? j : nullptr;
    }

    // Both fields are required, so the defaults in LevelBox do not show through, and each side of
    // the size must be greater than 0.
    bool box(const json& j, const std::string& path, LevelBox& out) {
        return object(j, path, {"center", "size"}) && vec3(j, path, "center", out.center, true) &&
               vec3(j, path, "size", out.size, true, true);
    }

    // Does not look for unknown fields, since the object around it has further fields of its own;
    // callers run object() first with their full list. A missing facing leaves `out.facing` as it
    // was.
    bool placement(const json& j, const std::string& path, LevelPlacement& out) {
        return vec3(j, path, "position", out.position, true) &&
               real(j, path, "facing", out.facing, false, -360, 360);
    }

    // Treasure item tags.
    bool items(const json& obj, const std::string& path, std::vector<std::string>& out) {
        bool ok;
        const json* list = array(obj, path, "extraItems", false, ok);
        // An absent list is no fault and leaves `out` untouched.
        if (!ok || !list) return ok;
        const std::string where = at(path, "extraItems");
        for (size_t i = 0; i < list->size(); ++i) {
            const json& item = (*list)[i];
            if (!item.is_string()) return fail(at(where, i), "must be a string");
            const std::string tag = item.get<std::string>();
            if (!oneOf(tag, kTreasureTags))
                return fail(at(where, i), "unknown treasure item " + inQuotes(tag) + " (one of " +
                                              listOf(kTreasureTags) + ")");
            // Order and repeats are kept, so a tag given twice stands for two items.
            out.push_back(tag);
        }
        return true;
    }

  private:
    LevelProblem& problem_;
};

// Hears only the fault of a document that does not parse.
struct ErrorListener : nlohmann::json_sax<json> {
    // Stays as the reason if the parser stops without reporting an error.
    std::string reason = "unreadable";
    // The parser goes on while a handler returns true, so the handlers for values and structure
    // accept everything and store nothing.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // The exception comes as an argument and is not thrown. Returning false ends the parse at this
    // first error.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        reason = ex.what();
        return false;
    }
};

// Looks at x and z alone, edges included; the height of `p` is not compared. Without floor boxes
// nothing is on the floor, so floors() has to run first.
bool onFloor(const LevelDescription& level, Vec3 p) {
    for (const LevelBox& f : level.floors) {
        const Vec3 lo = f.center - f.size * 0.5f, hi = f.center + f.size * 0.5f;
        if (p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z) return true;
    }
    return false;
}

// The amount suffix: the last three characters of a name that contains "-", all decimal digits.
bool amountSuffixOk(std::string_view name) {
    if (name.find('-') == std::string_view::npos) return true;
    // Guards the subtraction below: for a name of two characters, size() - 3 would wrap round to a
    // huge index.
    if (name.size() < 3) return false;
    // "A-050" passes. "A-50" does not, because its last three characters are "-50", so amounts
    // under 100 need leading zeros.
    for (size_t i = name.size() - 3; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

// Reads a level document part by part, in the order the file lists them; a part that names another
// (an enemy's waypoints, its coffin) finds it by the name kept when that part was read.
struct DocumentReader {
    Reader& r;
    const json& doc;
    LevelDescription& level;
    // Maps a name to its index in level.waypoints; the map below does the same for level.coffins.
    // Both are filled while their part is read and looked up by the enemies.
    std::unordered_map<std::string, int> waypointByName;
    std::unordered_map<std::string, int> coffinByName;

    bool read() {
        // The order matters: heading() sets the floor height that floors() checks against,
        // floors() must precede whatever calls placeOk(), and waypoints and coffins must be known
        // before the enemies that name them. The chain stops at the first part that fails.
        return heading() && floors() && walls() && start() && waypoints() && coffins() && enemies() &&
               chest() && pickUps() && merchants();
    }

    // `path` names the object that holds the position, so the fault points at its "position"
    // field.
    bool placeOk(Vec3 p, const std::string& path) {
        return onFloor(level, p) || r.fail(at(path, "position"), "lies on no floor box");
    }

    // Each entry of an array field the document may leave out, in order, until one fails.
    template <class ReadEntry>
    bool each(const char* name, ReadEntry readEntry) {
        bool ok;
        const json* list = r.array(doc, "", name, false, ok);
        if (!ok) return false;
        // An absent list skips the loop and succeeds. Callbacks append one record per entry or
        // fail, so `i` is also the index that record gets in its vector.
        for (size_t i = 0; list && i < list->size(); ++i)
            if (!readEntry((*list)[i], at(name, i), i)) return false;
        return true;
    }

    // The document's own fields: its name and the level's measures.
    bool heading() {
        // Lists every field a document may have; a new top-level field must be added here or files
        // using it are refused.
        if (!r.object(doc, "",
                      {"name", "description", "floorHeight", "cellSize", "floor", "walls", "start",
                       "waypoints", "enemies", "coffins", "chest", "pickUps", "merchants"}))
            return false;
        if (!r.text(doc, "", "name", level.name, true)) return false;
        // The description is a note for people: its type is checked, its text is not kept.
        if (doc.contains("description") && !doc["description"].is_string())
            return r.fail("description", "must be a string");
        if (!r.real(doc, "", "floorHeight", level.floorHeight, false)) return false;
        // Left out, the cell size keeps the 0.4 set in LevelDescription.
        return r.real(doc, "", "cellSize", level.cellSize, false, 0.25f, 0.5f);
    }

    // Geometry: the floor boxes, each with its top at the floor height.
    bool floors() {
        bool ok;
        const json* floors = r.array(doc, "", "floor", true, ok);
        if (!ok) return false;
        // An empty list would make every later position fail with a less helpful message, so it is
        // caught here.
        if (floors->empty()) return r.fail("floor", "needs at least one box");
        for (size_t i = 0; i < floors->size(); ++i) {
            LevelBox b;
            if (!r.box((*floors)[i], at("floor", i), b)) return false;
            // A box centred at y = -0.1 and 0.2 high has its top at 0. The comparison allows 0.001
            // for rounding in the floats.
            const float top = b.center.y + b.size.y * 0.5f;
            if (std::fabs(top - level.floorHeight) > 1e-3f)
                return r.fail(at(at("floor", i), "center"), "the top of the box is at " + number(top) +
                                                                ", not at the floor height " +
                                                                number(level.floorHeight));
            level.floors.push_back(b);
        }
        return true;
    }

    // Walls are optional and, unlike floors, may stand at any height.
    bool walls() {
        return each("walls", [&](const json& w, const std::string& path, size_t) {
            LevelBox b;
            if (!r.box(w, path, b)) return false;
            level.walls.push_back(b);
            return true;
        });
    }

    // The explorers' start.
    bool start() {
        const json* start = r.field(doc, "", "start", true);
        if (!start) return false;
        // object() comes first, so that a start which is no object is reported as such before its
        // fields are read.
        return r.object(*start, "start", {"position", "facing"}) &&
               r.placement(*start, "start", level.start) && placeOk(level.start.position, "start");
    }

    // Waypoints, named so that enemies can list them.
    bool waypoints() {
        return each("waypoints", [&](const json& w, const std::string& path, size_t i) {
            LevelWaypoint wp;
            if (!r.object(w, path, {"name", "position"}) || !r.text(w, path, "name", wp.name, true) ||
                !r.vec3(w, path, "position", wp.position, true) || !placeOk(wp.position, path))
                return false;
            // emplace() refuses a name already taken, and `second` is then false. Without the
            // check a route naming it could not tell which waypoint is meant.
            if (!waypointByName.emplace(wp.name, static_cast<int>(i)).second)
                return r.fail(at(path, "name"), inQuotes(wp.name) + " is used by an earlier waypoint");
            // Must stay the one push per entry, since the index stored above is the place this
            // waypoint takes.
            level.waypoints.push_back(wp);
            return true;
        });
    }

    // Coffins before enemies: an enemy names the coffin it lies in.
    bool coffins() {
        return each("coffins", [&](const json& c, const std::string& path, size_t i) {
            LevelCoffin coffin;
            // "upright" has to be given, while "exists" defaults to true. The coffin's enemy list
            // is not a field of the file; enemy() fills it later.
            if (!r.object(c, path, {"name", "position", "facing", "upright", "exists"}) ||
                !r.text(c, path, "name", coffin.name, true) || !r.placement(c, path, coffin.at) ||
                !placeOk(coffin.at.position, path) || !r.boolean(c, path, "upright", coffin.upright, true) ||
                !r.boolean(c, path, "exists", coffin.exists, false))
                return false;
            if (!coffinByName.emplace(coffin.name, static_cast<int>(i)).second)
                return r.fail(at(path, "name"), inQuotes(coffin.name) + " is used by an earlier coffin");
            level.coffins.push_back(coffin);
            return true;
        });
    }

    bool enemies() {
        return each("enemies",
                    [&](const json& e, const std::string& path, size_t i) { return enemy(e, path, i); });
    }

    // Builds the enemy in layers: kind() sets the default name, the coffin gives a default place,
    // then the file's own fields replace either. The finished enemy is added last, so a fault
    // leaves no half-read one in the list.
    bool enemy(const json& e, const std::string& path, size_t i) {
        LevelEnemy enemy;
        if (!r.object(e, path,
                      {"name", "kind", "position", "facing", "health", "hittingPower", "tracking",
                       "disappearCount", "waypoints", "coins", "gems", "extraItems", "coffin"}) ||
            !kind(e, path, enemy))
            return false;
        std::string coffin;
        if (!r.text(e, path, "coffin", coffin, false)) return false;
        // An enemy in a coffin waits where the coffin stands unless the file places it.
        const LevelCoffin* home = nullptr;
        if (!coffin.empty()) {
            auto found = coffinByName.find(coffin);
            if (found == coffinByName.end())
                return r.fail(at(path, "coffin"), inQuotes(coffin) + " names no coffin");
            enemy.coffin = found->second;
            // The pointer into the vector holds because no coffin is added while enemies are read.
            home = &level.coffins[static_cast<size_t>(found->second)];
            enemy.at = home->at;
        }
        // Position is required by placement(), so an enemy in a coffin goes there just when the
        // file gives one. Its "facing" is likewise read only together with a position; otherwise
        // it keeps the coffin's.
        if (!home || e.contains("position")) {
            if (!r.placement(e, path, enemy.at) || !placeOk(enemy.at.position, path)) return false;
        }
        // Health is the one number required here. The others keep their defaults from LevelEnemy
        // when left out, such as 10 for hittingPower and 3 for disappearCount.
        if (!r.text(e, path, "name", enemy.name, false) ||
            !r.integer(e, path, "health", enemy.health, true, 1, 100000) ||
            !r.integer(e, path, "hittingPower", enemy.hittingPower, false, 0, 100000) ||
            !r.boolean(e, path, "tracking", enemy.tracking, false) ||
            !r.integer(e, path, "disappearCount", enemy.disappearCount, false, 0, 1000) ||
            !r.integer(e, path, "coins", enemy.coins, false, 0, 1000) ||
            !r.integer(e, path, "gems", enemy.gems, false, 0, 1000) || !r.items(e, path, enemy.extraItems) ||
            !route(e, path, enemy))
            return false;
        if (home) {
            // An enemy waits in its coffin without a route: the empty route is what marks it.
            if (!enemy.waypoints.empty())
                return r.fail(at(path, "waypoints"), "an enemy in a coffin has no waypoints");
            // `i` is the index this enemy takes in the push below, so the coffin lists the enemy
            // and the enemy names the coffin. LevelBuilder uses both directions.
            level.coffins[static_cast<size_t>(enemy.coffin)].enemies.push_back(static_cast<int>(i));
        }
        level.enemies.push_back(enemy);
        return true;
    }

    // The enemy's kind, and the name it goes by unless the file names it.
    bool kind(const json& e, const std::string& path, LevelEnemy& enemy) {
        std::string kind;
        if (!r.text(e, path, "kind", kind, true)) return false;
        int k = 0;
        while (k < 4 && kind != kKindNames[k]) ++k;
        // The search ran past the last name without a match.
        if (k == 4)
            return r.fail(at(path, "kind"),
                          "unknown kind " + inQuotes(kind) + " (one of " + listOf(kKindNames) + ")");
        enemy.kind = static_cast<EnemyKind>(k);
        // Set here, before enemy() reads the optional "name", which then replaces it. Called
        // later, it would wipe out the file's name.
        enemy.name = kind == "mummy"    ? "Mummy"
                     : kind == "witch"  ? "Witch"
                     : kind == "jackal" ? "Jackal"
                                        : "Golem";
        return true;
    }

    // The waypoints the enemy walks between, by name.
    bool route(const json& e, const std::string& path, LevelEnemy& enemy) {
        bool ok;
        const json* route = r.array(e, path, "waypoints", false, ok);
        // A missing route is fine and leaves the enemy without waypoints.
        if (!ok) return false;
        for (size_t w = 0; route && w < route->size(); ++w) {
            const std::string where = at(at(path, "waypoints"), w);
            if (!(*route)[w].is_string()) return r.fail(where, "must be the name of a waypoint");
            const std::string name = (*route)[w].get<std::string>();
            auto found = waypointByName.find(name);
            if (found == waypointByName.end()) return r.fail(where, inQuotes(name) + " names no waypoint");
            // Stored in the order of the file, and a waypoint may occur more than once. All
            // waypoints have been read by now, so their order in the file does not limit a route.
            enemy.waypoints.push_back(found->second);
        }
        return true;
    }

    // The chest.
    bool chest() {
        // Every level needs a chest with a position; its coins, gems and items may be left out and
        // then stay at none.
        const json* chest = r.field(doc, "", "chest", true);
        if (!chest) return false;
        return r.object(*chest, "chest", {"position", "facing", "coins", "gems", "extraItems"}) &&
               r.placement(*chest, "chest", level.chest.at) && placeOk(level.chest.at.position, "chest") &&
               r.integer(*chest, "chest", "coins", level.chest.coins, false, 0, 1000) &&
               r.integer(*chest, "chest", "gems", level.chest.gems, false, 0, 1000) &&
               r.items(*chest, "chest", level.chest.extraItems);
    }

    bool pickUps() {
        return each("pickUps", [&](const json& p, const std::string& path, size_t) {
            LevelPickUp pickUp;
            if (!r.object(p, path, {"tag", "name", "position"}) || !r.text(p, path, "tag", pickUp.tag, true))
                return false;
            // Checked before the name is read, because the tag decides below whether the name must
            // carry an amount.
            if (!LevelFile::isPickUpTag(pickUp.tag))
                return r.fail(at(path, "tag"), "unknown pick-up tag " + inQuotes(pickUp.tag) + " (one of " +
                                                   listOf(kPickUpTags) + ")");
            // The tag serves as the name unless the file gives one; text() leaves it alone when
            // the field is missing.
            pickUp.name = pickUp.tag;
            if (!r.text(p, path, "name", pickUp.name, false) ||
                !r.vec3(p, path, "position", pickUp.position, true) || !placeOk(pickUp.position, path))
                return false;
            // Tests the name finally chosen, default included, and just for tags that carry an
            // amount. Other pick-ups may have a dash in their name without digits after it.
            if (LevelFile::takesAmount(pickUp.tag) && !amountSuffixOk(pickUp.name))
                return r.fail(at(path, "name"),
                              inQuotes(pickUp.name) +
                                  ": the amount after \"-\" must be the last three characters, all digits");
            level.pickUps.push_back(pickUp);
            return true;
        });
    }

    bool merchants() {
        return each("merchants", [&](const json& m, const std::string& path, size_t) {
            LevelMerchant merchant;
            // Kept when the entry has no "name". Names of merchants need not differ, since nothing
            // here looks them up.
            merchant.name = "Merchant";
            if (!r.object(m, path, {"name", "position", "facing"}) ||
                !r.text(m, path, "name", merchant.name, false) || !r.placement(m, path, merchant.at) ||
                !placeOk(merchant.at.position, path))
                return false;
            level.merchants.push_back(merchant);
            return true;
        });
    }
};

}  // namespace

// The parser uses this same test, so a tag accepted here is accepted in a file.
bool LevelFile::isPickUpTag(std::string_view tag) {
    return oneOf(tag, kPickUpTags);
}
bool LevelFile::isTreasureTag(std::string_view tag) {
    return oneOf(tag, kTreasureTags);
}
bool LevelFile::takesAmount(std::string_view tag) {
    return oneOf(tag, kAmountTags);
}

// The entry for a document already parsed. `problem` is cleared first and gets the file name even
// on success, so the result, not `problem`, tells whether the read succeeded.
std::optional<LevelDescription> LevelFile::parse(const json& document, std::string_view file,
                                                 LevelProblem& problem) {
    Reader reader(file, problem);
    LevelDescription level;
    level.file = std::string(file);
    // The two empty braces are the name maps, which start afresh for each document.
    if (!DocumentReader{reader, document, level, {}, {}}.read()) return std::nullopt;
    return level;
}

std::optional<LevelDescription> LevelFile::parseText(std::string_view text, std::string_view file,
                                                     LevelProblem& problem) {
    // The last argument turns exceptions off: bad text gives a discarded value, tested next.
    json document = json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded()) {
        // A second pass that only listens for the fault, for its place and reason: the game is built
        // without exceptions on the web, so nothing here may throw.
        ErrorListener listener;
        json::sax_parse(text.begin(), text.end(), &listener);
        // The place stays empty, since no field can be named in text that does not parse; the
        // parser's reason takes over.
        problem = {std::string(file), "", "is not JSON: " + listener.reason};
        return std::nullopt;
    }
    return parse(document, file, problem);
}

// The path doubles as the file name in later messages, so faults in reading, parsing and content
// all name the same file.
std::optional<LevelDescription> LevelFile::read(const std::string& path, LevelProblem& problem) {
    platform::TextFile::Read file = platform::TextFile::read(path);
    if (!file.ok()) {
        problem = {path, "", file.problem()};
        return std::nullopt;
    }
    return parseText(file.text, path, problem);
}
