// How the simulated ad networks behave: delays, fill and failures. Headless runs answer at once with
// every ad filled; tests and scenarios change these to walk every callback path. Delays are seconds of
// real (unscaled) time: the networks do not pause with the game.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace platform {

struct SimulatedAdSettings {
    // Video network.
    double initDelay = 0;
    bool initFails = false;
    double loadDelay = 0;             // placements and the banner
    bool fill = true;                 // placements fill when loaded...
    std::vector<std::string> noFill;  // ...except these, which never do
    bool showFails = false;           // every show fails with a player error
    bool clickOnShow = false;         // each video ad that starts is clicked once
    std::vector<std::string> rewardedPlacements{"rewardedVideo"};
    bool bannerFill = true;

    // Display network.
    double displayInitDelay = 0;
    double displayLoadDelay = 0;
    bool displayFill = true;

    // How long a shown ad stays on screen when nobody closes it (headless runs).
    double interstitialLength = 0;
    double rewardedLength = 0;
    // The desktop sets this: a shown ad stays until the player closes it (an interstitial after 3 s, a
    // rewarded video after its 5 s countdown).
    bool waitForPlayer = false;

    // Reads the fields present in `object` (the names above, e.g. {"fill": false, "loadDelay": 0.5});
    // others keep their values. An unknown field or a value of the wrong type leaves the settings as
    // they were and returns false with a message naming the field.
    bool readJson(const nlohmann::json& object, std::string& error);
    nlohmann::json toJson() const;
};

}  // namespace platform
