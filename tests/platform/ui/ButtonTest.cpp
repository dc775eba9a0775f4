// Pointer clicks and scripted presses reach the bound operation, and only the one a player could reach.
#include <gtest/gtest.h>

#include "platform/core/Trace.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace platform;
using platform::testing::UiTestScene;

namespace {
// Builds small canvases whose buttons are bound to a component that records its calls, then
// presses them in two ways: by pointer input at a screen position and by operation name through
// the UI. Both have to respect the same conditions: the button is shown, interactable and not
// covered by something that takes pointers. The recorded counter and argument show whether a press
// arrived and which object it carried.
class Dialogs : public ComponentOf<Dialogs> {
  public:
    int hidden = 0;
    Object* lastArgument = nullptr;
    void HideObjectiveDialog() { ++hidden; }
    void HideCurrentDialog(Object* dialog) { lastArgument = dialog; }
};

// Members are initialised in declaration order, and that order makes the siblings and so the draw
// order: the background lies below the button. Moving a member changes what covers what.
struct ButtonScene : UiTestScene {
    Dialogs& dialogs = canvas.addComponent<Dialogs>();
    Object& background = stretched("Background");
    Object& buttonObject = element("CloseBtn", nullptr, {0.5f, 0.5f}, {200, 80}, {0, -100});
    Button& button = buttonObject.addComponent<Button>();
    // Lies over the whole button, so a click there meets the label first and has to be passed on
    // to its parent.
    Object& label = stretched("Label", &buttonObject);

    ButtonScene() {
        background.addComponent<Image>();
        buttonObject.addComponent<Image>();
        label.addComponent<Text>().text = "Close";
        // The name is what press() looks for and the trace reports; the method pointer is what
        // gets called. They need not match.
        button.bind("HideObjectiveDialog", dialogs, &Dialogs::HideObjectiveDialog);
    }
};
}  // namespace

TEST(Button, PointerClickReachesTheBoundOperationOnlyWhenAPlayerCouldPressIt) {
    ButtonScene s;
    platform::engine().trace().setKeepInMemory(true);
    const Vec2 onButton = s.centreOf(s.buttonObject) + Vec2(60, 20);  // on the label, off-centre

    s.click(onButton);
    EXPECT_EQ(s.dialogs.hidden, 1);
    // Exactly one event, so a click is neither recorded twice nor joined by others.
    ASSERT_EQ(platform::engine().trace().events().size(), 1u);
    EXPECT_EQ(platform::engine().trace().events()[0].kind, "button");
    EXPECT_EQ(platform::engine().trace().events()[0].data["operation"], "HideObjectiveDialog");
    EXPECT_EQ(platform::engine().trace().events()[0].data["source"], "pointer");

    // Down on the button, up beside it: no click. Down beside it, up on it: no click either.
    s.input().pointerDown(0, onButton);
    s.input().pointerUp(0, onButton + Vec2(300, 0));
    s.input().pointerDown(1, onButton + Vec2(300, 0));
    s.input().pointerUp(1, onButton);
    s.frame();
    EXPECT_EQ(s.dialogs.hidden, 1);

    s.button.interactable = false;
    s.click(onButton);
    EXPECT_EQ(s.dialogs.hidden, 1);
    EXPECT_FALSE(s.ui().press("HideObjectiveDialog"));

    // A full-screen panel drawn later blocks the button, interactable or not.
    s.button.interactable = true;
    // Created last, it becomes the last sibling and is drawn on top.
    Object& panel = s.stretched("PausePanel");
    panel.addComponent<Image>();
    s.click(onButton);
    EXPECT_EQ(s.dialogs.hidden, 1);
    EXPECT_EQ(s.ui().hitTest(onButton), &panel);
    UiResult refused = s.ui().press("HideObjectiveDialog");
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.reason.find("covered by \"PausePanel\""), std::string::npos) << refused.reason;
    // Being covered does not make a button count as hidden: it is still found here, though press()
    // refuses it.
    EXPECT_EQ(s.ui().findShownButton("HideObjectiveDialog"), &s.button);

    // A panel image that lets pointers through does not block.
    panel.getComponent<Image>()->raycastTarget = false;
    s.click(onButton);
    EXPECT_EQ(s.dialogs.hidden, 2);

    panel.setActive(false);
    EXPECT_TRUE(s.ui().press("HideObjectiveDialog"));
    EXPECT_EQ(s.dialogs.hidden, 3);

    s.buttonObject.setActive(false);
    EXPECT_EQ(s.ui().findShownButton("HideObjectiveDialog"), nullptr);
    UiResult none = s.ui().press("HideObjectiveDialog");
    EXPECT_NE(none.reason.find("no shown button is bound to HideObjectiveDialog"), std::string::npos);
}

TEST(Button, DrawOrderIsDepthFirstWithLaterSiblingsOnTop) {
    ButtonScene s;
    Object& panel = s.stretched("Panel");
    panel.addComponent<Image>();
    std::vector<std::string> order;
    // The canvas draws nothing itself and is not in the list. A child follows its parent directly,
    // so the label comes before the later panel.
    for (const DrawItem& item : s.ui().drawList()) order.push_back(item.object->name());
    EXPECT_EQ(order, (std::vector<std::string>{"Background", "CloseBtn", "Label", "Panel"}));
}

TEST(Button, CopiedButtonCallsTheCopiedTargetWithTheCopiedArgument) {
    UiTestScene s;
    Object& dialog = s.stretched("StoreDialog");
    Dialogs& dialogs = dialog.addComponent<Dialogs>();
    Object& close = s.element("Close", &dialog, {1, 1}, {60, 60}, {-40, -40});
    close.addComponent<Button>().bind("HideCurrentDialog", dialogs, &Dialogs::HideCurrentDialog, &dialog);

    // Copied while the original is active, so that the copy is shown. The original is hidden next,
    // leaving the copy as the one button to press.
    Object& copy = s.engine.instantiate(dialog, dialog.position(), dialog.rotation(), &s.canvas);
    dialog.setActive(false);
    UiResult pressed = s.ui().press("HideCurrentDialog");
    ASSERT_TRUE(pressed) << pressed.reason;
    // Both the bound component and the argument lay inside the copied tree, so both must now point
    // into the copy.
    EXPECT_EQ(copy.getComponent<Dialogs>()->lastArgument, &copy);
    EXPECT_EQ(dialogs.lastArgument, nullptr);
}

TEST(Button, PressPicksByObjectNameAmongButtonsBoundToOneOperation) {
    UiTestScene s;
    Object& grid = s.stretched("Grid");
    Dialogs& menu = grid.addComponent<Dialogs>();
    for (int level = 0; level < 3; ++level) {
        Object& b = s.element(std::to_string(level), &grid, {0.2f + 0.2f * level, 0.5f}, {100, 100});
        // Each button passes itself, so the recorded argument tells which one was pressed.
        b.addComponent<Button>().bind("LoadLevel", menu, &Dialogs::HideCurrentDialog, &b);
    }
    ASSERT_TRUE(s.ui().press("LoadLevel", "1"));
    EXPECT_EQ(menu.lastArgument->name(), "1");
    ASSERT_TRUE(s.ui().press("LoadLevel"));  // the topmost: the last sibling
    EXPECT_EQ(menu.lastArgument->name(), "2");
    // An unknown object name is refused; it does not fall back to the topmost button.
    EXPECT_FALSE(s.ui().press("LoadLevel", "7"));
}
