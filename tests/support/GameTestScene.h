// What every small game scene of the tests stands on: one engine, the game's shared state at its start
// values and the trace kept in memory for the scene's life, fixed-time frames, readers of the trace,
// and the pieces several scenes build alike (the main camera, a panel, clips of a given length, a clip
// that swings a limb out and back). A scene derives from it and builds only its own objects.
#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectAccess.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"
#include "platform/render/Camera.h"
#include "state/GameConstants.h"

namespace test_support {

// One physics step per frame: the frame time of most scenes.
constexpr double kFrame = 0.02;

struct SceneSetup {
    double frameTime = kFrame;
    bool quietLog = false;  // for scenes whose faults the game reports on purpose
    platform::EngineConfig engine{};
};

class GameTestScene {
  public:
    // The engine comes first, then the shared state, the log and the trace are set; they are put back
    // in the reverse order before the engine goes, so that no scene sees another's leftovers.
    explicit GameTestScene(SceneSetup setup = {})
        : engine(setup.engine), frameTime(setup.frameTime), quietLog_(setup.quietLog) {
        GameConstants::restoreStartValues();
        if (quietLog_) platform::Log::setQuiet(true);
        engine.trace().setKeepInMemory(true);
    }
    ~GameTestScene() {
        if (quietLog_) platform::Log::setQuiet(false);
        GameConstants::restoreStartValues();
    }
    GameTestScene(const GameTestScene&) = delete;
    GameTestScene& operator=(const GameTestScene&) = delete;

    platform::Engine engine;
    // Frame time of frames(), run() and seconds(); timing tests shorten it to see a wait end close to
    // its time.
    double frameTime;

    // A sound manager, so that the sound, music and voice-over requests reach the trace.
    SoundManager& addSoundManager(const std::string& name = "SoundManager") {
        return engine.createObject(name).addComponent<SoundManager>();
    }
    // The camera the game's rules look for: tagged "MainCamera", with a Camera.
    platform::Object& addMainCamera(const std::string& name = "Main Camera") {
        platform::Object& o = engine.createObject(name);
        o.setTag(platform::kMainCameraTag);
        o.addComponent<platform::Camera>();
        return o;
    }
    // A plain child of `parent`, shown or hidden: a dialog, a panel, a button's place.
    platform::Object& panel(const std::string& name, platform::Object& parent, bool shown) {
        platform::Object& o = engine.createObject(name, &parent);
        o.setActive(shown);
        return o;
    }

    void frames(int n) { frames(n, frameTime); }
    void frames(int n, double step) {
        for (int i = 0; i < n; ++i) engine.frame(step);
    }
    // Runs until the game clock has moved on by `seconds`; a clock held still by a time scale of 0
    // never gets there, so such scenes step with seconds().
    void run(double seconds) { run(seconds, frameTime); }
    void run(double seconds, double step) {
        const double until = engine.time().time() + seconds - 1e-9;
        while (engine.time().time() < until) engine.frame(step);
    }
    // Runs the whole number of frames nearest to `span`, whatever the game clock does meanwhile.
    void seconds(double span) {
        for (long i = 0, n = std::lround(span / frameTime); i < n; ++i) engine.frame(frameTime);
    }
    double now() const { return engine.time().time(); }

    // The ids of the trace events of one kind ("sound", "voice", "music"), in order.
    static std::vector<int> ids(const char* kind) {
        std::vector<int> out;
        for (const platform::TraceEvent& e : platform::engine().trace().events())
            if (e.kind == kind) out.push_back(e.data.value("id", -1));
        return out;
    }
    static std::vector<int> sounds() { return ids("sound"); }
    static std::vector<int> voices() { return ids("voice"); }
    static std::vector<int> music() { return ids("music"); }
    // Game times of the trace events of one kind with the given id, in order.
    static std::vector<double> times(const char* kind, int id) {
        std::vector<double> out;
        for (const platform::TraceEvent& e : platform::engine().trace().events())
            if (e.kind == kind && e.data.value("id", -1) == id) out.push_back(e.time);
        return out;
    }
    static std::vector<double> soundTimes(int id) { return times("sound", id); }
    static size_t count(const char* kind, int id) { return times(kind, id).size(); }
    // How often the game reported `event` ("ChestOpening", "ShowLevelFailedDialog").
    static int count(const std::string& event) {
        int n = 0;
        for (const platform::TraceEvent& e : platform::engine().trace().events())
            if (e.kind == "game" && e.data.value("event", "") == event) ++n;
        return n;
    }
    static void clearTrace() { platform::engine().trace().clear(); }
    // Trace position, and the sound, music and voice-over requests since then ("sound:0", "music:2").
    static size_t mark() { return platform::engine().trace().events().size(); }
    static std::vector<std::string> audio(size_t from = 0) {
        std::vector<std::string> out;
        const auto& events = platform::engine().trace().events();
        for (size_t i = from; i < events.size(); ++i) {
            const auto& e = events[i];
            if (e.kind == "sound" || e.kind == "music" || e.kind == "voice")
                out.push_back(e.kind + ":" + std::to_string(e.data["id"].template get<int>()));
        }
        return out;
    }
    // How often the preferences were written to the save file since `from`.
    static size_t saves(size_t from = 0) {
        size_t n = 0;
        const auto& events = platform::engine().trace().events();
        for (size_t i = from; i < events.size(); ++i) n += events[i].kind == "pref_save";
        return n;
    }

    static bool shown(const platform::ObjectRef& object) { return platform::shown(object); }

  private:
    bool quietLog_;
};

// A clip's name, length and wrap: the lengths a test's rules are built around, not the content's.
struct ClipShape {
    const char* name;
    float length;
    platform::WrapMode wrap;
};
inline void addClips(platform::AnimationPlayer& animation, std::initializer_list<ClipShape> clips) {
    for (const ClipShape& c : clips) animation.addClip(platform::AnimationClip(c.name, c.length, c.wrap));
}

// A strike: the child `limb` of the animated model swings from `rest` out to `reach` by 40 % of the
// clip and back to `rest` by its end, so that its trigger touches what stands in front.
inline std::shared_ptr<platform::AnimationClip> swingClip(const ClipShape& shape, const char* limb,
                                                          platform::Vec3 rest, platform::Vec3 reach) {
    auto clip = std::make_shared<platform::AnimationClip>(shape.name, shape.length, shape.wrap);
    clip->track(limb).position(0, rest).position(shape.length * 0.4f, reach).position(shape.length, rest);
    return clip;
}

}  // namespace test_support
