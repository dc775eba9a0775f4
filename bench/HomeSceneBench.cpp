// The home scene from the start-up scene to its first interactive frame (the main menu's play button
// can be pressed), headless: the clip bank's synthesis, the start-up and home scene builds, the
// explorers' models and the intro's frames. The target is at most 100 ms of CPU. The engine has an
// output device, as in the window and the browser: a game nobody hears would skip the synthesis.
#include <benchmark/benchmark.h>

#include "menu/MainMenu.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Ui.h"
#include "scenes/HomeScene.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"

static void BM_HomeSceneToFirstInteractiveFrame(benchmark::State& state) {
    platform::Log::setQuiet(true);
    int frames = 0;
    for (auto _ : state) {
        GameConstants::restoreStartValues();
        platform::Engine engine;
        engine.audio().setHasDevice(true);
        StartupScene::registerWith(engine.scenes());
        HomeScene::registerWith(engine.scenes());
        engine.scenes().loadScene(GameConstants::PlugIn_Screen);
        engine.scenes().endOfFrame();
        frames = 0;
        for (;;) {
            engine.frame(1.0 / 60);
            ++frames;
            // The menu hides its panel at its start and shows it again when the intro ends.
            MainMenu* menu = HomeScene::mainMenu(engine);
            platform::Button* play = engine.ui().findShownButton("Play");
            if ((menu && menu->players.size() == 2 && menu->players[0]->child(0)->activeSelf() && play &&
                 play->usable()) ||
                frames > 600)
                break;
        }
    }
    state.counters["frames"] = frames;
    GameConstants::restoreStartValues();
}
BENCHMARK(BM_HomeSceneToFirstInteractiveFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
