#!/bin/sh
# Shots of the page's main scenes at 1280x720 and on a 2400x1080 phone (800x360
# at devicePixelRatio 3) in headless Chromium, with each load's first-frame time:
# for judging the page's art after changing how its assets are built.
#   scripts/web-shots.sh [SITE_DIR [OUT_DIR]]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
site="$(realpath "${1:-$root/build/web/site}")"
out="$(realpath -m "${2:-$root/build/web/shots}")"
[ -f "$site/index.html" ] || { echo "web-shots: no page in $site: run scripts/web-build.sh first" >&2; exit 1; }
[ -d "$root/tests/browser/node_modules/playwright-core" ] ||
  { echo "web-shots: playwright-core is missing: run tests/browser/run.sh once" >&2; exit 1; }
chromium="$(command -v chromium || command -v chromium-browser)" ||
  { echo "web-shots: chromium is missing: apt-get install chromium" >&2; exit 1; }
mkdir -p "$out"
# The module is read from stdin in tests/browser, so that playwright-core resolves there.
cd "$root/tests/browser"
exec node --input-type=module - "$site" "$out" "$chromium" <<'JS'
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

const [site, out, executablePath] = process.argv.slice(2);
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
  ".json": "application/json", ".webmanifest": "application/manifest+json", ".png": "image/png" };
const server = http.createServer((req, res) => {
  let file = path.normalize(path.join(site, decodeURIComponent(new URL(req.url, "http://localhost").pathname)));
  if (!file.startsWith(site)) return res.writeHead(403).end();
  if (file.endsWith(path.sep)) file = path.join(file, "index.html");
  fs.readFile(file, (err, body) => err ? res.writeHead(404).end()
    : res.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" }).end(body));
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://localhost:${server.address().port}/`;
const play = (text) => "?scenario_text=" + encodeURIComponent(text);
const scenes = { menu: "", glue: play("store level 3\nstart clearglue\nwait 1.6\n"),
  mixing: play("store level 4\nstart mixing\nwait 1.6\n"), final: play("store level 4\nstart finalscene\nwait 1.6\n") };
const browser = await chromium.launch({ executablePath, headless: true,
  args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"] });
try {
  for (const [tag, width, height, deviceScaleFactor] of [["720", 1280, 720, 1], ["phone", 800, 360, 3]]) {
    for (const [name, query] of Object.entries(scenes)) {
      const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor, hasTouch: true });
      const page = await context.newPage();
      await page.goto(origin + query);
      await page.waitForFunction(() => window.gloop?.firstFrameMs, null, { timeout: 60000 });
      await page.waitForTimeout(2000);
      const file = path.join(out, `${tag}-${name}.png`);
      await page.screenshot({ path: file });
      const ms = Math.round(await page.evaluate(() => window.gloop.firstFrameMs));
      console.log(`${file}: first frame ${ms} ms`);
      await context.close();
    }
  }
} finally {
  await browser.close();
  server.close();
}
JS
