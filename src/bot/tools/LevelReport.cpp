// The difficulty report: plays every level with both of the bot's skills, both explorers and many seeds,
// headless and in parallel (one program run each), and writes docs/difficulty.md with the curve drawn
// as a PNG. scripts/level-report builds the game and runs it; see docs/difficulty.md.
//
//   torchtomb_level_report --program build/default/torchtomb [--jobs N] [--seeds N] [--levels A-B]
//                          [--skills expert,novice] [--markdown FILE] [--plot FILE] [--runs FILE]
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// One planned play of a level and what came of it. main fills in level, explorer, seed and skill,
// play() and parse() add the rest from the program's output, and the tables then read it through
// won(), torchShare() and healthLost().
struct Run {
    int level = 0, explorer = 0, seed = 0;
    // Passed to the program as its --bot argument and used again as the key of the rows in main,
    // so both must spell it alike.
    std::string skill;
    // What the bot's closing line says.
    std::string outcome;  // complete, failed, given up, still playing
    // Seconds of play, as printed in the closing line.
    double played = 0;
    // Each pair is the amount left and the full amount; a full amount of 0 means that no closing
    // line was read.
    int fuelLeft = 0, fuel = 0, healthLeft = 0, health = 0;
    // The closing line without its "bot: " prefix, kept so that the report can quote it for runs
    // that were not won.
    std::string line;
    bool won() const { return outcome == "complete"; }
    // Time of play over the full torch, not the fuel missing at the end: 123.4 s on a torch of 170
    // gives 0.73, whatever fuelLeft says. Without a full amount it is 0, which avoids a division
    // by zero.
    double torchShare() const { return fuel > 0 ? played / fuel : 0; }
    // With 100 of 170 health left this is 1 - 0.588 = 0.41. The clamp keeps it within 0 to 1 even
    // when the health left exceeds the full amount or is negative.
    double healthLost() const {
        return health > 0 ? std::clamp(1.0 - double(healthLeft) / health, 0.0, 1.0) : 0;
    }
};

// "level 3 complete in 123.4 s of play: 40 of 170 fuel and 100 of 170 health left (...)"
bool parse(const std::string& line, Run& run) {
    // These are also the values that Run::outcome takes after a successful parse; won() compares
    // with the first of them, so the spellings must stay the same.
    static const char* kOutcomes[] = {"complete", "failed", "given up", "still playing"};
    int level = 0;
    if (std::sscanf(line.c_str(), "level %d", &level) != 1) return false;
    for (const char* outcome : kOutcomes) {
        // The word is searched with its blanks and its preposition, such as " complete in " or "
        // still playing after ", so that the number to read starts right behind it.
        const std::string word =
            std::string(" ") + outcome + (std::strcmp(outcome, "still playing") ? " in " : " after ");
        const size_t at = line.find(word);
        if (at == std::string::npos) continue;
        // All five numbers must be there. The outcome and the line are stored only afterwards, so
        // a line cut short leaves the outcome as play() set it.
        if (std::sscanf(line.c_str() + at + word.size(), "%lf s of play: %d of %d fuel and %d of %d health",
                        &run.played, &run.fuelLeft, &run.fuel, &run.healthLeft, &run.health) != 5)
            return false;
        run.outcome = outcome;
        run.line = line;
        return true;
    }
    return false;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

// Runs the program once and blocks until it ends, so the number of worker threads is the number of
// programs running at a time. It writes to the given run only, which lets the workers call it
// without a lock.
void play(const std::string& program, Run& run) {
    // The program starts without the caller's TORCHTOMB_SAVE_DIR, and its error output is dropped
    // so that only standard output comes through the pipe.
    const std::string command = "env -u TORCHTOMB_SAVE_DIR " + quoted(program) + " --headless --level " +
                                std::to_string(run.level) + " --explorer " + std::to_string(run.explorer) +
                                " --bot " + run.skill + " --seed " + std::to_string(run.seed) +
                                " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    // Stands until a closing line is parsed, so a program that cannot start, crashes or prints
    // nothing usable counts as a run not won.
    run.outcome = "no answer";
    if (!out) return;
    char line[2048];
    // The output is read to its end rather than to the first match: the program can finish
    // writing, and of several closing lines the last one parsed counts.
    while (std::fgets(line, sizeof line, out)) {
        std::string text = line;
        if (text.rfind("bot: ", 0) != 0) continue;
        text = text.substr(5);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // A bot line in another form is still kept as text, so that the list of runs not won can
        // show what the bot said.
        if (!parse(text, run)) run.line = text;
    }
    // Closes the pipe and waits for the program to end; its exit status is not looked at, the
    // closing line alone decides.
    pclose(out);
}

// Takes a copy because it sorts. An even count gives the mean of the middle two: 0.2, 0.6, 0.3,
// 0.4 sorts to 0.2, 0.3, 0.4, 0.6 and gives 0.35. No values give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The figures of one level under one skill, over both explorers and all seeds. The three doubles
// are medians that include the runs not won; torch and healthLost are shares, played is in
// seconds.
struct Row {
    int runs = 0, wins = 0;
    double torch = 0, healthLost = 0, played = 0;
};

// --- the plot ---------------------------------------------------------------------------------------

struct Picture {
    // The pixels lie row by row from the top left, three bytes each in the order red, green, blue,
    // which is the layout drawCurve hands to the PNG writer.
    int width, height;
    std::vector<unsigned char> rgb;
    Picture(int w, int h) : width(w), height(h), rgb(size_t(w) * h * 3) {}
    // The other drawing methods all end here, so this one bounds check lets them run over the edge
    // of the picture without writing outside the buffer.
    void dot(int x, int y, std::array<int, 3> c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
        for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>(c[i]);
    }
    // Both corners are included and may come in either order, so equal corners paint one pixel.
    void box(int x0, int y0, int x1, int y1, std::array<int, 3> c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) dot(x, y, c);
    }
    // Stamps a small square at each step along the longer axis, with at least one step per pixel
    // so that no gap shows. From (0, 0) to (10, 4) there are 11 steps and 12 stamps; the added 1
    // also keeps the division sound when both ends coincide.
    void line(double x0, double y0, double x1, double y1, std::array<int, 3> c, int thick) {
        const int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            const double t = double(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // The halves are split so that the square is exactly `thick` wide: 3 reaches one pixel
            // to each side, 2 reaches one to the left and none to the right.
            box(x - thick / 2, y - thick / 2, x + (thick - 1) / 2, y + (thick - 1) / 2, c);
        }
    }
    // Capitals, digits and a few signs in a 3 x 5 grid, `scale` pixels a cell.
    void text(int x, int y, const std::string& s, std::array<int, 3> c, int scale = 2) {
        // Five rows of three cells, top row first, '1' for a painted cell. The digit 1 reads 010,
        // 110, 010, 010, 111. A new glyph needs all 15 characters, since the loops below index
        // them without checking the length.
        static const std::map<char, const char*> kGlyphs = {
            {'0', "111101101101111"}, {'1', "010110010010111"}, {'2', "111001111100111"},
            {'3', "111001111001111"}, {'4', "101101111001001"}, {'5', "111100111001111"},
            {'6', "111100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"},
            {'9', "111101111001111"}, {'A', "010101111101101"}, {'B', "110101110101110"},
            {'C', "011100100100011"}, {'D', "110101101101110"}, {'E', "111100110100111"},
            {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
            {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"},
            {'L', "100100100100111"}, {'M', "101111111101101"}, {'N', "110101101101101"},
            {'O', "010101101101010"}, {'P', "110101110100100"}, {'Q', "010101101110011"},
            {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
            {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"},
            {'X', "101101010101101"}, {'Y', "101101010010010"}, {'Z', "111001010100111"},
            {'%', "101001010100101"}, {'-', "000000111000000"}, {'.', "000000000000010"},
            {'/', "001001010100100"}, {':', "000010000010000"}, {' ', "000000000000000"}};
        int cx = x;
        for (char ch : s) {
            // Small letters are drawn as capitals. The cast to unsigned char is needed because
            // toupper is undefined for negative values.
            auto it = kGlyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
            if (it != kGlyphs.end())
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (it->second[row * 3 + col] == '1')
                            box(cx + col * scale, y + row * scale, cx + col * scale + scale - 1,
                                y + row * scale + scale - 1, c);
            // Three cells and one blank between characters, 8 pixels at scale 2. A character
            // without a glyph, such as a bracket, advances as well and so shows as a space.
            cx += 4 * scale;
        }
    }
};

// For each skill: the wins as bars, the torch's share and the health lost as lines, by level.
bool drawCurve(const std::string& path, const std::vector<std::string>& skills,
               const std::map<std::string, std::map<int, Row>>& rows, int firstLevel, int lastLevel) {
    const int panelHeight = 260, width = 960, left = 60, right = 20, top = 40, gap = 80;
    // Each skill gets a slot of panelHeight + gap; two skills make 40 + 2 * 340 = 720 pixels. The
    // gap holds the title above a panel and the level numbers and axis name below it.
    const int height = top + int(skills.size()) * (panelHeight + gap);
    Picture pic(width, height);
    pic.box(0, 0, width - 1, height - 1, {24, 20, 16});
    const std::array<int, 3> grid = {70, 62, 52}, ink = {230, 220, 200}, torch = {255, 170, 40},
                             hurt = {230, 70, 60}, wins = {62, 78, 96};
    pic.text(left, 12, "BARS: WINS    ORANGE: TORCH USED    RED: HEALTH LOST    (MEDIANS)", ink);
    const int levels = lastLevel - firstLevel + 1;
    // The width of one level's slot: 30 levels share 880 pixels, about 29.3 each.
    const double step = double(width - left - right) / levels;
    for (size_t s = 0; s < skills.size(); ++s) {
        const int y0 = top + int(s) * (panelHeight + gap) + 20, y1 = y0 + panelHeight;
        // Pixels count downwards, so a share of 0 lies on the panel's lower edge y1 and a share of
        // 1 on its upper edge y0.
        auto yOf = [&](double share) { return y1 - share * panelHeight; };
        pic.text(left, y0 - 16, skills[s], ink);
        // The grid is drawn first because later shapes paint over earlier ones: bars cover the
        // grid, and the curves cover the bars.
        for (int p = 0; p <= 100; p += 20) {
            pic.line(left, yOf(p / 100.0), width - right, yOf(p / 100.0), grid, 1);
            pic.text(8, static_cast<int>(yOf(p / 100.0)) - 5, std::to_string(p) + "%", ink);
        }
        const auto found = rows.find(skills[s]);
        if (found == rows.end()) continue;
        const std::map<int, Row>& byLevel = found->second;
        // The middle of a level's slot. Bars reach 0.3 of a slot to each side of it and so leave
        // two fifths of the slot empty.
        auto xOf = [&](int level) { return left + (level - firstLevel + 0.5) * step; };
        for (const auto& [level, row] : byLevel) {
            const double share = row.runs ? double(row.wins) / row.runs : 0;
            pic.box(static_cast<int>(xOf(level) - step * 0.3), static_cast<int>(yOf(share)),
                    static_cast<int>(xOf(level) + step * 0.3), y1, wins);
            // Labels every fifth level and the last one; the numbers of neighbouring levels would
            // crowd each other.
            if (level % 5 == 0 || level == lastLevel)
                pic.text(static_cast<int>(xOf(level)) - 4, y1 + 8, std::to_string(level), ink);
        }
        // Pointers to members let one loop draw both curves. Health comes second, so red covers
        // orange where they meet.
        for (auto metric : {&Row::torch, &Row::healthLost}) {
            const std::array<int, 3> colour = metric == &Row::torch ? torch : hurt;
            // The level drawn before, or null at the first one, which gets a marker but no line.
            // Pointing into the map is fine as nothing changes it here.
            const Row* before = nullptr;
            int beforeLevel = 0;
            for (const auto& [level, row] : byLevel) {
                if (before)
                    pic.line(xOf(beforeLevel), yOf(before->*metric), xOf(level), yOf(row.*metric), colour, 3);
                pic.box(static_cast<int>(xOf(level)) - 3, static_cast<int>(yOf(row.*metric)) - 3,
                        static_cast<int>(xOf(level)) + 3, static_cast<int>(yOf(row.*metric)) + 3, colour);
                before = &row;
                beforeLevel = level;
            }
        }
        pic.text((left + width - right) / 2 - 10, y1 + 24, "LEVEL", ink);
    }
    // The arguments after the height are the three channels, the pixels and the bytes per row. The
    // writer returns 0 on failure, which becomes false.
    return stbi_write_png(path.c_str(), width, height, 3, pic.rgb.data(), width * 3) != 0;
}

// Rounds to whole per cent for display only: 0.634 becomes "63 %". The goals in main compare the
// unrounded shares, so a printed value can equal a limit that was narrowly missed.
std::string percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", share * 100);
    return text;
}

std::string points(double share) {
    char text[24];
    std::snprintf(text, sizeof text, "%.0f points", share * 100);
    return text;
}

// Returns the exit code 2 so that main can end with it; a file that cannot be written gives 1
// instead.
int usage() {
    std::fprintf(
        stderr,
        "usage: torchtomb_level_report --program TORCHTOMB [--jobs N] [--seeds N] [--levels A-B] "
        "[--skills expert,novice] [--markdown FILE] [--plot FILE] [--plot-link PATH] [--runs FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string program, markdown, plot, plotLink, runsFile;
    // hardware_concurrency may return 0 when the count is unknown, hence at least one job.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int seeds = 10, firstLevel = 0, lastLevel = 29;
    std::vector<std::string> skills = {"expert", "novice"};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Options come strictly in pairs of name and value, so a last name without a value ends
        // here, before it is even looked at.
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        if (a == "--program")
            program = v;
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--seeds")
            seeds = std::max(1, std::atoi(v.c_str()));
        else if (a == "--levels") {
            // "3-7" gives both ends. A single "5" matches only the first number, so both ends are
            // then set to 5.
            if (std::sscanf(v.c_str(), "%d-%d", &firstLevel, &lastLevel) != 2)
                lastLevel = firstLevel = std::atoi(v.c_str());
        } else if (a == "--skills") {
            // The given list replaces the default one. Its order matters: it sets the order of
            // columns and panels, and the first skill is the one whose runs not won are listed.
            skills.clear();
            std::stringstream in(v);
            for (std::string s; std::getline(in, s, ',');) skills.push_back(s);
        } else if (a == "--markdown")
            markdown = v;
        else if (a == "--plot")
            plot = v;
        else if (a == "--plot-link")
            plotLink = v;
        else if (a == "--runs")
            runsFile = v;
        else
            return usage();
    }
    if (program.empty() || firstLevel < 0 || lastLevel < firstLevel) return usage();

    std::vector<Run> runs;
    // The full cross of levels, skills, explorers and seeds: with the defaults 30 * 2 * 2 * 10 =
    // 1200 runs. The list is complete before any worker starts, because the workers hold
    // references into it and it must not grow under them.
    for (int level = firstLevel; level <= lastLevel; ++level)
        for (const std::string& skill : skills)
            for (int explorer = 0; explorer < 2; ++explorer)
                for (int seed = 1; seed <= seeds; ++seed) {
                    Run r;
                    r.level = level;
                    r.skill = skill;
                    r.explorer = explorer;
                    r.seed = seed;
                    runs.push_back(r);
                }
    // The longest levels first, so that the last worker is not left alone with level 29.
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.level > b.level; });
    // The index of the next run to hand out. The atomic increment gives each index to one worker
    // only, and a worker stops when its index is past the end.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < jobs; ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < runs.size();) play(program, runs[i]);
        });
    // From here on the results may be read without a lock, since no worker is left to write them.
    for (std::thread& t : workers) t.join();
    // Back to rising order for the files and lists below, after the sort that put the high levels
    // first.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return std::tie(a.level, a.skill, a.explorer, a.seed) <
               std::tie(b.level, b.skill, b.explorer, b.seed);
    });

    if (!runsFile.empty()) {
        std::ofstream out(runsFile);
        out << "level\tskill\texplorer\tseed\tline\n";
        for (const Run& r : runs)
            out << r.level << '\t' << r.skill << '\t' << r.explorer << '\t' << r.seed << '\t' << r.line
                << '\n';
    }

    // Gets an entry for every skill and every level of the range, which the at() calls further
    // down rely on.
    std::map<std::string, std::map<int, Row>> rows;
    for (const std::string& skill : skills)
        for (int level = firstLevel; level <= lastLevel; ++level) {
            std::vector<double> torch, lost, played;
            Row row;
            for (const Run& r : runs)
                if (r.skill == skill && r.level == level) {
                    ++row.runs;
                    row.wins += r.won() ? 1 : 0;
                    torch.push_back(r.torchShare());
                    lost.push_back(r.healthLost());
                    played.push_back(r.played);
                }
            row.torch = median(torch);
            row.healthLost = median(lost);
            row.played = median(played);
            rows[skill][level] = row;
        }

    // The table, on the terminal and in the page.
    std::ostringstream table;
    table << "| level |";
    for (const std::string& s : skills) table << ' ' << s << " wins | torch | health lost | time |";
    table << "\n|---|";
    for (size_t i = 0; i < skills.size(); ++i) table << "---|---|---|---|";
    table << '\n';
    for (int level = firstLevel; level <= lastLevel; ++level) {
        table << "| " << level << " |";
        for (const std::string& s : skills) {
            const Row& r = rows[s][level];
            char cell[160];
            std::snprintf(cell, sizeof cell, " %d / %d | %s | %s | %.0f s |", r.wins, r.runs,
                          percent(r.torch).c_str(), percent(r.healthLost).c_str(), r.played);
            table << cell;
        }
        table << '\n';
    }
    // The same text goes into the page later, so terminal and page cannot differ.
    std::fputs(table.str().c_str(), stdout);

    // Runs that were not won, as the bot says why.
    std::ostringstream lost;
    for (const Run& r : runs)
        if (!r.won() && r.skill == skills.front())
            lost << "- level " << r.level << ", " << r.skill << ", explorer " << r.explorer << ", seed "
                 << r.seed << ": " << r.line << '\n';
    if (!lost.str().empty())
        std::fprintf(stdout, "\nnot won by the %s:\n%s", skills.front().c_str(), lost.str().c_str());

    // How the curve stands against what it is built to: the expert wins everything, its torch rises
    // from about a fifth to 60-75 % and its health lost to 40-60 % at the end, never more than 15
    // points below the level before; the novice wins the first five levels nearly always and the next
    // ten at least half the time.
    std::ostringstream goals;
    // Only adds a line to the goals text; a goal that is not met does not change the exit code.
    auto say = [&goals](bool met, const std::string& what) {
        goals << "- " << (met ? "met" : "NOT met") << ": " << what << '\n';
    };
    // Asks with count because operator[] would add an empty entry for a skill that was not played.
    if (rows.count("expert")) {
        const std::map<int, Row>& e = rows["expert"];
        int lost = 0, steepest = firstLevel;
        double worstTorch = 0, worstHealth = 0;
        int worstHealthAt = firstLevel;
        for (const auto& [level, r] : e) {
            lost += r.runs - r.wins;
            // A fall is measured only against the level directly before, so the first level of the
            // range has none. Torch shares of 0.50 and then 0.38 make a fall of 0.12, within the
            // limit of 0.15; rises leave the worst at 0.
            if (e.count(level - 1)) {
                const Row& before = e.at(level - 1);
                if (before.torch - r.torch > worstTorch)
                    worstTorch = before.torch - r.torch, steepest = level;
                if (before.healthLost - r.healthLost > worstHealth)
                    worstHealth = before.healthLost - r.healthLost, worstHealthAt = level;
            }
        }
        say(lost == 0, "the expert wins every run (" + std::to_string(lost) + " lost)");
        if (e.count(0))
            say(e.at(0).torch <= 0.25,
                "level 0 takes the expert about a fifth of the torch (" + percent(e.at(0).torch) + ")");
        // All five levels must have been played, or at() would throw.
        if (lastLevel >= 29 && firstLevel <= 25) {
            double least = 1, most = 0, leastHurt = 1, mostHurt = 0;
            for (int level = 25; level <= 29; ++level) {
                least = std::min(least, e.at(level).torch), most = std::max(most, e.at(level).torch);
                leastHurt = std::min(leastHurt, e.at(level).healthLost),
                mostHurt = std::max(mostHurt, e.at(level).healthLost);
            }
            // Comparing the lowest and the highest share with the two limits is the same as asking
            // that each of the five levels lies between them.
            say(least >= 0.6 && most <= 0.75, "levels 25-29 take the expert 60-75 % of the torch (" +
                                                  percent(least) + " to " + percent(most) + ")");
            say(leastHurt >= 0.4 && mostHurt <= 0.6, "levels 25-29 cost the expert 40-60 % of its health (" +
                                                         percent(leastHurt) + " to " + percent(mostHurt) +
                                                         ")");
        }
        say(worstTorch <= 0.15,
            "no level takes more than 15 points less of the torch than the one before (the most: " +
                points(worstTorch) + ", level " + std::to_string(steepest) + ")");
        say(worstHealth <= 0.15,
            "no level costs more than 15 points less health than the one before (the most: " +
                points(worstHealth) + ", level " + std::to_string(worstHealthAt) + ")");
    }
    if (rows.count("novice")) {
        const std::map<int, Row>& n = rows["novice"];
        // The lowest share of wins among the levels from `from` to `to`, cut to the range played.
        // `at` receives the level; of equal ones the first is kept, and it is left alone when
        // every level was won throughout.
        auto worst = [&](int from, int to, int& at) {
            double least = 1;
            for (int level = std::max(from, firstLevel); level <= std::min(to, lastLevel); ++level) {
                const Row& r = n.at(level);
                const double share = r.runs ? double(r.wins) / r.runs : 0;
                if (share < least) least = share, at = level;
            }
            return least;
        };
        int at = 0;
        if (firstLevel <= 4) {
            const double w = worst(0, 4, at);
            say(w >= 0.9, "the novice wins levels 0-4 in at least 9 runs of 10 (fewest: " + percent(w) +
                              ", level " + std::to_string(at) + ")");
        }
        // Holds when the played range and levels 5 to 14 overlap, so worst() has at least one
        // level to look at.
        if (firstLevel <= 14 && lastLevel >= 5) {
            const double w = worst(5, 14, at);
            say(w >= 0.5, "the novice wins levels 5-14 at least half the time (fewest: " + percent(w) +
                              ", level " + std::to_string(at) + ")");
        }
        if (lastLevel >= 15) {
            int won = 0, runsLater = 0;
            for (int level = std::max(15, firstLevel); level <= lastLevel; ++level)
                won += n.at(level).wins, runsLater += n.at(level).runs;
            // For information only: no goal is set for these levels, so the line carries no "met"
            // or "NOT met".
            goals << "- the novice wins " << won << " of its " << runsLater << " runs of levels "
                  << std::max(15, firstLevel) << "-" << lastLevel << '\n';
        }
    }
    std::fprintf(stdout, "\n%s", goals.str().c_str());

    // Comes before the page, so when the picture cannot be written the program ends and an
    // existing page stays as it was.
    if (!plot.empty() && !drawCurve(plot, skills, rows, firstLevel, lastLevel)) {
        std::fprintf(stderr, "torchtomb_level_report: cannot write %s\n", plot.c_str());
        return 1;
    }
    if (!markdown.empty()) {
        std::ofstream out(markdown);
        if (!out) {
            std::fprintf(stderr, "torchtomb_level_report: cannot write %s\n", markdown.c_str());
            return 1;
        }
        // The number of runs per level and skill is worked out from the list: 1200 runs over 30
        // levels and 2 skills give 20, which is two explorers times ten seeds.
        out << "# The difficulty curve\n\n"
            << "<!-- Written by scripts/level-report; run it again after changing a level or the bot. -->\n\n"
            << "Every level played headless by the bot ([bot.md](bot.md)) with each of its skills, both "
               "explorers and seeds 1 to "
            << seeds << " (`torchtomb --headless --level N --explorer E --bot SKILL --seed S`): "
            << runs.size() / std::max<size_t>(1, (lastLevel - firstLevel + 1) * skills.size())
            << " runs per level and skill. For each: the runs won, and over all runs the median share of the "
               "level's torch burnt while playing (time of play over the full torch), the median share of "
               "the level's health lost (a lost life counts as all of it), and the median time of play.\n\n";
        // The link is separate from the plot's file name because it must be valid as seen from the
        // page, not from the directory the report runs in. Without it the page has no picture,
        // even if one was drawn.
        if (!plotLink.empty())
            out << "![The curve: wins as bars, torch used and health lost as lines, by level](" << plotLink
                << ")\n\n";
        out << "How the curve stands:\n\n" << goals.str() << '\n' << table.str() << '\n';
        if (!lost.str().empty())
            out << "Runs the " << skills.front() << " did not win:\n\n" << lost.str() << '\n';
    }
    return 0;
}
