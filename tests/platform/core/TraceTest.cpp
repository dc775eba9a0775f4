// The trace's lines: every line's own fields (t, frame, kind) belong to the trace, and an event that
// names a field like one of them is a fault of the code that records it, stopped in a debug build; a
// release build keeps the line's own values whatever the event holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Trace.h"

using platform::Trace;

namespace {
constexpr platform::TraceKind kEnemy{"enemy"};
}  // namespace

TEST(TraceDeathTest, AnEventMayNotReuseTheLinesOwnFields) {
    const std::string file =
        (std::filesystem::temp_directory_path() / ("trace-fields-" + std::to_string(::getpid()) + ".jsonl"))
            .string();
    for (const char* field : {"t", "frame", "kind"}) {
        SCOPED_TRACE(field);
        Trace trace;
        ASSERT_TRUE(trace.openFile(file));
        trace.setClock(2.5, 150);
        EXPECT_DEBUG_DEATH(trace.record(kEnemy,
                                        [&] {
                                            return nlohmann::json{{"object", "Mummy"}, {field, 0}};
                                        }),
                           std::string("the event 'enemy' has a field '") + field + "'");
        trace.closeFile();
#ifdef NDEBUG
        std::ifstream in(file);
        std::string text;
        std::getline(in, text);
        const nlohmann::json line = nlohmann::json::parse(text);
        EXPECT_EQ(line["kind"], "enemy");
        EXPECT_EQ(line["t"], 2.5);
        EXPECT_EQ(line["frame"], 150);
        EXPECT_EQ(line["object"], "Mummy");
#endif
    }
    std::filesystem::remove(file);
}
