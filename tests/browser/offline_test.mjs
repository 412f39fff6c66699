// The page keeps the whole game for offline play: a first visit fetches what
// the menu does not use only once the menu is up, the page says "ready" only
// when every file is in the cache, and then, offline, every scene plays from
// the cache alone. A file that cannot be had keeps "ready" away and is named,
// and so is one an offline visit lacks. A new build takes over the cache only
// once it holds every file, and the old one plays offline until then. A recipe
// does not begin before the sounds it needs have arrived: its loading bar waits.
//   node offline_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { gameStep, gameWait, openBrowser, until } from "./harness.mjs";
import { colourCount, decodePng } from "./png.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`offline_test: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(77);
}

const here = path.dirname(new URL(import.meta.url).pathname);
const scenario = (rel) => fs.readFileSync(path.join(here, "..", "scenarios", rel), "utf8");
// Every file of the site the worker should keep, and "./" (the page itself).
const siteFiles = fs.readdirSync(site, { recursive: true })
  .filter((f) => fs.statSync(path.join(site, f)).isFile() && !["sw.js", "build.txt"].includes(f))
  .map((f) => "/" + f.split(path.sep).join("/")).concat(["/"]).sort();
const { first: firstSounds, sounds: laterSounds } = JSON.parse(fs.readFileSync(path.join(site, "files.json"), "utf8"));

const { origin, test, firstFrame, finish } = await openBrowser(site, shots, {
  context: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true },
});
const offlineState = (page) => page.evaluate(() => window.gloop.offline);
const cachedPaths = (page) => page.evaluate(async () => {
  const name = (await caches.keys()).find((k) => k.startsWith("gloop-"));
  if (!name) return [];
  return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
});

// The page's lines about the cache, as it logs them.
function offlineLog(page) {
  const said = [];
  page.on("console", (m) => {
    if (m.text().startsWith("gloop offline: ")) said.push(m.text().slice(15));
  });
  return said;
}

async function firstVisitUntilReady(page) {
  const said = offlineLog(page);
  await page.goto(origin);
  await firstFrame(page);
  await page.waitForFunction(() => window.gloop.offline.state === "ready", null, { timeout: 90000 })
    .catch(async () => assert.fail("never ready: " + JSON.stringify(await offlineState(page))));
  assert.deepEqual(await cachedPaths(page), siteFiles, "ready, but the cache does not hold every file");
  assert.ok(said.some((s) => /^caching \d+ of \d+$/.test(s)), "no progress before ready: " + said.join("; "));
  assert.equal(await page.evaluate(() => window.gloop.later.state), "ready");
  return said;
}

await test("a first visit fetches the rest only after the menu is up, then says ready", async (page) => {
  await firstVisitUntilReady(page);
  // No sound holds up the first frame: the menu's own begin after it; what the menu
  // does not need, and the worker's own download, after the menu is interactive.
  const fetched = await page.evaluate(() => performance.getEntriesByType("resource")
    .map((e) => ({ name: new URL(e.name).pathname.slice(1), startTime: e.startTime })));
  const { firstFrameMs, interactiveMs } = await page.evaluate(() => window.gloop);
  const before = (ms, files) => fetched.filter((e) => files.includes(e.name) && e.startTime < ms).map((e) => e.name);
  assert.deepEqual(before(firstFrameMs, [...firstSounds, ...laterSounds, "files.json", "sw.js"]), [],
    "fetched before the first frame");
  assert.deepEqual(before(interactiveMs, [...laterSounds, "sw.js"]), [], "fetched before the menu was interactive");
  assert.ok(firstSounds.length > 0, "the menu names no sound (its music)");
  const got = await page.evaluate(() => window.Module.FS.readdir("/assets/audio"));
  for (const sound of [...firstSounds, ...laterSounds])
    assert.ok(got.includes(path.basename(sound)), sound + " never arrived");
  assert.equal(await page.evaluate(() => window.gloop.first.state), "ready");
});

await test("offline after one full visit, every scene plays from the cache", async (page, context) => {
  await firstVisitUntilReady(page);
  await context.setOffline(true);
  const failed = [];
  // (Aborted is what the next navigation does to a request still in flight, not a failure.)
  page.on("requestfailed", (r) => {
    if (r.failure().errorText !== "net::ERR_ABORTED") failed.push(r.url() + " " + r.failure().errorText);
  });
  page.on("response", (r) => {
    if (r.status() >= 400) failed.push(r.url() + " " + r.status());
  });
  const scenes = new Set();
  const plays = [scenario("recipes/unlock_chain.scenario"), scenario("recipes/detergent_play.scenario"),
    // The decorated slime, photographed before Home.
    scenario("finishing/finishing_chain.scenario").replace(/\ntap Home\n/, "\nshot final\ntap Home\n")];
  for (const text of plays) {
    await page.goto(origin + "?scenario_text=" + encodeURIComponent(text));
    await page.waitForFunction(() => window.gloop.scenarioStatus !== null || window.gloop.failure, null,
      { timeout: 90000 });
    assert.equal(await page.evaluate(() => window.gloop.failure), undefined);
    assert.equal(await page.evaluate(() => window.gloop.scenarioStatus), 0);
    const { lines, errors } = await page.evaluate(() => ({ lines: window.gloop.lines, errors: window.gloop.errors }));
    for (const l of lines) {
      const m = /"scene":"([^"]+)"/.exec(l);
      if (m) scenes.add(m[1]);
    }
    assert.deepEqual(errors.filter((e) => /sound not played|missing|cannot/i.test(e)), []);
  }
  const built = JSON.parse(fs.readFileSync(path.join(here, "..", "..", "assets", "scenes", "build.json"), "utf8"));
  assert.deepEqual(built.filter((s) => !scenes.has(s)), [], "scenes not played offline");
  const bytes = await page.evaluate(() => Array.from(window.gloopShots.final));
  fs.writeFileSync(path.join(shots, "offline-final.png"), Buffer.from(bytes));
  assert.ok(colourCount(decodePng(Buffer.from(bytes))) > 40, "offline, the final scene's shot is blank");
  assert.deepEqual(failed, [], "requests failed offline");
  await page.waitForFunction(() => window.gloop.offline.state === "ready", null, { timeout: 20000 });
});

await test("a file that cannot be had keeps ready away and is named", async (page, context) => {
  const lost = laterSounds[laterSounds.length - 1];
  await context.route("**/" + lost, (route) => route.abort());
  const said = offlineLog(page);
  await page.goto(origin);
  await firstFrame(page);
  await page.waitForFunction(() => window.gloop.offline.state === "failed", null, { timeout: 90000 })
    .catch(async () => assert.fail("no failure: " + JSON.stringify(await offlineState(page))));
  const state = await offlineState(page);
  assert.deepEqual(state.missing, [lost]);
  assert.match(state.text, new RegExp(lost.replace(/\./g, "\\.")));
  assert.ok(!said.includes("ready"), "said ready with a file missing: " + said.join("; "));
  // The page's own fetch of it gives up too, after trying again.
  await page.waitForFunction(() => window.gloop.later.state !== "loading", null, { timeout: 30000 });
  assert.deepEqual(await page.evaluate(() => window.gloop.later), { state: "missing", missing: [lost] });
  assert.deepEqual(await cachedPaths(page), [], "the build's cache is in use though incomplete");
});

// A sound the game plays on without, and the code it cannot start without.
for (const [lost, starts] of [[laterSounds[0], true], ["gloop-web.wasm", false]]) {
  await test(`an offline visit that lacks ${lost} says so`, async (page, context) => {
    await firstVisitUntilReady(page);
    await page.evaluate(async (file) => {
      const name = (await caches.keys()).find((k) => k.startsWith("gloop-"));
      await (await caches.open(name)).delete(new URL(file, location.href).href);
    }, lost);
    // A page of its own: one that cannot start has errors of its own to show.
    const errors = [];
    const next = await context.newPage();
    next.on("pageerror", (e) => errors.push(e.message));
    await page.close();
    await context.setOffline(true);
    await next.goto(origin);
    if (starts) await firstFrame(next);
    await next.waitForFunction(() => window.gloop.offline.state === "missing", null, { timeout: 30000 })
      .catch(async () => assert.fail("not missing: " + JSON.stringify(await offlineState(next))));
    assert.deepEqual((await offlineState(next)).missing, [lost]);
    const note = await next.evaluate(() => {
      const n = document.getElementById("note");
      return n.hidden ? null : n.textContent;
    });
    assert.ok(note && note.includes(lost), "no note names what is missing: " + note);
    await next.screenshot({ path: path.join(shots, `offline-missing-${path.basename(lost)}.png`) });
    if (starts) assert.deepEqual(errors, [], "errors on the page");
    else assert.notEqual(await next.evaluate(() => window.gloop.failure), undefined, "no failure told");
  });
}

// A file damaged in the offline cache (a disk fault, a cut download) is never
// served: offline the page's own words name it, whether the game cannot start
// without it or plays on; online again the worker fetches it anew.
await test("a damaged file of each kind in the offline cache is named offline and mended online", async (page, context) => {
  await firstVisitUntilReady(page);
  const firstArt = "art/" + JSON.parse(fs.readFileSync(path.join(site, "art", "first.json"), "utf8")).images[0];
  const hashOf = (file) => crypto.createHash("sha256").update(fs.readFileSync(path.join(site, file))).digest("hex");
  const cachedHash = (p, file) => p.evaluate(async (f) => {
    const name = (await caches.keys()).find((k) => k.startsWith("gloop-"));
    const hit = await (await caches.open(name)).match(new URL(f, location.href).href);
    if (!hit) return null;
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", await hit.arrayBuffer()));
    return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("");
  }, file);
  let current = page;
  for (const file of ["gloop-web.wasm", "gloop-data.data", "gloop-web.js", "page.js", firstArt, laterSounds[0],
    "art/first.json"]) {
    await current.evaluate(async (f) => {
      const name = (await caches.keys()).find((k) => k.startsWith("gloop-"));
      const cache = await caches.open(name), key = new URL(f, location.href).href;
      const kept = await cache.match(key);
      const bytes = new Uint8Array(await kept.arrayBuffer());
      await cache.put(key, new Response(bytes.slice(0, bytes.length >> 1), { headers: kept.headers }));
    }, file);
    const offline = await context.newPage();
    await current.close();
    await context.setOffline(true);
    await offline.goto(origin);
    const said = () => offline.evaluate(() => [document.getElementById("status"), document.getElementById("note")]
      .filter((e) => !e.hidden).map((e) => e.textContent));
    await offline.waitForFunction((f) => ["status", "note"].map((id) => document.getElementById(id))
      .some((e) => !e.hidden && e.textContent.includes(f)), file, { timeout: 30000 })
      .catch(async () => assert.fail(`offline, nothing names the damaged ${file}: ${JSON.stringify(await said())}`));
    await offline.screenshot({ path: path.join(shots, `offline-damaged-${path.basename(file)}.png`) });
    await context.setOffline(false);
    current = await context.newPage();
    await offline.close();
    await current.goto(origin);
    await firstFrame(current);
    for (let i = 0; (await cachedHash(current, file)) !== hashOf(file); i++) {
      assert.ok(i < 100, `online again, ${file} is not mended in the cache`);
      await current.waitForTimeout(200);
    }
  }
});

// World points to CSS pixels of the 844x390 phone: 6 units high, the 16:9 world in the middle.
async function touchAt(page, [x, y]) {
  const cdp = await page.context().newCDPSession(page);
  const at = { x: 844 / 2 + x * 390 / 6, y: 390 / 2 - y * 390 / 6, id: 1 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
  await page.waitForTimeout(80);
  await gameStep(page, "the game to see the finger down");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

await test("a recipe waits at its full loading bar for sounds still on their way", async (page, context) => {
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await context.route("**/audio/*.ogg", async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(origin);
  await firstFrame(page);
  await gameWait(page, 2.5, "the title and Play to come in");
  await touchAt(page, [-1.45, -1.2]);  // the consent card: Accept
  await gameWait(page, 0.4);
  await touchAt(page, [0, -1.55]);  // the privacy notice: OK
  await gameWait(page, 0.6);
  await touchAt(page, [2.4, 0.2]);  // Play: the selection uses none of the later sounds
  await until(page, "the scene selection", () => window.gloop.scene === "selection");
  await gameWait(page, 1.5);
  await touchAt(page, [-3.9, -0.6]);  // the floor slime: its bar fills in under 4 s
  await gameWait(page, 6, "the floor slime's bar to fill");
  assert.equal(await page.evaluate(() => window.gloop.scene), "selection", "the recipe began without its sounds");
  assert.equal(await page.evaluate(() => window.gloop.later.state), "loading");
  await page.screenshot({ path: path.join(shots, "offline-bar-waits.png") });
  release();
  await until(page, "the scene floorslim once the sounds came", () => window.gloop.scene === "floorslim");
  assert.equal(await page.evaluate(() => window.gloop.later.state), "ready");
});

const results = await finish();

// --- A new build on a copy of the site: it takes over only once complete. ---
const copy = fs.mkdtempSync(path.join(os.tmpdir(), "gloop-site-"));
fs.cpSync(site, copy, { recursive: true });
const updated = await openBrowser(copy, shots, {
  context: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true },
});
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith("gloop-")));

// The installed service worker of the build whose cache is `cache` (its script's
// own CACHE; a worker of that build that failed to install is redundant).
async function workerOf(context, cache) {
  const mine = (want) => CACHE === want && self.serviceWorker.state !== "redundant";
  for (let second = 0; second < 90; second++) {
    for (const worker of context.serviceWorkers())
      if (await worker.evaluate(mine, cache).catch(() => false)) return worker;
    await context.waitForEvent("serviceworker", { timeout: 1000 }).catch(() => {});
  }
  assert.fail(`no service worker of ${cache}`);
}

// What `promise` gives, or a failure naming `what` after `ms` (as the waits for the page do).
function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => (timer = setTimeout(() => reject(new Error(`${what}: not within ${ms} ms`)), ms)));
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// The next build: page.css changes, and with it the worker's list and build.
function nextBuild() {
  const css = path.join(copy, "page.css");
  fs.appendFileSync(css, "/* the next build */\n");
  const hash = crypto.createHash("sha256").update(fs.readFileSync(css)).digest("hex");
  const sw = fs.readFileSync(path.join(copy, "sw.js"), "utf8");
  const next = sw.replace(/const BUILD = "[0-9a-f]+";/, 'const BUILD = "0000000000000002";')
    .replace(/\["\.\/page\.css", "[0-9a-f]+"\]/, `["./page.css", "${hash}"]`);
  assert.notEqual(next, sw);
  fs.writeFileSync(path.join(copy, "sw.js"), next);
}

await updated.test("a new build replaces the cache only once it holds every file", async (page, context) => {
  await page.goto(updated.origin);
  await updated.firstFrame(page);
  await page.waitForFunction(() => window.gloop.offline.state === "ready", null, { timeout: 90000 });
  const [first] = await cacheNames(page);
  nextBuild();
  // The new build cannot get its page.css: it fails beside the old one, which still plays offline.
  await context.route("**/page.css", (route) => route.abort());
  await page.reload();
  await updated.firstFrame(page);
  await page.waitForFunction(() => window.gloop.offline.update && window.gloop.offline.update.state === "failed",
    null, { timeout: 90000 }).catch(async () => assert.fail(JSON.stringify(await offlineState(page))));
  assert.deepEqual((await offlineState(page)).update.missing, ["page.css"]);
  assert.equal((await offlineState(page)).state, "ready");
  assert.deepEqual(await cacheNames(page), [first]);
  await context.setOffline(true);
  await page.reload();
  await updated.firstFrame(page);
  await page.waitForFunction(() => window.gloop.offline.state === "ready", null, { timeout: 30000 });
  // Online again it completes (the old build's files reused), then waits for the old build's page to go.
  await context.setOffline(false);
  await context.unroute("**/page.css");
  await page.reload();
  await updated.firstFrame(page);
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting, null,
    { timeout: 90000 });
  assert.deepEqual(await cacheNames(page), [first]);
  // The new build takes over once no page of the old one is left. Its worker is
  // watched from outside: a page opened to look would itself be the old build's
  // for as long as the browser had not yet noticed the closed one, and keep it on.
  const waiting = await workerOf(context, "gloop-0000000000000002");
  await page.close();
  await within(90000, "the new build's worker activated", waiting.evaluate(() => new Promise((resolve) => {
    const me = self.serviceWorker;
    const done = () => me.state === "activated" && (resolve(), true);
    if (!done()) me.addEventListener("statechange", done);
  })));
  const next = await context.newPage();
  await next.goto(updated.origin);
  await updated.firstFrame(next);
  await next.waitForFunction(() => window.gloop.offline.state === "ready", null, { timeout: 30000 });
  assert.deepEqual(await cacheNames(next), ["gloop-0000000000000002"]);
  assert.match(await next.evaluate(async () => (await fetch("page.css")).text()), /the next build/);
});

const updateResults = await updated.finish();
fs.rmSync(copy, { recursive: true, force: true });
process.exit(results || updateResults);
