// A small static server for the browser build's site: the right types for wasm and the manifest,
// no caching by the browser's HTTP cache (the service worker keeps the offline copy), files under
// the site folder only. Plain http, or https with a certificate and key.
//   node scripts/web/serve.mjs --root build/web/site [--port 8080] [--host 0.0.0.0] [--cert F --key F]
import { createReadStream, readFileSync, realpathSync, statSync } from "node:fs";
import { createServer as createHttp } from "node:http";
import { createServer as createHttps } from "node:https";
import { networkInterfaces } from "node:os";
import { extname, join, sep } from "node:path";

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json; charset=utf-8",
  ".webmanifest": "application/manifest+json; charset=utf-8", ".png": "image/png", ".txt": "text/plain; charset=utf-8",
};

export function serve({ root, port = 8080, host = "127.0.0.1", cert, key, quiet = false }) {
  const base = realpathSync(root);
  const handler = (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    if (path.endsWith("/")) path += "index.html";
    let file;
    try {
      file = realpathSync(join(base, path));
    } catch (e) {
      file = null;
    }
    // Nothing outside the site, whatever the address says.
    if (!file || (file !== base && !file.startsWith(base + sep)) || !statSync(file).isFile()) {
      response.writeHead(404, { "content-type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "content-type": TYPES[extname(file)] || "application/octet-stream",
      "cache-control": "no-cache",
      "content-length": statSync(file).size,
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  };
  const server = cert ? createHttps({ cert: readFileSync(cert), key: readFileSync(key) }, handler) : createHttp(handler);
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(port, host, () => {
      const scheme = cert ? "https" : "http";
      const actual = server.address().port;
      if (!quiet) {
        console.log(`serve-web: ${base} at ${scheme}://localhost:${actual}/`);
        if (host === "0.0.0.0")
          for (const list of Object.values(networkInterfaces()))
            for (const a of list || [])
              if (a.family === "IPv4" && !a.internal) console.log(`  from a phone on this network: ${scheme}://${a.address}:${actual}/`);
      }
      resolve({ server, port: actual, url: `${scheme}://localhost:${actual}/` });
    });
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const arg = (name, fallback) => {
    const i = process.argv.indexOf(name);
    return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
  };
  const port = Number(arg("--port", "8080"));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("serve-web: the port must be a number from 0 to 65535");
    process.exit(2);
  }
  serve({ root: arg("--root", "build/web/site"), port, host: arg("--host", "127.0.0.1"), cert: arg("--cert"), key: arg("--key") })
    .catch((e) => {
      console.error(`serve-web: ${e.message}`);
      process.exit(2);
    });
}
