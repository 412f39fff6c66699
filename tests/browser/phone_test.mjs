// The page on a phone's home screen: Chromium's own check finds it installable
// and every icon is the size the manifest says; held upright, a picture of a
// phone turning covers the game, which stands still until it is turned back.
//   node phone_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { gameStep, gameTime, openBrowser, toPage, touchDrag, until } from "./harness.mjs";
import { colourCount, decodePng } from "./png.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`phone_test: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(77);
}

const LANDSCAPE = { width: 1280, height: 720 }, UPRIGHT = { width: 720, height: 1280 };
const { origin, test, firstFrame, finish } = await openBrowser(site, shots, {
  context: { viewport: LANDSCAPE, hasTouch: true, isMobile: true },
});

// What only a headless or private window lacks, not the site.
const HEADLESS_ONLY = new Set(["in-incognito", "platform-not-supported-on-android"]);

await test("Chromium finds the site installable, and each icon is the size the manifest says", async (page) => {
  await page.goto(origin);
  await firstFrame(page);
  // Installability wants the service worker in charge of the page.
  await until(page, "the service worker in charge", () => !!navigator.serviceWorker.controller);
  const cdp = await page.context().newCDPSession(page);
  const { installabilityErrors: errors } = await cdp.send("Page.getInstallabilityErrors");
  console.log("installability: " + (errors.map((e) => e.errorId).join(", ") || "no errors"));
  const real = errors.filter((e) => !HEADLESS_ONLY.has(e.errorId));
  assert.deepEqual(real, [], "installability errors");
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepEqual(manifest.errors, [], "manifest errors");

  const icons = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8")).icons;
  assert.ok(icons.some((i) => i.purpose === "maskable"), "no maskable icon");
  for (const icon of icons) {
    const response = await page.request.get(new URL(icon.src, origin).href);
    assert.equal(response.status(), 200, icon.src);
    const png = decodePng(await response.body());
    assert.equal(`${png.width}x${png.height}`, icon.sizes, `${icon.src} is not the size the manifest says`);
    assert.ok(colourCount(png) > 20, `${icon.src} looks blank`);
    // A maskable icon is cropped to a circle: its corners are the background alone.
    if (icon.purpose === "maskable") {
      const at = (x, y) => png.rgba.readUInt32BE((y * png.width + x) * 4);
      const corner = at(0, 0);
      for (const [x, y] of [[png.width - 1, 0], [0, png.height - 1], [png.width - 1, png.height - 1]])
        assert.equal(at(x, y), corner, `${icon.src}: its corners differ`);
      const inset = Math.round(png.width * 0.12);
      for (let k = inset; k < png.width - inset; k++)
        assert.equal(at(k, inset), corner, `${icon.src}: art reaches outside its safe circle at ${k},${inset}`);
    }
  }
});

// The game's clock after some animation frames: frames keep coming while it waits.
const afterFrames = (page, n) => page.evaluate((k) => new Promise((resolve) => {
  const next = () => (k-- > 0 ? requestAnimationFrame(next) : resolve(window.Module._gloop_game_time()));
  next();
}), n);
const turnShown = (page) => page.evaluate(() => !document.getElementById("turn").hidden &&
  getComputedStyle(document.getElementById("turn")).display !== "none");

await test("held upright, the turning phone covers a pour that waits, and goes on when turned back", async (page) => {
  const scenario = "store level 3\nstart clearglue\nwait 1.6\ndump GlueBottel Box\n";
  await page.goto(origin + "?scenario_text=" + encodeURIComponent(scenario));
  await until(page, "the scenario to finish", () => window.gloop.scenarioStatus !== null);
  assert.equal(await turnShown(page), false, "the picture shows in landscape");
  const lines = await page.evaluate(() => window.gloop.lines);
  const where = (name) => JSON.parse(lines.find((l) => l.includes(`"dump":"${name}"`))).pos;
  const seen = lines.length;
  const poured = (n) => page.evaluate((k) => window.gloop.lines.slice(k).some((l) => l.includes('"particles":"pt1"')), n);

  // The bottle goes into the box by touch, then the phone is turned upright at
  // once: the pour's sparkle comes 3.5 s of the game's time after the drop.
  await touchDrag(page, toPage(where("GlueBottel")), toPage(where("Box")));
  await page.setViewportSize(UPRIGHT);
  await until(page, "the picture to cover the game", () => window.gloop.covered);
  assert.equal(await turnShown(page), true, "upright, no picture");
  const stopped = await gameTime(page);
  const shot = decodePng(await page.screenshot({ path: path.join(shots, "web-turn-upright.png") }));
  assert.ok(colourCount(shot) > 4, "the picture is blank");
  // The phone in the picture moves.
  const turning = await page.evaluate(() => getComputedStyle(document.querySelector("#turn .phone")).animationName);
  assert.equal(turning, "turn-phone");
  // Animation frames go on, the game's clock does not, and a tap on the picture changes nothing.
  await page.touchscreen.tap(360, 640);
  await page.waitForTimeout(4000);
  assert.equal(await afterFrames(page, 30), stopped, "the game ran on under the picture");
  assert.equal(await poured(seen), false, "the pour went on under the picture");

  // The game's clock at every animation frame from here on: its first step
  // after turning back is one frame's, not the time it stood still.
  await page.evaluate(() => {
    window.clock = [];
    const note = () => {
      window.clock.push(window.Module._gloop_game_time());
      requestAnimationFrame(note);
    };
    requestAnimationFrame(note);
  });
  await page.setViewportSize(LANDSCAPE);
  await until(page, "the picture to go", () => !window.gloop.covered);
  assert.equal(await turnShown(page), false, "turned back, the picture stays");
  await until(page, "the game's clock to move", (t) => window.clock.some((c) => c !== t), stopped);
  const first = (await page.evaluate(() => window.clock)).find((c) => c !== stopped);
  assert.ok(Math.abs(first - stopped - 1 / 60) < 1e-6, `stopped at ${stopped} s, the first step went to ${first} s`);
  await until(page, "the sparkle pt1", (n) => window.gloop.lines.slice(n).some((l) => l.includes('"particles":"pt1"')),
    seen, { gameSeconds: 10 }).catch((e) => assert.fail(`the pour never finished once turned back (${e.message})`));
});

await test("a page opened upright starts only once the phone is turned", async (page) => {
  await page.setViewportSize(UPRIGHT);
  await page.goto(origin);
  // Once the game's code runs (before that, its functions cannot be called).
  await until(page, "the game's code to run under the picture", () => {
    try {
      return window.gloop.covered && window.Module._gloop_game_time() >= 0;
    } catch {
      return false;
    }
  });
  assert.equal(await turnShown(page), true, "upright, no picture");
  const before = await gameTime(page);
  assert.equal(await afterFrames(page, 30), before, "the game ran under the picture");
  assert.equal(await page.evaluate(() => window.gloop.firstFrameMs), undefined, "a frame was drawn under the picture");
  await page.setViewportSize(LANDSCAPE);
  await firstFrame(page);
  assert.equal(await page.evaluate(() => window.gloop.scene), "mainmenu");
  assert.ok((await afterFrames(page, 5)) > before, "turned, the game does not run");
});

process.exit(await finish());
