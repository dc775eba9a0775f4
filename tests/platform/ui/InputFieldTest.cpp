// Integer validation and typing into the focused field.
#include <gtest/gtest.h>

#include "platform/ui/InputField.h"
#include "platform/ui/UiTestScene.h"

using namespace platform;
using platform::testing::UiTestScene;

// Checks the rule that admits single characters on its own, then types into a field inside a UI
// scene. The rule is a plain function of the text, the caret and the new character, so it needs no
// engine. In the scene, input is queued first and takes effect when a frame runs, going to the
// field that has the focus.
TEST(InputField, IntegerValidationAdmitsDigitsAndOneLeadingMinus) {
    struct Case {
        const char* text;
        size_t caret;
        char32_t c;
        bool accepted;
    };
    // The caret decides as much as the character: '-' may go in front of "12" but not inside it,
    // and no digit may go before the minus of "-5". The last entry is a digit outside ASCII, which
    // is refused.
    const Case cases[] = {
        {"", 0, '-', true},    {"", 0, '7', true},    {"12", 0, '-', true},  {"-", 1, '0', true},
        {"-5", 2, '9', true},  {"12", 1, '-', false}, {"-5", 0, '-', false}, {"-5", 2, '-', false},
        {"-5", 0, '3', false}, {"12", 2, 'a', false}, {"", 0, '+', false},   {"", 0, ' ', false},
        {"1", 1, '.', false},  {"", 0, U'٣', false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputField::accepts(InputField::Validation::Integer, c.text, c.caret, c.c), c.accepted)
            << "\"" << c.text << "\" caret " << c.caret << " char " << static_cast<uint32_t>(c.c);
    EXPECT_TRUE(InputField::accepts(InputField::Validation::None, "12", 1, 'a'));
    // A line break is refused even without validation.
    EXPECT_FALSE(InputField::accepts(InputField::Validation::None, "", 0, '\n'));
}

TEST(InputField, TypedTextGoesToTheFocusedFieldUntilTheEditEnds) {
    UiTestScene s;
    Object& fieldObject = s.element("GemsInput", nullptr, {0.5f, 0.5f}, {300, 60});
    InputField& field = fieldObject.addComponent<InputField>();
    field.keyboardType = InputField::KeyboardType::NumberPad;
    field.validation = InputField::Validation::Integer;
    std::vector<std::string> changes, ends;
    field.onValueChanged = [&](const std::string& t) { changes.push_back(t); };
    field.onEndEdit = [&](const std::string& t) { ends.push_back(t); };

    // Text without a focused field is dropped, not kept for the field that gets the focus later.
    s.input().textInput("5");  // nothing has the focus yet
    s.frame();
    EXPECT_EQ(field.text(), "");

    s.click(s.centreOf(fieldObject));
    EXPECT_TRUE(field.focused());
    // Handled one character at a time: 'a' and the second '-' are refused, leaving "-12".
    // Backspace makes it "-1" and the 3 makes it "-13". Text and keys share one frame, so their
    // order must be kept.
    s.input().textInput("-1a2-");
    s.input().keyDown(Key::Backspace);
    s.input().keyUp(Key::Backspace);
    s.input().textInput("3");
    s.frame();
    EXPECT_EQ(field.text(), "-13");
    EXPECT_EQ(changes.back(), "-13");

    s.input().keyDown(Key::Enter);
    s.frame();
    EXPECT_FALSE(field.focused());
    EXPECT_EQ(ends, (std::vector<std::string>{"-13"}));

    // A press elsewhere ends an edit too.
    s.click(s.centreOf(fieldObject));
    s.click({5, 5});
    // This edit changed nothing, yet its end is reported.
    EXPECT_EQ(ends.size(), 2u);
    s.input().textInput("9");
    s.frame();
    EXPECT_EQ(field.text(), "-13");
}
