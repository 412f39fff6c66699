// What the page's browser tests share: the built page served on localhost,
// Debian's chromium through playwright-core, and a runner of named cases.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { chromium } from "playwright-core";

export const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".css": "text/css", ".png": "image/png", ".data": "application/octet-stream", ".scenario": "text/plain",
  ".txt": "text/plain", ".webp": "image/webp" };

// mounts: URL prefixes ("/scenarios/") served from folders of their own.
function serve(root, mounts) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    const prefix = Object.keys(mounts).find((p) => url.pathname.startsWith(p));
    const base = prefix ? mounts[prefix] : root;
    const rel = prefix ? url.pathname.slice(prefix.length) : url.pathname;
    let file = path.normalize(path.join(base, decodeURIComponent(rel)));
    if (!file.startsWith(base)) return res.writeHead(403).end();
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    fs.readFile(file, (err, body) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" }).end(body);
    });
  });
  // Node closes a kept-alive socket after 5 s idle, and a request the browser
  // sends on it just then fails to fetch: on a loaded machine a page's next file
  // can come that late. The tests' server keeps them until it closes.
  server.keepAliveTimeout = 0;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// What a wait that gave up saw: the scene and the game's clock.
async function whereTheGameIs(page) {
  const now = await page.evaluate(() => ({ scene: window.gloop && window.gloop.scene,
    clock: window.Module && window.Module._gloop_game_time ? window.Module._gloop_game_time() : null }))
    .catch(() => ({}));
  return `the scene is ${now.scene}, the game's clock at ${now.clock} s`;
}

// Polls fn(arg) in the page until it gives a true value, and returns it (so fn
// returns plain values). The wall deadline is for a game that is stuck, not
// slow: a loaded machine only makes the wait longer. With gameSeconds it also
// gives up once the game's own clock has run that long without it. Either way
// the error names `what`.
export async function until(page, what, fn, arg, { timeout = 180000, gameSeconds } = {}) {
  const deadline = Date.now() + timeout;
  const late = gameSeconds === undefined ? Infinity : (await gameTime(page)) + gameSeconds;
  for (;;) {
    let value;
    try {
      value = await page.evaluate(fn, arg);
    } catch (e) {
      // A navigation (a reload, the back gesture) ends the page's context mid-ask.
      if (!/context was destroyed|navigat/i.test(e.message)) throw e;
    }
    if (value) return value;
    if (late !== Infinity && (await gameTime(page).catch(() => 0)) >= late - 1e-9)
      throw new Error(`${what} did not come in ${gameSeconds} s of the game's time; ${await whereTheGameIs(page)}`);
    if (Date.now() > deadline)
      throw new Error(`waited ${timeout / 1000} s for ${what}; ${await whereTheGameIs(page)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The game's own clock in seconds: it runs only while the game steps, and
// slower than the wall on a loaded machine.
export const gameTime = (page) => page.evaluate(() => window.Module._gloop_game_time());

// Waits until the game's clock has run `seconds` on from now: what a scene
// does in that time has been done, however slow the frames came.
export async function gameWait(page, seconds, what = `${seconds} s of the game's time`) {
  const target = (await gameTime(page)) + seconds;
  await until(page, what, (t) => window.Module._gloop_game_time() >= t - 1e-9, target,
    { timeout: 180000 + seconds * 20000 });
}

// The game has stepped at least once since now (a touch it has seen, say).
export async function gameStep(page, what = "a step of the game") {
  const from = await gameTime(page);
  await until(page, what, (t) => window.Module._gloop_game_time() > t, from);
}

// World units to CSS pixels of the 1280x720 page (6 units high, 16:9).
export const toPage = ([x, y]) => ({ x: (x / (3 * 1280 / 720) + 1) / 2 * 1280, y: (1 - y / 3) / 2 * 720 });

// A touch drag as a finger makes it (CDP's touch events), held until the game has seen it down and at the drop.
export async function touchDrag(page, from, to, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  await gameStep(page, "the game to see the finger down");
  for (let i = 1; i <= steps; i++) {
    const p = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(p) });
    await page.waitForTimeout(30);
  }
  await gameStep(page, "the game to see the finger at the drop");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

export function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error("chromium is not on PATH: apt-get install chromium");
}

// Serves SITE and opens the browser. test(name, body) runs one case in a fresh
// context (1280x720, with `context` options added); finish() closes everything,
// prints the results and returns the exit code.
export async function openBrowser(site, shots, { mounts = {}, context: contextOptions = {} } = {}) {
  const server = await serve(site, mounts);
  const origin = `http://localhost:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
    args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"] });
  const results = [];

  async function test(name, body) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, ...contextOptions });
    const page = await context.newPage();
    const pageErrors = [];
    page.on("pageerror", (e) => pageErrors.push(e.message));
    try {
      await body(page, context);
      assert.deepEqual(pageErrors, [], "errors on the page");
      results.push([name, "ok"]);
    } catch (e) {
      results.push([name, "FAILED: " + (e.stack ?? e)]);
      await page.screenshot({ path: path.join(shots, `failed-${name.replace(/\W+/g, "_")}.png`) }).catch(() => {});
    } finally {
      await context.close();
    }
  }

  async function firstFrame(page) {
    await until(page, "the first frame", () => window.gloop && (window.gloop.firstFrameMs || window.gloop.failure));
    assert.equal(await page.evaluate(() => window.gloop.failure), undefined, "the page failed to start");
  }

  async function finish() {
    await browser.close();
    server.close();
    let failed = 0;
    for (const [name, outcome] of results) {
      console.log(`${outcome === "ok" ? "ok  " : "FAIL"}  ${name}${outcome === "ok" ? "" : "\n" + outcome}`);
      if (outcome !== "ok") failed++;
    }
    console.log(`${results.length - failed} passed, ${failed} failed`);
    return failed ? 1 : 0;
  }

  return { origin, browser, test, firstFrame, finish };
}
