// The page around the game: it sizes the canvas to the screen, turns the browser's pointers, keys
// and life events into the game's, plays the game's sound through Web Audio, keeps Back inside the
// game, and starts one session: the game, or a scripted run asked for by the address
// (?scenario=URL from this site only, or ?level=N&bot=1). window.torchtomb is its interface for the
// page's own code and the browser tests.
(function () {
  "use strict";

  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById("canvas");
  const safeArea = document.getElementById("safe-area");
  const muteButton = document.getElementById("mute");
  const field = document.getElementById("field");
  const loading = document.getElementById("loading");
  const progress = document.querySelector("#progress > div");

  const PointerKind = { down: 0, move: 1, up: 2, cancel: 3 };
  const KeyboardType = { NumberPad: 1, NumbersAndPunctuation: 2, Email: 3, Url: 4 };
  const RUN_FOLDER = "/run";
  const NO_WEBGL2 = "This browser cannot show the game: it needs WebGL 2, which is turned off or missing here. " +
                    "Try an up-to-date Chrome, Firefox, Edge or Safari, or turn on hardware acceleration.";
  const MAX_PIXEL_RATIO = 2;

  let resolveReady, resolveDone, resolveHome;
  const stepDone = (step) => {
    if (!(step in api.startup)) api.startup[step] = performance.now();
  };
  const api = (window.torchtomb = {
    ready: new Promise((r) => (resolveReady = r)),  // the program is up
    done: new Promise((r) => (resolveDone = r)),    // a scripted run ended: its result
    home: new Promise((r) => (resolveHome = r)),    // the home scene took its first touch
    trace: [],      // a scripted run's trace, event by event
    snapshot: null, // and its final snapshot
    result: null,
    log: [],
    startedAt: performance.now(),
    homeInteractiveMs: null,
    // The start, step by step: milliseconds from opening the address (as performance.now() counts)
    // to the end of each step: "script" (this page's script runs), "program" (the program is
    // downloaded, compiled and started), "context" (it has its drawing context), "renderer" (the
    // game's engine and renderer are up, the shaders compiled), "first frame", "home scene" (its
    // first frame), "interactive" (Play can be pressed).
    startup: {},
    session: null,  // "game" or "scripted"
    error: null,
  });

  stepDone("script");

  function showMessage(text) {
    loading.hidden = true;
    document.getElementById("message-text").textContent = text;
    document.getElementById("message").hidden = false;
  }

  // --- WebGL 2 -----------------------------------------------------------------------------------
  // A browser without the interface at all is told at once; one that has it but cannot make a
  // context (turned off, a blocked GPU) is told by the program when it tries.
  if (typeof window.WebGL2RenderingContext === "undefined") {
    api.error = "no-webgl2";
    showMessage(NO_WEBGL2);
    return;
  }

  // --- sound -------------------------------------------------------------------------------------
  // The context is made and resumed inside a touch or a key (the autoplay rule), and again after
  // the page comes back (phones suspend or "interrupt" it).
  const audio = {
    context: null,
    gain: null,
    next: 0,
    muted: localStorage.getItem("torchtomb.muted") === "1",
    wake() {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      if (!this.context) {
        try {
          this.context = new AudioContextType({ latencyHint: "interactive" });
        } catch (e) {
          return;
        }
        this.gain = this.context.createGain();
        this.gain.gain.value = this.muted ? 0 : 1;
        this.gain.connect(this.context.destination);
      }
      if (this.context.state !== "running" && !document.hidden) this.context.resume().catch(() => {});
    },
    sleep() {
      if (this.context && this.context.state === "running") this.context.suspend().catch(() => {});
    },
    rate() {
      return this.context ? this.context.sampleRate : 48000;
    },
    ahead() {
      if (!this.context || this.context.state !== "running") return -1;
      return Math.max(0, this.next - this.context.currentTime);
    },
    play(samples) {
      const c = this.context;
      const buffer = c.createBuffer(1, samples.length, c.sampleRate);
      buffer.copyToChannel(samples, 0);
      const source = c.createBufferSource();
      source.buffer = buffer;
      source.connect(this.gain);
      // Back to back, sample for sample; after a gap (a stall) start a little ahead of the clock.
      if (this.next < c.currentTime + 0.005) this.next = c.currentTime + 0.02;
      source.start(this.next);
      this.next += samples.length / c.sampleRate;
    },
    mute(muted) {
      this.muted = muted;
      localStorage.setItem("torchtomb.muted", muted ? "1" : "0");
      if (this.gain) this.gain.gain.value = muted ? 0 : 1;
      muteButton.classList.toggle("muted", muted);
      muteButton.setAttribute("aria-pressed", muted ? "true" : "false");
    },
  };
  muteButton.classList.toggle("muted", audio.muted);

  // --- the program -------------------------------------------------------------------------------
  const Module = (window.Module = {
    canvas,
    ttAudio: audio,
    // Tests read pixels back; players keep the faster buffer swap.
    ttReadBack: params.get("readback") === "1",
    print: (text) => {
      api.log.push(text);
      console.log(text);
    },
    // The game's log lines come this way; they are news, not warnings.
    printErr: (text) => {
      api.log.push(text);
      console.log(text);
    },
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) progress.style.width = Math.round((100 * Number(m[1])) / Number(m[2])) + "%";
    },
    ttEvent: onProgramEvent,
    onRuntimeInitialized: start,
  });

  function call(name, ...args) {
    return Module["_" + name](...args);
  }
  function withString(text, use) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(text, pointer, size);
    try {
      return use(pointer);
    } finally {
      Module._free(pointer);
    }
  }

  function query(question) {
    if (!api.session) return { error: "no session" };
    return JSON.parse(Module.UTF8ToString(withString(JSON.stringify(question), (q) => call("tt_query", q))));
  }
  api.query = query;
  api.state = () => query({ q: "state" });
  api.button = (operation, name) => query({ q: "button", operation, name: name || "" });
  // The game's trace since the last call (the game keeps one when the page was opened with ?trace=1).
  api.takeTrace = () => query({ q: "trace" }).events || [];
  // A button's rectangle in the page's CSS pixels (top-left origin), for real taps.
  api.buttonOnPage = (operation, name) => onPage(api.button(operation, name));
  api.joystickOnPage = () => onPage(query({ q: "joystick" }));
  // The replays of the player's own games that the browser keeps (last-run.ttreplay and the quickest
  // win of each level, best-level-NN.ttreplay), and one file's bytes, to save and play on the desktop
  // with `torchtomb --replay FILE`; null for a name not kept.
  const REPLAY_ENTRY = "torchtomb:/torchtomb/replays/";
  api.savedReplays = () => {
    const names = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const key = localStorage.key(i);
        if (key.startsWith(REPLAY_ENTRY) && key.endsWith(".ttreplay")) names.push(key.substring(REPLAY_ENTRY.length));
      }
    } catch (e) {
      // no storage for this page: nothing is kept
    }
    return names.sort();
  };
  api.savedReplay = (name) => {
    let text = null;
    try {
      text = localStorage.getItem(REPLAY_ENTRY + name);
    } catch (e) {
      text = null;
    }
    if (text === null) return null;
    const chars = atob(text);
    const bytes = new Uint8Array(chars.length);
    for (let i = 0; i < chars.length; ++i) bytes[i] = chars.charCodeAt(i);
    return bytes;
  };
  function onPage(b) {
    if (!b.shown) return null;
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width;
    const sy = box.height / canvas.height;
    const r = b.rect;
    return {
      x: box.left + r.x * sx,
      y: box.top + (canvas.height - r.y - r.height) * sy,
      width: r.width * sx,
      height: r.height * sy,
      interactable: b.interactable,
      reachable: b.reachable,
    };
  }
  api.setMuted = (muted) => {
    audio.mute(muted);
    if (api.session) call("tt_set_muted", muted ? 1 : 0);
  };

  function onProgramEvent(kind, data) {
    if (kind === "ready") {
      resolveReady();
    } else if (kind === "startup") {
      stepDone(data.step);
    } else if (kind === "home-interactive") {
      stepDone("interactive");
      api.homeInteractiveMs = performance.now() - api.startedAt;
      resolveHome(api.homeInteractiveMs);
    } else if (kind === "mute-fits") {
      muteButton.hidden = !data.fits || api.session !== "game";
    } else if (kind === "field-focus") {
      gameFieldFocused = data.focused;
      if (!data.focused) field.blur();
    } else if (kind === "done") {
      finishRun(data);
    } else if (kind === "error") {
      api.error = data.noWebGL2 ? "no-webgl2" : data.message;
      showMessage(data.noWebGL2 ? NO_WEBGL2 : "The game cannot start: " + data.message);
    } else if (kind === "quit") {
      showMessage("Thanks for playing. Close this page, or reload it to play again.");
    }
  }

  function finishRun(data) {
    try {
      const text = Module.FS.readFile(RUN_FOLDER + "/trace.jsonl", { encoding: "utf8" });
      api.trace = text.split("\n").filter((line) => line).map((line) => JSON.parse(line));
    } catch (e) {
      api.trace = [];
    }
    for (const event of api.trace) console.log("trace: " + JSON.stringify(event));
    // The run's replay: bytes the page may keep, or hand to the desktop program (docs/replays.md).
    try {
      api.replay = data.replay ? Module.FS.readFile(data.replay) : null;
    } catch (e) {
      api.replay = null;
    }
    api.snapshot = data.snapshot || null;
    api.result = data;
    console.log("snapshot: " + JSON.stringify(api.snapshot));
    if (data.bot) console.log("bot: " + data.bot.summary);
    resolveDone(data);
  }

  // --- sessions ----------------------------------------------------------------------------------
  // Scenario files come from this site only: a link must not make the game fetch elsewhere.
  function sameOrigin(url) {
    try {
      const u = new URL(url, location.href);
      return u.origin === location.origin ? u.href : null;
    } catch (e) {
      return null;
    }
  }

  async function runScripted(text, options) {
    Module.FS.writeFile(RUN_FOLDER + "/scenario.json", text);
    api.session = "scripted";
    loading.hidden = true;
    layout();
    // A run that cannot start ends at once, with its reason in the result.
    withString(RUN_FOLDER + "/scenario.json", (p) =>
      call("tt_start_scripted", p, options.keepProgress ? 1 : 0, options.bot ? 1 : 0,
           options.frameTime || 1 / 60, options.fast === false ? 0 : 1));
    return api.done;
  }

  // Plays the scenario at `url` (this site only). Its preferences stay in memory unless the page's
  // own code passes keepProgress (a link never can).
  api.runScenario = async (url, options = {}) => {
    const href = sameOrigin(url);
    if (!href) throw new Error("scenarios are loaded from this site only: " + url);
    const response = await fetch(href);
    if (!response.ok) throw new Error("cannot load the scenario " + url + ": " + response.status);
    return runScripted(await response.text(), options);
  };
  // Plays a replay (the bytes of a .ttreplay of a scripted run) as a scripted run, in memory.
  api.playReplay = (bytes, options = {}) => {
    Module.FS.writeFile(RUN_FOLDER + "/play.ttreplay", bytes);
    api.session = "scripted";
    loading.hidden = true;
    layout();
    withString(RUN_FOLDER + "/play.ttreplay", (p) => call("tt_start_replay", p, options.fast === false ? 0 : 1));
    return api.done;
  };
  // The bot plays a level to its end, in memory.
  api.runBot = (level, explorer = 0, seed = 5489, options = {}) =>
    runScripted(JSON.stringify({ level, explorer: String(explorer), seed, timeLimit: 3600 }),
                Object.assign({ bot: true }, options));

  let runtimeReady = false;
  function start() {
    stepDone("program");
    runtimeReady = true;
    Module.FS.mkdirTree && Module.FS.mkdirTree(RUN_FOLDER);
    layout();
    if (call("tt_init") !== 0) return;
    const scenario = params.get("scenario");
    const level = params.get("level");
    const fast = params.get("pace") !== "frame";
    const frameTime = Number(params.get("frameTime")) || 1 / 60;
    if (scenario !== null) {
      api.runScenario(scenario, { fast, frameTime }).catch((e) => {
        showMessage(String(e.message || e));
        resolveDone({ exitStatus: 2, error: String(e.message || e) });
      });
    } else if (level !== null && params.get("bot") === "1") {
      const n = Number(level);
      if (!Number.isInteger(n) || n < 0 || n > 29) {
        showMessage("There is no level " + level + ": levels go from 0 to 29.");
        return;
      }
      api.runBot(n, Number(params.get("explorer")) === 1 ? 1 : 0, Number(params.get("seed")) >>> 0 || 5489,
                 { fast, frameTime });
    } else {
      api.session = "game";
      if (call("tt_start_game", params.get("trace") === "1" ? 1 : 0) !== 0) return;
      call("tt_set_muted", audio.muted ? 1 : 0);
      loading.hidden = true;
      layout();
    }
  }

  // --- the canvas follows the screen -------------------------------------------------------------
  function insetsInPixels(dpr) {
    const s = getComputedStyle(safeArea);
    return [s.paddingLeft, s.paddingRight, s.paddingBottom, s.paddingTop].map((v) => (parseFloat(v) || 0) * dpr);
  }
  function layout() {
    const view = window.visualViewport;
    // The visual viewport leaves out the browser's own bars (100vh would not).
    const width = view ? view.width : window.innerWidth;
    const height = view ? view.height : window.innerHeight;
    // Drawn at up to two device pixels per CSS pixel: a phone at three spends more than twice the
    // fill on a sharpness that few eyes see at arm's length (the browser scales the rest).
    const dpr = Math.min(window.devicePixelRatio || 1, MAX_PIXEL_RATIO);
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    const w = Math.max(1, Math.round(width * dpr));
    const h = Math.max(1, Math.round(height * dpr));
    if (canvas.width !== w) canvas.width = w;
    if (canvas.height !== h) canvas.height = h;
    const portraitPhone = height > width && matchMedia("(pointer: coarse)").matches;
    document.getElementById("turn").hidden = !portraitPhone;
    if (runtimeReady) {
      const [left, right, bottom, top] = insetsInPixels(dpr);
      call("tt_resize", w, h, left, right, bottom, top);
    }
  }
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", () => setTimeout(layout, 100));
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);

  // --- pointers: each finger is its own pointer --------------------------------------------------
  const pointerSlots = [];  // game pointer id i + 1 is pointerSlots[i]; the mouse is 0
  function pointerId(e, allocate) {
    if (e.pointerType === "mouse") return 0;
    let i = pointerSlots.indexOf(e.pointerId);
    if (i >= 0) return i + 1;
    if (!allocate) return -1;
    i = pointerSlots.indexOf(null);
    if (i < 0) i = pointerSlots.push(null) - 1;
    pointerSlots[i] = e.pointerId;
    return i + 1;
  }
  function freePointer(e) {
    const i = pointerSlots.indexOf(e.pointerId);
    if (i >= 0) pointerSlots[i] = null;
  }
  function toCanvas(e) {
    const box = canvas.getBoundingClientRect();
    const x = ((e.clientX - box.left) * canvas.width) / box.width;
    const y = canvas.height - ((e.clientY - box.top) * canvas.height) / box.height;
    return [x, y];
  }
  const down = new Set();
  canvas.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    if (!api.session) return;
    if (e.pointerType === "mouse" && e.button !== 0) return;
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch (err) {}
    const id = pointerId(e, true);
    down.add(e.pointerId);
    call("tt_pointer", PointerKind.down, id, ...toCanvas(e));
  });
  canvas.addEventListener("pointermove", (e) => {
    if (!down.has(e.pointerId)) return;
    e.preventDefault();
    call("tt_pointer", PointerKind.move, pointerId(e, false), ...toCanvas(e));
  });
  function lift(e, kind) {
    if (!down.has(e.pointerId)) return;
    down.delete(e.pointerId);
    const [x, y] = toCanvas(e);
    call("tt_pointer", kind, pointerId(e, false), x, y);
    freePointer(e);
    if (kind === PointerKind.up) openKeyboardFor(x, y);
  }
  canvas.addEventListener("pointerup", (e) => {
    e.preventDefault();
    lift(e, PointerKind.up);
    gesture();
  });
  // A finger the system took (a swipe from the edge, a call) lets go of its control.
  canvas.addEventListener("pointercancel", (e) => lift(e, PointerKind.cancel));
  canvas.addEventListener("lostpointercapture", (e) => lift(e, PointerKind.cancel));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("touchend", gesture, { passive: true });
  // No pinch zoom or double-tap zoom on the game.
  document.addEventListener("touchmove", (e) => { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());

  // --- the phone's keyboard for the game's text fields -------------------------------------------
  // It opens only inside a touch, so the touch that lands on a field focuses a hidden input of the
  // field's kind (the number pad for the gem exchange), whose edits go to the game's field.
  const SENTINEL = " ";
  function openKeyboardFor(x, y) {
    if (api.session !== "game") return;
    const type = call("tt_field_keyboard_at", x, y);
    if (type < 0) return;
    const numeric = type === KeyboardType.NumberPad || type === KeyboardType.NumbersAndPunctuation;
    field.setAttribute("inputmode", numeric ? "numeric" : type === KeyboardType.Email ? "email" : "text");
    field.setAttribute("pattern", numeric ? "[0-9-]*" : ".*");
    field.value = SENTINEL;
    field.focus({ preventScroll: true });
  }
  field.addEventListener("input", () => {
    const value = field.value;
    if (value.length < SENTINEL.length) {
      call("tt_key", ...keyArgs("Backspace", 1));
      call("tt_key", ...keyArgs("Backspace", 0));
    } else if (value.length > SENTINEL.length) {
      withString(value.slice(SENTINEL.length), (p) => call("tt_text", p));
    }
    field.value = SENTINEL;
  });
  field.addEventListener("blur", () => (field.value = ""));

  // --- keys --------------------------------------------------------------------------------------
  const keyCodes = new Map();  // KeyboardEvent.code -> a C string kept for the page's life
  function keyArgs(code, isDown, repeat) {
    let p = keyCodes.get(code);
    if (p === undefined) {
      const size = Module.lengthBytesUTF8(code) + 1;
      p = Module._malloc(size);
      Module.stringToUTF8(code, p, size);
      keyCodes.set(code, p);
    }
    return [p, isDown, repeat ? 1 : 0];
  }
  let gameFieldFocused = false;
  const pageKeys = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space", "Tab", "Backspace", "Enter"]);
  window.addEventListener("keydown", (e) => {
    gesture();
    if (!api.session) return;
    const inField = e.target === field;
    // In the hidden field, typing arrives through its input events.
    if (inField && (e.key.length === 1 || e.code === "Backspace")) return;
    if (pageKeys.has(e.code)) e.preventDefault();
    // M mutes, as in the window, unless it is being typed into a field.
    if (e.code === "KeyM" && !e.repeat && !inField && !gameFieldFocused && api.session === "game")
      api.setMuted(!audio.muted);
    call("tt_key", ...keyArgs(e.code, 1, e.repeat));
    if (!inField && e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey)
      withString(e.key, (p) => call("tt_text", p));
  });
  window.addEventListener("keyup", (e) => {
    if (!api.session) return;
    call("tt_key", ...keyArgs(e.code, 0, false));
  });

  // --- gamepads ----------------------------------------------------------------------------------
  // The first pad in the standard layout plays: polled each animation frame, sent when it changed,
  // its buttons as the game's pad bits (A, B, X, Y, Back, Start, the shoulders, the d-pad).
  const padBits = [[0, 0], [1, 1], [2, 2], [3, 3], [8, 4], [9, 5], [4, 6], [5, 7], [12, 8], [13, 9], [14, 10], [15, 11]];
  let padSent = "0 0 0 0";
  function pollPad() {
    requestAnimationFrame(pollPad);
    if (!api.session || !navigator.getGamepads) return;
    const pad = Array.from(navigator.getGamepads() || []).find((p) => p && p.connected && p.mapping === "standard");
    let buttons = 0;
    if (pad) for (const [index, bit] of padBits) if (pad.buttons[index] && pad.buttons[index].pressed) buttons |= 1 << bit;
    const x = pad ? pad.axes[0] || 0 : 0;
    const y = pad ? -(pad.axes[1] || 0) : 0;  // the page's y grows downwards
    const now = `${pad ? 1 : 0} ${buttons} ${x} ${y}`;
    if (now === padSent) return;
    padSent = now;
    call("tt_pad", pad ? 1 : 0, buttons, x, y);
  }
  requestAnimationFrame(pollPad);

  // --- Back stays in the game --------------------------------------------------------------------
  // A guard entry in the history turns the browser's (and the phone's) Back into the game's back
  // key; it is laid on the first touch, since browsers skip entries added before any.
  let guarded = false;
  function guardBack() {
    if (guarded || api.session !== "game") return;
    guarded = true;
    history.pushState({ torchtomb: true }, "");
  }
  window.addEventListener("popstate", () => {
    if (!guarded) return;
    guarded = false;
    call("tt_back");
    guardBack();
  });

  function gesture() {
    audio.wake();
    guardBack();
  }

  // --- put away and back -------------------------------------------------------------------------
  function pageVisibility() {
    const hidden = document.visibilityState === "hidden";
    if (hidden) audio.sleep();
    else audio.wake();
    if (api.session) call("tt_page_hidden", hidden ? 1 : 0);
  }
  document.addEventListener("visibilitychange", pageVisibility);
  window.addEventListener("pagehide", () => {
    audio.sleep();
    if (api.session) call("tt_page_hidden", 1);
  });

  muteButton.addEventListener("click", (e) => {
    e.stopPropagation();
    gesture();
    api.setMuted(!audio.muted);
  });
  muteButton.addEventListener("pointerdown", (e) => e.stopPropagation());

  // --- installable, offline, kept ----------------------------------------------------------------
  // The service worker needs a secure context: https, or this machine (localhost).
  if ("serviceWorker" in navigator && window.isSecureContext) {
    window.addEventListener("load", () => navigator.serviceWorker.register("sw.js").catch(() => {}));
  }
  // Ask the browser not to evict the saved progress when space runs short.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  const script = document.createElement("script");
  script.src = "torchtomb.js";
  script.async = true;
  script.onerror = () => showMessage("The game could not be loaded. Check the connection and reload the page.");
  document.body.appendChild(script);
})();
