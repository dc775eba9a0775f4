/*
 * Runs the loading screen: start resets the bar and launches a sequence that loads the scene named
 * in GameConstants::Current_Scene and copies its progress to the slider.
 */
#include "scenes/Loading.h"

#include <memory>

#include "ads/AdsManager.h"
#include "audio/SoundIds.h"
#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "state/GameConstants.h"

void Loading::start() {
    if (AdsManager* ads = AdsManager::Instance()) ads->showInterstitialAdsInCounter();
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(SoundEffect::LoadingScene);
    if (platform::Slider* slider = mSlider.get()) {
        slider->setMaxValue(1);
        slider->setValue(0);
    }
    startSequence(LevelSequence(GameConstants::Current_Scene));
}

// The name is taken by value because the sequence outlives the call that starts it and needs its
// own copy between frames.
platform::Sequence Loading::LevelSequence(std::string levelName) {
    // A name that is not a scene of the game gives a load that never ends: the loading screen stays.
    std::shared_ptr<platform::AsyncSceneLoad> load = engine().scenes().loadSceneInBackground(levelName);
    load->allowSceneActivation = true;
    while (!load->isDone()) {
        // The slider is fetched again after each wait, so losing it stops only the display, not
        // the load.
        if (platform::Slider* slider = mSlider.get()) slider->setValue(load->progress());
        co_await platform::nextFrame();
    }
}
