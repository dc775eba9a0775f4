// The start-up scene: both services exist once it has loaded, survive later scene loads, and a second
// copy of the scene leaves the first services in place.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "scenes/StartupScene.h"
#include "state/GameConstants.h"

using platform::Engine;

TEST(StartupSceneTest, HoldsBothServicesForEveryLaterScene) {
    platform::Log::setQuiet(true);
    Engine engine;
    StartupScene::registerWith(engine.scenes());
    engine.scenes().registerScene(GameConstants::Home_Screen,
                                  [](platform::SceneBuild& b) { b.engine().createObject("Menu"); });
    engine.scenes().loadScene(GameConstants::PlugIn_Screen);
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);

    SoundManager* sound = SoundManager::Instance();
    AdsManager* ads = AdsManager::Instance();
    // These checks stop the test on a null pointer, since both services are dereferenced from here
    // on.
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(ads, nullptr);
    ASSERT_TRUE(sound->MusicAudioSource);
    ASSERT_TRUE(sound->menuMusic);
    EXPECT_EQ(sound->MusicAudioSource->clip(), sound->menuMusic);  // ready, not playing
    EXPECT_FALSE(sound->MusicAudioSource->isPlaying());
    EXPECT_TRUE(ads->isDaySkipped);

    // Each service gets some state, music playing in one and an ad counter of 1 in the other,
    // which the scene loads below must not lose.
    sound->PlayMusic(Music::Menu);
    ads->showInterstitialAdsInCounter();
    engine.scenes().loadScene(GameConstants::Home_Screen);
    engine.frame(1.0 / 60);
    EXPECT_NE(engine.find("Menu"), nullptr);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(AdsManager::Instance(), ads);
    EXPECT_TRUE(sound->MusicAudioSource->isPlaying());

    engine.scenes().loadScene(GameConstants::PlugIn_Screen);  // a second copy of the services
    engine.frame(1.0 / 60);
    EXPECT_EQ(SoundManager::Instance(), sound);
    EXPECT_EQ(AdsManager::Instance(), ads);
    // The counter still stands at 1, so the surviving service was not reset by the second copy
    // either.
    EXPECT_EQ(ads->currentAdCounter, 1);
    // Equal Instance() pointers would not reveal leftover duplicates, so the root objects are
    // counted. An object holding both components would count once, so 2 means one root object for
    // each service.
    int services = 0;
    for (platform::Object* o : engine.roots())
        if (o->getComponent<SoundManager>() || o->getComponent<AdsManager>()) ++services;
    EXPECT_EQ(services, 2);
    // Quiet mode is a static setting that would carry over into later tests.
    platform::Log::setQuiet(false);
}
