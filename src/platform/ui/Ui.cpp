/*
 * Lays out the elements below the registered canvases into a flat list of nodes in draw order, and
 * answers hit tests, pointer events, name queries and the draw list from it. layout() either walks
 * the whole tree again or, when laidOut() finds that objects have merely moved, updates their
 * nodes in place; memos of the last walk spare repeated casts. beginFrame() lays out first, then
 * hands pointers, typed text, the keyboard or stick and the pad to the controls. nodes_, watches_
 * and memos_ refer to one another by index, so they hold only together.
 */
#include "platform/ui/Ui.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

namespace {
// The slow path of Ui::ownControl, for objects with more parts than a memo has room for. Both must
// pick the first enabled control in component order, or the receiver of a press would depend on
// the number of parts.
Control* enabledControl(const Object& o) {
    for (const auto& c : o.components())
        if (auto* control = dynamic_cast<Control*>(c.get()); control && control->isActiveAndEnabled())
            return control;
    return nullptr;
}

bool takesPointers(const Object& o, const Control* own) {
    if (own) return true;
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get()); image && image->raycastTarget) return true;
        if (auto* text = dynamic_cast<Text*>(c.get()); text && text->raycastTarget) return true;
    }
    return false;
}

Vec2 xy(Vec3 v) {
    return {v.x, v.y};
}
}  // namespace

Ui::Ui(Engine& engine) : engine_(engine) {}
Ui::~Ui() = default;

void Ui::setScreenSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void Ui::setSafeArea(SafeArea area) {
    // NaN fails both comparisons, so it becomes 0 like a negative or huge inset.
    auto clean = [](float v) { return v > 0 && v < 1e6f ? v : 0.f; };
    safeArea_ = {clean(area.left), clean(area.right), clean(area.bottom), clean(area.top)};
}

Object& Ui::createElement(std::string name, Object* parent, bool active) {
    Object& o = engine_.createObject(std::move(name), parent, active);
    o.addComponent<UiRect>();
    return o;
}

Object& element(Engine& engine, std::string name, Object& parent, Vec2 anchor, Vec2 size, Vec2 position,
                bool active) {
    Object& o = engine.ui().createElement(std::move(name), &parent, active);
    o.getComponent<UiRect>()->place(anchor, size, position);
    return o;
}

// ---- layout ----------------------------------------------------------------------------------------

void Ui::readParts(const Object& o, Memo& memo) {
    // Sorts the components into the memo once, so that later passes need no casts. It records
    // which parts exist, not whether they are enabled, because that can change while the component
    // count stays the same; ownControl and catchesPointers ask again on each call. Of several
    // rects or buttons the first one counts.
    memo.components = o.components().size();
    memo.rect = nullptr;
    memo.button = nullptr;
    memo.controlCount = memo.catcherCount = 0;
    memo.overflow = false;
    for (const auto& c : o.components()) {
        Component* component = c.get();
        if (auto* rect = dynamic_cast<UiRect*>(component)) {
            if (!memo.rect) memo.rect = rect;
        } else if (auto* control = dynamic_cast<Control*>(component)) {
            if (!memo.button) memo.button = dynamic_cast<Button*>(control);
            if (memo.controlCount < kSlots)
                memo.controls[memo.controlCount++] = control;
            else
                memo.overflow = true;
        } else if (auto* image = dynamic_cast<Image*>(component)) {
            // The flag is kept by address, so a later change of raycastTarget is seen without
            // reading the parts again.
            if (memo.catcherCount < kSlots)
                memo.catchers[memo.catcherCount++] = {image, &image->raycastTarget};
            else
                memo.overflow = true;
        } else if (auto* text = dynamic_cast<Text*>(component)) {
            if (memo.catcherCount < kSlots)
                memo.catchers[memo.catcherCount++] = {text, &text->raycastTarget};
            else
                memo.overflow = true;
        }
    }
}

Control* Ui::ownControl(const Object& o, const Memo& memo) {
    if (memo.overflow) return enabledControl(o);
    for (uint8_t i = 0; i < memo.controlCount; ++i)
        if (memo.controls[i]->isActiveAndEnabled()) return memo.controls[i];
    return nullptr;
}

bool Ui::catchesPointers(const Object& o, const Memo& memo, const Control* own) {
    if (memo.overflow) return takesPointers(o, own);
    if (own) return true;
    for (uint8_t i = 0; i < memo.catcherCount; ++i)
        if (memo.catchers[i].component->enabled() && *memo.catchers[i].raycastTarget) return true;
    return false;
}

// Adds o's memo for this walk to memos_, copied from the last walk where there is one, and returns
// its index in previous_, or kNoMemo for an object new to this parent. The cursor holds the place
// where the next sibling is expected, so children in unchanged order are found at the first look.
size_t Ui::recall(Object& o, size_t begin, size_t end, size_t& cursor) {
    // The handle is compared as well, because a new object may stand at the address of a released
    // one.
    const auto same = [&](size_t i) {
        return previous_[i].object == &o && previous_[i].handle == o.handle();
    };
    size_t found = kNoMemo;
    if (cursor >= begin && cursor < end && same(cursor)) {
        found = cursor;
    } else {
        // Memos lie in tree order and end is the index after the object's subtree, so this steps
        // from sibling to sibling: a memo at 3 with end 7 leads on to 7.
        for (size_t i = begin; i < end; i = previous_[i].end)
            if (same(i)) {
                found = i;
                break;
            }
    }
    Memo memo;
    if (found != kNoMemo) {
        cursor = previous_[found].end;
        memo = previous_[found];
        if (memo.components != o.components().size()) readParts(o, memo);
    } else {
        memo.object = &o;
        memo.handle = o.handle();
        readParts(o, memo);
    }
    memos_.push_back(memo);
    return found;
}

// Brings nodes_ up to date at the least cost. laidOut() also fills moved_, which placeMoved() uses
// up, so the two belong together.
void Ui::layout() {
    if (!laidOut())
        walk();
    else
        placeMoved();
    nodesFresh_ = true;
}

// Decides whether the nodes of the last walk still hold. A change found in the canvases, sizes,
// receivers or set of shown objects returns false and brings a walk; objects that have merely
// moved go into moved_. A true result is therefore complete once placeMoved() has run.
bool Ui::laidOut() const {
    // The canvas list is compared before walkedOrder_ is read: that holds plain pointers, and a
    // canvas that was disabled has left canvases_.
    if (!walked_ || UiRect::changeEpoch() != walkedRects_ || width_ != walkedWidth_ ||
        height_ != walkedHeight_ || !(safeArea_ == walkedSafeArea_) || canvases_ != walkedCanvases_)
        return false;
    for (const WalkedCanvas& c : walkedOrder_)
        if (c.canvas->sortOrder != c.sortOrder || c.canvas->scaleFactor(c.width, c.height) != c.scale)
            return false;
    moved_.clear();
    Registry& objects = Registry::objects();
    for (size_t w = 0; w < watches_.size(); ++w) {
        const Watch& watch = watches_[w];
        // The handle is looked up before the plain pointer is followed, since the object may be
        // gone.
        if (objects.get(watch.handle) != watch.object) return false;  // released
        const Object& o = *watch.object;
        if (watch.node == kNoMemo) {  // hidden below a shown parent: everything in it stays hidden
            if (o.activeInHierarchy() && !o.destroyed()) return false;
            continue;
        }
        const Memo& memo = memos_[watch.memo];
        const Node& node = nodes_[watch.node];
        if (o.destroyed() || !o.activeInHierarchy() || o.components().size() != memo.components ||
            o.childCount() != watch.children)
            return false;
        // Results are compared, not flags: clearing raycastTarget on a button's image changes
        // nothing while the button is enabled, so it needs no walk. A new own control does,
        // because descendants inherit it as their handler.
        Control* own = ownControl(o, memo);
        if (own != node.own || catchesPointers(o, memo, own) != node.takesPointers) return false;
        if (o.transformVersion() != memo.transformVersion) {
            if (!memo.worldKnown) return false;  // a canvas root: the walk places it
            moved_.push_back(w);
        }
    }
    return true;
}

void Ui::placeMoved() {
    for (size_t w : moved_) {
        const Watch& watch = watches_[w];
        const Object& o = *watch.object;
        Memo& memo = memos_[watch.memo];
        memo.world = xy(o.position());
        memo.scale = xy(o.lossyScale());
        // Stored so that the next laidOut() does not list the same move again.
        memo.transformVersion = o.transformVersion();
        // As the walk has it: the size it gave the rect (nothing changed it since), a point without one.
        const Vec2 size = memo.rect ? memo.rect->size_ : Vec2{0, 0};
        const Vec2 pivot = memo.rect ? memo.rect->pivot_ : Vec2{0.5f, 0.5f};
        nodes_[watch.node].rect = screenRectOf(memo, size, pivot);
        if (memo.rect) memo.rect->screen_ = nodes_[watch.node].rect;
    }
    moved_.clear();
}

// With world position (640, 360), scale 2, size (100, 50) and a central pivot, the world size is
// (200, 100) and the rectangle starts at (540, 310).
ScreenRect Ui::screenRectOf(const Memo& memo, Vec2 size, Vec2 pivot) {
    const Vec2 worldSize = size * memo.scale;
    return {memo.world.x - pivot.x * worldSize.x, memo.world.y - pivot.y * worldSize.y, worldSize.x,
            worldSize.y};
}

// Rebuilds the nodes from the canvases down. It first notes the inputs it works from, which
// laidOut() later compares, then places each canvas root and lays out its children depth first. A
// parent's node comes before those of its children, so nodes_ is in draw order.
void Ui::walk() {
    nodes_.clear();
    watches_.clear();
    walked_ = true;
    walkedRects_ = UiRect::changeEpoch();
    walkedHierarchy_ = Object::hierarchyEpoch();
    walkedWidth_ = width_;
    walkedHeight_ = height_;
    walkedSafeArea_ = safeArea_;
    walkedCanvases_ = canvases_;
    walkedOrder_.clear();
    previous_.swap(memos_);
    memos_.clear();
    std::vector<Canvas*> order = canvases_;
    // Stable, so canvases of equal sortOrder keep the order in which they were enabled, the later
    // one on top.
    std::stable_sort(order.begin(), order.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    const float fullWidth = static_cast<float>(width_), fullHeight = static_cast<float>(height_);
    // Insets that leave less than half the screen are ignored rather than crushing the interface.
    SafeArea inset = safeArea_;
    if (inset.left + inset.right > fullWidth * 0.5f) inset.left = inset.right = 0;
    if (inset.bottom + inset.top > fullHeight * 0.5f) inset.bottom = inset.top = 0;
    const float w = fullWidth - inset.left - inset.right, h = fullHeight - inset.bottom - inset.top;
    size_t rootCursor = 0;
    for (Canvas* canvas : order) {
        Object& root = canvas->object();
        // The scale comes from the area inside the insets. At 2560 x 1440 without insets, a canvas
        // with default settings gets s = 2, its root sits at (1280, 720) and its size in layout
        // units is 1280 x 720.
        const float s = canvas->scaleFactor(w, h);
        walkedOrder_.push_back({canvas, canvas->sortOrder, w, h, s});
        root.setLocalPosition({inset.left + w * 0.5f, inset.bottom + h * 0.5f, 0.f});
        root.setLocalRotation(identityRotation());
        root.setLocalScale({s, s, 1.f});
        const Vec2 size{w / s, h / s};
        const ScreenRect screen{inset.left, inset.bottom, w, h};
        const SafeArea bleed{inset.left / s, inset.right / s, inset.bottom / s, inset.top / s};
        const size_t before = recall(root, 0, previous_.size(), rootCursor);
        const size_t m = memos_.size() - 1;
        if (UiRect* rect = memos_[m].rect) {
            rect->pivot_ = {0.5f, 0.5f};  // the walk's own, not a change of the rect's geometry
            rect->anchorPoint_ = {0, 0};
            rect->size_ = size;
            rect->screen_ = screen;
        }
        Control* own = ownControl(root, memos_[m]);
        // Read after the root was placed above, so the walk's own move does not look like a change
        // in laidOut().
        memos_[m].transformVersion = root.transformVersion();
        memos_[m].worldKnown = false;  // a root's world values are not kept
        addNode(root, m, screen, own, own);
        layoutChildren(root, before, size, {0.5f, 0.5f}, own, true, bleed == SafeArea{} ? nullptr : &bleed);
        memos_[m].end = memos_.size();
    }
}

// Places the children of one object, and theirs in turn, in coordinates relative to the parent's
// pivot. handler is the nearest enabled control at or above the parent; it gets the pointers that
// land on children without a control of their own. Hidden children are sized too, though they get
// no node, so their rects follow the parent while out of sight.
void Ui::layoutChildren(Object& parent, size_t previousMemo, Vec2 parentSize, Vec2 parentPivot,
                        Control* handler, bool shown, const SafeArea* bleed) {
    const Vec2 parentMin = -parentPivot * parentSize;
    // The last pass's memos of the parent's children: [begin, end), one subtree after another.
    const size_t begin = previousMemo == kNoMemo ? 0 : previousMemo + 1;
    const size_t end = previousMemo == kNoMemo ? 0 : previous_[previousMemo].end;
    size_t cursor = begin;
    for (size_t i = 0; i < parent.childCount(); ++i) {
        Object& o = *parent.child(i);
        if (o.destroyed()) continue;
        const bool visible = shown && o.activeInHierarchy();
        const size_t before = recall(o, begin, end, cursor);
        const size_t m = memos_.size() - 1;
        Vec2 size{0, 0};
        Vec2 pivot{0.5f, 0.5f};  // an object without a rect is a point: its children anchor to it
        if (UiRect* rect = memos_[m].rect) {
            Vec2 a0 = parentMin + rect->anchorMin_ * parentSize;
            Vec2 a1 = parentMin + rect->anchorMax_ * parentSize;
            // A direct child of the canvas stretched over all of it also covers the insets, so a
            // background reaches the screen's edges; anchors that stop short stay inside them. The
            // recursive call below does not pass bleed on.
            if (bleed && rect->anchorMin_ == Vec2{0, 0} && rect->anchorMax_ == Vec2{1, 1}) {
                a0 -= Vec2{bleed->left, bleed->bottom};
                a1 += Vec2{bleed->right, bleed->top};
            }
            // Anchors 0 and 1 in a 1280 wide parent with a sizeDelta of -40 give 1240; with equal
            // anchors the size is sizeDelta itself.
            size = (a1 - a0) + rect->sizeDelta_;
            pivot = rect->pivot_;
            const Vec2 anchorPoint = a0 + rect->pivot_ * (a1 - a0);
            // The local position holds anchor point plus offset, so when the anchor point moves
            // the object moves by the same amount and keeps its offset. With a canvas growing from
            // 1280 to 1600 units, the right edge goes from 640 to 800 and an object at 620 to 780.
            if (anchorPoint != rect->anchorPoint_) {
                Vec3 p = o.localPosition();
                const Vec2 moved = anchorPoint - rect->anchorPoint_;
                o.setLocalPosition({p.x + moved.x, p.y + moved.y, p.z});
                rect->anchorPoint_ = anchorPoint;
            }
            rect->size_ = size;
        }
        Control* own = nullptr;
        if (visible) {
            Memo& memo = memos_[m];
            // Checked after the local position was set above, so a shift made there is included.
            // An unmoved object keeps the world values copied by recall().
            if (!memo.worldKnown || memo.transformVersion != o.transformVersion()) {
                memo.world = xy(o.position());
                memo.scale = xy(o.lossyScale());
                memo.transformVersion = o.transformVersion();
                memo.worldKnown = true;
            }
            const ScreenRect screen = screenRectOf(memo, size, pivot);
            if (memo.rect) memo.rect->screen_ = screen;
            own = ownControl(o, memo);
            addNode(o, m, screen, own ? own : handler, own);
        } else if (shown && !o.destroyed()) {
            watches_.push_back({&o, o.handle(), m, kNoMemo, 0});
        }
        layoutChildren(o, before, size, pivot, own ? own : handler, visible);
        // Written through the index, since the recursion appends to memos_ and may move its
        // elements. Known only now, end lets the next recall() step over this subtree.
        memos_[m].end = memos_.size();
    }
}

void Ui::addNode(Object& object, size_t memoIndex, const ScreenRect& rect, Control* handler, Control* own) {
    const Memo& memo = memos_[memoIndex];
    // nodes_.size() is the index the node gets in the next statement, so the watch has to be added
    // first.
    watches_.push_back({&object, object.handle(), memoIndex, nodes_.size(), object.childCount()});
    nodes_.push_back(
        Node{&object, handler, own, memo.button, memo.rect, rect, catchesPointers(object, memo, own)});
}

// ---- pointers --------------------------------------------------------------------------------------

const Ui::Node* Ui::topmostAt(Vec2 screen) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
        if (it->takesPointers && it->rect.contains(screen)) return &*it;
    return nullptr;
}

Object* Ui::hitTest(Vec2 screen) {
    layout();
    const Node* hit = topmostAt(screen);
    if (!hit) return nullptr;
    return hit->handler ? &hit->handler->object() : hit->object;
}

// Sends one pointer event to a control. A press ties the pointer id to its target through a weak
// reference; moves and the release then go to that control wherever the pointer is, and are
// dropped if it has been destroyed. The first event after beginFrame's layout uses that layout,
// later ones lay out again.
void Ui::dispatch(const PointerEvent& event) {
    if (!nodesFresh_) layout();
    nodesFresh_ = false;  // the handlers below may change anything
    auto pressed =
        std::find_if(presses_.begin(), presses_.end(), [&](const auto& p) { return p.first == event.id; });
    switch (event.phase) {
        case PointerEvent::Phase::Down: {
            // A second Down for an id replaces its old press, so an id has at most one entry.
            if (pressed != presses_.end()) presses_.erase(pressed);
            const Node* hit = topmostAt(event.position);
            Control* target = hit ? hit->handler : nullptr;
            InputField* field = focusedField();
            if (field && static_cast<Control*>(field) != target) setFocus(nullptr);  // a press elsewhere
            // Asked after the focus has moved, as the onEndEdit callback may have hidden the
            // target.
            if (target && target->usable()) {
                // Entered before the hook runs, so pressed() is already true inside it.
                presses_.emplace_back(event.id, Ref<Control>(target));
                target->pointerDown(event);
            }
            break;
        }
        case PointerEvent::Phase::Move:
            if (pressed != presses_.end())
                if (Control* target = pressed->second.get()) target->pointerMove(event);
            break;
        case PointerEvent::Phase::Up: {
            if (pressed == presses_.end()) break;
            Control* target = pressed->second.get();
            // Removed before the hook runs, so the control no longer reads as pressed during its
            // own click.
            presses_.erase(pressed);
            if (!target) break;
            const Node* hit = topmostAt(event.position);
            // Comparing handlers makes a release over the button's label count as over the button.
            target->pointerUp(event, hit && hit->handler == target);
            break;
        }
    }
}

bool Ui::isPressed(const Control& control) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const auto& p) { return p.second.get() == &control; });
}

// ---- the frame -------------------------------------------------------------------------------------

void Ui::beginFrame() {
    // Lay out first, so that a new screen size or new anchors apply before anything reads positions;
    // a whole walk after any change of the hierarchy, so that what the quick check in layout() does
    // not look at (a rect moved between hidden parents) is laid out by the next frame at the latest.
    if (Object::hierarchyEpoch() != walkedHierarchy_ || !laidOut())
        walk();
    else
        placeMoved();
    nodesFresh_ = true;
    for (const PointerEvent& e : engine_.input().pointerEvents()) dispatch(e);
    // Typing comes after the pointers, so a click that focuses a field lets it take this frame's
    // text. The joystick follows because a focused field keeps the keys from it.
    editFocusedField();
    driveJoystickFromKeyboard();
    moveFocusFromPad();
    nodesFresh_ = false;
}

// True if a pointer at the button's centre would reach it, so the pad cannot press what a dialog
// covers. It reads nodes_ as they are and does no layout.
bool Ui::reachable(const Button& button) const {
    if (!button.usable()) return false;
    const auto* rect = button.getComponent<UiRect>();
    if (!rect) return false;
    const Node* hit = topmostAt(rect->screenRect().center());
    return hit && hit->handler == &button;
}

Button* Ui::padFocus() const {
    Button* focus = padFocus_.get();
    return focus && reachable(*focus) ? focus : nullptr;
}

// Finds the next button for a pad direction. Lower scores win: distance ahead plus twice the
// distance aside. Going right, a button at (100, 0) scores 100 and one at (60, 30) scores 60 + 2 x
// 30 = 120, so the first is taken. Without a start button the direction is ignored and the button
// nearest the screen's centre wins.
Button* Ui::nearestButton(const Button* from, Vec2 direction) const {
    const Vec2 start = from ? from->getComponent<UiRect>()->screenRect().center()
                            : Vec2(static_cast<float>(width_), static_cast<float>(height_)) * 0.5f;
    Button* best = nullptr;
    float bestScore = 0;
    for (const Node& node : nodes_) {
        Button* button = node.button;
        if (!button || button == from || !button->isActiveAndEnabled() || !reachable(*button)) continue;
        const Vec2 d = button->getComponent<UiRect>()->screenRect().center() - start;
        // Ahead in the pressed direction, and the less aside the better.
        const float along = from ? glm::dot(d, direction) : 1.f;
        if (along < 1.f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = from ? along + 2.f * across : glm::length(d);
        if (!best || score < bestScore) {
            best = button;
            bestScore = score;
        }
    }
    return best;
}

// Moves the pad's focus and presses it. A pointer going down clears the focus first; each
// direction then moves it on if there is a button that way and leaves it where it is otherwise. A
// direction and A in the same frame press the new button.
void Ui::moveFocusFromPad() {
    const Input& input = engine_.input();
    padPressedFocus_ = false;
    for (const PointerEvent& e : input.pointerEvents())
        if (e.phase == PointerEvent::Phase::Down) padFocus_ = nullptr;
    Button* focus = padFocus();
    if (!focus) padFocus_ = nullptr;
    static const std::pair<PadButton, Vec2> kDirections[] = {{PadButton::Up, {0, 1}},
                                                             {PadButton::Down, {0, -1}},
                                                             {PadButton::Left, {-1, 0}},
                                                             {PadButton::Right, {1, 0}}};
    for (const auto& [button, direction] : kDirections) {
        if (!input.padWentDown(button)) continue;
        if (Button* next = nearestButton(focus, direction)) focus = next;
    }
    // This also forgets a button that is no longer reachable, so its focus does not return by
    // itself when it is uncovered.
    padFocus_ = focus;
    if (focus && input.padWentDown(PadButton::A)) {
        padPressedFocus_ = true;
        focus->activate("pad");
    }
}

// Holds the shown joystick for the keys or the pad's stick and lets go when they rest, when a
// field takes the focus or when the stick is not usable. keyboardStick_ remembers the stick driven
// in the last frame, which tells a normal hold from one ended by someone else.
void Ui::driveJoystickFromKeyboard() {
    const Input& input = engine_.input();
    // The keys, else the gamepad's stick: tilted all the way it goes past the rim (a run), as Shift does.
    const Vec2 keyDirection = input.keyboardDirection();
    const bool fromKeys = keyDirection != Vec2(0, 0);
    const Vec2 direction = fromKeys ? keyDirection : input.pad().stick;
    const bool keys = direction != Vec2(0, 0);
    Joystick* held = keyboardStick_.get();
    // Let go of from code or hidden while the keys were down: like a lifted finger, the keyboard takes
    // the stick again only after its keys have come up.
    if (held && held->holder() != Joystick::kKeyboard && keys) keyboardWaitsForKeysUp_ = true;
    if (!keys) keyboardWaitsForKeysUp_ = false;
    keyboardStick_ = nullptr;

    Joystick* stick = shownJoystick();
    const bool drive = keys && !keyboardWaitsForKeysUp_ && !focusedField() && stick && stick->usable() &&
                       (!stick->held() || stick->holder() == Joystick::kKeyboard);
    if (drive) {
        const float reach = input.keyHeld(Key::Shift) ? 2.f : 1.f;  // Shift: past the rim
        // Normalizing keeps diagonals as long as straight directions: (1, 1) becomes about (0.71,
        // 0.71), and with Shift twice that. A pad tilt of 0.5 stays 0.5, while one of 0.96 becomes
        // 1.92. The next step multiplies by movementRange.
        const Vec2 offset = fromKeys ? glm::normalize(direction) * reach
                                     : direction * (glm::length(direction) >= 0.95f ? 2.f : 1.f);
        stick->dragBy(Joystick::kKeyboard, offset * stick->movementRange);
        if (stick->holder() == Joystick::kKeyboard) keyboardStick_ = stick;
        return;
    }
    if (held && held->holder() == Joystick::kKeyboard) held->letGo();
}

void Ui::editFocusedField() {
    for (const Input::TextEdit& edit : engine_.input().textEdits()) {
        // Asked again for each edit: Enter or a callback can end the focus, and the remaining
        // edits are then dropped.
        InputField* field = focusedField();
        if (!field) return;
        if (!edit.text.empty()) {
            field->type(edit.text);
            continue;
        }
        switch (edit.key) {
            case Key::Backspace:
                field->backspace();
                break;
            case Key::Left:
                field->moveCaret(-1);
                break;
            case Key::Right:
                field->moveCaret(1);
                break;
            case Key::Enter:
                field->endEdit();
                break;
            default:
                break;
        }
    }
}

// ---- focus -----------------------------------------------------------------------------------------

InputField* Ui::focusedField() const {
    InputField* f = focused_.get();
    return f && f->shown() ? f : nullptr;
}

void Ui::setFocus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    focused_ = field;
    if (field) field->caret_ = field->text_.size();
    // Last, so that the onEndEdit callback sees the new focus and may move it again.
    if (old) old->editEnded();
}

void Ui::dropFocus(InputField& field) {
    if (focused_.get() == &field) focused_ = nullptr;
}

// ---- registries ------------------------------------------------------------------------------------

void Ui::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void Ui::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

void Ui::addJoystick(Joystick& joystick) {
    if (std::find(joysticks_.begin(), joysticks_.end(), &joystick) == joysticks_.end())
        joysticks_.push_back(&joystick);
}

void Ui::removeJoystick(Joystick& joystick) {
    std::erase(joysticks_, &joystick);
}

Joystick* Ui::shownJoystick() const {
    for (Joystick* j : joysticks_)
        if (j->shown()) return j;
    return nullptr;
}

// ---- queries ---------------------------------------------------------------------------------------

std::vector<Button*> Ui::shownButtons(std::string_view operation, std::string_view objectName) {
    // Without a name every object matches. The reverse loop lists the topmost button first, which
    // press() and findShownButton() rely on.
    layout();
    std::vector<Button*> out;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (!objectName.empty() && it->object->name() != objectName) continue;
        Button* button = it->button;
        if (button && button->isActiveAndEnabled() && button->boundTo(operation)) out.push_back(button);
    }
    return out;
}

Button* Ui::findShownButton(std::string_view operation, std::string_view objectName) {
    std::vector<Button*> buttons = shownButtons(operation, objectName);
    return buttons.empty() ? nullptr : buttons.front();
}

std::vector<std::string> Ui::shownOperations() {
    layout();
    std::vector<std::string> out;
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const Button* button = it->button;
        if (!button || !button->isActiveAndEnabled()) continue;
        for (auto& op : button->operations())
            if (std::find(out.begin(), out.end(), op) == out.end()) out.push_back(op);
    }
    return out;
}

// Clicks a button by operation name under the conditions a pointer meets: it must be shown,
// interactable and uncovered at its centre. Candidates are tried from the top down and the first
// one that passes is pressed; if none does, the result carries the reason for the first refusal.
UiResult Ui::press(std::string_view operation, std::string_view objectName) {
    noteCodeAct(CodeAct{CodeAct::Kind::Press, std::string(operation), std::string(objectName), {}});
    std::string reason;
    for (Button* button : shownButtons(operation, objectName)) {
        const std::string name = "\"" + button->object().name() + "\"";
        if (!button->interactable) {
            if (reason.empty())
                reason =
                    "the button " + name + " bound to " + std::string(operation) + " is not interactable";
            continue;
        }
        const auto* rect = button->getComponent<UiRect>();
        const Vec2 centre = rect ? rect->screenRect().center() : xy(button->object().position());
        const Node* hit = topmostAt(centre);
        if (!hit || hit->handler != button) {
            if (reason.empty()) {
                const Object* cover = hit ? (hit->handler ? &hit->handler->object() : hit->object) : nullptr;
                reason =
                    "the button " + name + " bound to " + std::string(operation) +
                    (cover ? " is covered by \"" + cover->name() + "\"" : " takes no pointer at its centre");
            }
            continue;
        }
        // A press elsewhere ends an edit, as in dispatch(). The onEndEdit callback may hide or
        // disable the button, so it is checked once more.
        if (InputField* field = focusedField(); field && static_cast<Control*>(field) != button) {
            setFocus(nullptr);
            if (!button->usable()) return {false, "ending the edit hid the button " + name};
        }
        button->activate("script");
        return {true, {}};
    }
    // Still empty only when no button matched, because each refusal above leaves a reason; the
    // shown operations are listed to help find the right name.
    if (reason.empty()) {
        reason = "no shown button is bound to " + std::string(operation);
        if (!objectName.empty()) reason += " on \"" + std::string(objectName) + "\"";
        std::vector<std::string> shown = shownOperations();
        if (!shown.empty()) {
            reason += " (shown:";
            for (auto& op : shown) reason += " " + (op.empty() ? std::string("<unbound>") : op);
            reason += ")";
        }
    }
    return {false, reason};
}

template <class T>
T* Ui::findShown(std::string_view objectName) {
    layout();
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if (it->object->name() != objectName) continue;
        if (auto* widget = it->object->getComponent<T>(); widget && widget->isActiveAndEnabled())
            return widget;
    }
    return nullptr;
}

Button* Ui::findButton(std::string_view objectName) {
    return findShown<Button>(objectName);
}
InputField* Ui::findInputField(std::string_view objectName) {
    return findShown<InputField>(objectName);
}
Slider* Ui::findSlider(std::string_view objectName) {
    return findShown<Slider>(objectName);
}
Text* Ui::findText(std::string_view objectName) {
    return findShown<Text>(objectName);
}
Image* Ui::findImage(std::string_view objectName) {
    return findShown<Image>(objectName);
}

// ---- drawing ---------------------------------------------------------------------------------------

const std::vector<DrawItem>& Ui::drawList() {
    layout();
    items_.clear();
    // Each enabled drawable component becomes one item, in node order and then component order.
    // The items of one object start as copies of base, which holds the geometry and control state
    // they share.
    for (const Node& node : nodes_) {
        const Object& o = *node.object;
        const Control* control = node.own;
        const Vec2 scale = xy(o.lossyScale());
        const UiRect* rect = node.uiRect;
        DrawItem base;
        base.object = &o;
        base.rect = node.rect;
        base.pivot = rect ? rect->pivot() : Vec2(0.5f, 0.5f);
        const Quat q = o.rotation();
        if (q != identityRotation()) {
            float z = toEulerDegrees(q).z;
            base.rotation = z > 180.f ? z - 360.f : z;
        }
        base.interactable = control ? control->interactable : true;
        base.pressed = control ? control->pressed() : false;
        for (const auto& c : o.components()) {
            if (!c->enabled()) continue;
            Component* component = c.get();
            if (auto* image = dynamic_cast<Image*>(component)) {
                DrawItem& item = items_.emplace_back(base);
                item.kind = DrawItem::Kind::Image;
                item.color = image->color;
                item.sprite = image->sprite;
                item.fill = image->fill;
                item.fillAmount = std::clamp(image->fillAmount, 0.f, 1.f);
                item.preserveAspect = image->preserveAspect;
            } else if (auto* text = dynamic_cast<Text*>(component)) {
                DrawItem& item = items_.emplace_back(base);
                item.kind = DrawItem::Kind::Text;
                item.color = text->color;
                item.text = text->text;
                // Reference pixels to screen pixels: 28 at a scale of 1.5 is 42.
                item.fontSize = text->fontSize * scale.y;
                item.alignment = text->alignment;
                item.wrap = text->wrap;
                item.bestFit = text->bestFit;
                item.minFontSize = text->minFontSize * scale.y;
            } else if (auto* slider = dynamic_cast<Slider*>(component)) {
                DrawItem& item = items_.emplace_back(base);
                item.kind = DrawItem::Kind::Slider;
                item.color = slider->backgroundColor;
                item.accent = slider->fillColor;
                item.fill = Image::Fill::Horizontal;
                item.fillAmount = slider->normalizedValue();
            } else if (auto* field = dynamic_cast<InputField*>(component)) {
                DrawItem& item = items_.emplace_back(base);
                item.kind = DrawItem::Kind::InputField;
                item.color = field->backgroundColor;
                item.placeholder = field->text().empty();
                item.text = item.placeholder ? field->placeholder : field->text();
                item.accent = item.placeholder ? field->placeholderColor : field->textColor;
                item.fontSize = field->fontSize * scale.y;
                item.alignment = TextAlign::MiddleLeft;
                item.caret = focused_.get() == field ? static_cast<int>(field->caret()) : -1;
            } else if (auto* stick = dynamic_cast<Joystick*>(component)) {
                DrawItem& item = items_.emplace_back(base);
                item.kind = DrawItem::Kind::Joystick;
                item.color = stick->baseColor;
                item.accent = stick->knobColor;
                item.knobOffset = stick->knobOffset() * scale;
                item.knobSize = stick->knobSize * scale.x;
            }
        }
    }
    // The gamepad's focus: a ring on top of everything.
    if (Button* focus = padFocus()) {
        const ScreenRect r = focus->getComponent<UiRect>()->screenRect();
        constexpr float kRing = 4.f;
        // The strips lie outside the rect and do not overlap: around 100 x 40 the lower and upper
        // ones are 108 x 4 and hold the corners, the side ones are 4 x 40.
        const ScreenRect edges[] = {
            {r.x - kRing, r.y - kRing, r.width + 2 * kRing, kRing},
            {r.x - kRing, r.y + r.height, r.width + 2 * kRing, kRing},
            {r.x - kRing, r.y, kRing, r.height},
            {r.x + r.width, r.y, kRing, r.height},
        };
        for (const ScreenRect& edge : edges) {
            DrawItem& item = items_.emplace_back();
            item.kind = DrawItem::Kind::Image;
            item.object = &focus->object();
            item.rect = edge;
            item.color = Color{1.f, 0.82f, 0.3f, 1.f};
        }
    }
    return items_;
}

}  // namespace platform
