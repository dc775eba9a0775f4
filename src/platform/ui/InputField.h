// A one-line text field. A click focuses it; while focused, typed text goes in at the caret, checked
// character by character against its validation (Integer admits digits and one leading minus) and its
// length limit; Backspace deletes, Left/Right move the caret, Enter or a press elsewhere ends the edit.
// The keyboard type tells a touch front end which on-screen keyboard to open.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/ui/Control.h"

namespace platform {

class InputField : public ComponentOf<InputField, Control> {
  public:
    enum class KeyboardType : uint8_t { Default, NumberPad, NumbersAndPunctuation, Email, Url };
    enum class Validation : uint8_t { None, Integer };

    KeyboardType keyboardType = KeyboardType::Default;
    Validation validation = Validation::None;
    int characterLimit = 0;  // characters (code points); 0 is no limit
    float fontSize = 28.f;   // reference pixels
    Color textColor{0.1f, 0.08f, 0.05f, 1.f};
    Color backgroundColor{1, 1, 1, 1};
    std::string placeholder;  // shown while the text is empty
    Color placeholderColor{0.5f, 0.5f, 0.5f, 1.f};
    // Runs on every change of the text (typed or set from code) with the new text.
    std::function<void(const std::string&)> onValueChanged;
    // Runs when an edit ends (Enter, a press elsewhere, endEdit) with the text.
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    // From code: taken as it is, without validation; the caret moves to the end.
    void setText(std::string text);
    size_t caret() const { return caret_; }  // byte offset, always at a character boundary

    bool focused() const;
    void focus();
    void endEdit();

    // Editing as the keyboard does it (whether or not the field is focused). type() takes each
    // character that the validation and limit admit and returns false if any was refused.
    bool type(std::string_view utf8);
    void backspace();
    void moveCaret(int characters);

    // Whether `c` may be typed at byte offset `caret` of `text`.
    static bool accepts(Validation validation, std::string_view text, size_t caret, char32_t c);

    void onDisable() override;

  private:
    friend class Ui;
    void pointerUp(const PointerEvent& event, bool over) override;
    void changed();
    void editEnded();

    std::string text_;
    size_t caret_ = 0;
};

}  // namespace platform
