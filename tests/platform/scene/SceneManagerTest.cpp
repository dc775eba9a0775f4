// Scene loads: synchronous swaps at the end of the frame, asynchronous builds with progress and held
// activation, persistent objects, and unknown names.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/scene/SceneManager.h"

using namespace platform;

namespace {
// Drives scene loads by stepping an engine frame by frame and looking up objects by name to see
// which scene is present. Requests only take effect inside a frame call, so the tests check state
// both before and after stepping. Two small scenes are registered through a shared helper: one
// builds its object at once, the other queues its work as steps, which lets a background load
// spread over frames.
constexpr double kFrame = 1.0 / 60;

// Registers "A" (one object) and "B" (three staged build steps, one object each).
void registerScenes(Engine& engine) {
    engine.scenes().registerScene("A", [](SceneBuild& b) { b.engine().createObject("InA"); });
    engine.scenes().registerScene("B", [](SceneBuild& b) {
        // A queued step can run after this loop has ended, so it copies the index and holds a
        // reference to the engine itself, not to the build object.
        for (int i = 0; i < 3; ++i)
            b.step([&e = b.engine(), i] { e.createObject("InB" + std::to_string(i)); });
    });
}

// Counts matching log events in the trace of the current global engine, so a test's engine must be
// alive and its trace kept in memory before the logging starts.
int logLines(const std::string& needle) {
    int n = 0;
    for (const auto& e : platform::engine().trace().events())
        if (e.kind == "log" && e.data.dump().find(needle) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST(SceneManagerTest, SynchronousLoadSwapsAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Engine engine;
    registerScenes(engine);
    engine.scenes().loadScene("A");
    engine.frame(kFrame);
    Object& keeper = engine.createObject("Keeper");
    engine.keepAcrossScenes(keeper);
    // The reference turns false once its object is destroyed, which lets the test ask about the
    // old object after the swap; a plain pointer would dangle.
    ObjectRef inA(engine.find("InA"));
    ASSERT_TRUE(inA);

    engine.scenes().loadScene("B");
    EXPECT_TRUE(inA) << "the old scene stays until the end of the frame";
    engine.frame(kFrame);
    EXPECT_FALSE(inA);
    // InB2 comes from the last of the three steps, so finding it shows that a synchronous load
    // runs the staged steps to their end within one frame.
    EXPECT_NE(engine.find("InB2"), nullptr);
    EXPECT_EQ(engine.find("Keeper"), &keeper);
    EXPECT_EQ(engine.scenes().activeSceneName(), "B");
}

// The old scene's top-level objects leave together: the kept ones stay in their order before the new
// scene's, and nothing destroyed is left among the roots.
TEST(SceneManagerTest, AnUnloadKeepsThePersistentRootsInOrderAndDropsTheRest) {
    Engine engine;
    engine.scenes().registerScene("Many", [](SceneBuild& b) {
        for (int i = 0; i < 300; ++i) b.engine().createObject("Stone" + std::to_string(i));
    });
    registerScenes(engine);
    engine.scenes().loadScene("Many");
    engine.frame(kFrame);
    // The kept objects lie near the start, in the middle and at the very end of the 300 roots, so
    // a removal that reorders or skips entries shows up in the list below.
    for (const char* name : {"Stone7", "Stone150", "Stone299"}) engine.keepAcrossScenes(*engine.find(name));

    engine.scenes().loadScene("A");
    engine.frame(kFrame);
    std::vector<std::string> roots;
    for (const Object* o : engine.roots()) roots.push_back(o->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Stone7", "Stone150", "Stone299", "InA"}));
}

TEST(SceneManagerTest, AsynchronousLoadReportsProgressAndWaitsForActivation) {
    Engine engine;
    registerScenes(engine);
    engine.scenes().loadScene("A");
    engine.frame(kFrame);

    auto load = engine.scenes().loadSceneInBackground("B");
    // Set before the first frame, since a load left free to activate could swap scenes as soon as
    // its steps are done.
    load->allowSceneActivation = false;
    float last = -1;
    // Ten frames leave ample room for three steps, so the load is finished building and only held
    // back when the loop ends.
    for (int i = 0; i < 10; ++i) {
        engine.frame(kFrame);
        EXPECT_GE(load->progress(), last);
        last = load->progress();
        EXPECT_NE(engine.find("InA"), nullptr) << "the old scene keeps running, frame " << i;
        EXPECT_EQ(engine.find("InB0"), nullptr) << "staged objects are not in the scene yet";
    }
    // A held load stops at 0.9; the last tenth is reached only by activation, so waiting for 1
    // while holding it would never end.
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());

    load->allowSceneActivation = true;
    engine.frame(kFrame);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    EXPECT_EQ(engine.find("InA"), nullptr);
    EXPECT_NE(engine.find("InB1"), nullptr);
}

TEST(SceneManagerTest, UnknownSceneLogsOneLineAndTheCurrentSceneStays) {
    Log::setQuiet(true);
    Engine engine;
    engine.trace().setKeepInMemory(true);
    registerScenes(engine);
    engine.scenes().loadScene("A");
    engine.frame(kFrame);

    engine.scenes().loadScene("Nowhere");
    engine.frame(kFrame);
    auto load = engine.scenes().loadSceneInBackground("Nowhere");
    engine.frame(kFrame);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine.scenes().activeSceneName(), "A");
    EXPECT_NE(engine.find("InA"), nullptr);
    // One line from the synchronous request and one from the background request make 2.
    EXPECT_EQ(logLines("Scene 'Nowhere' is not registered; staying in 'A'"), 2);
    // The quiet setting is shared beyond this engine, so it is put back for the tests that follow.
    Log::setQuiet(false);
}
