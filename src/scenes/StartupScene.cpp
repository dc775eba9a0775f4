#include "scenes/StartupScene.h"

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/scene/SceneManager.h"
#include "state/Booster.h"
#include "state/GameConstants.h"

void StartupScene::buildServices(platform::SceneBuild& build) {
    platform::Engine& engine = build.engine();

    platform::Object& sound = engine.createObject("SoundManager");
    SoundManager& manager = sound.addComponent<SoundManager>();
    const char* sourceNames[] = {"SoundAudioSource", "MusicAudioSource", "VoiceOverAudioSource"};
    platform::Ref<platform::AudioSource>* sources[] = {&manager.SoundAudioSource, &manager.MusicAudioSource,
                                                       &manager.VoiceOverAudioSource};
    for (int i = 0; i < 3; ++i) {
        platform::Object& child = engine.createObject(sourceNames[i], &sound);
        *sources[i] = child.addComponent<platform::AudioSource>();
    }
    // The clips are synthesised from here, once: the first copy of this scene is the only one whose
    // manager survives. The home scene's opening clips now, the rest over the next frames (no sound
    // is asked for before it is made). Without an output device (the front end has said so by now)
    // they are silent.
    platform::Ref<SoundManager> bankOwner(manager);
    build.step([bankOwner, &engine] {
        if (SoundManager* m = bankOwner.get()) m->fillBankOverFrames(engine.audio().hasDevice());
    });

    platform::Object& ads = engine.createObject("AdsManager");
    ads.addComponent<AdsManager>();
}

void StartupScene::build(platform::SceneBuild& build) {
    buildServices(build);
    build.engine().createObject("Booster").addComponent<Booster>();
    // The shared state is watched in the trace from the game's first scene on.
    GameConstants::watchInTrace(build.engine().trace());
}

void StartupScene::registerWith(platform::SceneManager& scenes) {
    scenes.registerScene(GameConstants::PlugIn_Screen, &StartupScene::build);
}
