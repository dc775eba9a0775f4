/*
 * Carries out what the example's interface asks for: loading the end scene, storing an edited
 * number in the preferences, and quitting on the back key where backQuits is set.
 */
#include "ExampleMenu.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "ExampleScene.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"

namespace example {

void ExampleMenu::LoadEndScene() {
    engine().scenes().loadScene(ExampleScene::kEndName);
}

void ExampleMenu::SaveCoins(const std::string& text) {
    // The field admits an integer only; an empty or out-of-range edit changes nothing.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // "12x" stops the parse at the x and is refused. ERANGE catches what overflows long; the INT
    // bounds catch what fits a 64-bit long but would be cut by the cast.
    if (text.empty() || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return;
    engine().preferences().setInt(kCoinsKey, static_cast<int>(value));
    engine().preferences().save();
}

void ExampleMenu::update() {
    if (backQuits && engine().input().backKeyDown()) engine().application().quit();
}

}  // namespace example
