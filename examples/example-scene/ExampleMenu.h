// The example scene's interface operations: the button that leads on to the end scene, the coins
// field whose value is saved when its edit ends, and, in the end scene, the back key that quits.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace example {

class ExampleMenu : public platform::ComponentOf<ExampleMenu> {
  public:
    static constexpr const char* kCoinsKey = "ExampleCoins";
    bool backQuits = false;  // the end scene's menu quits on the back key

    ExampleMenu() { setTicks(platform::tick::kUpdate); }
    void LoadEndScene();
    void SaveCoins(const std::string& text);
    void update() override;
};

}  // namespace example
