// Pieces of the front end that need no window: UTF-8 for the text painter, and the benchmark's
// frame-time figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontends/desktop/FrameStats.h"
#include "frontends/gl/UiPainter.h"

namespace desktop {
namespace {

struct Utf8Case {
    std::string bytes;
    std::vector<uint32_t> codepoints;
};

class Utf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, DecodesCodePointsAndReplacesMalformedBytes) {
    EXPECT_EQ(gl::UiPainter::decodeUtf8(GetParam().bytes), GetParam().codepoints);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8,
    ::testing::Values(Utf8Case{"Ab1", {'A', 'b', '1'}}, Utf8Case{"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
                      Utf8Case{"\xE2\x82\xAC", {0x20AC}},
                      Utf8Case{"\xF0\x93\x80\x80", {0x13000}},          // a hieroglyph
                      Utf8Case{"a\xC3", {'a', 0xFFFD}},                 // cut short at the end
                      Utf8Case{"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a broken sequence
                      Utf8Case{"\xFF", {0xFFFD}}));

TEST(FrameStats, MedianAndPercentileAreNearestRanks) {
    FrameStats s;
    EXPECT_EQ(s.median(), 0);
    for (int ms : {10, 30, 20, 40, 100}) s.add(ms / 1000.0);
    EXPECT_DOUBLE_EQ(s.median(), 0.030);
    EXPECT_DOUBLE_EQ(s.percentile(95), 0.100);
    EXPECT_NEAR(s.fpsAtMedian(), 33.33, 0.01);
    EXPECT_NE(s.summary().find("median 30.00 ms"), std::string::npos) << s.summary();
}

}  // namespace
}  // namespace desktop
