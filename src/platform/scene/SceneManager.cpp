/*
 * Replaces the running scene at the end of a frame, building the new one in the engine's staging
 * area first. Load calls only note a request; endOfFrame acts on it, either building everything at
 * once or advancing a background load by one piece per frame. Both kinds share build_ and the step
 * counters, so only one build exists at a time and a synchronous request cancels a background one.
 */
#include "platform/scene/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TraceEvents.h"

namespace platform {

void SceneManager::registerScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::hasScene(std::string_view name) const {
    return builders_.count(std::string(name)) != 0;
}

bool SceneManager::knownOrLog(std::string_view name) const {
    if (hasScene(name)) return true;
    Log::line("Scene '" + std::string(name) + "' is not registered; staying in '" + active_ + "'");
    return false;
}

// The request is traced before the name is checked, so unknown names are recorded too. A second
// call in the same frame overwrites the first.
void SceneManager::loadScene(std::string_view name) {
    engine_.trace().record(events::kSceneLoad, [&] {
        return nlohmann::json{{"scene", name}, {"mode", "sync"}};
    });
    if (!knownOrLog(name)) return;
    pendingSync_ = std::string(name);
}

std::shared_ptr<AsyncSceneLoad> SceneManager::loadSceneInBackground(std::string_view name) {
    engine_.trace().record(events::kSceneLoad, [&] {
        return nlohmann::json{{"scene", name}, {"mode", "async"}};
    });
    auto load = std::make_shared<AsyncSceneLoad>();
    load->name_ = std::string(name);
    // Only the new handle fails; a background load already under way carries on.
    if (!knownOrLog(name)) {
        load->failed_ = true;
        return load;
    }
    // A newer request replaces one still being built.
    if (async_ && !async_->done_) {
        engine_.discardStaged();
        async_->failed_ = true;
    }
    async_ = load;
    build_.reset();
    return load;
}

void SceneManager::startBuild(const std::string& name) {
    build_ = std::unique_ptr<SceneBuild>(new SceneBuild(engine_));
    engine_.beginStaging();
    // Both load calls have checked the name and builders are never removed, so this lookup does
    // not insert an empty one.
    builders_[name](*build_);
    engine_.endStaging();
    nextStep_ = 0;
    totalSteps_ = build_->steps_.size();
}

void SceneManager::runStep() {
    engine_.beginStaging();
    // Steps may add further steps.
    build_->steps_[nextStep_++]();
    engine_.endStaging();
    totalSteps_ = build_->steps_.size();
}

void SceneManager::endOfFrame() {
    if (!pendingSync_.empty()) {
        std::string name;
        // Emptied before building, so a load requested by the builder itself waits for the next
        // frame.
        name.swap(pendingSync_);
        if (async_ && !async_->done_) {
            engine_.discardStaged();
            async_->failed_ = true;
            async_.reset();
        }
        startBuild(name);
        while (nextStep_ < totalSteps_) runStep();
        build_.reset();
        active_ = name;
        engine_.swapInStagedScene();
        engine_.trace().record(events::kSceneActive, [&] { return nlohmann::json{{"scene", name}}; });
        return;
    }
    if (!async_ || async_->done_ || async_->failed_) return;
    if (!build_) {
        startBuild(async_->name_);
    } else if (nextStep_ < totalSteps_) {
        runStep();
    }
    // Like the usual engines, progress stops at 0.9 until the scene may be activated.
    const float built =
        totalSteps_ == 0 ? 1.f : static_cast<float>(nextStep_) / static_cast<float>(totalSteps_);
    // With four steps the first frame only runs the builder and shows 0, then the next four show
    // 0.225, 0.45, 0.675 and 0.9. The swap can follow in that last frame; a scene without steps
    // can swap in its first.
    async_->progress_ = 0.9f * built;
    if (nextStep_ >= totalSteps_ && async_->allowSceneActivation) {
        auto load = async_;
        build_.reset();
        active_ = load->name_;
        engine_.swapInStagedScene();
        load->progress_ = 1.f;
        load->done_ = true;
        engine_.trace().record(events::kSceneActive, [&] { return nlohmann::json{{"scene", load->name_}}; });
    }
}

}  // namespace platform
