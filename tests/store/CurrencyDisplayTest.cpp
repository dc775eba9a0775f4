// The totals on screen: the grouped "n0" form, the refresh of shown tagged texts (hidden ones keep
// their figure), the endless pulse that always returns to the text's own scale, and the count-up's
// cursor, per-frame steps and exact last figure, several at once on one host.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"
#include "store/CurrencyDisplay.h"
#include "support/GameTestScene.h"

using namespace platform;

namespace {

// 64 frames add up to exactly one second, so the pulse's turning points fall on frames and the
// scales can be compared for equality.
constexpr double kFrame = 1.0 / 64;  // exact in binary

// An empty component that serves only to run the count-up sequences.
struct Host : ComponentOf<Host> {};

struct CurrencyDisplayTest : ::testing::Test, test_support::GameTestScene {
    CurrencyDisplayTest() : GameTestScene({.frameTime = kFrame}) {}

    // Texts start as "old", a figure no refresh or count-up writes, so an untouched text can be
    // recognised.
    Text& text(const char* name, Object* parent, platform::Tag tag = platform::kUntagged) {
        Object& o = engine.ui().createElement(name, parent);
        o.setTag(tag);
        Text& t = o.addComponent<Text>();
        t.text = "old";
        return t;
    }
    // Base classes are constructed before members, so the engine is ready when this initialiser
    // uses it.
    Object& canvas = [this]() -> Object& {
        Object& c = engine.createObject("Canvas");
        c.addComponent<Canvas>();
        return c;
    }();
};

}  // namespace

TEST(CurrencyDisplayFormat, GroupsThousandsWithoutDecimals) {
    struct Case {
        long long value;
        const char* shown;
    };
    // The negative cases check that the sign is not grouped as a digit: -999 gets no comma.
    // LLONG_MIN has no positive counterpart in long long, so negating it before formatting would
    // overflow.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT_MAX, "2,147,483,647"},
        {-1, "-1"},
        {-999, "-999"},
        {-1000, "-1,000"},
        {-1234567, "-1,234,567"},
        {LLONG_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyDisplay::formatN0(c.value), c.shown) << c.value;
}

TEST_F(CurrencyDisplayTest, RefreshWritesShownTaggedTextsOnlyAndTheMenuDoesNotPulse) {
    Object& panel = engine.ui().createElement("Store", &canvas);
    Object& hiddenPanel = engine.ui().createElement("Wheel", &canvas);
    Text& coins = text("Coins", &panel, tags::CoinsInHand);
    Text& gems = text("Gems", &panel, tags::GemsInHand);
    Text& hiddenCoins = text("WheelCoins", &hiddenPanel, tags::CoinsInHand);
    Text& untagged = text("Level coins", &panel);
    hiddenPanel.setActive(false);
    GameConstants::currentCoinsInHand = 1234567;
    GameConstants::currentGemInHand = 4;

    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::Off);
    // A full swing takes one second each way, so a pulse started by mistake would be well away
    // from scale 1 after half a second.
    seconds(0.5);
    EXPECT_EQ(coins.text, "1,234,567");
    EXPECT_EQ(gems.text, "4");
    EXPECT_EQ(hiddenCoins.text, "old");
    EXPECT_EQ(untagged.text, "old");
    EXPECT_EQ(coins.object().localScale(), Vec3(1));
    EXPECT_EQ(gems.object().localScale(), Vec3(1));

    // Shown later, the panel's total catches up at the next refresh.
    hiddenPanel.setActive(true);
    // Showing a panel does not write its texts; they keep the old figure until a refresh is
    // called.
    EXPECT_EQ(hiddenCoins.text, "old");
    GameConstants::currentCoinsInHand = 1000;
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::Off);
    EXPECT_EQ(hiddenCoins.text, "1,000");
    EXPECT_EQ(coins.text, "1,000");
}

TEST_F(CurrencyDisplayTest, PulseSwingsTheHeightFrom125ToTheOwnScaleAndBackEvenWhenRestartedHalfway) {
    Text& coins = text("Coins", &canvas, tags::CoinsInHand);
    // An own scale other than 1 shows that the pulse returns to the text's scale and not to a
    // fixed 1.
    const Vec3 own{0.8f, 0.8f, 1.f};
    coins.object().setLocalScale(own);
    GameConstants::currentCoinsInHand = 2500;
    GameConstants::currentGemInHand = 4;

    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::On);
    EXPECT_EQ(coins.text, "2,500");
    // The peak height is 1.25 itself, not 1.25 times the own 0.8, which would be 1.0. Width and
    // depth stay as they were.
    EXPECT_EQ(coins.object().localScale(), Vec3(0.8f, 1.25f, 1.f));
    seconds(1.0);
    EXPECT_EQ(coins.object().localScale(), own);
    seconds(1.0);
    EXPECT_EQ(coins.object().localScale(), Vec3(0.8f, 1.25f, 1.f));

    // A refresh in mid-swing (and a second text pulsing beside it) still returns to the own scale.
    seconds(1.0 / 16);
    // The two bounds, 0.9 and 1.15, make sure the next refresh really comes between the ends of a
    // swing.
    ASSERT_GT(coins.object().localScale().y, own.y + 0.1f);
    ASSERT_LT(coins.object().localScale().y, 1.25f - 0.1f);
    Text& gems = text("Gems", &canvas, tags::GemsInHand);
    CurrencyDisplay::UpdateCoinsAndGemsText(CurrencyDisplay::Pulse::On);
    // The own scale has to be remembered from before the first pulse. If it were read from the
    // current scale, each restart in mid-swing would leave the text a little taller for good.
    EXPECT_EQ(CurrencyDisplay::ownScale(coins.object()), own);
    EXPECT_EQ(coins.object().localScale(), Vec3(0.8f, 1.25f, 1.f));
    seconds(1.0);
    EXPECT_EQ(coins.object().localScale(), own);
    EXPECT_EQ(gems.object().localScale(), Vec3(1));
    EXPECT_EQ(gems.text, "4");
}

TEST_F(CurrencyDisplayTest, CountUpBlinksThenClimbsOneStepPerFrameAndEndsOnTheLimit) {
    struct Case {
        int limit;
        std::vector<std::string> figures;  // one per frame from 0.9 s on; empty: checked below
    };
    // The figure starts at 1 and rises by 100 each frame while it is not past the limit, then the
    // limit itself is written. So 250 gives 1, 101, 201, 250, and 101 appears twice because a step
    // lands on it. With 0 no step fits, and only the limit is shown.
    const Case cases[] = {
        {0, {"0"}},
        {1, {"1", "1"}},
        {100, {"1", "100"}},
        {101, {"1", "101", "101"}},
        {250, {"1", "101", "201", "250"}},
        {100000, {}},
    };
    // Side by side on one host, as on the level-complete dialog. Frames of 0.01 s put the waits on
    // frame boundaries: the cursor from frame 50 (0.5 s), the first figure at frame 90 (0.9 s).
    constexpr double kStep = 0.01;
    // The longest count writes 1001 figures from frame 90 on and ends at frame 1090, so 1200
    // frames leave 110 in which the text must stay put.
    constexpr long kCursorFrame = 50, kFirstFigure = 90, kFrames = 1200;
    Host& host = engine.createObject("HUD").addComponent<Host>();
    std::vector<Text*> texts;
    for (const Case& c : cases) {
        texts.push_back(&text(std::to_string(c.limit).c_str(), &canvas));
        // All sequences share one host, so starting one must not stop or disturb those already
        // running.
        host.startSequence(CurrencyDisplay::showCountDigitAnimation(c.limit, texts.back()));
    }
    // Each list begins with a filler for frame 0, so that s[f] is the text after frame f.
    std::vector<std::vector<std::string>> seen(texts.size(), std::vector<std::string>{""});  // from frame 1
    for (long frame = 1; frame <= kFrames; ++frame) {
        engine.frame(kStep);
        for (size_t i = 0; i < texts.size(); ++i) seen[i].push_back(texts[i]->text);
    }

    std::vector<std::string> big;  // 1, 101, ..., 99901: 1000 frames, then the limit
    for (int i = 1; i <= 100000; i += 100) big.push_back(std::to_string(i));
    big.push_back("100000");
    // The size is checked before big[999] is read.
    ASSERT_EQ(big.size(), 1001u);
    ASSERT_EQ(big[999], "99901");

    for (size_t i = 0; i < texts.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE("count-up to " + std::to_string(c.limit));
        const std::vector<std::string>& s = seen[i];
        // An empty list in the table stands for the long one built above.
        const std::vector<std::string>& figures = c.figures.empty() ? big : c.figures;
        for (long f = 1; f < kCursorFrame; ++f) ASSERT_EQ(s[f], "old") << "frame " << f;
        // The cursor changes every 10 frames: "_" in 50 to 59, a blank in 60 to 69, "_" in 70 to
        // 79 and a blank in 80 to 89, just before the first figure.
        for (long f = kCursorFrame; f < kFirstFigure; ++f)
            ASSERT_EQ(s[f], ((f - kCursorFrame) / 10) % 2 == 0 ? "_" : " ") << "frame " << f;
        for (size_t k = 0; k < figures.size(); ++k)
            ASSERT_EQ(s[kFirstFigure + k], figures[k]) << "figure " << k;
        // Once the count is over, the limit must stay on screen in every remaining frame.
        for (long f = kFirstFigure + long(figures.size()); f <= kFrames; ++f)
            ASSERT_EQ(s[f], std::to_string(c.limit)) << "frame " << f;
    }
}

TEST_F(CurrencyDisplayTest, CountUpEndsQuietlyWhenItsTextGoesOrItsHostIsHidden) {
    Object& hostObject = engine.createObject("HUD");
    Host& host = hostObject.addComponent<Host>();
    Text& gone = text("Gone", &canvas);
    Text& kept = text("Kept", &canvas);
    host.startSequence(CurrencyDisplay::showCountDigitAnimation(5000, &gone));
    host.startSequence(CurrencyDisplay::showCountDigitAnimation(5000, &kept));
    // Counting starts at 0.9 s, and 5000 takes 51 frames, about 0.8 s, so at 1.0 s both sequences
    // are in the middle of their climb.
    seconds(1.0);
    ASSERT_NE(kept.text, "5000");
    // The first sequence still points at this text, so it has to notice the loss and end without
    // writing, while its neighbour carries on.
    engine.destroy(gone.object());
    seconds(0.1);
    hostObject.setActive(false);
    // Copied before the host is shown again. The further second is longer than the rest of the
    // climb needs, so an unchanged figure proves that hiding the host ended the sequence and did
    // not just pause it.
    const std::string stopped = kept.text;
    hostObject.setActive(true);
    seconds(1.0);
    EXPECT_EQ(kept.text, stopped);
}
