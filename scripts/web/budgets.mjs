#!/usr/bin/env node
// Measures the browser build against its budgets and prints one line per figure, then all of them as
// one JSON line ("budgets: {...}"). It measures; it does not judge: a figure that cannot be taken (no
// build, no chromium) is printed as "skipped: why", and the exit status is 0 either way.
//   node scripts/web/budgets.mjs      (run by scripts/web-budgets)
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const repo = join(dirname(fileURLToPath(import.meta.url)), "../..");
const site = join(repo, "build/web/site");
const native = join(repo, "build/default/torchtomb");
const playwrightEntry = join(repo, "tests/web/node_modules/playwright-core/index.mjs");

const BUDGET = { transferBytes: 3e6, homeMs: 3000, cpuRatio: 2.5 };
// The reference phone: a landscape phone of 844 × 390 CSS pixels at three device pixels each.
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const HOME_LOADS = 3;
const FRAME_RATE_SECONDS = 10;
const CHROMIUM_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
                       "--disable-component-update", "--no-first-run"];

const figures = {};
const consoleErrors = new Set();

function say(name, text) {
  console.log(`web-budgets: ${name.padEnd(9)} ${text}`);
}
function skipped(name, why) {
  figures[name] = { skipped: why };
  say(name, `skipped: ${why}`);
}
function verdict(value, budget) {
  return value <= budget ? "within" : "OVER";
}
const round = (x, digits = 1) => Number(x.toFixed(digits));
function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
}
function percentile(values, p) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
}
function onPath(program) {
  const r = spawnSync("sh", ["-c", `command -v ${program}`], { encoding: "utf8" });
  return r.status === 0 ? r.stdout.trim() : null;
}
function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([promise, new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${what} took over ${ms / 1000} s`)), ms)))])
    .finally(() => clearTimeout(timer));
}

// --- what a first visit downloads: every file the service worker caches, gzipped ------------
function measureTransfer() {
  const worker = join(site, "sw.js");
  if (!existsSync(worker)) return skipped("transfer", "the site is not built (cmake --preset web && cmake --build --preset web)");
  const list = /const FILES = (\[.*?\]);/s.exec(readFileSync(worker, "utf8"));
  if (!list) return skipped("transfer", "build/web/site/sw.js has no FILES list");
  // "./" is index.html under the folder's address; one file, counted once.
  const files = [...new Set(JSON.parse(list[1]).map((f) => (f === "./" ? "index.html" : f)))];
  let raw = 0, gzipped = 0;
  for (const f of files) {
    const bytes = readFileSync(join(site, f));
    raw += bytes.length;
    gzipped += gzipSync(bytes, { level: 9 }).length;
  }
  figures.transfer = { gzipBytes: gzipped, rawBytes: raw, files: files.length, budgetBytes: BUDGET.transferBytes };
  say("transfer", `first visit ${(gzipped / 1e6).toFixed(2)} MB gzipped (${(raw / 1e6).toFixed(2)} MB as stored, ` +
      `${files.length} files the service worker caches): budget ≤ 3 MB, ${verdict(gzipped, BUDGET.transferBytes)}`);
}

// --- the browser -------------------------------------------------------------------------------
async function openBrowser() {
  const chromium = onPath("chromium");
  if (!chromium) return { why: "no chromium on PATH (scripts/setup --web installs it)" };
  if (!existsSync(playwrightEntry)) return { why: "no playwright-core in tests/web/node_modules (scripts/setup --web installs it)" };
  if (!existsSync(join(site, "index.html"))) return { why: "the site is not built (cmake --preset web && cmake --build --preset web)" };
  const { chromium: driver } = await import(playwrightEntry);
  const { serve } = await import(join(repo, "scripts/web/serve.mjs"));
  const { server, url } = await serve({ root: site, port: 0, host: "127.0.0.1", quiet: true });
  try {
    const browser = await driver.launch({ executablePath: chromium, headless: true, args: CHROMIUM_ARGS });
    return { browser, server, url };
  } catch (e) {
    server.close();
    return { why: `chromium does not start: ${e.message.split("\n")[0]}` };
  }
}

// A fresh context each time: nothing cached, no service worker yet, as on a first visit.
async function freshPage(browser, profile = PHONE, beforeThePage = null) {
  const context = await browser.newContext(profile);
  if (beforeThePage) await context.addInitScript(beforeThePage);
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error") consoleErrors.add(m.text()); });
  page.on("pageerror", (e) => {
    const where = ((e.stack || "").split("\n").filter((l) => /^\s+at /.test(l)).slice(0, 2).map((l) => l.trim()).join(", "));
    consoleErrors.add(`uncaught: ${e.message}${where ? ` (${where})` : ""}`);
  });
  return { page, close: () => context.close() };
}

// --- the home scene's first interactive frame ------------------------------------------------
async function measureHome({ browser, url }) {
  const loads = [];
  const pageCounts = [];
  const startups = [];
  for (let i = 0; i < HOME_LOADS; ++i) {
    const { page, close } = await freshPage(browser);
    try {
      await page.goto(url);
      // From the navigation (the address opened), not only from the page's script.
      const [sinceScript, scriptAt, startup] = await withTimeout(
        page.evaluate(async () => [await window.torchtomb.home, window.torchtomb.startedAt, window.torchtomb.startup]),
        60000, "the home scene");
      loads.push(sinceScript + scriptAt);
      pageCounts.push(sinceScript);
      startups.push(startup || {});
    } finally {
      await close();
    }
  }
  const ms = median(loads);
  const steps = startupSteps(startups);
  figures.home = { ms: round(ms), loadsMs: loads.map((x) => round(x)), pageCountMs: round(median(pageCounts)),
                   startupMs: Object.fromEntries(steps.map(([step, at]) => [step, round(at)])), budgetMs: BUDGET.homeMs };
  say("home", `first interactive frame ${(ms / 1000).toFixed(2)} s from opening the address, median of ${HOME_LOADS} fresh loads ` +
      `(${loads.map((x) => (x / 1000).toFixed(2)).join(", ")} s; the page's own count ${(median(pageCounts) / 1000).toFixed(2)} s), ` +
      `phone profile: budget ≤ 3 s, ${verdict(ms, BUDGET.homeMs)}`);
  let previous = 0;
  say("home", "the start, median end of each step from opening the address (and its own time): " +
      steps.map(([step, at]) => {
        const text = `${step} ${(at / 1000).toFixed(2)} s (+${((at - previous) / 1000).toFixed(2)})`;
        previous = at;
        return text;
      }).join(", "));
}

// The page's start-up steps (torchtomb.startup: milliseconds from opening the address to the end of
// each), the median of each over the loads, in the order they end.
function startupSteps(startups) {
  const names = [...new Set(startups.flatMap((s) => Object.keys(s)))];
  const steps = names.map((name) => [name, median(startups.filter((s) => name in s).map((s) => s[name]))]);
  return steps.sort((a, b) => a[1] - b[1]);
}

// --- a frame of level 29 with the bot: browser against native ---------------------------------
function nativeRun() {
  if (!existsSync(native)) return { why: "no native build (cmake --preset default && cmake --build --preset default)" };
  // bash's `times` gives the children's user and system CPU, start-up included; the game's own
  // output goes to stderr so that stdout holds only those figures.
  const r = spawnSync("bash", ["-c", '"$@" 1>&2; status=$?; times; exit $status', "_", native, "--headless", "--level", "29", "--bot"],
                      { encoding: "utf8", timeout: 120000, maxBuffer: 256 << 20 });
  const text = r.stderr || "";
  const frames = /(\d+) frames of /.exec(text);
  const cpu = /^(\d+)m([\d.]+)s (\d+)m([\d.]+)s$/m.exec((r.stdout || "").split("\n").filter((l) => l)[1] || "");
  if (r.status !== 0 || !frames || !cpu) return { why: `the native run failed (status ${r.status})` };
  const cpuMs = (Number(cpu[1]) * 60 + Number(cpu[2]) + Number(cpu[3]) * 60 + Number(cpu[4])) * 1000;
  return { cpuMs, frames: Number(frames[1]), summary: (/^bot: (.*)$/m.exec(text) || [])[1] };
}

// Counts the main thread's time in the animation frames, where a scripted run does all its work:
// the game's frames, the bot's choices between them and the one frame drawn per animation frame.
// The page's own handling of the result (reading and printing the trace) is left out.
function countFrameWork() {
  const work = (window.budgetFrameWork = { ms: 0, pageMs: 0 });
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((now) => {
    const begun = performance.now();
    try {
      callback(now);
    } finally {
      work.ms += performance.now() - begun;
    }
  });
  let module;
  Object.defineProperty(window, "Module", {
    configurable: true,
    get: () => module,
    set: (value) => {
      module = value;
      const tell = value && value.ttEvent;
      if (!tell || tell.counted) return;
      value.ttEvent = (kind, data) => {
        const begun = performance.now();
        try {
          tell(kind, data);
        } finally {
          work.pageMs += performance.now() - begun;
        }
      };
      value.ttEvent.counted = true;
    },
  });
}

// A small canvas: the software rasteriser, busy on other cores with the drawn frames, stays out of
// the game's figure.
const SMALL = { viewport: { width: 320, height: 180 }, deviceScaleFactor: 1, hasTouch: true, isMobile: true };

// The native figure is the median of three runs: short runs on a shared machine vary.
function nativeFrame() {
  const runs = [nativeRun(), nativeRun(), nativeRun()];
  const failed = runs.find((r) => r.why);
  if (failed) return failed;
  const perFrame = runs.map((r) => r.cpuMs / r.frames);
  return runs[perFrame.indexOf(median(perFrame))];
}

async function measureCpu(browserSide) {
  const host = nativeFrame();
  if (host.why) return skipped("cpu", host.why);
  const nativeUs = (host.cpuMs * 1000) / host.frames;
  if (browserSide.why) {
    figures.cpu = { nativeFrameUs: round(nativeUs), skipped: browserSide.why };
    return say("cpu", `level 29 with the bot: ${nativeUs.toFixed(0)} µs a frame native; the browser's skipped: ${browserSide.why}`);
  }
  const { page, close } = await freshPage(browserSide.browser, SMALL, countFrameWork);
  let result, work;
  try {
    await page.goto(browserSide.url + "?level=29&bot=1");
    result = await withTimeout(page.evaluate(() => window.torchtomb.done), 180000, "the bot's run of level 29");
    work = await page.evaluate(() => window.budgetFrameWork);
  } finally {
    await close();
  }
  if (!result || !result.frames) return skipped("cpu", `the browser run ended without frames: ${JSON.stringify(result)}`);
  const browserUs = ((work.ms - work.pageMs) * 1000) / result.frames;
  const ownCountUs = (result.cpuMs * 1000) / result.frames;
  const ratio = browserUs / nativeUs;
  const same = result.bot && host.summary === result.bot.summary;
  figures.cpu = { browserFrameUs: round(browserUs), nativeFrameUs: round(nativeUs), ratio: round(ratio, 2),
                  pageCountFrameUs: round(ownCountUs), pageCountRatio: round(ownCountUs / nativeUs, 2),
                  browserFrames: result.frames, nativeFrames: host.frames, sameOutcome: same, budgetRatio: BUDGET.cpuRatio };
  say("cpu", `level 29 with the bot: ${browserUs.toFixed(0)} µs a frame in the browser (all the run's work in its animation frames, ` +
      `${result.frames} frames; the page's own count of the game's frames alone: ${ownCountUs.toFixed(0)} µs, ${(ownCountUs / nativeUs).toFixed(2)} ×), ` +
      `${nativeUs.toFixed(0)} µs native (process CPU, median of 3 runs of ${host.frames} frames): ${ratio.toFixed(2)} × native, ` +
      `budget ≤ 2.5 ×, ${verdict(ratio, BUDGET.cpuRatio)}${same ? "" : `; the outcomes differ: "${result.bot && result.bot.summary}" against "${host.summary}"`}`);
}

// --- frame rate of level 0 in play, drawn at the phone's size ---------------------------------
async function measureFrameRate(browserSide) {
  let browserFigure = null;
  if (browserSide.why) {
    browserFigure = { skipped: browserSide.why };
  } else {
    const { page, close } = await freshPage(browserSide.browser);
    try {
      await page.goto(browserSide.url + "?level=0&bot=1&pace=frame");
      await withTimeout(page.waitForFunction(() => {
        const t = window.torchtomb;
        if (!t.session) return false;
        const s = t.state();
        return s.scene !== "Loading" && s.gameState === 0 && s.time > 0.5;
      }, null, { polling: 100, timeout: 0 }), 60000, "level 0's start");
      browserFigure = await page.evaluate((seconds) => new Promise((resolve) => {
        const intervals = [];
        let previous = null;
        const first = window.torchtomb.state();
        const end = performance.now() + seconds * 1000;
        function tick(now) {
          if (previous !== null) intervals.push(now - previous);
          previous = now;
          if (now < end) requestAnimationFrame(tick);
          else {
            const last = window.torchtomb.state();
            const gameFrames = last.frames - first.frames;
            resolve({ intervals, gameFrames, width: last.width, height: last.height, stayedInPlay: last.scene === first.scene && last.gameState === 0,
                      gameMsPerFrame: gameFrames ? (last.cpuMs - first.cpuMs) / gameFrames : null });
          }
        }
        requestAnimationFrame(tick);
      }), FRAME_RATE_SECONDS);
    } finally {
      await close();
    }
  }

  // The desktop at the phone's whole screen, and at the size the page draws when that differs.
  const sizes = ["2532x1170"];
  if (browserFigure.width && `${browserFigure.width}x${browserFigure.height}` !== sizes[0])
    sizes.push(`${browserFigure.width}x${browserFigure.height}`);
  const desktop = sizes.map(desktopBench);

  let text = "level 0 in play at 844 × 390, DPR 3: ";
  if (browserFigure.skipped) {
    text += `browser skipped: ${browserFigure.skipped}`;
  } else {
    const iv = browserFigure.intervals;
    const med = median(iv), p95 = percentile(iv, 95);
    Object.assign(browserFigure, { medianMs: round(med, 2), p95Ms: round(p95, 2), fps: round(1000 / med), frames: iv.length });
    text += `chromium's software GL, drawn at ${browserFigure.width} × ${browserFigure.height}: median ${med.toFixed(2)} ms, ` +
            `95th percentile ${p95.toFixed(2)} ms, ${(1000 / med).toFixed(1)} fps (${iv.length} frames in ${FRAME_RATE_SECONDS} s; ` +
            `the game's own time in a frame, drawing calls included, ` +
            `${browserFigure.gameMsPerFrame === null ? "unknown" : browserFigure.gameMsPerFrame.toFixed(2) + " ms"})`;
    if (browserFigure.gameMsPerFrame !== null) browserFigure.gameMsPerFrame = round(browserFigure.gameMsPerFrame, 2);
    if (!browserFigure.stayedInPlay) text += " [the level did not stay in play the whole time]";
    delete browserFigure.intervals;
  }
  for (const d of desktop)
    text += d.skipped ? `; desktop at ${d.size} skipped: ${d.skipped}`
                      : `; desktop llvmpipe at ${d.size}: median ${d.medianMs} ms, 95th percentile ${d.p95Ms} ms, ${d.fps} fps`;
  figures.framerate = { browser: browserFigure, desktop };
  say("framerate", text);
  for (const d of desktop) if (d.line) say("framerate", `desktop's own line: ${d.line}`);
}

// The desktop's own frame-time figure for level 0 in a window of `size` under Mesa's llvmpipe.
function desktopBench(size) {
  if (!existsSync(native)) return { size, skipped: "no native build" };
  const xvfb = onPath("xvfb-run");
  if (!xvfb) return { size, skipped: "no xvfb-run (scripts/setup installs it)" };
  const r = spawnSync(xvfb, ["-a", "-s", `-screen 0 ${size}x24`, native, "--level", "0", "--window", size, "--bench-frames", "600"],
                      { encoding: "utf8", timeout: 120000, maxBuffer: 64 << 20 });
  const line = (/^bench: .*$/m.exec((r.stdout || "") + (r.stderr || "")) || [])[0];
  const m = line && /median ([\d.]+) ms, 95th percentile ([\d.]+) ms, ([\d.]+) frames per second/.exec(line);
  return m ? { size, line, medianMs: Number(m[1]), p95Ms: Number(m[2]), fps: Number(m[3]) }
           : { size, skipped: `the desktop bench printed no figures (status ${r.status})` };
}

// --- all of them ---------------------------------------------------------------------------------
async function attempt(name, measure) {
  try {
    await measure();
  } catch (e) {
    skipped(name, `the measurement broke off: ${String(e.message || e).split("\n")[0]}`);
  }
}

const began = Date.now();
await attempt("transfer", measureTransfer);
const browserSide = await openBrowser().catch((e) => ({ why: `the browser side does not start: ${e.message}` }));
if (browserSide.why) skipped("home", browserSide.why);
else await attempt("home", () => measureHome(browserSide));
await attempt("cpu", () => measureCpu(browserSide));
await attempt("framerate", () => measureFrameRate(browserSide));
if (browserSide.browser) await browserSide.browser.close().catch(() => {});
if (browserSide.server) browserSide.server.close();

if (consoleErrors.size) {
  const n = consoleErrors.size;
  say("console", `${n} distinct error${n === 1 ? "" : "s"} in the page's console while measuring:`);
  for (const text of [...consoleErrors].slice(0, 8)) say("console", `  ${text}`);
}
figures.consoleErrors = [...consoleErrors];
let version = null;
try {
  version = readFileSync(join(site, "version.txt"), "utf8").trim();
} catch (e) {}
figures.siteVersion = version;
figures.seconds = round((Date.now() - began) / 1000);
console.log(`budgets: ${JSON.stringify(figures)}`);
process.exit(0);
