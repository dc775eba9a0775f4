// The interface: canvases of widgets laid out on a screen of the front end's size, pointer routing,
// keyboard drive of the joystick, text to the focused field, the queries that scenarios and tests
// press buttons with, and the draw list the renderer reads.
//
// Draw order is canvas by canvas (sortOrder, then the order they were enabled), and within a canvas
// depth first through the hierarchy, a parent before its children and later siblings on top. A
// pointer goes to the topmost shown object under it that takes pointers (an image or a text with
// raycastTarget, or a control); from there the event goes to the nearest control at or above it. If
// that control is not interactable, or there is none (a panel's image), the event stops there, so a
// full-screen panel blocks what lies below it. A click is a pointer going down and up on the same
// button; a joystick or slider keeps its pointer from down to up. Pointer events, keys and typed text
// are handled at step 1 of the frame (Engine calls beginFrame after Input::beginFrame).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/input/PointerEvent.h"
#include "platform/ui/DrawItem.h"
#include "platform/ui/UiRect.h"

namespace platform {

class Engine;
class Object;
class Canvas;
class Control;
class Button;
class Slider;
class InputField;
class Joystick;
class Text;
class Image;

// The outcome of an operation that may be refused, with the reason when it is.
struct UiResult {
    bool ok = false;
    std::string reason;
    explicit operator bool() const { return ok; }
};

class Ui {
  public:
    static constexpr int kDefaultScreenWidth = 1280;
    static constexpr int kDefaultScreenHeight = 720;

    explicit Ui(Engine& engine);
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // The screen in pixels, as the front end reports it (headless: 1280 x 720).
    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    // Screen pixels at each edge that the interface keeps clear (a phone's notch, its rounded corners,
    // the home indicator). Canvases lay out and scale inside what is left; a canvas's full-screen
    // backdrop (a child stretched over the whole canvas) still reaches the screen's edges.
    struct SafeArea {
        float left = 0, right = 0, bottom = 0, top = 0;
        bool operator==(const SafeArea&) const = default;
    };
    void setSafeArea(SafeArea area);
    SafeArea safeArea() const { return safeArea_; }

    // Step 1 of the frame: lays out (a whole walk when the hierarchy changed), routes this frame's pointer
    // events, drives the joystick from the keyboard and hands typed text to the focused field.
    void beginFrame();
    // Lays out every canvas now (idempotent); queries below do it themselves. A pass walks every
    // object below the canvases but looks up an object's parts (its rect, controls, images and texts)
    // only when its components changed, and its place in the world only when its transform changed.
    void layout();

    // A new scene object with a UiRect, for builders.
    Object& createElement(std::string name, Object* parent, bool active = true);

    // --- queries for scenarios, tests and tools ---
    // The topmost shown button bound to `operation` (interactable or not, covered or not); with an
    // object name, only a button on an object of that name (level button "5" of those bound to
    // LoadLevel).
    Button* findShownButton(std::string_view operation, std::string_view objectName = {});
    // Clicks the topmost shown, interactable button bound to `operation` (and on an object of that
    // name, if given) that a pointer at its centre would reach, as a pointer would: an edit in
    // progress ends first. Refused with the reason when no such button is shown, or the one shown is
    // not interactable or is covered.
    UiResult press(std::string_view operation, std::string_view objectName = {});
    // The operations of every shown button, top first (for messages).
    std::vector<std::string> shownOperations();
    // Shown widgets by the name of their object (the topmost when several share it).
    Button* findButton(std::string_view objectName);
    InputField* findInputField(std::string_view objectName);
    Slider* findSlider(std::string_view objectName);
    Text* findText(std::string_view objectName);
    Image* findImage(std::string_view objectName);
    // The joystick that the keyboard drives and Input::axis reads: the first shown one.
    Joystick* shownJoystick() const;
    // What a pointer going down here would reach: the object of the control it would go to, or the
    // object that stops it; none when nothing takes pointers there.
    Object* hitTest(Vec2 screen);

    // What code does to the widgets between frames (a scenario's steps, the bot, a front end's pause
    // on a hidden page): a press by operation, a drag or a release of the joystick. A recording of
    // the run listens, so that a replay can do the same at the same moment.
    struct CodeAct {
        enum class Kind : uint8_t { Press, Drag, Release };
        Kind kind = Kind::Press;
        std::string operation;   // a press: the operation
        std::string objectName;  // ...and the object's name, if given
        Vec2 offset{0, 0};       // a drag: the offset from the rest point, own units
    };
    void setCodeActListener(std::function<void(const CodeAct&)> listener) {
        codeActListener_ = std::move(listener);
    }
    void noteCodeAct(const CodeAct& act) {
        if (codeActListener_) codeActListener_(act);
    }

    // The gamepad's focus in menus and dialogs: the d-pad moves it to the nearest shown, interactable
    // button in that direction that a pointer at its centre would reach (the first press takes the
    // one nearest the middle of the screen), A presses it, and a ring is drawn around it. A pointer
    // going down ends it; so does its button going away.
    Button* padFocus() const;
    // The gamepad's A of this frame pressed the focused button (and so did nothing else).
    bool padPressedFocus() const { return padPressedFocus_; }

    InputField* focusedField() const;
    // Focuses `field` (none: no field); the field that had the focus ends its edit.
    void setFocus(InputField* field);

    // Widgets in draw order with their screen rectangles; rebuilt on each call.
    const std::vector<DrawItem>& drawList();

    // --- used by the widgets ---
    bool isPressed(const Control& control) const;
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void addJoystick(Joystick& joystick);
    void removeJoystick(Joystick& joystick);
    void dropFocus(InputField& field);  // without ending the edit (the field is being hidden)

  private:
    friend class UiSnapshot;
    struct Node {
        Object* object;
        Control* handler;  // nearest enabled control at or above the object
        Control* own;      // the object's own enabled control
        Button* button;    // the object's first button, enabled or not
        UiRect* uiRect;
        ScreenRect rect;
        bool takesPointers;
    };
    // What a layout pass keeps of each object below a canvas, shown or hidden, in the order of the
    // walk, so that the next pass looks the object's parts up again only when its components changed
    // and works out its place in the world again only when its transform changed. Everything else
    // (activation, anchors, sizes, enabled flags, the pointer flags) is read afresh on every pass.
    struct Catcher {
        const Component* component;  // an image or a text
        const bool* raycastTarget;
    };
    static constexpr size_t kSlots = 3;
    struct Memo {
        Object* object = nullptr;
        Handle handle;
        size_t end = 0;         // one past the last memo of the object's subtree
        size_t components = 0;  // the object's component count when the parts below were read
        UiRect* rect = nullptr;
        Button* button = nullptr;
        Control* controls[kSlots] = {};  // its controls in component order, enabled or not
        Catcher catchers[kSlots] = {};
        uint8_t controlCount = 0, catcherCount = 0;
        bool overflow = false;  // more controls or catchers than the slots hold: read them each pass
        bool worldKnown = false;
        uint64_t transformVersion = 0;  // the world values below hold while the object's version is this
        Vec2 world{0, 0}, scale{1, 1};
    };
    static constexpr size_t kNoMemo = static_cast<size_t>(-1);
    // The object's memo for this pass, carried over from the last pass's memo of the same object among
    // the siblings [begin, end) of the last pass (`cursor`: where the walk expects it; moves past it).
    size_t recall(Object& object, size_t begin, size_t end, size_t& cursor);
    static void readParts(const Object& object, Memo& memo);
    static Control* ownControl(const Object& object, const Memo& memo);
    static bool catchesPointers(const Object& object, const Memo& memo, const Control* own);
    // `bleed` (in the parent's units) widens children stretched over the whole parent: the canvas's
    // own children, out to the screen's edges past the safe area.
    void layoutChildren(Object& parent, size_t previousMemo, Vec2 parentSize, Vec2 parentPivot,
                        Control* handler, bool shown, const SafeArea* bleed = nullptr);
    void addNode(Object& object, size_t memo, const ScreenRect& rect, Control* handler, Control* own);
    // Lays every canvas out: the whole walk, noting what it depended on.
    void walk();
    // Whether the last walk still holds: no rect's geometry changed, nor the screen, the safe area or
    // the canvases, and every shown object is still shown with the same components, child count and
    // own control, while the hidden children of shown objects are still hidden. A shown object below
    // a canvas root whose transform alone changed (a marker moving over the map) needs no walk: a
    // transform sets no rect's size and nothing below it, so laidOut notes it and placeMoved puts its
    // rect where the object now is on screen, as the walk would.
    bool laidOut() const;
    void placeMoved();
    static ScreenRect screenRectOf(const Memo& memo, Vec2 size, Vec2 pivot);
    const Node* topmostAt(Vec2 screen) const;
    bool reachable(const Button& button) const;
    Button* nearestButton(const Button* from, Vec2 direction) const;
    void moveFocusFromPad();
    void dispatch(const PointerEvent& event);
    void driveJoystickFromKeyboard();
    void editFocusedField();
    template <class T>
    T* findShown(std::string_view objectName);
    std::vector<Button*> shownButtons(std::string_view operation, std::string_view objectName);

    Engine& engine_;
    int width_ = kDefaultScreenWidth;
    int height_ = kDefaultScreenHeight;
    SafeArea safeArea_;
    std::vector<Canvas*> canvases_;     // enabled canvases, in the order they were enabled
    std::vector<Joystick*> joysticks_;  // enabled joysticks, likewise
    std::vector<Node> nodes_;           // shown objects in draw order, as of the last layout
    std::vector<Memo> memos_;           // every object below a canvas, as of the last layout
    std::vector<Memo> previous_;        // the pass before (read while the next one is made)
    struct Watch {
        Object* object;
        Handle handle;
        size_t memo;
        size_t node;      // kNoMemo: a hidden child of a shown object
        size_t children;  // child count (shown objects)
    };
    std::vector<Watch> watches_;         // what laidOut() looks at
    mutable std::vector<size_t> moved_;  // watches of shown objects that laidOut() found moved
    struct WalkedCanvas {
        Canvas* canvas;
        int sortOrder;
        float width, height, scale;
    };
    bool walked_ = false;
    uint64_t walkedRects_ = 0;
    uint64_t walkedHierarchy_ = 0;
    int walkedWidth_ = 0, walkedHeight_ = 0;
    SafeArea walkedSafeArea_;
    std::vector<Canvas*> walkedCanvases_;
    std::vector<WalkedCanvas> walkedOrder_;
    bool nodesFresh_ = false;  // no game code has run since the last layout
    std::vector<DrawItem> items_;
    std::vector<std::pair<int, Ref<Control>>> presses_;  // pointer id -> control it went down on
    Ref<InputField> focused_;
    std::function<void(const CodeAct&)> codeActListener_;
    Ref<Button> padFocus_;
    bool padPressedFocus_ = false;
    Ref<Joystick> keyboardStick_;  // the joystick the keyboard held in the last frame
    bool keyboardWaitsForKeysUp_ = false;
};

// A builder's building block: a new interface object at one anchor point of `parent`, with a fixed size
// and an anchored position (reference pixels).
Object& element(Engine& engine, std::string name, Object& parent, Vec2 anchor, Vec2 size,
                Vec2 position = {0, 0}, bool active = true);

}  // namespace platform
