/*
 * Feeds each frame to the recorder and watches the global scene and game state for the start and
 * end of a level. A finished level is saved as the last run, and a win may also become that
 * level's best. Closing saves the last run again if frames were added since the last successful
 * write.
 */
#include "app/GameRecording.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/ReplayFiles.h"
#include "platform/core/Log.h"
#include "state/GameConstants.h"

#include "BuildSettings.h"

namespace app {

GameRecording::GameRecording(platform::Engine& engine, std::string folder, std::string levelFile)
    : engine_(engine),
      recorder_(engine, kClockStep),
      folder_(std::move(folder)),
      levelFile_(std::move(levelFile)) {}

void GameRecording::frame(double seconds) {
    recorder_.frame(seconds);
    if (GameConstants::Current_Scene != scene_) {
        scene_ = GameConstants::Current_Scene;
        if (scene_ == GameConstants::Game_Play_Screen) {
            levelSince_ = engine_.time().time();
            recorder_.replay().level = GameConstants::currentLevel;
        }
    }
    const int state = GameConstants::currentGameState;
    // Only a change of state counts, so a result that stays set for many frames ends the level
    // once.
    if (state != state_ && scene_ == GameConstants::Game_Play_Screen &&
        (state == GameConstants::Level_Success || state == GameConstants::Level_Failed))
        levelOver(state == GameConstants::Level_Success);
    state_ = state;
}

void GameRecording::close() {
    platform::Replay& replay = recorder_.replay();
    // Nothing to save when all frames are already on disk or no level number was set.
    if (written_ >= replay.frameCount() || replay.level < 0) return;
    replay.outcome = levelOutcome(replay.level);
    write("last-run.ttreplay");
}

void GameRecording::levelOver(bool won) {
    platform::Replay& replay = recorder_.replay();
    replay.level = GameConstants::currentLevel;
    replay.outcome = levelOutcome(replay.level);
    replay.playSeconds = engine_.time().time() - levelSince_;
    write("last-run.ttreplay");
    if (!won) return;
    char name[40];
    std::snprintf(name, sizeof name, "best-level-%02d.ttreplay", replay.level);
    platform::Replay best;
    std::string error;
    // The stored best stays only if it is readable, was played on the same level data and is no
    // slower: 41.5 s survives a new 41.5 s but yields to 40 s.
    if (platform::Replay::read(folder_ + "/" + name, build_settings::kGameVersion, best, error) &&
        best.levelHash == levelHash(levelFile_, replay.level) && best.playSeconds <= replay.playSeconds)
        return;
    write(name);
}

void GameRecording::write(const std::string& name) {
    if (folder_.empty()) return;
    platform::Replay& replay = recorder_.replay();
    replay.gameVersion = build_settings::kGameVersion;
    replay.levelHash = levelHash(levelFile_, replay.level);
    std::error_code failed;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(folder_, failed);
    std::string error;
    const std::string path = folder_ + "/" + name;
    if (!replay.write(path, error)) {
        platform::Log::line("replays: " + error);
        return;
    }
    written_ = replay.frameCount();
    if (written) written(path);
}

}  // namespace app
