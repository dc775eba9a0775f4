// The coin and gem totals on screen for the level interface, the main menu and the fortune wheel: the
// grouped number form, the refresh of the tagged texts, and the level-complete dialog's count-up.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/sequence/Sequence.h"

namespace platform {
class Object;
class Text;
}  // namespace platform

class CurrencyDisplay {
  public:
    CurrencyDisplay() = delete;

    // Whether a refreshed total pulses (the level interface and the wheel) or is only written (the menu).
    enum class Pulse { Off, On };

    // The totals' "n0" form: a whole number with its thousands grouped, no decimals ("1,234,567",
    // "-1,000"). The game groups by threes with a comma whatever the machine's language, so that every
    // run and every saved screenshot shows the same figures.
    static std::string formatN0(long long value);
    // A figure the totals would come to, shown where a total stands: "→ 1,300".
    static std::string formatPreview(long long value);

    // Writes GameConstants.currentCoinsInHand to every shown text tagged "CoinsInHand" and
    // currentGemInHand to every one tagged "GemsInHand", in the "n0" form. With Pulse::On each text
    // then pulses without end: its y scale starts at 1.25 and returns to its own scale over 1 s,
    // ping-pong. Hidden texts keep their old figure until a refresh runs while they are shown.
    static void UpdateCoinsAndGemsText(Pulse pPulse);

    // The count-up, a timed sequence for its host to start (the host owns it, so a scene change ends
    // it): after 0.5 s a cursor blinks twice ("_", " ", "_", " ", 0.1 s each), then the text climbs
    // 1, 101, 201, ... one step per frame while the step is at most pMaxLimit, and ends on pMaxLimit.
    // Ends quietly if the text is destroyed on the way.
    static platform::Sequence showCountDigitAnimation(int pMaxLimit, platform::Ref<platform::Text> pTxt);

    // The scale a total's text rests at: the scale it had before its first pulse, else its own scale.
    // A tween that replaces a pulse halfway (a shake of the predicted totals) can start from here.
    static platform::Vec3 ownScale(const platform::Object& text);

  private:
    static void pulse(platform::Object& text);
};
