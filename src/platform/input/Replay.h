// A run of the game as its inputs: the seed, how it began (a scene, or a level with an explorer), the
// saved progress it began from, and for every frame its time and what came in before it: the device
// input the front end fed (keys, text, pointers), the widgets' presses, drags and releases from code
// (a scenario's steps, the bot), and the screen's size when it changed. The engine is deterministic
// for a seed and the frame times, so a fresh engine begun the same way and fed the same frames plays
// the same run to the same end.
//
// On disk a replay is a few KB: frames without input and with the same time are stored as one run.
// The file begins with a magic and a format number and ends with a checksum; it names the version of
// the game that made it and carries a hash of the level file it was played on, so that a damaged file,
// one from another version of the game, or one of a level that has changed since is refused with a
// message that says which.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace platform {

class Engine;

struct ReplayAct {
    enum class Kind : uint8_t { Device, Press, Drag, Release, Screen };
    Kind kind = Kind::Device;
    Input::Raw device;       // Device: a key, text, a pointer, all let go
    std::string operation;   // Press: the operation...
    std::string objectName;  // ...and the object's name, if given
    Vec2 offset{0, 0};       // Drag: the joystick's offset from its rest point
    int width = 0;           // Screen: the new size in pixels
    int height = 0;
};

struct ReplayFrame {
    uint32_t steps = 1;  // the frame's time in the replay's steps
    std::vector<ReplayAct> acts;
};

struct Replay {
    static constexpr std::string_view kMagic = "TTREPLAY";
    static constexpr uint8_t kFormat = 1;

    // How the run began: as a scripted run does (its scene live before the first frame), or as the
    // game in the window or the page does (its first scene loaded before the first frame, live after it).
    enum class Start : uint8_t { Scripted, Game };

    std::string gameVersion;  // of the game that recorded it
    uint32_t seed = 0;
    Start start = Start::Scripted;
    std::string scene;     // the first scene; empty when the run began in a level (startLevel)
    int startLevel = -1;   // the level the run began in, 0 up; -1: it began at the scene
    std::string explorer;  // the explorer it began with, as --explorer and scenarios write it
    int level = -1;        // the level played (whose file's hash is kept), 0 up; -1: none
    uint64_t levelHash = 0;
    double step = 1.0 / 60.0;  // a frame's time is a whole number of steps
    int screenWidth = 0;
    int screenHeight = 0;
    bool adOverlay = false;  // the ad networks' panel was up (a person's run in the window)
    std::map<std::string, int, std::less<>> saved;         // the saved progress before the run
    std::vector<std::pair<std::string, int>> preferences;  // set as the run began (a scenario's)
    std::string ads;                                       // a scenario's ad settings, JSON; empty: none
    std::string levelFile;  // the file every level was built from instead of the game's own; empty: none
    std::vector<ReplayFrame> frames;
    // How the recorded run ended, for the one who watches: "level 3 complete" and its time of play.
    std::string outcome;
    double playSeconds = 0;

    size_t frameCount() const { return frames.size(); }

    std::string encode() const;
    // False with `error` saying why: not a replay at all, damaged, or from another version of the
    // game than `gameVersionHere`.
    static bool decode(std::string_view bytes, std::string_view gameVersionHere, Replay& out,
                       std::string& error);
    bool write(const std::string& path, std::string& error) const;
    static bool read(const std::string& path, std::string_view gameVersionHere, Replay& out,
                     std::string& error);

    // The hash a replay keeps of its level file (64-bit FNV-1a of the bytes).
    static uint64_t hash(std::string_view bytes);
};

// Records the run of one engine: the front end calls frame() in place of the engine's own frame.
// Between frames it listens for the widgets' acts from code; what code does inside a frame is the
// game's own and plays again by itself.
class ReplayRecorder {
  public:
    // `step`: a frame's time is stored as a whole number of these (a scripted run's fixed frame time;
    // a fraction of a second for the window's clock, the rest carried on to the next frame).
    ReplayRecorder(Engine& engine, double step);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // The frame's input is taken as the engine would latch it, and the engine runs one frame of
    // about `seconds` (exactly, when it is the step).
    void frame(double seconds);
    Replay& replay() { return replay_; }

  private:
    Engine& engine_;
    Replay replay_;
    std::vector<ReplayAct> codeActs_;
    bool inFrame_ = false;
    double carry_ = 0;
    int width_ = 0, height_ = 0;
};

// Plays a replay on an engine begun as the replay says (the caller begins it): frame() in place of
// the engine's own frame. The live device input is dropped; a back key in it asks to stop.
class ReplayPlayer {
  public:
    ReplayPlayer(Engine& engine, const Replay& replay);

    // The next recorded frame; false once there is none left.
    bool frame();
    bool done() const { return next_ >= replay_.frames.size(); }
    size_t framesPlayed() const { return next_; }
    // The live input held a back key press since playing began (who watches in the window may leave).
    bool stopAsked() const { return stopAsked_; }

  private:
    Engine& engine_;
    const Replay& replay_;
    size_t next_ = 0;
    int width_ = 0, height_ = 0;
    bool stopAsked_ = false;
};

}  // namespace platform
