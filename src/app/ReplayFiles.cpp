/*
 * Ties a replay to the exact bytes of the level it was made on, and turns it back into a scenario
 * to run. finishRecording() settles the level first, then stores its hash; loadReplay() hashes the
 * level again and refuses the replay if the two differ.
 */
#include "app/ReplayFiles.h"

#include <fstream>
#include <iterator>

#include "BuildSettings.h"
#include "scenes/GameContent.h"
#include "scenes/LevelBuilder.h"
#include "state/GameConstants.h"

namespace app {

uint64_t levelHash(const std::string& levelFile, int level) {
    // A level file given by path is hashed even when the level is -1.
    if (level < 0 && levelFile.empty()) return 0;
    std::ifstream file(levelFile.empty() ? GameContent::file(LevelBuilder::levelPath(level)) : levelFile,
                       std::ios::binary);
    if (!file) return 0;
    // Read in binary, so the hash covers the bytes as stored.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return platform::Replay::hash(bytes);
}

bool loadReplay(const std::string& path, platform::Replay& replay, std::string& error) {
    if (!platform::Replay::read(path, build_settings::kGameVersion, replay, error)) return false;
    if (levelHash(replay.levelFile, replay.level) != replay.levelHash) {
        error = "replay " + path + ": " +
                (replay.levelFile.empty() ? "level " + std::to_string(replay.level)
                                          : "the level file " + replay.levelFile) +
                " has changed since the replay was made; it would not play the same";
        return false;
    }
    return true;
}

headless::Scenario replayScenario(const platform::Replay& replay) {
    headless::Scenario scenario;
    // Goes by startLevel, not level: a run begun at a scene may have level 3 filled in afterwards,
    // yet must begin at its scene again.
    if (replay.startLevel >= 0 && replay.scene.empty()) {
        scenario.level = replay.startLevel;
        scenario.explorer = replay.explorer;
    } else {
        scenario.scene = replay.scene;
    }
    scenario.preferences = replay.preferences;
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    if (!replay.ads.empty()) scenario.ads = nlohmann::json::parse(replay.ads, nullptr, false);
    scenario.levelFile = replay.levelFile;
    scenario.timeLimit = 1e9;
    return scenario;
}

// Reads the live game state, so it must be called before another level changes it.
std::string levelOutcome(int level) {
    if (level < 0) return "";
    const std::string what = "level " + std::to_string(level);
    switch (GameConstants::currentGameState) {
        case GameConstants::Level_Success:
            return what + " complete";
        case GameConstants::Level_Failed:
            return what + " failed";
        default:
            return what + " left unfinished";
    }
}

void finishRecording(platform::Replay& replay) {
    replay.gameVersion = build_settings::kGameVersion;
    // A run that never reached play keeps -1, and so gets an empty outcome.
    if (replay.level < 0 && GameConstants::currentGameState >= GameConstants::Level_Play)
        replay.level = GameConstants::currentLevel;
    replay.levelHash = levelHash(replay.levelFile, replay.level);
    replay.outcome = levelOutcome(replay.level);
}

}  // namespace app
