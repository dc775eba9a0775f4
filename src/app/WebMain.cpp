// The torchtomb program in the browser. The page (src/frontends/web/shell/page.js) sets up the canvas
// and its events, then starts one session through the functions below: the game itself, with the
// player's progress kept in the browser's storage, or a scripted run (a scenario, or the bot on a
// level) at the headless frame time, which keeps its preferences in memory unless the page's own code
// asks otherwise. The browser calls the frame once per animation frame.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/GameRecording.h"
#include "app/GameScenes.h"
#include "app/GameSnapshot.h"
#include "app/ReplayFiles.h"
#include "app/ScriptedRun.h"
#include "frontends/web/WebHost.h"
#include "hud/HUD.h"
#include "platform/ads/AdOverlay.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiRect.h"
#include "state/GameConstants.h"

// clang-format off
// Tells the page what happened: "ready", "startup" (a step of the start, for its breakdown),
// "home-interactive", "mute-fits", "done", "error".
EM_JS(void, tt_tell_page, (const char* kind, const char* json), {
    if (Module.ttEvent) Module.ttEvent(UTF8ToString(kind), JSON.parse(UTF8ToString(json)));
});
// With noopener the browser hands back no window, so there is nothing to tell a blocked link by.
EM_JS(void, tt_open_link, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });
// The player's replays are kept in the browser's storage beside the preferences, one entry a file (its
// bytes in base64): storing one copies the file's bytes there; restoring puts every kept file back
// into the folder, where the recording and the page find them.
EM_JS(void, tt_keep_replay, (const char* path), {
    try {
        const name = UTF8ToString(path);
        const bytes = FS.readFile(name);
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        window.localStorage.setItem("torchtomb:" + name, btoa(text));
    } catch (e) {
        console.log("replays: the browser did not keep " + UTF8ToString(path) + ": " + (e && e.name));
    }
});
EM_JS(void, tt_restore_replays, (const char* folder), {
    try {
        const dir = UTF8ToString(folder);
        const prefix = "torchtomb:" + dir + "/";
        for (let i = 0; i < window.localStorage.length; ++i) {
            const key = window.localStorage.key(i);
            if (!key.startsWith(prefix) || !key.endsWith(".ttreplay")) continue;
            const text = atob(window.localStorage.getItem(key));
            const bytes = new Uint8Array(text.length);
            for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
            FS.mkdirTree(dir);
            FS.writeFile(key.substring("torchtomb:".length), bytes);
        }
    } catch (e) {
        console.log("replays: the browser's kept replays cannot be read: " + (e && e.name));
    }
});
// clang-format on

namespace {

// The player's progress in the browser's storage (entries named after this folder).
constexpr const char* kSaveFolder = "/torchtomb";
constexpr const char* kTracePath = "/run/trace.jsonl";
// A scripted run's replay, where the page reads it when the run is done.
constexpr const char* kReplayPath = "/run/replay.ttreplay";
constexpr double kLongestFrame = 0.1;  // a stalled tab is no leap in the game
// A fast scripted run computes frames for this long per animation frame, and shows one now and then:
// drawing a phone's screen in software costs more than many frames of the game.
constexpr double kFastRunBudgetMs = 40;
constexpr double kFastRunShowEveryMs = 500;

void tell(const char* kind, const nlohmann::json& data = nlohmann::json::object()) {
    tt_tell_page(kind, data.dump().c_str());
}

struct Session {
    // One of the two: the game, or a scripted run with its own engine.
    std::unique_ptr<platform::Engine> game;
    std::unique_ptr<app::ScriptedRun> run;
    std::unique_ptr<platform::Replay> replay;  // the replay a scripted run plays, if any
    std::unique_ptr<web::WebHost> host;
    std::unique_ptr<app::GameRecording> recording;  // the game's own session, recorded
    double frameTime = 1.0 / 60.0;
    bool fast = false;
    bool over = false;
    double lastFrameMs = -1;
    double lastShownMs = -1e9;
    bool homeSeen = false;
    bool homeSceneSeen = false;  // its first frame is done
    uint64_t playSeenAt = 0;     // the frame the home scene's Play button was first seen reachable
    int muteFits = -1;
    int fieldFocused = 0;
    uint64_t frames = 0;
    double cpuMs = 0;  // of the run's frames, drawing excluded where they are not shown

    platform::Engine& engine() { return game ? *game : run->engine(); }
};

std::unique_ptr<Session> session;
int canvasWidth = 1, canvasHeight = 1;
float insets[4] = {0, 0, 0, 0};
std::string answer;  // the last query's answer, read by the page at once

bool createContext(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    // At two device pixels per CSS pixel the edges are fine without multisampling, which costs a
    // phone (and a software renderer) a good share of its fill.
    // clang-format off
    attributes.antialias = EM_ASM_INT({ return (window.devicePixelRatio || 1) < 2 ? 1 : 0; });
    attributes.preserveDrawingBuffer = EM_ASM_INT({ return Module.ttReadBack ? 1 : 0; });
    // clang-format on
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        error = "this browser has no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    return true;
}

EM_BOOL onContextLost(int, const void*, void*) {
    if (session && session->host) session->host->contextLost();
    return EM_TRUE;  // the browser may give it back
}

EM_BOOL onContextRestored(int, const void*, void*) {
    std::string error;
    if (session && session->host && !session->host->contextRestored(error))
        tell("error", {{"message", error}});
    return EM_TRUE;
}

// Whether a touch at the button's centre would reach it (nothing lies over it).
bool reachable(platform::Ui& ui, platform::Button& button) {
    platform::Object& object = button.object();
    return ui.hitTest(object.getComponent<platform::UiRect>()->screenRect().center()) == &object;
}

// Shows the page's mute button only where it covers nothing: not over a level's own controls.
void reportMuteFits(Session& s) {
    if (s.frames % 10 != 0) return;
    const int fits = s.engine().ui().findShownButton("PauseGame") ? 0 : 1;
    if (fits == s.muteFits) return;
    s.muteFits = fits;
    tell("mute-fits", {{"fits", fits == 1}});
}

// The page keeps the phone's keyboard open while a field of the game has the focus.
void reportFieldFocus(Session& s) {
    const int focused = s.engine().ui().focusedField() ? 1 : 0;
    if (focused == s.fieldFocused) return;
    s.fieldFocused = focused;
    tell("field-focus", {{"focused", focused == 1}});
}

// The start's steps after the renderer's: the first frame done, the home scene's first frame done
// (`inHome`: the frame just run was the home scene's).
void reportStartup(Session& s, bool inHome) {
    if (s.homeSeen) return;
    if (s.frames == 1) tell("startup", {{"step", "first frame"}});
    if (!s.homeSceneSeen && inHome) {
        s.homeSceneSeen = true;
        tell("startup", {{"step", "home scene"}});
    }
}

void reportHomeInteractive(Session& s) {
    if (s.homeSeen) return;
    platform::Ui& ui = s.engine().ui();
    platform::Button* play = ui.findShownButton("Play");
    if (!play || !play->interactable) return;
    // A scene swapped in at the end of a frame has not run its start-ups yet: the menu counts once it
    // is still there a frame later.
    if (!reachable(ui, *play)) {
        s.playSeenAt = 0;
        return;
    }
    if (s.playSeenAt == 0) {
        s.playSeenAt = s.frames;
        return;
    }
    s.homeSeen = true;
    tell("home-interactive", {{"frame", s.engine().frameCount()}});
}

void finishRun(Session& s) {
    s.over = true;
    headless::ScenarioResult result = s.run->finish();
    nlohmann::json done = {{"exitStatus", s.run->exitStatus(result)},
                           {"error", result.error},
                           {"failedSteps", result.failedSteps},
                           {"snapshot", result.snapshot},
                           {"frames", s.frames},
                           {"cpuMs", s.cpuMs},
                           {"seed", s.run->seed()}};
    if (LevelBot* bot = s.run->bot())
        done["bot"] = {
            {"summary", bot->summary()},     {"complete", bot->outcome() == LevelBot::Outcome::Complete},
            {"startedAt", bot->startedAt()}, {"endedAt", bot->endedAt()},
            {"fuelLeft", bot->fuelLeft()},   {"healthLeft", bot->healthLeft()}};
    // Every scripted run is recorded: the page can keep it, or play it on the desktop.
    if (platform::Replay* recorded = s.run->recording()) {
        app::finishRecording(*recorded);
        std::string error;
        if (recorded->write(kReplayPath, error)) done["replay"] = kReplayPath;
    }
    if (const platform::ReplayPlayer* player = s.run->player())
        done["replayed"] = {{"frames", player->framesPlayed()},
                            {"of", s.replay->frameCount()},
                            {"recorded", s.replay->outcome}};
    tell("done", done);
}

void scriptedFrames(Session& s) {
    const double begun = emscripten_get_now();
    for (;;) {
        if (!s.run->betweenFrames()) {
            finishRun(s);
            return;
        }
        const double before = emscripten_get_now();
        const bool last = !s.fast || before - begun > kFastRunBudgetMs;
        // Fast runs show the frame that ends a batch, at most every half second.
        const bool show = !s.fast || (last && before - s.lastShownMs > kFastRunShowEveryMs);
        if (show) s.lastShownMs = before;
        s.host->frame(s.frameTime, show);
        s.cpuMs += emscripten_get_now() - before;
        ++s.frames;
        if (last) return;
    }
}

EM_BOOL onAnimationFrame(double nowMs, void*) {
    if (!session || session->over) return EM_TRUE;
    Session& s = *session;
    if (s.run) {
        scriptedFrames(s);
        return EM_TRUE;
    }
    const double seconds =
        s.lastFrameMs < 0 ? 1.0 / 60.0 : std::clamp((nowMs - s.lastFrameMs) / 1000.0, 0.0, kLongestFrame);
    s.lastFrameMs = nowMs;
    const bool inHome = !s.homeSeen && s.engine().scenes().activeSceneName() == GameConstants::Home_Screen;
    const double before = emscripten_get_now();
    s.host->frame(seconds);
    s.cpuMs += emscripten_get_now() - before;
    ++s.frames;
    reportStartup(s, inHome);
    reportHomeInteractive(s);
    reportMuteFits(s);
    reportFieldFocus(s);
    if (s.game->application().quitRequested()) {
        s.over = true;
        tell("quit");
    }
    return EM_TRUE;
}

// Sets up the canvas, the host and the loop for a new session; false (and the page told) on failure.
bool begin(std::unique_ptr<Session> s, bool withSound) {
    s->host = std::make_unique<web::WebHost>(s->engine(), withSound);
    if (s->run) s->host->runFrame = [run = s->run.get()](double seconds) { run->frame(seconds); };
    std::string error;
    if (!s->host->startRenderer(error)) {
        tell("error", {{"message", "the renderer cannot start: " + error}});
        return false;
    }
    s->host->resize(canvasWidth, canvasHeight, insets[0], insets[1], insets[2], insets[3]);
    session = std::move(s);
    return true;
}

web::WebHost* host() {
    return session && session->host ? session->host.get() : nullptr;
}

nlohmann::json rectOf(platform::Object& object) {
    const platform::ScreenRect r = object.getComponent<platform::UiRect>()->screenRect();
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// The page's questions, each with its answer (a session is running).
nlohmann::json stateAnswer(const nlohmann::json&) {
    platform::Engine& engine = session->engine();
    return {{"scene", engine.scenes().activeSceneName()},
            {"gameState", GameConstants::currentGameState},
            {"unlockedLevel", engine.preferences().getInt("unlockedLevel", 0)},
            {"frames", session->frames},
            {"cpuMs", session->cpuMs},
            {"time", engine.time().time()},
            {"width", canvasWidth},
            {"height", canvasHeight},
            {"drawing", session->host && session->host->hasContext()},
            {"player", app::GameSnapshot::player(engine)}};
}

nlohmann::json buttonAnswer(const nlohmann::json& q) {
    platform::Button* button =
        session->engine().ui().findShownButton(q.value("operation", ""), q.value("name", ""));
    if (!button) return {{"shown", false}};
    platform::Object& object = button->object();
    nlohmann::json children = nlohmann::json::array();  // what it shows: a level's lock, a marker
    for (size_t i = 0; i < object.childCount(); ++i)
        if (object.child(i)->activeInHierarchy()) children.push_back(object.child(i)->name());
    return {{"shown", true},
            {"interactable", button->interactable},
            {"reachable", reachable(session->engine().ui(), *button)},
            {"rect", rectOf(object)},
            {"showing", std::move(children)}};
}

nlohmann::json joystickAnswer(const nlohmann::json&) {
    platform::Joystick* stick = session->engine().ui().shownJoystick();
    return stick ? nlohmann::json{{"shown", true}, {"rect", rectOf(stick->object())}}
                 : nlohmann::json{{"shown", false}};
}

nlohmann::json traceAnswer(const nlohmann::json&) {
    platform::Trace& trace = session->engine().trace();
    nlohmann::json events = nlohmann::json::array();
    for (const platform::TraceEvent& e : trace.events()) events.push_back(e.line());
    trace.clear();
    return {{"events", std::move(events)}};
}

struct Question {
    std::string_view name;
    nlohmann::json (*answer)(const nlohmann::json& question);
};
constexpr Question kQuestions[] = {
    {"state", stateAnswer},
    {"button", buttonAnswer},
    {"joystick", joystickAnswer},
    {"trace", traceAnswer},
};

// Starts a scripted session (a scenario's, or a replay's): links are recorded, not opened.
int beginScripted(std::unique_ptr<Session> s) {
    s->run->engine().application().setUrlMode(platform::Application::UrlMode::Record);
    if (!begin(std::move(s), false)) return 2;
    if (!session->run->start()) {
        finishRun(*session);
        return headless::kExitBadInput;
    }
    return 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int tt_init() {
    std::string error;
    if (!createContext(error)) {
        tell("error", {{"message", error}, {"noWebGL2", true}});
        return 2;
    }
    tell("startup", {{"step", "context"}});
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, onContextRestored);
    emscripten_request_animation_frame_loop(onAnimationFrame, nullptr);
    return 0;
}

// The game: progress in the browser's storage, links to new tabs, the simulated ads' panels.
EMSCRIPTEN_KEEPALIVE int tt_start_game(int traceInMemory) {
    auto s = std::make_unique<Session>();
    const platform::EngineConfig config;
    s->game = std::make_unique<platform::Engine>(config);
    platform::Engine& engine = *s->game;
    // Without storage (a private window) the progress lives in memory, and the log says so once.
    engine.preferences().open(kSaveFolder);
    app::registerGameScenes(engine);
    engine.application().setUrlMode(platform::Application::UrlMode::Launch);
    engine.application().setUrlLauncher([](const std::string& url) {
        tt_open_link(url.c_str());
        return true;
    });
    platform::AdOverlay::create(engine);
    engine.trace().setKeepInMemory(traceInMemory != 0);
    // "Watch how" on the level-failed dialog: the bot plays the level in a page of its own (a scripted
    // run from the address, one frame a screen refresh, its progress in memory); the game stays here.
    HUD::watchHow = [](int level, int explorer) {
        const std::string watch = "?level=" + std::to_string(level) +
                                  "&explorer=" + std::to_string(explorer) + "&bot=1&pace=frame&seed=7";
        tt_open_link(watch.c_str());
    };
    // The person's game is recorded as the window's is, its replays kept in the browser's storage.
    const std::string replays = std::string(kSaveFolder) + "/replays";
    tt_restore_replays(replays.c_str());
    s->recording = std::make_unique<app::GameRecording>(engine, replays, "");
    platform::Replay& replay = s->recording->replay();
    replay.start = platform::Replay::Start::Game;
    replay.seed = config.seed;
    replay.saved = engine.preferences().values();
    replay.scene = GameConstants::PlugIn_Screen;
    replay.explorer = "0";
    replay.adOverlay = true;
    s->recording->written = [](const std::string& path) { tt_keep_replay(path.c_str()); };
    app::GameRecording* recording = s->recording.get();
    if (!begin(std::move(s), true)) return 2;
    tell("startup", {{"step", "renderer"}});
    session->host->runFrame = [recording](double seconds) { recording->frame(seconds); };
    session->engine().scenes().loadScene(GameConstants::PlugIn_Screen);
    return 0;
}

// A scripted run of the scenario file at `path`: at `frameTime`, `fast` as the frames can be computed
// or one per animation frame, the bot playing its level when `bot`. Its preferences stay in memory
// unless `keepProgress` (only the page's own code asks for that; a link never does).
EMSCRIPTEN_KEEPALIVE int tt_start_scripted(const char* path, int keepProgress, int bot, double frameTime,
                                           int fast) {
    HUD::watchHow = nullptr;  // a scripted run plays as it does natively, where it has no such button
    headless::Scenario scenario;
    std::string error;
    if (!headless::Scenario::load(path, scenario, error)) {
        tell("done", {{"exitStatus", headless::kExitBadInput}, {"error", error}});
        return headless::kExitBadInput;
    }
    app::ScriptedRun::Options options;
    options.frameTime = frameTime > 0 && frameTime <= 1 ? frameTime : headless::kDefaultFrameTime;
    options.tracePath = kTracePath;
    options.saveDir = keepProgress ? kSaveFolder : "";
    options.bot = bot != 0;
    options.record = true;
    auto s = std::make_unique<Session>();
    s->run = std::make_unique<app::ScriptedRun>(scenario, options);
    s->frameTime = options.frameTime;
    s->fast = fast != 0;
    return beginScripted(std::move(s));
}

// Plays the replay at `path` (a scripted run's, from this page or the desktop program) as a scripted
// run, `fast` as the frames can be computed or one per animation frame.
EMSCRIPTEN_KEEPALIVE int tt_start_replay(const char* path, int fast) {
    HUD::watchHow = nullptr;  // as a scripted run
    auto replay = std::make_unique<platform::Replay>();
    std::string error;
    const bool read = app::loadReplay(path, *replay, error);
    if (read && replay->start == platform::Replay::Start::Game)
        error =
            "replay " + std::string(path) + ": a run of the game in the window plays in the desktop program";
    if (!error.empty()) {
        tell("done", {{"exitStatus", headless::kExitBadInput}, {"error", error}});
        return headless::kExitBadInput;
    }
    app::ScriptedRun::Options options;
    options.seed = replay->seed;
    options.frameTime = replay->step;
    options.tracePath = kTracePath;
    options.replay = replay.get();
    auto s = std::make_unique<Session>();
    s->run = std::make_unique<app::ScriptedRun>(app::replayScenario(*replay), options);
    s->replay = std::move(replay);
    s->frameTime = options.frameTime;
    s->fast = fast != 0;
    return beginScripted(std::move(s));
}

EMSCRIPTEN_KEEPALIVE void tt_resize(int width, int height, float left, float right, float bottom, float top) {
    canvasWidth = width;
    canvasHeight = height;
    insets[0] = left;
    insets[1] = right;
    insets[2] = bottom;
    insets[3] = top;
    if (web::WebHost* h = host()) h->resize(width, height, left, right, bottom, top);
}

EMSCRIPTEN_KEEPALIVE void tt_pointer(int kind, int id, float x, float y) {
    if (web::WebHost* h = host()) h->pointer(kind, id, x, y);
}

EMSCRIPTEN_KEEPALIVE void tt_key(const char* code, int down, int repeat) {
    if (web::WebHost* h = host()) h->key(code, down != 0, repeat != 0);
}

EMSCRIPTEN_KEEPALIVE void tt_text(const char* utf8) {
    if (web::WebHost* h = host()) h->text(utf8);
}

EMSCRIPTEN_KEEPALIVE void tt_page_hidden(int hidden) {
    web::WebHost* h = host();
    if (!h) return;
    // The page may not come back (a closed tab is hidden first): the run so far is the last run, as
    // when the window closes. The pause that follows goes into the recording's next frame.
    if (hidden && session->recording) session->recording->close();
    h->pageHidden(hidden != 0);
}

EMSCRIPTEN_KEEPALIVE void tt_pad(int connected, int buttons, float x, float y) {
    if (web::WebHost* h = host()) h->pad(connected != 0, buttons, x, y);
}

EMSCRIPTEN_KEEPALIVE void tt_back() {
    if (web::WebHost* h = host()) h->back();
}

EMSCRIPTEN_KEEPALIVE void tt_set_muted(int muted) {
    if (web::WebHost* h = host(); h && h->audio()) h->audio()->setMuted(muted != 0);
}

// The keyboard a touch at (x, y) should open: -1 when it is on no text field, else the field's type.
EMSCRIPTEN_KEEPALIVE int tt_field_keyboard_at(float x, float y) {
    if (!session) return -1;
    platform::Object* hit = session->engine().ui().hitTest({x, y});
    platform::InputField* field = hit ? hit->getComponent<platform::InputField>() : nullptr;
    return field ? static_cast<int>(field->keyboardType) : -1;
}

// Answers the page's (and the browser tests') questions as JSON: {"q": "state"}, {"q": "button",
// "operation": ..., "name": ...}, {"q": "joystick"}, {"q": "trace"} (the events since the last ask).
EMSCRIPTEN_KEEPALIVE const char* tt_query(const char* question) {
    nlohmann::json q = nlohmann::json::parse(question, nullptr, false);
    nlohmann::json a = nlohmann::json::object();
    const std::string what = q.is_object() ? q.value("q", "") : "";
    const Question* known = nullptr;
    for (const Question& candidate : kQuestions)
        if (what == candidate.name) known = &candidate;
    if (!session)
        a["error"] = "no session";
    else if (known)
        a = known->answer(q);
    else
        a["error"] = "unknown question";
    answer = a.dump();
    return answer.c_str();
}

}  // extern "C"

int main() {
    // The scripted runs' trace file lives in the page's memory; the page reads it when a run is done.
    ::mkdir("/run", 0755);
    platform::Log::line("torchtomb: the browser build is up");
    tell("ready");
    return 0;
}
