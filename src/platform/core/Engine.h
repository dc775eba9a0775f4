// The engine: owns the scene's objects and the engine's systems and runs the frame, in this order:
//  1 input   2 start hooks   3 physics steps (fixed 0.02 s: physics-step hooks, then collision)
//  4 navigation agents   5 update hooks   6 due timed sequences   7 tweens and animation
//  8 late update hooks   9 the front end draws   10 end-of-frame sequences
//  11 destroyed objects released; a requested scene change happens here.
// An engine runs on the thread that made it, and is that thread's current engine (Engine::current(),
// engine() for short) from its construction to its destruction; so several engines can run at once,
// one per thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Tag.h"
#include "platform/core/Time.h"
#include "platform/sequence/SequenceScheduler.h"

namespace platform {

class Physics;
class Navigation;
class AnimationSystem;
class Tweens;
class AudioSystem;
class Ui;
class Input;
class SceneManager;
class PreferenceStore;
class Application;
class AdNetworks;
class Camera;
class Trace;

// What a front end does inside the frame: draw after the late updates (step 9).
class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual void draw(Engine& engine) = 0;
};

struct EngineConfig {
    uint32_t seed = 5489u;
    int maxPhysicsStepsPerFrame = 5;
};

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine of the calling thread: the one made last on it that still runs, or the one
    // a Scope names, or the one whose frame is running. Asking on a thread without one stops the program.
    static Engine& current();
    static bool hasCurrent();

    // Makes `engine` the calling thread's current engine for the scope's life; the one before comes
    // back after it. The engine's frame and its teardown hold one, so that hooks always reach the
    // engine that runs them.
    class Scope {
      public:
        explicit Scope(Engine& engine);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Engine* outer_;
    };

    // Objects. A new scene object is active; when its parent is active in the hierarchy, or it is a
    // root, its components' created/enabled hooks run as soon as components are added and it is
    // activated. Builders create objects inactive and activate them when complete.
    Object& createObject(std::string name, Object* parent = nullptr, bool active = true);
    // A template lives outside the scene: no hook runs on it and no find sees it. A persistent one
    // survives scene loads (shared templates built on first use).
    Object& createTemplate(std::string name, Object* parent = nullptr, bool persistent = false);
    // Deep copy of `original` (a template or a scene object) into the scene at a world pose. References
    // inside the copied hierarchy are remapped to the copy; references outside it are kept.
    Object& instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
    Object& instantiate(const Object& original) {
        return instantiate(original, original.position(), original.rotation());
    }
    // Removes the object and its children at once from every find, trigger test and hook; memory is
    // released at the end of the frame.
    void destroy(Object& object);
    void destroy(Object* object) {
        if (object) destroy(*object);
    }
    // Keeps a root object (and its children) across scene loads.
    void keepAcrossScenes(Object& object);

    // Finds see only scene objects that are active in the hierarchy.
    Object* find(std::string_view name) const;
    Object* findTagged(Tag tag) const;
    std::vector<Object*> findAllTagged(Tag tag) const;
    const std::vector<Object*>& roots() const { return roots_; }
    size_t objectCount() const { return objects_.size(); }

    // One frame; `realDeltaTime` is unscaled (the front end clamps it, headless runs pass a fixed one).
    void frame(double realDeltaTime);
    void setPresenter(Presenter* presenter) { presenter_ = presenter; }

    // What this engine's run reports (docs/trace.md); off until a front end or a test turns it on.
    Trace& trace() { return *trace_; }
    const Trace& trace() const { return *trace_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    SequenceScheduler& sequences() { return sequences_; }
    Physics& physics() { return *physics_; }
    Navigation& navigation() { return *navigation_; }
    AnimationSystem& animation() { return *animation_; }
    Tweens& tweens() { return *tweens_; }
    AudioSystem& audio() { return *audio_; }
    Ui& ui() { return *ui_; }
    Input& input() { return *input_; }
    SceneManager& scenes() { return *scenes_; }
    PreferenceStore& preferences() { return *preferences_; }
    Application& application() { return *application_; }
    AdNetworks& adNetworks() { return *adNetworks_; }

    // The scene's main camera: the first enabled camera tagged "MainCamera", else the first camera.
    Camera* mainCamera() const;
    void registerCamera(Camera* camera);
    void unregisterCamera(Camera* camera);

    // The tag of this name, for a name read from text (a level file, a scenario); the code names its
    // tags as constants (Tag.h). The engine keeps the first name it meets for each tag value: a second
    // name with the same value is a fault that stops the game with both names, here, in setTag and in
    // the finds. Its name is readable while this engine lives.
    Tag tag(std::string_view name);

    // Scene changes (used by SceneManager): objects built while staging stay outside the scene until
    // the staged scene is swapped in at the end of a frame.
    void beginStaging();
    void endStaging();
    void swapInStagedScene();
    void discardStaged();
    bool staging() const { return staging_; }

    uint64_t frameCount() const { return time_.frameCount(); }

    // True the first time this engine is asked about `key` (Log::once: each run says a thing once,
    // whatever other engines have said).
    bool firstTime(std::string_view key);

  private:
    friend class Object;
    friend class Component;

    Object& newObject(std::string name, Object* parent, bool active, bool asTemplate);
    void attachComponent(Object& owner, std::unique_ptr<Component> component);
    void onActiveChanged(Object& object);
    void activateTree(Object& object);
    void deactivateTree(Object& object);
    void enableComponent(Component& c);
    void disableComponent(Component& c);
    void destroyTree(Object& object);
    void indexObject(Object& object);
    void unindexObject(Object& object);
    void renameObject(Object& object, std::string name);
    void retagObject(Object& object, Tag tag);
    // The scene objects of one name or of one tag, in the order they joined (a renamed or retagged
    // object joins again, at the end). Each object knows its place, so that leaving only empties the
    // place; the list closes up once half of it is empty. So unloading a scene takes a time in
    // proportion to its objects.
    struct ObjectList {
        std::vector<Object*> objects;  // null: a place left
        size_t left = 0;               // places left
        bool empty() const { return objects.size() == left; }
    };
    static void join(ObjectList& list, Object& object, uint32_t Object::*place);
    static void leave(ObjectList& list, Object& object, uint32_t Object::*place);
    // The tag's index entry; a name other than the one first met for its value stops the game.
    struct TagEntry {
        std::string_view name;
        ObjectList objects;
    };
    TagEntry& tagEntry(Tag tag);
    const TagEntry* findTagEntry(Tag tag) const;
    void setParent(Object& object, Object* parent);
    void addTick(Component& c, int kind);
    void removeTick(Component& c, int kind);
    void runTicks(int kind);
    void runStartPass();
    void compactTicks();
    void releaseDestroyed();
    void unloadScene();
    void tearDown();

    Time time_;
    Random random_;
    EngineConfig config_;
    SequenceScheduler sequences_;
    std::unique_ptr<Trace> trace_;  // first made and last gone: every other system may record
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Navigation> navigation_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<AdNetworks> adNetworks_;
    Presenter* presenter_ = nullptr;

    std::vector<std::unique_ptr<Object>> objects_;    // every live object, in no particular order
    std::vector<std::unique_ptr<Object>> graveyard_;  // destroyed this frame, released at its end
    std::vector<Object*> roots_;                      // scene root objects in creation order
    std::vector<Object*> templates_;                  // root templates
    std::vector<Object*> staged_;                     // objects built for a scene not yet swapped in
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, ObjectList, NameHash, std::equal_to<>> byName_;
    std::unordered_map<uint64_t, TagEntry> byTag_;  // by tag value: the name met first, the objects
    std::deque<std::string> tagNames_;              // names of the tags made from text
    std::vector<Component*> ticks_[3];
    size_t tickHoles_[3] = {0, 0, 0};
    std::vector<Component*> startQueue_;
    std::vector<Camera*> cameras_;
    double physicsAccumulator_ = 0;
    bool staging_ = false;
    bool unloading_ = false;  // unloadScene: destroyed roots leave the root lists together
    std::set<std::string, std::less<>> saidOnce_;
    Engine* previous_ = nullptr;    // the thread's current engine when this one was made
    const void* thread_ = nullptr;  // identifies the thread that made the engine
};

// Shorthands for game code.
inline Engine& engine() {
    return Engine::current();
}
inline const Time& gameTime() {
    return Engine::current().time();
}

}  // namespace platform
