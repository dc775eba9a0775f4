// Engines on threads: each thread has its own current engine, so two engines playing at once on two
// threads keep to their own objects, references, sequences, tweens, physics and traces, and each plays
// exactly as it would alone. On one thread, engines may end in any order and the current engine is
// always one that still runs.
#include <gtest/gtest.h>

#include <barrier>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tweens.h"

using platform::Engine;
using platform::Object;
using platform::Vec3;

namespace {

constexpr platform::TraceKind kProbe{"probe"};
constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 1200;

// A gate that takes in the sparks flying at it: each one's name and registry slot go to the trace.
class Gate : public platform::ComponentOf<Gate> {
  public:
    void onEnterTrigger(platform::Collider& other) override {
        Object& spark = other.owner();
        engine().trace().record(kProbe, [&] {
            return nlohmann::json{{"gate", spark.name()}, {"slot", spark.handle().index}};
        });
        engine().destroy(spark);
    }
};

// Sends a spark at the gate every few frames from a random place, raises a lamp with a tween in a
// timed sequence, counts in the preferences and says once that it began.
class Spawner : public platform::ComponentOf<Spawner> {
  public:
    platform::ObjectRef spark;  // the template
    platform::ObjectRef lamp;
    platform::ObjectRef last;  // the spark sent last, while it flies
    Spawner() { setTicks(platform::tick::kUpdate); }
    void visitRefs(platform::RefVisitor& visitor) override {
        visitor(spark);
        visitor(lamp);
        visitor(last);
    }
    void start() override {
        platform::Log::once("spawner.began", "spawner: sparks fly");
        startSequence(Raise());
    }
    void update() override {
        // The engine reached from game code is the one running this component, on every thread.
        if (&platform::engine() != &engine())
            engine().trace().record(kProbe, [] { return nlohmann::json{{"wrongEngine", true}}; });
        if (last) ++flying_;
        if (++frames_ % 7 != 0 || !spark) return;
        const Vec3 from(engine().random().range(-2.f, 2.f), 0, 0);
        Object& sent = engine().instantiate(*spark, from, platform::identityRotation());
        sent.setName("Spark" + std::to_string(++sent_));
        sent.getComponent<platform::Rigidbody>()->setVelocity(Vec3(0, 0, engine().random().range(4.f, 9.f)));
        last = sent;
        engine().preferences().setInt("sparks", sent_);
    }

  private:
    platform::Sequence Raise() {
        for (int i = 0;; ++i) {
            co_await platform::waitSeconds(0.25 + 0.05 * engine().random().range(0, 4));
            if (!lamp) co_return;
            platform::TweenArgs args;
            args.value.y = engine().random().range(0.f, 3.f);
            args.duration = 0.4f;
            engine().tweens().moveTo(*lamp, std::move(args));
            engine().trace().record(kProbe, [&] {
                return nlohmann::json{{"raise", i}, {"flying", flying_}};
            });
        }
    }
    int frames_ = 0, sent_ = 0, flying_ = 0;
};

// Builds the scene on the calling thread's new engine, plays it and returns its trace as lines.
std::vector<std::string> play(uint32_t seed, std::barrier<>* together = nullptr) {
    platform::EngineConfig config;
    config.seed = seed;
    Engine engine(config);
    engine.trace().setKeepInMemory(true);
    Object& spark = engine.createTemplate("Spark");
    spark.addComponent<platform::SphereCollider>(0.2f);
    spark.addComponent<platform::Rigidbody>().gravity = false;
    Object& gate = engine.createObject("Gate");
    gate.setPosition(Vec3(0, 0, 6));
    gate.addComponent<platform::BoxCollider>(Vec3(8, 2, 0.5f), true);
    gate.addComponent<Gate>();
    Object& lamp = engine.createObject("Lamp");
    Spawner& spawner = engine.createObject("Spawner").addComponent<Spawner>();
    spawner.spark = spark;
    spawner.lamp = lamp;
    if (together) together->arrive_and_wait();
    for (int i = 0; i < kFrames; ++i) engine.frame(kFrame);
    std::vector<std::string> lines;
    for (const platform::TraceEvent& e : engine.trace().events()) lines.push_back(e.line().dump());
    return lines;
}

}  // namespace

TEST(EngineThreadsTest, TwoEnginesOnTwoThreadsEachPlayAsTheyWouldAlone) {
    platform::Log::setQuiet(true);
    const uint32_t seeds[2] = {11, 2024};
    std::vector<std::string> alone[2];
    for (int i = 0; i < 2; ++i) {
        // Each reference is played alone on a thread of its own: a thread starts with fresh registries.
        std::thread([&, i] { alone[i] = play(seeds[i]); }).join();
        const std::string all = [&] {
            std::string s;
            for (const std::string& line : alone[i]) s += line + "\n";
            return s;
        }();
        // The scene does what it is meant to, so that the comparison below compares something.
        EXPECT_NE(all.find("\"gate\":\"Spark1\""), std::string::npos);
        EXPECT_NE(all.find("\"kind\":\"tween_end\""), std::string::npos);
        EXPECT_NE(all.find("\"kind\":\"pref_set\""), std::string::npos);
        EXPECT_NE(all.find("spawner: sparks fly"), std::string::npos);
        EXPECT_EQ(all.find("wrongEngine"), std::string::npos);
    }
    ASSERT_NE(alone[0], alone[1]);

    std::vector<std::string> together[2];
    bool currentAfterwards[2] = {true, true};
    std::barrier<> start(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            together[i] = play(seeds[i], &start);
            currentAfterwards[i] = Engine::hasCurrent();
        });
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("seed " + std::to_string(seeds[i]));
        EXPECT_EQ(together[i], alone[i]);
        EXPECT_FALSE(currentAfterwards[i]) << "the thread's engine is gone, yet it is still current";
    }
    EXPECT_FALSE(Engine::hasCurrent()) << "an engine of another thread became this thread's";
    platform::Log::setQuiet(false);
}

TEST(EngineCurrentTest, EnginesEndingInAnyOrderLeaveARunningOneCurrent) {
    // Three engines made in order 0, 1, 2, ended in every order: after each end the current engine
    // is the one made last among those still running.
    const std::vector<std::vector<int>> orders = {{2, 1, 0}, {0, 1, 2}, {1, 0, 2},
                                                  {1, 2, 0}, {0, 2, 1}, {2, 0, 1}};
    for (const std::vector<int>& order : orders) {
        SCOPED_TRACE(testing::PrintToString(order));
        std::unique_ptr<Engine> engines[3];
        for (auto& e : engines) {
            e = std::make_unique<Engine>();
            EXPECT_EQ(&Engine::current(), e.get());
        }
        for (int gone : order) {
            engines[gone].reset();
            Engine* newest = nullptr;
            for (auto& e : engines)
                if (e) newest = e.get();
            ASSERT_EQ(Engine::hasCurrent(), newest != nullptr);
            if (newest) {
                EXPECT_EQ(&Engine::current(), newest);
            }
        }
    }
}

TEST(EngineCurrentTest, AScopeAndAFrameMakeTheirEngineCurrentForTheirLength) {
    Engine older;
    Engine newer;
    Engine* seen = nullptr;
    class Looker : public platform::ComponentOf<Looker> {
      public:
        Engine** seen = nullptr;
        Looker() { setTicks(platform::tick::kUpdate); }
        void update() override { *seen = &platform::engine(); }
    };
    older.createObject("Looker").addComponent<Looker>().seen = &seen;
    older.frame(kFrame);
    EXPECT_EQ(seen, &older);  // the frame's engine, though another was made later
    EXPECT_EQ(&Engine::current(), &newer);
    {
        const Engine::Scope scope(older);
        EXPECT_EQ(&Engine::current(), &older);
    }
    EXPECT_EQ(&Engine::current(), &newer);
}
