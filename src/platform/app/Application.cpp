#include "platform/app/Application.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace platform {

bool parseDevicePlatform(std::string_view, DevicePlatform&) { return false; }

const char* devicePlatformName(DevicePlatform platform) {
    switch (platform) {
        case DevicePlatform::Linux: return "linux";
        case DevicePlatform::Web: return "web";
        case DevicePlatform::Android: return "android";
        case DevicePlatform::Ios: return "ios";
    }
    return "linux";
}

Application::Application(Engine& engine) : engine_(engine), platform_(DevicePlatform::Linux) {}
Application::~Application() = default;

bool Application::isOpenableUrl(std::string_view url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

bool Application::openUrl(std::string_view url) {
    const bool ok = isOpenableUrl(url);
    if (ok) recordedUrls_.emplace_back(url);
    Trace::get().record("url", {{"url", url}, {"opened", ok}});
    return ok;
}

void Application::quit() {
    quitRequested_ = true;
    Trace::get().record("quit");
}

void Application::reapLaunchers() {}

}  // namespace platform
