// The layout is walked once a frame and the queries between reuse it: every change made since (in a
// shown part or deep in a hidden one) must show in the very next query, as a fresh walk would have it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

using namespace platform;
using platform::testing::UiTestScene;

namespace {

// A shown panel with a button three levels down, a hidden dialog with a button three levels down
// (its row hidden too), and a second canvas below the first with a full-screen backdrop.
struct LayoutScene : UiTestScene {
    Object& panel = stretched("Panel");
    Object& row = element("Row", &panel, {0.5f, 0.5f}, {600, 200});
    Object& cell = element("Cell", &row, {0, 0.5f}, {100, 100}, {60, 0});
    Object& play = element("PlayBtn", &cell, {0.5f, 0.5f}, {80, 80});
    Object& dialog = stretched("Dialog");
    Object& body = element("Body", &dialog, {0.5f, 0.5f}, {500, 300});
    Object& closeRow = element("CloseRow", &body, {0.5f, 0}, {400, 80}, {0, 60});
    Object& close = element("CloseBtn", &closeRow, {1, 0.5f}, {120, 60}, {-80, 0});
    Object& under = engine.createObject("Under");
    Object* backdrop = nullptr;
    int plays = 0, closes = 0;

    LayoutScene() {
        play.addComponent<Image>();
        play.addComponent<Button>().bind("Play", [this] { ++plays; });
        stretched("Label", &play).addComponent<Text>().text = "Play";
        row.addComponent<Text>().text = "Row";
        close.addComponent<Image>();
        close.addComponent<Button>().bind("Close", [this] { ++closes; });
        dialog.addComponent<Image>();
        closeRow.setActive(false);
        dialog.setActive(false);
        under.addComponent<Canvas>().sortOrder = -1;
        backdrop = &ui().createElement("Backdrop", &under);
        backdrop->getComponent<UiRect>()->stretch();
        backdrop->addComponent<Image>();
    }

    // Everything a query can tell: the draw list with its rectangles, what a pointer would reach on a
    // grid over the screen, the shown operations, and the rect sizes and local positions of every
    // object below the canvases, shown or hidden.
    std::string picture() {
        std::ostringstream out;
        for (const DrawItem& item : ui().drawList())
            out << "draw " << item.object->name() << " " << item.rect.x << " " << item.rect.y << " "
                << item.rect.width << " " << item.rect.height << "\n";
        for (int x = 0; x <= 1280; x += 40)
            for (int y = 0; y <= 720; y += 40) {
                const Object* hit = ui().hitTest({static_cast<float>(x), static_cast<float>(y)});
                out << (hit ? hit->name() : std::string("-")) << " ";
            }
        out << "\n";
        for (const std::string& op : ui().shownOperations()) out << "op " << op << "\n";
        std::function<void(const Object&)> describe = [&](const Object& o) {
            if (const auto* rect = o.getComponent<UiRect>())
                out << o.name() << " size " << rect->size().x << " " << rect->size().y << " at "
                    << o.localPosition().x << " " << o.localPosition().y << "\n";
            for (const Object* child : o.children()) describe(*child);
        };
        describe(canvas);
        describe(under);
        return out.str();
    }
};

// Destroys its object in its first update (a pickup's label going in the middle of a frame).
class GoesInUpdate : public ComponentOf<GoesInUpdate> {
  public:
    GoesInUpdate() { setTicks(tick::kUpdate); }
    void update() override { engine().destroy(object()); }
};

struct Change {
    const char* what;
    std::function<void(LayoutScene&)> make;
};

// The picture after a whole walk, whatever the layout would reuse: a rect's geometry changed and
// changed back leaves nothing to reuse.
std::string afterAWholeWalk(LayoutScene& s) {
    UiRect& rect = *s.panel.getComponent<UiRect>();
    const Vec2 delta = rect.sizeDelta();
    rect.setSizeDelta(delta + Vec2{1, 0});
    rect.setSizeDelta(delta);
    s.ui().layout();
    return s.picture();
}

}  // namespace

TEST(LayoutReuse, AQueryAfterAChangeInTheSameFrameSeesItAsAFreshWalkWould) {
    const Change changes[] = {
        {"a shown ancestor deep above the button hidden", [](LayoutScene& s) { s.cell.setActive(false); }},
        {"the hidden dialog shown, its row still hidden", [](LayoutScene& s) { s.dialog.setActive(true); }},
        {"the hidden row shown, then the dialog above it",
         [](LayoutScene& s) {
             s.closeRow.setActive(true);
             s.dialog.setActive(true);
         }},
        {"the button disabled", [](LayoutScene& s) { s.play.getComponent<Button>()->setEnabled(false); }},
        {"the button's image disabled",
         [](LayoutScene& s) { s.play.getComponent<Image>()->setEnabled(false); }},
        {"the panel's image made to catch pointers",
         [](LayoutScene& s) { s.panel.addComponent<Image>().raycastTarget = true; }},
        {"the row's caption made to catch pointers",
         [](LayoutScene& s) { s.row.getComponent<Text>()->raycastTarget = true; }},
        {"a shown rect resized",
         [](LayoutScene& s) {
             s.row.getComponent<UiRect>()->setSizeDelta({900, 300});
         }},
        {"a shown rect's anchors moved",
         [](LayoutScene& s) {
             s.cell.getComponent<UiRect>()->setAnchors({1, 0.5f}, {1, 0.5f});
         }},
        {"a shown rect's pivot moved",
         [](LayoutScene& s) {
             s.cell.getComponent<UiRect>()->setPivot({0, 0});
         }},
        {"a hidden rect resized deep in the dialog",
         [](LayoutScene& s) {
             s.body.getComponent<UiRect>()->setSizeDelta({700, 500});
         }},
        {"a shown object moved (a tween)",
         [](LayoutScene& s) {
             s.cell.setLocalPosition({-200, 100, 0});
         }},
        {"a shown object scaled",
         [](LayoutScene& s) {
             s.row.setLocalScale({2, 2, 1});
         }},
        {"the screen resized", [](LayoutScene& s) { s.ui().setScreenSize(1920, 1080); }},
        {"the safe area set",
         [](LayoutScene& s) {
             s.ui().setSafeArea({100, 50, 40, 0});
         }},
        {"the canvas scale changed",
         [](LayoutScene& s) {
             auto& canvas = *s.canvas.getComponent<Canvas>();
             canvas.scaleMode = Canvas::ScaleMode::ConstantPixelSize;
             canvas.constantScale = 2;
         }},
        {"the lower canvas raised", [](LayoutScene& s) { s.under.getComponent<Canvas>()->sortOrder = 5; }},
        {"the lower canvas disabled",
         [](LayoutScene& s) { s.under.getComponent<Canvas>()->setEnabled(false); }},
        {"a cover made over the button",
         [](LayoutScene& s) {
             s.element("Cover", &s.row, {0, 0.5f}, {200, 200}).addComponent<Image>();
         }},
        {"an element made in the hidden dialog, then the dialog shown",
         [](LayoutScene& s) {
             s.element("Extra", &s.body, {0, 1}, {50, 50}, {40, -40})
                 .addComponent<Button>()
                 .bind("Extra", [] {});
             s.dialog.setActive(true);
         }},
        {"an element made in the hidden row, left hidden",
         [](LayoutScene& s) {
             s.element("Deep", &s.closeRow, {0, 0}, {30, 30}, {10, 10});
         }},
        {"a button added to a shown object",
         [](LayoutScene& s) { s.cell.addComponent<Button>().bind("Cell", [] {}); }},
        {"the button destroyed", [](LayoutScene& s) { s.engine.destroy(s.play); }},
        {"the button moved under the hidden dialog", [](LayoutScene& s) { s.play.setParent(&s.body); }},
        {"the button moved onto the other canvas", [](LayoutScene& s) { s.play.setParent(s.backdrop); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        LayoutScene s;
        s.frame();
        const std::string before = s.picture();  // the queries have laid out: the layout is reused now
        change.make(s);
        const std::string reused = s.picture();
        s.ui().beginFrame();  // the next frame's own layout, which may reuse the last one's too
        EXPECT_EQ(reused, s.picture());
        EXPECT_EQ(reused, afterAWholeWalk(s));
        EXPECT_TRUE(reused != before) << "the change does not show";
    }
}

// What the quick check between queries does not look at, the next frame's layout does: a change of the
// hierarchy anywhere below the canvases, as a whole walk would lay it out.
TEST(LayoutReuse, TheNextFrameLaysOutWhatTheQueriesDoNotLookAt) {
    const Change changes[] = {
        {"a rect moved between hidden parents", [](LayoutScene& s) { s.close.setParent(&s.body, false); }},
        {"a hidden rect moved out of the hidden dialog onto the other canvas",
         [](LayoutScene& s) { s.closeRow.setParent(s.backdrop, false); }},
        {"an element made deep in the hidden dialog, its size taken from its parent",
         [](LayoutScene& s) { s.stretched("Fill", &s.closeRow); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        LayoutScene s;
        s.frame();
        const std::string before = s.picture();
        change.make(s);
        s.frame();
        const std::string next = s.picture();
        EXPECT_EQ(next, afterAWholeWalk(s));
        EXPECT_TRUE(next != before) << "the change does not show";
    }
}

// A marker moving over the map every frame, its label with it: each frame places them where they are,
// as a whole walk would, and a pointer finds them there.
TEST(LayoutReuse, AnObjectMovingEveryFrameIsWhereAWholeWalkPutsIt) {
    LayoutScene s;
    Object& marker = s.element("Marker", &s.panel, {0.5f, 0.5f}, {40, 40});
    marker.addComponent<Button>().bind("Marker", [] {});
    s.stretched("MarkerLabel", &marker).addComponent<Text>().text = "You";
    s.frame();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        marker.setLocalPosition({-300.f + 97.f * float(i), 13.f * float(i), 0});
        marker.setLocalScale({1.f + 0.25f * float(i), 1, 1});
        s.frame();
        const std::string placed = s.picture();
        EXPECT_EQ(placed, afterAWholeWalk(s));
        EXPECT_EQ(s.ui().hitTest(s.centreOf(marker)), &marker);
    }
}

TEST(LayoutReuse, AnObjectGoneInTheFrameIsNotReachedAfterIt) {
    LayoutScene s;
    s.frame();
    ASSERT_NE(s.ui().findShownButton("Play"), nullptr);
    s.cell.addComponent<GoesInUpdate>();  // laid out at the frame's start, released at its end
    s.frame();
    EXPECT_EQ(s.ui().findShownButton("Play"), nullptr);
    EXPECT_FALSE(s.ui().press("Play"));
    EXPECT_EQ(s.ui().hitTest({400, 360}), s.backdrop);  // where the button was
}
