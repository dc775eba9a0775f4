#!/usr/bin/env node
// Lays out the browser build as a deployable site: the program (torchtomb.js, .wasm, .data), the
// page (index.html, page.js), the scenarios, the web app manifest, the icons (drawn here) and the
// service worker, whose version is a digest of every file it caches.
//   node scripts/web/make-site.mjs --build build/web --source . --out build/web/site
import { createHash } from "node:crypto";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { drawIcon } from "./icon.mjs";

function option(name) {
  const i = process.argv.indexOf(name);
  if (i < 0 || i + 1 >= process.argv.length) {
    console.error(`make-site: missing ${name} DIR`);
    process.exit(2);
  }
  return process.argv[i + 1];
}
const build = option("--build");
const source = option("--source");
const out = option("--out");
const shell = join(source, "src/frontends/web/shell");

rmSync(out, { recursive: true, force: true });
mkdirSync(join(out, "icons"), { recursive: true });
mkdirSync(join(out, "scenarios"), { recursive: true });

const files = [];
function put(name, content) {
  writeFileSync(join(out, name), content);
  files.push(name);
}
for (const name of ["torchtomb.js", "torchtomb.wasm", "torchtomb.data"]) put(name, readFileSync(join(build, name)));
for (const name of ["index.html", "page.js"]) put(name, readFileSync(join(shell, name)));
for (const name of readdirSync(join(source, "content/scenarios")).filter((n) => n.endsWith(".json")).sort())
  put("scenarios/" + name, readFileSync(join(source, "content/scenarios", name)));
for (const size of [180, 192, 512]) put(`icons/icon-${size}.png`, drawIcon(size, false));
put("icons/icon-maskable-512.png", drawIcon(512, true));

const manifest = {
  name: "Torch Tomb",
  short_name: "Torch Tomb",
  description: "Light your way through the pharaoh's halls: a third-person action game in an Egyptian tomb.",
  start_url: "./index.html",
  scope: "./",
  display: "fullscreen",
  orientation: "landscape",
  background_color: "#0d0804",
  theme_color: "#1a1008",
  icons: [
    { src: "icons/icon-192.png", sizes: "192x192", type: "image/png" },
    { src: "icons/icon-512.png", sizes: "512x512", type: "image/png" },
    { src: "icons/icon-maskable-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
  ],
};
put("manifest.webmanifest", JSON.stringify(manifest, null, 2) + "\n");

const digest = createHash("sha256");
for (const name of files.slice().sort()) digest.update(name + "\0").update(readFileSync(join(out, name)));
const version = digest.digest("hex").slice(0, 16);
const worker = readFileSync(join(shell, "sw.js"), "utf8")
  .replace("@VERSION@", version)
  .replace("@FILES@", JSON.stringify(files));
writeFileSync(join(out, "sw.js"), worker);
writeFileSync(join(out, "version.txt"), version + "\n");
console.log(`make-site: ${files.length + 1} files in ${out}, version ${version}`);
