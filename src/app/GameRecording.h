// A person's own game, recorded from its first frame, in the window and in the page alike.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Replay.h"

namespace app {

// A window's or page's frame time is kept as a whole number of these (the rest carried on to the next
// frame), so that a replay stores each frame's time in a byte or two; a 60 Hz display's frames are 16
// of them.
constexpr double kClockStep = 1.0 / 960.0;

// The player's own run, recorded from its first frame: when a level ends, the run so far is written to
// `folder` as last-run.ttreplay, and a win in less time than the level's best so far also as
// best-level-NN.ttreplay. The run so far is the last run when the window closes (or the page is
// hidden), too. `written` is told each file's path once it is written.
class GameRecording {
  public:
    GameRecording(platform::Engine& engine, std::string folder, std::string levelFile);

    platform::Replay& replay() { return recorder_.replay(); }

    // Runs the engine's frame in its place, recording its input.
    void frame(double seconds);
    // The window closed (or the page went away): the run so far is the last run, if a level was played
    // in it and not written since.
    void close();
    // Called with each file's path once it is written (the page keeps its storage in step this way).
    std::function<void(const std::string&)> written;

  private:
    void levelOver(bool won);
    void write(const std::string& name);

    platform::Engine& engine_;
    platform::ReplayRecorder recorder_;
    std::string folder_;
    std::string levelFile_;
    std::string scene_;
    int state_ = -1;
    double levelSince_ = 0;
    size_t written_ = 0;
};

}  // namespace app
