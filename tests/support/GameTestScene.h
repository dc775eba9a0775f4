// What every small game scene of the tests stands on: one engine, the game's shared state at its start
// values and the trace kept in memory for the scene's life, fixed-time frames, and readers of the trace.
// A scene derives from it and builds only its own objects.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"
#include "state/GameConstants.h"

namespace test_support {

struct SceneSetup {
    double frameTime = 0.02;  // one physics step per frame
    bool quietLog = false;    // for scenes whose faults the game reports on purpose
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

    static bool shown(const platform::ObjectRef& object) { return object && object->activeInHierarchy(); }

  private:
    bool quietLog_;
};

}  // namespace test_support
