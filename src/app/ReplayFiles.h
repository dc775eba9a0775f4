// The game's side of replays, shared by the program and the page: the hash of a replay's level file,
// reading a replay with its checks (this version of the game, the level as it was), the scenario a
// replay of a scripted run begins as, and the outcome of a run's level in words.
#pragma once

#include <cstdint>
#include <string>

#include "frontends/headless/Scenario.h"
#include "platform/input/Replay.h"

namespace app {

// Of the level file the run used, else of the game's own file of that level; 0 when the run played
// no level or the file cannot be read.
uint64_t levelHash(const std::string& levelFile, int level);
// Reads the replay at `path`; false with `error` (naming the file) when it is damaged, from another
// version of the game, or of a level that has changed since.
bool loadReplay(const std::string& path, platform::Replay& replay, std::string& error);
// The start of a replayed scripted run: its scene or level, its preferences and ad settings, no steps
// and no time limit (the replay's frames end it).
headless::Scenario replayScenario(const platform::Replay& replay);
// "level 3 complete", "level 3 failed", "level 3 left unfinished"; empty for no level.
std::string levelOutcome(int level);
// Fills in what a finished recording says of itself: the game's version, the level played (a run
// begun at a scene names the level it went on to), its hash and how it ended.
void finishRecording(platform::Replay& replay);

}  // namespace app
