/*
 * Records a run as its input and plays it back as the same engine frames. The recorder stands in
 * for the caller of Engine::frame: it rounds each frame's time to whole steps, stores the acts and
 * device events that came before it, then runs the frame with the rounded time. The player gives
 * the engine the same acts, queue and time. Between the two, encode and decode turn a Replay into
 * compact bytes and back. The bytes name no fields, so writing and reading calls must match in
 * order and type.
 */
#include "platform/input/Replay.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"

namespace platform {

namespace {

// The bits of a value as another type of the same size (the browser's library has no std::bit_cast).
template <typename To, typename From>
To bitsAs(From from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// --- the bytes: little-endian, whole numbers as base-128 varints (signed ones zigzagged) ---
class Writer {
  public:
    void byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void varint(uint64_t v) {
        // Seven bits go out at a time, lowest first, and the top bit says that more follow: 300
        // becomes 0xAC 0x02. The cast drops the bits above the byte.
        while (v >= 0x80) {
            byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<uint8_t>(v));
    }
    // Zigzag keeps small negatives short: 3 becomes 6 and -3 becomes 5, where a plain -3 would
    // fill ten bytes.
    void signedVarint(int64_t v) { varint((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Stored as raw bits, so the value read back is the very same one, without rounding.
    void f32(float f) { fixed(bitsAs<uint32_t>(f), 4); }
    void f64(double d) { fixed(bitsAs<uint64_t>(d), 8); }
    void text(std::string_view s) {
        varint(s.size());
        out_.append(s);
    }
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

// Reads what Writer wrote. A failure is remembered in ok_ and never undone, and bytes past the end
// read as zero, so a caller may read a whole group of fields and test ok() once. at_ never passes
// the end, which keeps in_.size() - at_ from wrapping.
class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ >= in_.size(); }
    uint8_t byte() {
        if (at_ >= in_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<uint8_t>(in_[at_++]);
    }
    uint64_t varint() {
        uint64_t v = 0;
        // Ten groups of seven bits cover 64 bits, so a number that runs on past ten bytes is
        // refused. Past the end byte() gives 0, which has no top bit and ends the loop.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = byte();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;
        return 0;
    }
    int64_t signedVarint() {
        const uint64_t v = varint();
        return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    uint64_t fixed(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(byte()) << (8 * i);
        return v;
    }
    float f32() { return bitsAs<float>(static_cast<uint32_t>(fixed(4))); }
    double f64() { return bitsAs<double>(fixed(8)); }
    std::string text() {
        const uint64_t n = varint();
        if (!ok_ || n > in_.size() - at_) {
            ok_ = false;
            return {};
        }
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    // A count of things of at least one byte each cannot be more than the bytes left.
    uint64_t count() {
        const uint64_t n = varint();
        if (n > in_.size() - at_) ok_ = false;
        return ok_ ? n : 0;
    }

  private:
    std::string_view in_;
    size_t at_ = 0;
    bool ok_ = true;
};

uint32_t checksum(std::string_view bytes) {
    uint32_t h = 2166136261u;
    for (char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

void writeAct(Writer& w, const ReplayAct& act) {
    w.byte(static_cast<uint8_t>(act.kind));
    switch (act.kind) {
        case ReplayAct::Kind::Device: {
            const Input::Raw& raw = act.device;
            w.byte(static_cast<uint8_t>(raw.kind));
            switch (raw.kind) {
                case Input::Raw::Kind::KeyDown:
                case Input::Raw::Kind::KeyRepeat:
                case Input::Raw::Kind::KeyUp:
                    w.byte(static_cast<uint8_t>(raw.key));
                    break;
                case Input::Raw::Kind::Text:
                    w.text(raw.text);
                    break;
                case Input::Raw::Kind::Pointer:
                    w.byte(static_cast<uint8_t>(raw.pointer.phase));
                    w.signedVarint(raw.pointer.id);
                    w.f32(raw.pointer.position.x);
                    w.f32(raw.pointer.position.y);
                    break;
                case Input::Raw::Kind::ReleaseAll:
                    break;
                case Input::Raw::Kind::Pad:
                    w.byte(raw.pad.connected ? 1 : 0);
                    w.fixed(raw.pad.buttons, 2);
                    w.f32(raw.pad.stick.x);
                    w.f32(raw.pad.stick.y);
                    break;
            }
            break;
        }
        case ReplayAct::Kind::Press:
            w.text(act.operation);
            w.text(act.objectName);
            break;
        case ReplayAct::Kind::Drag:
            w.f32(act.offset.x);
            w.f32(act.offset.y);
            break;
        case ReplayAct::Kind::Release:
            break;
        case ReplayAct::Kind::Screen:
            w.varint(static_cast<uint64_t>(act.width));
            w.varint(static_cast<uint64_t>(act.height));
            break;
    }
}

// Fills act from the bytes, refusing numbers outside their enum before they are cast. The upper
// bounds name Screen and Pad, so a kind numbered above them is refused until the bound moves.
// False can leave act half filled; decode then gives up the whole replay.
bool readAct(Reader& r, ReplayAct& act) {
    const uint8_t kind = r.byte();
    if (kind > static_cast<uint8_t>(ReplayAct::Kind::Screen)) return false;
    act.kind = static_cast<ReplayAct::Kind>(kind);
    switch (act.kind) {
        case ReplayAct::Kind::Device: {
            Input::Raw& raw = act.device;
            const uint8_t device = r.byte();
            if (device > static_cast<uint8_t>(Input::Raw::Kind::Pad)) return false;
            raw.kind = static_cast<Input::Raw::Kind>(device);
            switch (raw.kind) {
                case Input::Raw::Kind::KeyDown:
                case Input::Raw::Kind::KeyRepeat:
                case Input::Raw::Kind::KeyUp: {
                    const uint8_t key = r.byte();
                    if (key == 0 || key >= kKeyCount) return false;
                    raw.key = static_cast<Key>(key);
                    break;
                }
                case Input::Raw::Kind::Text:
                    raw.text = r.text();
                    break;
                case Input::Raw::Kind::Pointer: {
                    const uint8_t phase = r.byte();
                    if (phase > static_cast<uint8_t>(PointerEvent::Phase::Up)) return false;
                    raw.pointer.phase = static_cast<PointerEvent::Phase>(phase);
                    raw.pointer.id = static_cast<int>(r.signedVarint());
                    raw.pointer.position.x = r.f32();
                    raw.pointer.position.y = r.f32();
                    break;
                }
                case Input::Raw::Kind::ReleaseAll:
                    break;
                case Input::Raw::Kind::Pad:
                    raw.pad.connected = r.byte() != 0;
                    raw.pad.buttons = static_cast<uint16_t>(r.fixed(2));
                    raw.pad.stick.x = r.f32();
                    raw.pad.stick.y = r.f32();
                    break;
            }
            break;
        }
        case ReplayAct::Kind::Press:
            act.operation = r.text();
            act.objectName = r.text();
            break;
        case ReplayAct::Kind::Drag:
            act.offset.x = r.f32();
            act.offset.y = r.f32();
            break;
        case ReplayAct::Kind::Release:
            break;
        case ReplayAct::Kind::Screen:
            act.width = static_cast<int>(r.varint());
            act.height = static_cast<int>(r.varint());
            break;
    }
    return r.ok();
}

template <typename Values>
void writeValues(Writer& w, const Values& values) {
    w.varint(values.size());
    for (const auto& [key, value] : values) {
        w.text(key);
        w.signedVarint(value);
    }
}

// Reads pairs until the count is met or a read fails. The count is limited to the bytes left, so
// damage cannot make the loop run on for billions of empty pairs.
template <typename Values>
bool readValues(Reader& r, Values& values) {
    const uint64_t n = r.count();
    for (uint64_t i = 0; i < n && r.ok(); ++i) {
        std::string key = r.text();
        const int value = static_cast<int>(r.signedVarint());
        values.insert(values.end(), {std::move(key), value});
    }
    return r.ok();
}

}  // namespace

uint64_t Replay::hash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (char c : bytes) {
        h ^= static_cast<uint8_t>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Puts the header fields, saved values and frames in a fixed order that decode follows. The game
// version comes right after the format, so decode can turn away another version's replay before it
// reads fields that may differ.
std::string Replay::encode() const {
    Writer w;
    w.bytes().append(kMagic);
    w.byte(kFormat);
    w.text(gameVersion);
    w.fixed(seed, 4);
    w.byte(static_cast<uint8_t>(start));
    w.text(scene);
    w.signedVarint(startLevel);
    w.text(explorer);
    w.signedVarint(level);
    w.fixed(levelHash, 8);
    w.f64(step);
    w.varint(static_cast<uint64_t>(screenWidth));
    w.varint(static_cast<uint64_t>(screenHeight));
    w.byte(adOverlay ? 1 : 0);
    writeValues(w, saved);
    writeValues(w, preferences);
    w.text(ads);
    w.text(levelFile);
    w.text(outcome);
    w.f64(playSeconds);
    // Frames as runs: a frame with input is a run of one; like frames without input share a run.
    w.varint(frames.size());
    for (size_t i = 0; i < frames.size();) {
        const ReplayFrame& f = frames[i];
        size_t run = 1;
        // Only frames with equal step counts and no acts join: 100 idle frames of one step become
        // the three numbers 100, 1, 0, one byte each.
        if (f.acts.empty())
            while (i + run < frames.size() && frames[i + run].acts.empty() &&
                   frames[i + run].steps == f.steps)
                ++run;
        w.varint(run);
        w.varint(f.steps);
        w.varint(f.acts.size());
        for (const ReplayAct& act : f.acts) writeAct(w, act);
        i += run;
    }
    w.fixed(checksum(w.bytes()), 4);
    return std::move(w.bytes());
}

// Rebuilds a replay, or says in error why it cannot. The tests go from coarse to fine, mark,
// format, checksum, version, then content, so the message names the first reason met. out is
// cleared at once and may hold part of a replay when this returns false.
bool Replay::decode(std::string_view bytes, std::string_view gameVersionHere, Replay& out,
                    std::string& error) {
    out = Replay{};
    if (bytes.size() < kMagic.size() + 1 + 4 || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "it is not a torchtomb replay";
        return false;
    }
    const uint8_t format = static_cast<uint8_t>(bytes[kMagic.size()]);
    // Tested before the checksum, since another format may sum its bytes differently or not at
    // all.
    if (format != kFormat) {
        error = "it is a replay of another kind (format " + std::to_string(format) +
                "; this game reads format " + std::to_string(kFormat) + ")";
        return false;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    if (checksum(body) != static_cast<uint32_t>(tail.fixed(4))) {
        error = "the replay is damaged (its checksum does not match)";
        return false;
    }
    Reader r(body.substr(kMagic.size() + 1));
    out.gameVersion = r.text();
    if (r.ok() && out.gameVersion != gameVersionHere) {
        error = "the replay was made by torchtomb " + out.gameVersion + " and this is torchtomb " +
                std::string(gameVersionHere) + "; it plays only on the version that made it";
        return false;
    }
    out.seed = static_cast<uint32_t>(r.fixed(4));
    const uint8_t start = r.byte();
    out.start = start == 1 ? Start::Game : Start::Scripted;
    out.scene = r.text();
    out.startLevel = static_cast<int>(r.signedVarint());
    out.explorer = r.text();
    out.level = static_cast<int>(r.signedVarint());
    out.levelHash = r.fixed(8);
    out.step = r.f64();
    out.screenWidth = static_cast<int>(r.varint());
    out.screenHeight = static_cast<int>(r.varint());
    out.adOverlay = r.byte() != 0;
    bool good = readValues(r, out.saved) && readValues(r, out.preferences);
    out.ads = r.text();
    out.levelFile = r.text();
    out.outcome = r.text();
    out.playSeconds = r.f64();
    const uint64_t frameCount = r.varint();
    // The step is multiplied into each frame's time on playback, so NaN, infinity, zero, negatives
    // and anything above a second are refused before any frame is read.
    good = good && start <= 1 && r.ok() && std::isfinite(out.step) && out.step > 0 && out.step <= 1;
    while (good && out.frames.size() < frameCount) {
        const uint64_t run = r.varint();
        ReplayFrame f;
        f.steps = static_cast<uint32_t>(r.varint());
        const uint64_t acts = r.count();
        for (uint64_t a = 0; a < acts && good; ++a) good = readAct(r, f.acts.emplace_back());
        // A run of 0 would bring the loop no nearer its end, a run longer than the frames still
        // due would overshoot the count, and encode never joins frames that have acts.
        if (!good || !r.ok() || run == 0 || run > frameCount - out.frames.size() ||
            (run > 1 && !f.acts.empty())) {
            good = false;
            break;
        }
        for (uint64_t k = 0; k < run; ++k) out.frames.push_back(f);
    }
    // Bytes left over mean the content was misread, even if each field looked right.
    if (!good || !r.ok() || !r.atEnd()) {
        error = "the replay is damaged (its content does not read as a replay)";
        return false;
    }
    return true;
}

bool Replay::write(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = encode();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open or to write stays failed, so this one test covers opening,
    // writing and flushing.
    if (!file.flush()) {
        error = "cannot write the replay " + path;
        return false;
    }
    return true;
}

bool Replay::read(const std::string& path, std::string_view gameVersionHere, Replay& out,
                  std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the replay " + path;
        return false;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!decode(bytes, gameVersionHere, out, error)) {
        error = "replay " + path + ": " + error;
        return false;
    }
    return true;
}

// --- recording ---

ReplayRecorder::ReplayRecorder(Engine& engine, double step) : engine_(engine) {
    replay_.step = step;
    // The starting size goes into the header and is also the last size seen, so only later changes
    // are recorded as Screen acts.
    width_ = replay_.screenWidth = engine.ui().screenWidth();
    height_ = replay_.screenHeight = engine.ui().screenHeight();
    replay_.seed = 0;
    engine.ui().setCodeActListener([this](const Ui::CodeAct& act) {
        // Acts made while the frame runs come out of that frame's own code and happen again on
        // playback; recorded too, they would happen twice.
        if (inFrame_) return;
        ReplayAct a;
        a.kind = act.kind == Ui::CodeAct::Kind::Press  ? ReplayAct::Kind::Press
                 : act.kind == Ui::CodeAct::Kind::Drag ? ReplayAct::Kind::Drag
                                                       : ReplayAct::Kind::Release;
        a.operation = act.operation;
        a.objectName = act.objectName;
        a.offset = act.offset;
        codeActs_.push_back(std::move(a));
    });
}

ReplayRecorder::~ReplayRecorder() {
    // The listener holds this recorder's address, so it must go before the recorder does, and the
    // engine must still be alive here.
    engine_.ui().setCodeActListener(nullptr);
}

// Runs one engine frame in the caller's place and records what led to it. Time is rounded to whole
// steps and the rest carried on: with a step of 0.01, a frame of 0.016 s runs 2 steps and carries
// -0.004, and the next 0.016 s makes 0.012, so 1 step with 0.002 left.
void ReplayRecorder::frame(double seconds) {
    ReplayFrame f;
    const double due = seconds + carry_;
    const double steps = std::max(0.0, std::round(due / replay_.step));
    f.steps = static_cast<uint32_t>(std::min(steps, 1e6));
    const double dt = f.steps * replay_.step;
    carry_ = due - dt;
    f.acts = std::move(codeActs_);
    codeActs_.clear();
    const Ui& ui = engine_.ui();
    if (ui.screenWidth() != width_ || ui.screenHeight() != height_) {
        width_ = ui.screenWidth();
        height_ = ui.screenHeight();
        ReplayAct a;
        a.kind = ReplayAct::Kind::Screen;
        a.width = width_;
        a.height = height_;
        f.acts.push_back(a);
    }
    // Copied before the engine's frame, which latches the queue and leaves it empty.
    for (const Input::Raw& raw : engine_.input().pending()) {
        ReplayAct a;
        a.device = raw;
        f.acts.push_back(std::move(a));
    }
    replay_.frames.push_back(std::move(f));
    inFrame_ = true;
    // The engine gets the rounded time, not seconds, because playback can only give it whole
    // steps.
    engine_.frame(dt);
    inFrame_ = false;
}

// --- playing ---

ReplayPlayer::ReplayPlayer(Engine& engine, const Replay& replay)
    : engine_(engine), replay_(replay), width_(replay.screenWidth), height_(replay.screenHeight) {}

// Acts on the interface are carried out at once in their recorded order, while device events are
// gathered and put in the queue together, so the engine's frame latches them as it did when
// recording.
bool ReplayPlayer::frame() {
    Input& input = engine_.input();
    // The live queue is searched for Escape before replacePending throws it away. Recorded Escapes
    // go in after this and so do not stop the playback.
    for (const Input::Raw& raw : input.pending())
        if (raw.kind == Input::Raw::Kind::KeyDown && raw.key == Key::Escape) stopAsked_ = true;
    if (done()) return false;
    const ReplayFrame& f = replay_.frames[next_++];
    std::vector<Input::Raw> device;
    Ui& ui = engine_.ui();
    for (const ReplayAct& act : f.acts) {
        switch (act.kind) {
            case ReplayAct::Kind::Device:
                device.push_back(act.device);
                break;
            case ReplayAct::Kind::Press:
                (void)ui.press(act.operation, act.objectName);
                break;
            case ReplayAct::Kind::Drag:
                if (Joystick* stick = ui.shownJoystick()) stick->drag(act.offset);
                break;
            case ReplayAct::Kind::Release:
                if (Joystick* stick = ui.shownJoystick()) stick->release();
                break;
            case ReplayAct::Kind::Screen:
                width_ = act.width;
                height_ = act.height;
                break;
        }
    }
    // Set on each played frame, with the header's size until a Screen act changes it, so the
    // recorded layout does not depend on the window it is played in.
    if (width_ > 0 && height_ > 0) ui.setScreenSize(width_, height_);
    input.replacePending(std::move(device));
    engine_.frame(f.steps * replay_.step);
    return true;
}

}  // namespace platform
