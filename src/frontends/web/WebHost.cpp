/*
 * Connects a web page to one engine. The constructor registers the host as the engine's presenter,
 * after which frame() runs the engine (or runFrame in its place) and then feeds the audio, while
 * draw() renders through the presenter interface. Page input is translated and handed to the
 * engine's input straight away. The renderer exists only between a successful startRenderer() and
 * contextLost(); without it the game goes on running and draw() returns at once.
 */
#include "frontends/web/WebHost.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

namespace web {

using platform::Key;

namespace {
enum PointerKind { kDown = 0, kMove = 1, kUp = 2, kCancel = 3 };
}

// Without sound audio_ stays null, which frame() tests before pumping; in the other case the
// WebAudio constructor reports a device to the engine. The engine is held by reference and must
// outlive the host, whose destructor still calls it.
WebHost::WebHost(platform::Engine& engine, bool withSound) : engine_(engine) {
    if (withSound)
        audio_ = std::make_unique<WebAudio>(engine.audio());
    else
        engine.audio().setHasDevice(false);
    engine_.setPresenter(this);
}

WebHost::~WebHost() {
    engine_.setPresenter(nullptr);
}

bool WebHost::startRenderer(std::string& error) {
    // Kept in a local until init() succeeds: on failure it is destroyed here and renderer_ is
    // unchanged, so after a lost context it stays null and drawing stays off.
    auto renderer = std::make_unique<gl::GlRenderer>();
    std::string warning;
    if (!renderer->init(error, warning, false)) return false;
    if (!warning.empty()) platform::Log::line("web: " + warning);
    renderer_ = std::move(renderer);
    return true;
}

void WebHost::contextLost() {
    // The old renderer's names died with the context; it is let go without touching them.
    renderer_.release();
    platform::Log::line("web: the drawing context was lost; drawing stops until it comes back");
}

bool WebHost::contextRestored(std::string& error) {
    if (!startRenderer(error)) return false;
    platform::Log::line("web: the drawing context is back");
    return true;
}

void WebHost::resize(int width, int height, float insetLeft, float insetRight, float insetBottom,
                     float insetTop) {
    // Sizes of zero or less become 1, so the interface and the renderer never get an empty screen.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    engine_.ui().setScreenSize(width_, height_);
    engine_.ui().setSafeArea({insetLeft, insetRight, insetBottom, insetTop});
}

void WebHost::pointer(int kind, int id, float x, float y) {
    platform::Input& input = engine_.input();
    const platform::Vec2 at{x, y};
    switch (kind) {
        case kDown:
            input.pointerDown(id, at);
            break;
        case kMove:
            input.pointerMove(id, at);
            break;
        // A finger the system took for a gesture lets go of its control where it last was.
        case kUp:
        case kCancel:
            input.pointerUp(id, at);
            break;
        default:
            break;
    }
}

// The table is searched first, then letters by name, then digits. The digit step relies on
// Key::Digit0 and its successors being consecutive: both Digit7 and Numpad7 give Digit0 + 7. A
// code that matches nothing gives Key::Unknown, which key() drops.
Key WebHost::keyFor(std::string_view code) {
    struct Name {
        std::string_view code;
        Key key;
    };
    static constexpr Name kKeys[] = {
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"KeyW", Key::W},
        {"KeyA", Key::A},
        {"KeyS", Key::S},
        {"KeyD", Key::D},
        {"ShiftLeft", Key::Shift},
        {"ShiftRight", Key::Shift},
        {"Escape", Key::Escape},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Backspace", Key::Backspace},
        {"Space", Key::Space},
        {"Minus", Key::Minus},
        {"NumpadSubtract", Key::Minus},
        {"KeyM", Key::M},
        {"Tab", Key::Tab},
    };
    for (const Name& n : kKeys)
        if (n.code == code) return n.key;
    // The other letters, "KeyB".."KeyZ", for keys of the player's choice.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return platform::keyFromName(code.substr(3));
    // "Digit0".."Digit9" and "Numpad0".."Numpad9".
    for (std::string_view prefix : {std::string_view("Digit"), std::string_view("Numpad")})
        if (code.size() == prefix.size() + 1 && code.substr(0, prefix.size()) == prefix &&
            code.back() >= '0' && code.back() <= '9')
            return static_cast<Key>(static_cast<int>(Key::Digit0) + (code.back() - '0'));
    return Key::Unknown;
}

void WebHost::key(std::string_view code, bool down, bool repeat) {
    const Key k = keyFor(code);
    if (k == Key::Unknown) return;
    if (down)
        engine_.input().keyDown(k, repeat);
    else
        engine_.input().keyUp(k);
}

void WebHost::text(std::string_view utf8) {
    engine_.input().textInput(utf8);
}

void WebHost::pad(bool connected, int buttons, float x, float y) {
    platform::PadState state;
    state.connected = connected;
    // Keeps the lowest kPadButtonCount bits and clears the rest before narrowing; a count of 4,
    // for instance, would give the mask 15.
    state.buttons = static_cast<uint16_t>(buttons & ((1 << platform::kPadButtonCount) - 1));
    state.stick = {x, y};
    engine_.input().setPad(state);
}

void WebHost::pageHidden(bool hidden) {
    if (!hidden) return;
    // Thumbs are off the screen: nothing stays held.
    engine_.input().releaseAll();
    // A level in play pauses as its pause button would (the pause dialog is up on the way back);
    // elsewhere there is nothing to pause.
    if (engine_.ui().findShownButton("PauseGame"))
        if (platform::UiResult pressed = engine_.ui().press("PauseGame"); !pressed)
            platform::Log::line("web: the page was put away, but the level could not pause: " +
                                pressed.reason);
}

void WebHost::back() {
    // Press and release come in one call, so Escape is not left held.
    engine_.input().keyDown(Key::Escape);
    engine_.input().keyUp(Key::Escape);
}

void WebHost::frame(double seconds, bool draw) {
    // Stored before the engine runs, because draw() is called back through the presenter and has
    // no argument to receive it.
    drawing_ = draw;
    if (runFrame)
        runFrame(seconds);
    else
        engine_.frame(seconds);
    if (audio_) audio_->pump(seconds);
}

void WebHost::draw(platform::Engine& engine) {
    if (!drawing_ || !renderer_) return;
    renderer_->render(engine, width_, height_,
                      [&](gl::UiPainter& painter) { interface_.draw(engine, painter); });
}

}  // namespace web
