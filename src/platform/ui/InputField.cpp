/*
 * Edits one line of UTF-8 text and a byte caret that stays on a character boundary. type() decodes
 * the input, checks each character with accepts() and inserts it; backspace() and moveCaret() step
 * over whole characters by skipping continuation bytes. Changes of the text end in changed(),
 * which runs onValueChanged. The focus itself lives in Ui, which calls editEnded() when it moves
 * the focus away.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/ui/Ui.h"

namespace platform {

namespace {
// Decodes the code point at `i` and advances `i`; a malformed byte decodes as 0xFFFD on its own.
char32_t decode(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence would run past the end: a lone 0xC3 as the last byte needs one more.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= extra; ++k) {
        auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 82 AC goes 0x02, 0x82, 0x20AC.
        c = (c << 6) | (next & 0x3F);
    }
    i += extra + 1;
    return c;
}

void encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool continuation(char ch) {
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

size_t characterCount(std::string_view s) {
    size_t n = 0;
    for (char ch : s)
        if (!continuation(ch)) ++n;
    return n;
}
}  // namespace

bool InputField::accepts(Validation validation, std::string_view text, size_t caret, char32_t c) {
    // 0xFFFD is what decode returns for a malformed byte, so broken input is refused under either
    // validation.
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;
    if (validation == Validation::None) return true;
    const bool hasSign = !text.empty() && text.front() == '-';
    if (c >= '0' && c <= '9') return !(hasSign && caret == 0);  // nothing goes before the sign
    if (c == '-') return caret == 0 && text.find('-') == std::string_view::npos;
    return false;
}

void InputField::setText(std::string text) {
    // Setting the same text sends no event, so a handler that writes the same text back does not
    // call itself without end.
    if (text == text_) {
        caret_ = text_.size();
        return;
    }
    text_ = std::move(text);
    caret_ = text_.size();
    changed();
}

bool InputField::focused() const {
    return engine().ui().focusedField() == this;
}

void InputField::focus() {
    if (shown()) engine().ui().setFocus(this);
}

void InputField::endEdit() {
    if (focused()) engine().ui().setFocus(nullptr);
}

// Refused characters are skipped and the rest still go in, with a single change event at the end:
// "1a2" typed into an empty Integer field leaves "12" and returns false.
bool InputField::type(std::string_view utf8) {
    bool all = true;
    bool any = false;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = decode(utf8, i);
        if ((characterLimit > 0 && characterCount(text_) >= static_cast<size_t>(characterLimit)) ||
            !accepts(validation, text_, caret_, c)) {
            all = false;
            continue;
        }
        std::string bytes;
        encode(c, bytes);
        text_.insert(caret_, bytes);
        caret_ += bytes.size();
        any = true;
    }
    if (any) changed();
    return all;
}

void InputField::backspace() {
    if (caret_ == 0) return;
    // For a two-byte character before a caret at 2, start goes from 1 to 0 and both bytes are
    // erased.
    size_t start = caret_ - 1;
    while (start > 0 && continuation(text_[start])) --start;
    text_.erase(start, caret_ - start);
    caret_ = start;
    changed();
}

void InputField::moveCaret(int characters) {
    for (; characters < 0 && caret_ > 0; ++characters) {
        --caret_;
        while (caret_ > 0 && continuation(text_[caret_])) --caret_;
    }
    for (; characters > 0 && caret_ < text_.size(); --characters) {
        ++caret_;
        while (caret_ < text_.size() && continuation(text_[caret_])) ++caret_;
    }
}

void InputField::changed() {
    if (onValueChanged) {
        // The handler runs from a copy because it may assign onValueChanged while it is running.
        auto handler = onValueChanged;
        handler(text_);
    }
}

void InputField::editEnded() {
    if (onEndEdit) {
        auto handler = onEndEdit;
        handler(text_);
    }
}

void InputField::pointerUp(const PointerEvent& /*event*/, bool over) {
    // Checked again on release, since the field may have been hidden or disabled since the press.
    if (over && usable()) focus();
}

void InputField::onDisable() {
    // A hidden field cannot be typed into; it lets go of the focus without ending an edit.
    engine().ui().dropFocus(*this);
}

}  // namespace platform
