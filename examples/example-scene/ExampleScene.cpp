/*
 * Builds the example's two scenes in code. The first holds a walker with a goal to reach, a
 * timeline that is given the lamp, and a canvas whose field and button both act on one
 * ExampleMenu; that menu's LoadEndScene leads to the second scene, a farewell text with a menu of
 * its own. Objects are created before whatever refers to them, so the order of the blocks matters.
 */
#include "ExampleScene.h"

#include <string>

#include "ExampleGoal.h"
#include "ExampleMenu.h"
#include "ExampleTimeline.h"
#include "ExampleWalker.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"

namespace example {

using platform::Object;
using platform::Vec2;
using platform::Vec3;

namespace {

// The text goes on a child element stretched over the parent and named after it, so the button
// "OnwardBtn" gets "OnwardBtnLabel". Renaming the parent renames the label too.
void label(platform::Engine& engine, Object& parent, std::string text) {
    Object& o = engine.ui().createElement(parent.name() + "Label", &parent);
    o.getComponent<platform::UiRect>()->stretch();
    o.addComponent<platform::Text>().text = std::move(text);
}

}  // namespace

// Hands over the build functions under their names. Both names must be registered before play
// starts, since the first scene's button loads the second by kEndName.
void ExampleScene::registerIn(platform::Engine& engine) {
    engine.scenes().registerScene(kName, &ExampleScene::build);
    engine.scenes().registerScene(kEndName, &ExampleScene::buildEnd);
}

void ExampleScene::build(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();

    // The world: a lamp, a goal with a trigger volume and a walker that heads for it.
    Object& lamp = engine.createObject("Lamp");
    lamp.setPosition({0, 2, 0});

    Object& goal = engine.createObject("Goal");
    goal.setPosition({3, 1, 0});
    goal.addComponent<platform::BoxCollider>(Vec3(1, 2, 1), true);
    goal.addComponent<ExampleGoal>();

    Object& walker = engine.createObject("Walker");
    walker.setTag(platform::Tag("Player"));
    walker.setPosition({-3, 0, 0});
    // The centre is raised by 0.9, half of the 1.8 height, so the capsule stands on the walker's
    // origin instead of being sunk halfway below it.
    walker.addComponent<platform::CapsuleCollider>(0.4f, 1.8f).center = {0, 0.9f, 0};
    auto& agent = walker.addComponent<platform::NavAgent>();
    agent.speed = 2.f;
    auto& walk = walker.addComponent<ExampleWalker>();
    walk.goal = goal;

    Object& conductor = engine.createObject("Conductor");
    conductor.addComponent<ExampleTimeline>().lamp = lamp;

    // The interface: a joystick that holds the walker, a coins field and a button that leads on.
    Object& canvas = engine.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    auto& menu = canvas.addComponent<ExampleMenu>();

    Object& stick = element(engine, "Stick", canvas, {0, 0}, {220, 220}, {170, 170});
    // The walker was made before the canvas existed, so its stick is filled in only now, through
    // the reference kept from addComponent.
    walk.stick = &stick.addComponent<platform::Joystick>();

    Object& coins = element(engine, "CoinsField", canvas, {0.5f, 1}, {260, 60}, {0, -60});
    auto& field = coins.addComponent<platform::InputField>();
    field.validation = platform::InputField::Validation::Integer;
    field.keyboardType = platform::InputField::KeyboardType::NumberPad;
    field.placeholder = "Coins";
    // The field keeps this callback beyond the end of build, so it captures a Ref that is tested
    // on each call; an edit that ends after the menu is gone does nothing.
    platform::Ref<ExampleMenu> menuRef(menu);
    field.onEndEdit = [menuRef](const std::string& text) {
        if (menuRef) menuRef->SaveCoins(text);
    };

    Object& onward = element(engine, "OnwardBtn", canvas, {1, 0}, {240, 90}, {-160, 90});
    onward.addComponent<platform::Image>().color = {0.75f, 0.55f, 0.2f, 1};
    onward.addComponent<platform::Button>().bind("LoadEndScene", menu, &ExampleMenu::LoadEndScene);
    label(engine, onward, "Onward");
}

void ExampleScene::buildEnd(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();
    Object& canvas = engine.createObject("Canvas");
    canvas.addComponent<platform::Canvas>();
    // Only this menu gets backQuits. The first scene's menu keeps the default false, so its update
    // ignores the back key.
    canvas.addComponent<ExampleMenu>().backQuits = true;
    Object& text = element(engine, "Farewell", canvas, {0.5f, 0.5f}, {800, 100}, {0, 0});
    text.addComponent<platform::Text>().text = "The end. Back quits.";
}

}  // namespace example
