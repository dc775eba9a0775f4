// Services of the running application: opening a web link, quitting, and which kind of device the game
// runs on. Headless runs record links instead of opening them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;

enum class DevicePlatform { Linux, Web, Android, Ios };

// "linux", "web", "android", "ios" (any case); false for anything else.
bool parseDevicePlatform(std::string_view text, DevicePlatform& out);
const char* devicePlatformName(DevicePlatform platform);

class Application {
  public:
    // Record keeps a list of accepted links (headless, tests); Launch hands them to the desktop.
    enum class UrlMode { Record, Launch };

    explicit Application(Engine& engine);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens an http or https link in the user's browser without a shell; anything else is refused with
    // a log line. Traces "url" {url, opened}. Returns whether it was opened (or recorded).
    bool openUrl(std::string_view url);
    // Whether `url` is a link we agree to open: http:// or https://, a host, and only the characters a
    // URL may carry (no spaces, control characters or quotes).
    static bool isOpenableUrl(std::string_view url);

    UrlMode urlMode() const { return urlMode_; }
    void setUrlMode(UrlMode mode) { urlMode_ = mode; }
    const std::vector<std::string>& recordedUrls() const { return recordedUrls_; }
    // How Launch mode opens an accepted link; by default xdg-open on the desktop. A front end with its
    // own way (the browser build) sets one. Returns whether the link was handed over.
    void setUrlLauncher(std::function<bool(const std::string&)> launcher) { launcher_ = std::move(launcher); }

    // Asks the front end to end the program after this frame. Traces "quit".
    void quit();
    bool quitRequested() const { return quitRequested_; }

    // The device the game runs on; a setting may pretend to be a phone for tests.
    DevicePlatform platform() const { return platform_; }
    void setPlatform(DevicePlatform platform) { platform_ = platform; }
    bool isMobile() const { return platform_ == DevicePlatform::Android || platform_ == DevicePlatform::Ios; }

  private:
    void reapLaunchers();

    [[maybe_unused]] Engine& engine_;
    UrlMode urlMode_ = UrlMode::Record;
    std::vector<std::string> recordedUrls_;
    std::function<bool(const std::string&)> launcher_;
    std::vector<int> launchers_;  // process ids of started openers not yet reaped
    bool quitRequested_ = false;
    DevicePlatform platform_;
};

}  // namespace platform
