// docs/trace.md lists every kind of trace event and every moment of the game's "game" kind: each
// constant in the sources (a TraceKind or a GameMoment) has its row there, each row has its constant,
// and no name is defined twice. A kind added without its row, or a row left for a kind that went,
// fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimmed(const std::string& s) {
    const size_t from = s.find_first_not_of(' ');
    return from == std::string::npos ? "" : s.substr(from, s.find_last_not_of(' ') - from + 1);
}

// Names in the first column of the doc's tables whose heading starts with `column`, and their lines.
std::map<std::string, int> documented(const std::string& doc, const std::string& column) {
    std::map<std::string, int> names;
    std::istringstream lines(doc);
    std::string line;
    bool inTable = false, ours = false;
    const std::regex name("`([^`]+)`");
    for (int number = 1; std::getline(lines, line); ++number) {
        const bool row = line.rfind('|', 0) == 0;
        const std::string first = row ? trimmed(line.substr(1, line.find('|', 1) - 1)) : "";
        if (row && !inTable) ours = first == column;  // the heading row says what the table lists
        if (row && inTable && ours)
            for (auto it = std::sregex_iterator(first.begin(), first.end(), name);
                 it != std::sregex_iterator(); ++it)
                names.emplace((*it)[1].str(), number);
        inTable = row;
    }
    return names;
}

struct Constant {
    std::string file;
    std::string name;
};

// Every constant of `type` defined in the sources, by the name it gives its events.
std::map<std::string, std::vector<Constant>> defined(const std::string& type) {
    std::map<std::string, std::vector<Constant>> constants;
    const std::regex definition(type + R"(\s+(k\w+)\s*\{\s*\"([^\"]*)\"\s*\})");
    for (const char* folder : {"src", "examples"}) {
        const fs::path root = fs::path(TT_SOURCE_DIR) / folder;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
            const std::string text = readFile(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), definition);
                 it != std::sregex_iterator(); ++it)
                constants[(*it)[2].str()].push_back(
                    {fs::relative(entry.path(), TT_SOURCE_DIR).string(), (*it)[1].str()});
        }
    }
    return constants;
}

}  // namespace

TEST(TraceKindsTest, EveryKindAndMomentIsDefinedOnceAndListedInTheDoc) {
    const std::string doc = readFile(fs::path(TT_SOURCE_DIR) / "docs" / "trace.md");
    ASSERT_FALSE(doc.empty()) << "docs/trace.md cannot be read";
    struct List {
        const char* type;    // the constants' type in the sources
        const char* column;  // the first heading cell of the doc's tables that list them
    };
    for (const List& list : {List{"TraceKind", "kind"}, List{"GameMoment", "event"}}) {
        SCOPED_TRACE(list.type);
        const auto constants = defined(list.type);
        const auto rows = documented(doc, list.column);
        // Far fewer would mean the sources or the doc are not what this test reads.
        EXPECT_GE(constants.size(), 8u);
        for (const auto& [name, where] : constants) {
            EXPECT_EQ(where.size(), 1u) << "'" << name << "' is defined " << where.size()
                                        << " times, first as " << where[0].name << " in " << where[0].file;
            EXPECT_TRUE(rows.contains(name)) << where[0].name << " (\"" << name << "\", " << where[0].file
                                             << ") has no row in the tables of docs/trace.md";
        }
        for (const auto& [name, line] : rows)
            EXPECT_TRUE(constants.contains(name))
                << "docs/trace.md:" << line << " lists '" << name << "', which no " << list.type
                << " constant in the sources names";
    }
}
