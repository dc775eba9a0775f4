// Scenes by name: a registry of builder functions, synchronous loads (the scene is replaced at the end
// of the frame) and asynchronous loads (built over several frames while the old scene keeps running,
// progress 0..1, activation allowed or held, a done flag). Persistent objects survive every load.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Engine;

// Handed to a scene builder. Work added with step() runs one piece per frame in an asynchronous
// load (and all at once in a synchronous one), so a large scene reports real progress.
class SceneBuild {
  public:
    Engine& engine() const { return engine_; }
    void step(std::function<void()> work) { steps_.push_back(std::move(work)); }

  private:
    friend class SceneManager;
    explicit SceneBuild(Engine& engine) : engine_(engine) {}
    Engine& engine_;
    std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class AsyncSceneLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return name_; }
    bool failed() const { return failed_; }

  private:
    friend class SceneManager;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
  public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // The scene is replaced at the end of this frame. Unknown names: one log line, the scene stays.
    void loadScene(std::string_view name);
    // Built over the next frames; swapped in at the end of the frame in which it is complete and
    // activation is allowed. An unknown name gives a load that never completes (and a log line).
    std::shared_ptr<AsyncSceneLoad> loadSceneInBackground(std::string_view name);
    const std::string& activeSceneName() const { return active_; }

    // Step 11 of the frame.
    void endOfFrame();

  private:
    bool knownOrLog(std::string_view name) const;
    void startBuild(const std::string& name);
    void runStep();

    Engine& engine_;
    std::unordered_map<std::string, SceneBuilder> builders_;
    std::string active_;
    std::string pendingSync_;
    std::shared_ptr<AsyncSceneLoad> async_;
    std::unique_ptr<SceneBuild> build_;
    size_t nextStep_ = 0;
    size_t totalSteps_ = 0;
};

}  // namespace platform
