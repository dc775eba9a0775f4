// The display ad network as the game sees it: initialisation, and full-screen interstitials created
// for a unit id, loaded with a request, asked whether they are loaded, and shown once.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// A request for an ad; the game sends no targeting or extras, so it carries no options.
struct DisplayAdRequest {};

class DisplayInterstitial {
  public:
    virtual ~DisplayInterstitial() = default;
    virtual const std::string& unitId() const = 0;
    virtual void load(const DisplayAdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the loaded ad; an interstitial shows once and is then spent.
    virtual void show() = 0;
};

class DisplayAdNetwork {
  public:
    virtual ~DisplayAdNetwork() = default;
    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual std::shared_ptr<DisplayInterstitial> createInterstitial(const std::string& unitId) = 0;
};

}  // namespace platform
