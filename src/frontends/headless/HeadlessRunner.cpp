#include "frontends/headless/HeadlessRunner.h"

#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"

namespace headless {

HeadlessRunner::HeadlessRunner(platform::Engine& engine, double frameTime)
    : engine_(engine), frameTime_(frameTime > 0 ? frameTime : kDefaultFrameTime) {
    engine_.setPresenter(&presenter_);
    // Sound plays on the null device: play positions move with game time, nothing is heard.
    engine_.audio().setHasDevice(false);
    // A scripted run must not open browser windows: links are recorded (and traced) only.
    engine_.application().setUrlMode(platform::Application::UrlMode::Record);
}

HeadlessRunner::~HeadlessRunner() {
    engine_.setPresenter(nullptr);
}

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames && !quitRequested(); ++i) engine_.frame(frameTime_);
}

bool HeadlessRunner::quitRequested() const {
    return engine_.application().quitRequested();
}

void HeadlessRunner::runUntil(double gameTime) {
    const double startReal = engine_.time().realSeconds();
    while (engine_.time().time() + platform::Time::kClockTolerance < gameTime && !quitRequested()) {
        if (engine_.time().realSeconds() - startReal > gameTime + 1.0 && engine_.time().timeScale() == 0)
            break;
        engine_.frame(frameTime_);
    }
}

}  // namespace headless
