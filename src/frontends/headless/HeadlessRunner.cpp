#include "frontends/headless/HeadlessRunner.h"

#include "platform/core/Time.h"

namespace headless {

HeadlessRunner::HeadlessRunner(platform::Engine& engine, double frameTime)
    : engine_(engine), frameTime_(frameTime > 0 ? frameTime : kDefaultFrameTime) {
    engine_.setPresenter(&presenter_);
}

HeadlessRunner::~HeadlessRunner() { engine_.setPresenter(nullptr); }

void HeadlessRunner::step(int frames) {
    for (int i = 0; i < frames; ++i) engine_.frame(frameTime_);
}

void HeadlessRunner::runUntil(double gameTime) {
    const double startUnscaled = engine_.time().unscaledTime();
    while (engine_.time().time() + platform::Time::kClockTolerance < gameTime) {
        if (engine_.time().unscaledTime() - startUnscaled > gameTime + 1.0 && engine_.time().timeScale() == 0) break;
        engine_.frame(frameTime_);
    }
}

}  // namespace headless
