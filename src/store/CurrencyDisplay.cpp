#include "store/CurrencyDisplay.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "state/GameConstants.h"
#include "state/GameTags.h"

using platform::Object;
using platform::Text;
using platform::Vec3;

namespace {

constexpr float kPulseStartY = 1.25f;
constexpr float kPulseSeconds = 1.f;
constexpr int kCountStep = 100;

const platform::Wait kBeforeCursor(0.5f);
const platform::Wait kCursorBlink(0.1f);
const platform::Wait kCountFrame(0.0001f);  // shorter than any frame: one step per frame
constexpr std::array<const char*, 4> kCursor{"_", " ", "_", " "};

// The scale each pulsing text rests at, taken before its first pulse. A new pulse replaces the running
// one halfway through its swing; starting again from that halfway scale would make the text settle a
// little taller with every refresh. Entries of destroyed texts are dropped as new ones come.
struct RestScale {
    platform::Handle text;
    Vec3 scale;
};
std::vector<RestScale>& restScales() {
    static std::vector<RestScale> scales;
    return scales;
}

const RestScale* findRestScale(const Object& text) {
    for (const RestScale& r : restScales())
        if (r.text == text.handle()) return &r;
    return nullptr;
}

// False once the text is gone: the count-up then ends.
bool show(const platform::Ref<Text>& pTxt, std::string value) {
    Text* text = pTxt.get();
    if (!text) return false;
    text->text = std::move(value);
    return true;
}

void writeTotal(platform::Tag tag, int total, CurrencyDisplay::Pulse pPulse, void (*pulse)(Object&)) {
    const std::string figure = CurrencyDisplay::formatN0(total);
    for (Object* o : platform::engine().findAllTagged(tag)) {
        Text* text = o->getComponent<Text>();
        if (!text) {
            platform::Log::once(std::string("currency.no-text.") + o->name(),
                                "Currency display: '" + o->name() + "' is tagged " + std::string(tag.name()) +
                                    " but has no text; skipped");
            continue;
        }
        text->text = figure;
        if (pPulse == CurrencyDisplay::Pulse::On) pulse(*o);
    }
}

}  // namespace

std::string CurrencyDisplay::formatN0(long long value) {
    // The magnitude as unsigned, so that the most negative value has one too.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits;
    int inGroup = 0;
    do {
        if (inGroup == 3) {
            digits.push_back(',');
            inGroup = 0;
        }
        digits.push_back(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
        ++inGroup;
    } while (magnitude > 0);
    if (value < 0) digits.push_back('-');
    std::reverse(digits.begin(), digits.end());
    return digits;
}

std::string CurrencyDisplay::formatPreview(long long value) {
    return "\u2192 " + formatN0(value);
}

void CurrencyDisplay::UpdateCoinsAndGemsText(Pulse pPulse) {
    writeTotal(tags::CoinsInHand, GameConstants::currentCoinsInHand, pPulse, &CurrencyDisplay::pulse);
    writeTotal(tags::GemsInHand, GameConstants::currentGemInHand, pPulse, &CurrencyDisplay::pulse);
}

platform::Sequence CurrencyDisplay::showCountDigitAnimation(int pMaxLimit, platform::Ref<Text> pTxt) {
    co_await kBeforeCursor;
    for (const char* cursor : kCursor) {
        if (!show(pTxt, cursor)) co_return;
        co_await kCursorBlink;
    }
    if (!show(pTxt, "")) co_return;
    // Wide enough that a limit near the largest int cannot overflow the step.
    for (long long i = 1; i <= pMaxLimit; i += kCountStep) {
        if (!show(pTxt, std::to_string(i))) co_return;
        co_await kCountFrame;
    }
    show(pTxt, std::to_string(pMaxLimit));
}

Vec3 CurrencyDisplay::ownScale(const Object& text) {
    const RestScale* rest = findRestScale(text);
    return rest ? rest->scale : text.localScale();
}

void CurrencyDisplay::pulse(Object& text) {
    std::vector<RestScale>& scales = restScales();
    scales.erase(
        std::remove_if(scales.begin(), scales.end(),
                       [](const RestScale& r) { return !platform::Registry::objects().get(r.text); }),
        scales.end());
    const RestScale* rest = findRestScale(text);
    if (!rest) {
        scales.push_back({text.handle(), text.localScale()});
        rest = &scales.back();
    }
    text.setLocalScale(rest->scale);

    platform::TweenArgs args;
    args.value = {.y = kPulseStartY};
    args.duration = kPulseSeconds;
    args.loop = platform::LoopType::PingPong;
    text.engine().tweens().scaleFrom(text, std::move(args));
}
