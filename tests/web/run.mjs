// The browser build played in Debian's chromium, headless, in a landscape phone's profile (844 x 390
// CSS pixels at a device pixel ratio of 3, touch): what a player on a phone does and sees, and the
// same outcomes as the native build. Prints one line per test and "N passed, N failed".
//   node tests/web/run.mjs [--site build/web/site] [--native build/default/torchtomb] [--only NAME]
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { serve } from "../../scripts/web/serve.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
};
const site = resolve(arg("--site", join(root, "build/web/site")));
const native = resolve(arg("--native", join(root, "build/default/torchtomb")));
const only = arg("--only", null);
const shots = arg("--shots", null);

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const LEVEL_PLAY = 0;
const LEVEL_PAUSED = 1;

function findChromium() {
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) if (existsSync(join(dir, name))) return join(dir, name);
  }
  return process.env.CHROMIUM || null;
}
const BROWSER_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                      "--disable-component-update", "--no-first-run", "--disable-sync"];

// --- helpers ---------------------------------------------------------------------------------------
function check(condition, message) {
  if (!condition) throw new Error(message);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function waitFor(what, poll, timeoutMs = 60000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await poll();
    if (value) return value;
    if (Date.now() > until) throw new Error("timed out waiting for " + what);
    await sleep(100);
  }
}

async function openGame(context, query = "") {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("  page error: " + e.message));
  await page.goto(baseUrl + "index.html" + query);
  await page.evaluate(() => window.torchtomb.home);
  return page;
}

// A reachable, interactable button, tapped by a real touch at its centre once it has stood still
// (dialogs slide in).
async function tap(page, operation, name = "") {
  let last = null;
  const box = await waitFor(`the button ${operation} ${name}`, async () => {
    const b = await page.evaluate(([op, n]) => window.torchtomb.buttonOnPage(op, n), [operation, name]);
    const steady = b && b.interactable && b.reachable && last && Math.abs(b.x - last.x) < 1 && Math.abs(b.y - last.y) < 1;
    last = b && b.interactable && b.reachable ? b : null;
    return steady ? b : null;
  });
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  return box;
}

const state = (page) => page.evaluate(() => window.torchtomb.state());

// Taps `operation` once it can be reached, closing the simulated interstitial on the way as a player
// would (the loading screen shows one, and it can be closed after a few seconds).
async function tapPastAds(page, operation, name = "") {
  await waitFor(`the button ${operation} ${name} past the ads`, async () => {
    const [target, ad] = await page.evaluate(([op, n]) =>
      [window.torchtomb.buttonOnPage(op, n), window.torchtomb.buttonOnPage("CloseAdvertisement")], [operation, name]);
    if (ad && ad.interactable && ad.reachable) {
      await page.touchscreen.tap(ad.x + ad.width / 2, ad.y + ad.height / 2);
      return false;
    }
    return target && target.interactable && target.reachable;
  });
  await tap(page, operation, name);
}

// Play, the woman, level 0 from the grid, the objectives closed: a level in play.
async function enterLevel0(page) {
  await tap(page, "Play");
  await tap(page, "SetProfile");
  await tap(page, "PlayerSelected");
  await tap(page, "LoadLevel", "0");
  await tapPastAds(page, "HideObjectiveDialog");
  await waitFor("level 0 in play", async () => (await state(page)).gameState === LEVEL_PLAY);
}

function runNative(args) {
  return execFileSync(native, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"], maxBuffer: 1 << 28 });
}

// --- the tests ---------------------------------------------------------------------------------------
const tests = [];
const test = (name, body) => tests.push({ name, body });

test("the home scene is drawn with its Play button", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context, "?readback=1");
  const play = await waitFor("the Play button", () => page.evaluate(() => window.torchtomb.buttonOnPage("Play")));
  await sleep(300);
  const pixels = await page.evaluate((b) => {
    const gl = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = gl.width;
    copy.height = gl.height;
    const c = copy.getContext("2d");
    c.drawImage(gl, 0, 0);
    const k = gl.width / gl.getBoundingClientRect().width;
    const at = (x, y) => Array.from(c.getImageData(Math.round(x * k), Math.round(y * k), 1, 1).data);
    const grid = [];
    for (let i = 1; i < 8; i++) for (let j = 1; j < 4; j++) grid.push(at((844 * i) / 8, (390 * j) / 4));
    // Off the button's label: a tenth in from its left edge, at mid height.
    return { button: at(b.x + b.width * 0.1, b.y + b.height * 0.5), grid };
  }, play);
  if (shots) await page.screenshot({ path: join(shots, "phone-home.png") });
  const [r, g, b] = pixels.button;
  check(r > 150 && g > 110 && b < 130 && r > b + 60, `the Play button is not its sand colour there: ${pixels.button}`);
  const distinct = new Set(pixels.grid.map((p) => p.slice(0, 3).join(","))).size;
  check(distinct > 6, `the picture looks blank: ${distinct} distinct colours in 21 samples`);
  await context.close();
});

// The context the game draws into, on a phone and on a desktop, and the start's breakdown.
test("the drawing context fits the screen and the tests' read-backs; the start is counted step by step", async (browser) => {
  const cases = [
    { profile: PHONE, query: "?readback=1", antialias: false, preserveDrawingBuffer: true },
    { profile: { viewport: { width: 800, height: 450 }, deviceScaleFactor: 1 }, query: "", antialias: true,
      preserveDrawingBuffer: false },
  ];
  for (const want of cases) {
    const context = await browser.newContext(want.profile);
    const page = await openGame(context, want.query);
    const seen = await page.evaluate(() => {
      const a = document.getElementById("canvas").getContext("webgl2").getContextAttributes();
      return { antialias: a.antialias, preserveDrawingBuffer: a.preserveDrawingBuffer, alpha: a.alpha, depth: a.depth,
               stencil: a.stencil, startup: window.torchtomb.startup };
    });
    const where = `at ${want.profile.viewport.width} x ${want.profile.viewport.height}, DPR ${want.profile.deviceScaleFactor}`;
    for (const key of ["antialias", "preserveDrawingBuffer"])
      check(seen[key] === want[key], `${where}: the context's ${key} is ${seen[key]}, not ${want[key]}`);
    check(!seen.alpha && seen.depth && !seen.stencil, `${where}: the context is not opaque with depth alone: ${JSON.stringify(seen)}`);
    // Every step of the start, each ending after the one before it.
    const steps = ["script", "program", "context", "renderer", "first frame", "home scene", "interactive"];
    const at = steps.map((step) => seen.startup[step]);
    check(at.every((t, i) => typeof t === "number" && (i === 0 || t >= at[i - 1])),
          `${where}: the start's steps are missing or out of order: ${JSON.stringify(seen.startup)}`);
    await context.close();
  }
});

test("two thumbs: the joystick held while the other finger strikes", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context, "?trace=1");
  await enterLevel0(page);
  const start = (await state(page)).player.position;
  await page.evaluate(() => window.torchtomb.takeTrace());
  const stick = await page.evaluate(() => window.torchtomb.joystickOnPage());
  const attack = await waitFor("the attack button", () => page.evaluate(() => window.torchtomb.buttonOnPage("PlayerAttacking")));
  const cdp = await context.newCDPSession(page);
  const centre = { x: stick.x + stick.width / 2, y: stick.y + stick.height / 2 };
  const up = { x: centre.x, y: centre.y - stick.height * 0.45 };
  const thumb = (p) => ({ x: p.x, y: p.y, id: 1 });
  const finger = { x: attack.x + attack.width / 2, y: attack.y + attack.height / 2, id: 2 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [thumb(centre)] });
  for (let i = 1; i <= 5; i++)
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove", touchPoints: [thumb({ x: centre.x, y: centre.y + (up.y - centre.y) * (i / 5) })] });
  await sleep(700);
  // Each event names the touch points it changes, by id: the thumb stays down meanwhile.
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger] });
  await sleep(120);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [finger] });
  await sleep(700);
  const during = await state(page);
  const held = await page.evaluate(() => window.torchtomb.takeTrace());
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [thumb(up)] });
  await sleep(400);
  const after = await state(page);
  const moved = Math.hypot(during.player.position[0] - start[0], during.player.position[2] - start[2]);
  check(moved > 0.5, `the explorer moved ${moved.toFixed(2)} m while the joystick was held`);
  const strike = held.find((e) => e.kind === "button" && e.operation === "PlayerAttacking" && e.source === "pointer");
  check(strike, "no strike was traced while the joystick was held");
  check(during.player.isRunning || during.player.isWalking, "the explorer was not on the move after the strike");
  check(!after.player.isRunning && !after.player.isWalking, "the explorer kept moving after the thumb was lifted");
  if (shots) await page.screenshot({ path: join(shots, "phone-level-0.png") });
  await context.close();
});

test("a gamepad through the page: the stick walks, Start pauses", async (browser) => {
  const context = await browser.newContext(PHONE);
  // A pad in the standard layout that the test holds and tilts.
  await context.addInitScript(() => {
    const pad = { connected: true, mapping: "standard", axes: [0, 0, 0, 0],
                  buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
    window.fakePad = pad;
    navigator.getGamepads = () => [pad];
  });
  const page = await openGame(context);
  await enterLevel0(page);
  const start = (await state(page)).player.position;
  await page.evaluate(() => { window.fakePad.axes[1] = -1; });  // all the way up: a run
  await sleep(800);
  const during = await state(page);
  await page.evaluate(() => { window.fakePad.axes[1] = 0; window.fakePad.buttons[9].pressed = true; });
  await sleep(200);
  await page.evaluate(() => { window.fakePad.buttons[9].pressed = false; });
  const moved = Math.hypot(during.player.position[0] - start[0], during.player.position[2] - start[2]);
  check(moved > 0.5, `the explorer moved ${moved.toFixed(2)} m with the stick up`);
  check(during.player.isRunning, "the explorer did not run with the stick all the way up");
  await waitFor("the pause from Start", async () => (await state(page)).gameState === LEVEL_PAUSED, 10000);
  await context.close();
});

test("progress is kept: level 0 won, the page reloaded, level 1 open", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context);
  const result = await page.evaluate(() => window.torchtomb.runScenario("scenarios/first-win.json", { keepProgress: true }));
  check(result.exitStatus === 0, `the winning run ended with ${result.exitStatus}: ${result.error}`);
  check(result.snapshot.preferences.unlockedLevel === 1, "the winning run did not unlock level 1");
  await page.reload();
  await page.evaluate(() => window.torchtomb.home);
  check((await state(page)).unlockedLevel === 1, "level 1 is not unlocked after the reload");
  await tap(page, "Play");
  await tap(page, "PlayerSelected");
  await waitFor("level 1 on the grid", () => page.evaluate(() => window.torchtomb.buttonOnPage("LoadLevel", "1")));
  const lockOf = (name) => page.evaluate((n) => window.torchtomb.button("LoadLevel", n).showing.includes("Lock"), name);
  check(!(await lockOf("1")), "level 1 is locked on the grid after the reload");
  check(await lockOf("2"), "level 2 is open though only level 0 was won");
  await context.close();
});

test("a scripted run from the address never touches the saved progress", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(baseUrl + "index.html?scenario=scenarios/first-win.json");
  const result = await page.evaluate(() => window.torchtomb.done);
  check(result.exitStatus === 0 && result.snapshot.preferences.unlockedLevel === 1, "the scripted win did not play");
  const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith("torchtomb:")));
  check(stored.length === 0, `the scripted run wrote to the storage: ${stored}`);
  await page.goto(baseUrl + "index.html?scenario=" + encodeURIComponent("http://127.0.0.2:9/evil.json"));
  const refused = await page.evaluate(() => window.torchtomb.done);
  check(refused.exitStatus === 2 && /this site only/.test(refused.error), "a scenario from elsewhere was not refused");
  await context.close();
});

test("offline: after one visit the game starts without a network", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  await context.setOffline(true);
  await page.reload();
  const ms = await page.evaluate(() => window.torchtomb.home);
  check(ms > 0, "the home scene did not come up offline");
  const scene = (await state(page)).scene;
  check(scene === "MainMenu", `offline, the game shows ${scene}`);
  await context.close();
});

test("a level in play pauses when the page is hidden", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context);
  await enterLevel0(page);
  await waitFor("the pause button", () => page.evaluate(() => window.torchtomb.button("PauseGame").reachable));
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  const away = await state(page);
  check(away.gameState === LEVEL_PAUSED, `the level did not pause when the page was hidden (state ${away.gameState}): ` +
        (await page.evaluate(() => window.torchtomb.log.slice(-3).join(" / "))));
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  // Back, the pause dialog is up (after the pause's interstitial) and play goes on from there.
  await tapPastAds(page, "ResumeGame");
  await waitFor("play again", async () => (await state(page)).gameState === LEVEL_PLAY);
  await context.close();
});

// A person's game in the page is recorded; hiding the page in a level keeps the run so far, and the
// desktop program plays those bytes to the same place, event for event.
test("a game played by touch in the page replays the same on the desktop", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context, "?trace=1");
  await enterLevel0(page);
  const stick = await waitFor("the joystick", () => page.evaluate(() => window.torchtomb.joystickOnPage()));
  const [cx, cy] = [stick.x + stick.width / 2, stick.y + stick.height / 2];
  await page.touchscreen.tap(cx, cy);
  await sleep(500);
  // The trace and the state as the page hides, with no frame between them.
  const seen = await page.evaluate(() => {
    const events = window.torchtomb.takeTrace();
    const at = window.torchtomb.state();
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
    return { events, at, names: window.torchtomb.savedReplays() };
  });
  check(seen.names.includes("last-run.ttreplay"), `the page kept no last run: ${JSON.stringify(seen.names)}`);
  const bytes = await page.evaluate(() => Array.from(window.torchtomb.savedReplay("last-run.ttreplay")));
  await context.close();
  const dir = mkdtempSync(join(tmpdir(), "tt-web-replay-"));
  try {
    writeFileSync(join(dir, "last-run.ttreplay"), Buffer.from(bytes));
    const out = runNative(["--headless", "--replay", join(dir, "last-run.ttreplay"), "--trace", join(dir, "native.jsonl")]);
    const played = out.split("\n").find((l) => l.startsWith("replay: ")) || "";
    check(/^replay: (\d+) of \1 frames played; recorded: level 0 left unfinished$/.test(played), `native: ${played}`);
    const nativeTrace = readFileSync(join(dir, "native.jsonl"), "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
    const pick = (trace) => trace.filter((e) => COMPARED.test(e.kind)).map((e) => JSON.stringify(e));
    const a = pick(nativeTrace), b = pick(seen.events);
    check(b.filter((e) => e.includes('"kind":"button"')).length >= 4, `the page's trace has not the taps: ${b.length} events`);
    const at = a.findIndex((e, i) => e !== b[i]);
    check(at < 0 && a.length === b.length,
          `the traces part at event ${at < 0 ? Math.min(a.length, b.length) : at} of ${a.length}:\n    native ${a[at]}\n    web    ${b[at]}`);
    check(seen.at.gameState === LEVEL_PLAY, `the page was not in level 0: ${JSON.stringify(seen.at)}`);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test("the browser's Back is the game's back key and stays on the page", async (browser) => {
  const context = await browser.newContext(PHONE);
  const page = await openGame(context);
  await enterLevel0(page);
  const before = page.url();
  await page.goBack();
  await waitFor("the pause on Back", async () => (await state(page)).gameState === LEVEL_PAUSED, 5000);
  check(page.url() === before, `Back left the page for ${page.url()}`);
  await context.close();
});

// Events whose order and content must match the native run's, event for event.
const COMPARED = /^(scene_load|scene_active|pref_set|pref_delete|pref_delete_all|pref_save|sound.*|music.*|voice.*|button|step)$/;

test("parity: the game loop plays as in the native build, event for event", async (browser) => {
  const dir = mkdtempSync(join(tmpdir(), "torchtomb-parity-"));
  try {
    runNative(["--headless", "--scenario", join(root, "content/scenarios/game-loop.json"), "--trace", join(dir, "native.jsonl")]);
    const nativeTrace = readFileSync(join(dir, "native.jsonl"), "utf8").split("\n").filter(Boolean).map((l) => JSON.parse(l));
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(baseUrl + "index.html?scenario=scenarios/game-loop.json");
    const result = await page.evaluate(() => window.torchtomb.done);
    const webTrace = await page.evaluate(() => window.torchtomb.trace);
    await context.close();
    check(result.exitStatus === 0, `the browser's run ended with ${result.exitStatus}`);
    const pick = (trace) => trace.filter((e) => COMPARED.test(e.kind)).map((e) => JSON.stringify(e));
    const a = pick(nativeTrace), b = pick(webTrace);
    const at = a.findIndex((line, i) => line !== b[i]);
    check(at < 0 && a.length === b.length,
          `the traces part at event ${at < 0 ? Math.min(a.length, b.length) : at} of ${a.length}:\n    native ${a[at]}\n    web    ${b[at]}`);
    const nativeSnapshot = nativeTrace.find((e) => e.kind === "snapshot");
    check(JSON.stringify(nativeSnapshot.preferences) === JSON.stringify(result.snapshot.preferences),
          "the snapshots' preferences differ");
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

for (const level of [0, 14, 29]) {
  test(`parity: the bot ends level ${level} exactly as natively`, async (browser) => {
    const nativeLine = runNative(["--headless", "--level", String(level), "--bot"]).split("\n").find((l) => l.startsWith("bot: "));
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    await page.goto(baseUrl + `index.html?level=${level}&bot=1`);
    const result = await page.evaluate(() => window.torchtomb.done);
    await context.close();
    check(result.bot && "bot: " + result.bot.summary === nativeLine,
          `native: ${nativeLine}\n    web:    bot: ${result.bot && result.bot.summary}`);
  });
}

test("a browser without WebGL 2 gets a message, not a blank page", async () => {
  const plain = await chromium.launch({ executablePath: chromiumPath, args: [...BROWSER_ARGS, "--disable-webgl2"] });
  try {
    const page = await (await plain.newContext(PHONE)).newPage();
    await page.goto(baseUrl + "index.html");
    await page.waitForFunction(() => window.torchtomb && window.torchtomb.error);
    const message = await page.evaluate(() => {
      const m = document.getElementById("message");
      return m.hidden ? "" : m.innerText;
    });
    check(/WebGL 2/.test(message), `no message about WebGL 2 on the page: "${message}"`);
  } finally {
    await plain.close();
  }
});

// --- run ---------------------------------------------------------------------------------------------
const chromiumPath = findChromium();
let baseUrl = "";
async function main() {
  if (!existsSync(join(site, "index.html"))) {
    console.log(`web tests: no site in ${site}: build it with cmake --preset web && cmake --build --preset web`);
    console.log("0 passed, 1 failed");
    process.exit(1);
  }
  if (!chromiumPath) {
    console.log("web tests: no chromium on PATH: install it with scripts/setup --web");
    console.log("0 passed, 1 failed");
    process.exit(1);
  }
  const { server, url } = await serve({ root: site, port: 0, quiet: true });
  baseUrl = url;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: BROWSER_ARGS });
  let passed = 0, failed = 0;
  for (const t of tests) {
    if (only && !t.name.includes(only)) continue;
    const began = Date.now();
    try {
      await t.body(browser);
      passed++;
      console.log(`ok    ${t.name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL  ${t.name} (${((Date.now() - began) / 1000).toFixed(1)} s)\n    ${e.message}`);
    }
  }
  await browser.close();
  server.close();
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}
main().catch((e) => {
  console.log("web tests: " + (e.stack || e));
  console.log("0 passed, 1 failed");
  process.exit(1);
});
