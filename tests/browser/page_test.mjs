// The page in Debian's chromium (headless, software WebGL): it draws, plays a
// scenario from its URL, answers a touch drag, turns the back gesture into
// Escape and starts again offline.
//   node page_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { gameStep, gameWait, openBrowser, toPage, touchDrag, until } from "./harness.mjs";
import { changedShare, colourCount, decodePng } from "./png.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`page_test: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(77);
}

// The page, with scenarios/ served from the tests' own folder.
const scenarios = path.join(path.dirname(new URL(import.meta.url).pathname), "scenarios");
const { origin, browser, test, firstFrame, finish } = await openBrowser(site, shots, {
  mounts: { "/scenarios/": scenarios },
  context: { hasTouch: true },
});

async function screenshot(page, name) {
  const png = await page.screenshot({ path: path.join(shots, name + ".png") });
  return decodePng(png);
}



const linesAfter = (page, n) => page.evaluate((k) => window.gloop.lines.slice(k), n);
const scenarioUrl = (text) => origin + "?scenario_text=" + encodeURIComponent(text);
const scenarioDone = (page) => until(page, "the scenario to finish", () => window.gloop.scenarioStatus !== null);

await test("the page draws the main menu", async (page) => {
  await page.goto(origin);
  await firstFrame(page);
  await gameWait(page, 1);
  const img = await screenshot(page, "web-menu");
  console.log(`first frame ${Math.round(await page.evaluate(() => window.gloop.firstFrameMs))} ms after the page began`);
  assert.equal(await page.evaluate(() => window.gloop.scene), "mainmenu");
  assert.ok(colourCount(img) > 40, `the canvas looks blank (${colourCount(img)} colours)`);
  const canvas = await page.evaluate(() => [canvas.width, canvas.height, devicePixelRatio]);
  assert.deepEqual(canvas, [1280 * canvas[2], 720 * canvas[2], canvas[2]], "canvas fills the page at devicePixelRatio");
});

await test("the page tells when the menu first takes a tap, at or after its first frame", async (page) => {
  await page.goto(origin);
  await firstFrame(page);
  await until(page, "the menu to take a tap", () => window.gloop.interactiveMs);
  const { firstFrameMs, interactiveMs, scene } = await page.evaluate(() => window.gloop);
  assert.ok(interactiveMs >= firstFrameMs, `interactive at ${interactiveMs} ms, before the first frame at ${firstFrameMs}`);
  assert.equal(scene, "mainmenu");
});

await test("a scenario in the URL runs and hands over its shots", async (page) => {
  await page.goto(origin + "?scenario=menu_shot");
  await scenarioDone(page);
  assert.equal(await page.evaluate(() => window.gloop.scenarioStatus), 0);
  const bytes = await page.evaluate(() => Array.from(window.gloopShots.menu));
  const img = decodePng(Buffer.from(bytes));
  fs.writeFileSync(path.join(shots, "web-scenario-menu.png"), Buffer.from(bytes));
  assert.equal(img.width, 1280);
  assert.ok(colourCount(img) > 40, "the scenario's shot is blank");
  assert.ok((await page.evaluate(() => window.gloop.lines)).some((l) => l.includes('"scene":"mainmenu"')));
});

await test("a scenario name that could leave scenarios/ is refused", async (page) => {
  await page.goto(origin + "?scenario=" + encodeURIComponent("../index"));
  await until(page, "the page to fail", () => window.gloop.failure);
  assert.match(await page.evaluate(() => window.gloop.failure), /bad scenario name/);
});

await test("a touch drag pours the glue", async (page) => {
  await page.goto(scenarioUrl("store level 3\nstart clearglue\nwait 1.6\ndump GlueBottel Box\n"));
  await scenarioDone(page);
  const lines = await page.evaluate(() => window.gloop.lines);
  const where = (name) => JSON.parse(lines.find((l) => l.includes(`"dump":"${name}"`))).pos;
  const before = await screenshot(page, "web-glue-before");
  const seen = lines.length;
  await touchDrag(page, toPage(where("GlueBottel")), toPage(where("Box")));
  await gameWait(page, 1.5);
  const after = await screenshot(page, "web-glue-pouring");
  // The bottle poured: the stream ends 3.5 s after the drop with the sparkle pt1.
  await until(page, "the sparkle pt1", (n) => window.gloop.lines.slice(n).some((l) => l.includes('"particles":"pt1"')),
    seen, { gameSeconds: 8 }).catch(async (e) => {
    assert.fail(`the drop did not pour (${e.message}): ` + (await linesAfter(page, seen)).join("\n"));
  });
  assert.ok(changedShare(before, after) > 0.01, "the picture did not change after the drag");
});

await test("the back gesture is Escape", async (page) => {
  await page.goto(scenarioUrl("store level 1\nstore PRIVACY 1\nnetwork off\nstart selection\nwait 0.5\n"));
  await scenarioDone(page);
  const seen = (await page.evaluate(() => window.gloop.lines)).length;
  await page.mouse.click(640, 700);  // a gesture, so the page's history entry counts
  await until(page, "the game's history entry", () => !!(history.state && history.state.gloop));
  await page.goBack();
  await until(page, "the main menu after the back gesture",
    (n) => window.gloop.lines.slice(n).some((l) => l.includes('"scene":"mainmenu"')), seen);
  assert.ok(page.url().startsWith(origin), "the back gesture left the page");
});

await test("the page starts again offline", async (page, context) => {
  await page.goto(origin);
  await firstFrame(page);
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => caches.keys()).then((k) => k.length));
  await until(page, "the game's cache", async () => (await caches.keys()).some((k) => k.startsWith("gloop-")));
  await until(page, "ten files in the game's cache", async () => {
    const keys = await caches.keys();
    const cache = await caches.open(keys.find((k) => k.startsWith("gloop-")));
    return (await cache.keys()).length >= 10;
  });
  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  const img = await screenshot(page, "web-offline");
  assert.ok(colourCount(img) > 40, "offline, the canvas stays blank");
});

// The store page after the grown-up gate, answered by touch: the store's web
// page opens in a new tab on any browser (a phone with the store's app takes it
// from there); where the pop-up is blocked, the gate says so to the grown-up.
const gateKey = (d) => (d === "ok" ? [2.05, -1.3] : [-2.9 + 0.95 * ((Number(d) + 9) % 10 % 5), (Number(d) + 9) % 10 < 5 ? -1.3 : -2.2]);
for (const [how, blocked] of [["opens the store's page in a new tab", false], ["says so when the pop-up is blocked", true]]) {
  await test(`the rating's store link ${how}`, async (page, context) => {
    await context.close();
    const ctx = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
    const p = await ctx.newPage();
    try {
      await p.addInitScript((blocked) => {
        window.opened = [];
        window.open = (u) => { window.opened.push(String(u)); return blocked ? null : {}; };
      }, blocked);
      // The scenario brings the gate up; a grown-up's finger then answers it on the live page.
      await p.goto(scenarioUrl("network on\nstart ratetest\nwait 0.2\ntap @BtnYes\nwait 0.2\n"));
      await scenarioDone(p);
      const asked = await p.evaluate(() => window.gloop.lines.map((l) => /gate: asks (\d+) plus (\d+)/.exec(l)).find(Boolean));
      assert.ok(asked, "the gate asks its question");
      const cdp = await ctx.newCDPSession(p);
      for (const d of [...String(Number(asked[1]) + Number(asked[2])), "ok"]) {
        const at = toPage(gateKey(d));
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
        await p.waitForTimeout(80);
        await gameStep(p, "the game to see the grown-up's finger down");
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await gameWait(p, 0.3);
      }
      assert.deepEqual(await p.evaluate(() => window.opened), ["https://play.google.com/store/apps/details?id=com.gloopstudio.gloop"]);
      const said = await p.evaluate(() => window.gloop.errors.some((l) => /opened no window/.test(l)));
      assert.equal(said, blocked);
      if (blocked) await screenshot(p, "web-gate-cannot-open");
    } finally {
      await ctx.close();
    }
  });
}

// --- On an 844x390 phone at 3x, by touch alone, as a child and a parent play. ---
// World points to CSS pixels of that phone: 6 units high, the 16:9 world in the middle.
const phone = { width: 844, height: 390 };
const onPhone = ([x, y]) => ({ x: phone.width / 2 + x * phone.height / 6, y: phone.height / 2 - y * phone.height / 6 });

async function phoneTest(name, body) {
  await test(name, async (page, context) => {
    await context.close();
    const ctx = await browser.newContext({ viewport: phone, deviceScaleFactor: 3, hasTouch: true });
    const p = await ctx.newPage();
    const errors = [];
    p.on("pageerror", (e) => errors.push(e.message));
    try {
      await body(p, ctx);
      assert.deepEqual(errors, [], "errors on the page");
    } catch (e) {
      await p.screenshot({ path: path.join(shots, `failed-${name.replace(/\W+/g, "_")}.png`) }).catch(() => {});
      throw e;
    } finally {
      await ctx.close();
    }
  });
}

async function touchAt(page, world) {
  const cdp = await page.context().newCDPSession(page);
  const at = onPhone(world);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
  await page.waitForTimeout(80);
  await gameStep(page, "the game to see the finger down");
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

async function touchDragWorld(page, from, to) {
  await touchDrag(page, onPhone(from), onPhone(to), 16);
}

const sceneIs = (page, name) => until(page, `the scene ${name}`, (n) => window.gloop.scene === n, name);

// The share of a region's pixels that differ between two shots of the same size.
function regionChange(a, b, [x0, y0, x1, y1]) {
  let changed = 0, total = 0;
  for (let y = Math.round(y0); y < Math.round(y1); y += 2)
    for (let x = Math.round(x0); x < Math.round(x1); x += 2) {
      const i = (y * a.width + x) * 4;
      total++;
      if (Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) +
          Math.abs(a.rgba[i + 2] - b.rgba[i + 2]) > 40) changed++;
    }
  return changed / total;
}
// A world box as a region of a 3x shot.
const shotBox = ([x0, y0], [x1, y1]) => {
  const a = onPhone([x0, y1]), b = onPhone([x1, y0]);
  return [a.x * 3, a.y * 3, b.x * 3, b.y * 3];
};

async function answerFirstRun(page) {
  await gameWait(page, 2.5, "the title and Play to come in");
  await touchAt(page, [-1.45, -1.2]);  // the consent card: Accept
  await gameWait(page, 0.4);
  await touchAt(page, [0, -1.55]);     // the privacy notice: OK
  await gameWait(page, 0.6);
}

await phoneTest("a phone plays the floor recipe by touch to Next and the unlocked card", async (page) => {
  await page.goto(origin);
  await firstFrame(page);
  assert.equal(await page.evaluate(() => localStorage.length), 0, "not a fresh profile");
  await answerFirstRun(page);
  await touchAt(page, [2.4, 0.2]);  // Play
  await sceneIs(page, "selection");
  await gameWait(page, 1.5);
  const lockedCards = await screenshot(page, "phone-selection-first");
  await touchAt(page, [-3.9, -0.6]);  // the open recipe: floor slime
  await sceneIs(page, "floorslim");
  await gameWait(page, 0.3);
  await touchAt(page, [0, 2.5]);  // closes the interstitial card, if one shows
  await gameWait(page, 2);
  await screenshot(page, "phone-floor-start");
  const rest = [3.28347, -1.416507], bowl = [-1.05, -0.95];
  await touchDragWorld(page, rest, bowl);  // oil
  await gameWait(page, 8.5, "the oil to pour and the water to come");
  await touchDragWorld(page, rest, bowl);  // water
  await gameWait(page, 8.5, "the water to pour and the spoon to come");
  await touchDragWorld(page, rest, [1.38, -1.45]);  // the spoon dips into the tub
  await gameWait(page, 2.6, "the spoonful");
  await screenshot(page, "phone-floor-spoonful");
  await touchDragWorld(page, [1.9885, -0.6441], bowl);  // and tips its spoonful into the bowl
  await gameWait(page, 6.5, "the spoonful to go in and the beater to come");
  await touchDragWorld(page, [2.9949, 1.1101], bowl);  // the beater
  await gameWait(page, 0.5);
  await touchAt(page, [-0.77, 0.1489]);  // beat
  await gameWait(page, 9, "the beating and the Next button");
  await screenshot(page, "phone-floor-next");
  await touchAt(page, [3.58, -2.08]);  // Next
  await sceneIs(page, "selection");
  assert.match(await page.evaluate(() => localStorage.getItem("gloop.progress") ?? ""), /^level 2$/m);
  await gameWait(page, 1.5);
  const unlocked = await screenshot(page, "phone-selection-unlocked");
  const card = shotBox([-2.5, -2], [-0.1, 0.8]);
  assert.ok(regionChange(lockedCards, unlocked, card) > 0.02, "the coconut card looks as locked as before");
  await touchAt(page, [-1.3, -0.6]);  // the card now opens its recipe
  await sceneIs(page, "coconutslim");
  // Without ?debug the game's debug lines stay out of the console.
  const logged = (await page.evaluate(() => window.gloop.lines)).filter((l) => l.startsWith("[log]"));
  assert.deepEqual(logged.slice(0, 3), [], `${logged.length} debug lines reached the console`);
});

await phoneTest("the back gesture on the phone's menu asks, No stays, Yes leaves", async (page) => {
  await page.goto("about:blank");
  await page.goto(origin);
  await firstFrame(page);
  await answerFirstRun(page);
  const calm = await screenshot(page, "phone-menu");
  const dialog = shotBox([-2.5, -1.2], [2.5, 1.5]);
  await page.goBack();
  await gameWait(page, 1.5, "the exit dialog to come up");
  const asked = await screenshot(page, "phone-exit-dialog");
  assert.ok(regionChange(calm, asked, dialog) > 0.2, "no exit dialog after the back gesture");
  assert.ok(page.url().startsWith(origin), "the back gesture alone left the page");
  await gameWait(page, 1.5);
  assert.ok(regionChange(calm, await screenshot(page, "phone-exit-dialog-stays"), dialog) > 0.2,
    "the exit dialog did not stay");
  await touchAt(page, [1.35, -0.65]);  // No
  await gameWait(page, 1, "the exit dialog to close");
  // Gone: the menu's own drifting clouds and turning sun aside, it looks as before.
  const closed = await screenshot(page, "phone-exit-dialog-closed");
  assert.ok(regionChange(calm, closed, dialog) < regionChange(calm, asked, dialog) / 3, "No left the dialog up");
  await page.goBack();
  await gameWait(page, 1.5, "the exit dialog to come up again");
  assert.ok(regionChange(calm, await screenshot(page, "phone-exit-dialog-again"), dialog) > 0.2,
    "no exit dialog after the second back gesture");
  await touchAt(page, [-1.35, -0.65]);  // Yes
  await page.waitForURL("about:blank", { timeout: 180000 });
});

await phoneTest("offline, the phone's menu keeps to the no-network ad rules", async (page, context) => {
  await page.goto(origin + "?debug");
  await firstFrame(page);
  await answerFirstRun(page);
  await gameWait(page, 1.5, "the banner");
  const banner = shotBox([-5.3, 2.7], [5.3, 3]);
  const online = await screenshot(page, "phone-menu-online");
  await until(page, "ten files in the game's cache", async () => {
    const keys = await caches.keys();
    const k = keys.find((n) => n.startsWith("gloop-"));
    return k && (await (await caches.open(k)).keys()).length >= 10;
  });
  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  assert.equal(await page.evaluate(() => navigator.onLine), false, "the browser still says it is online");
  await gameWait(page, 3.5, "the menu to settle offline");
  const offline = await screenshot(page, "phone-menu-offline");
  const lines = await page.evaluate(() => window.gloop.lines);
  assert.ok(lines.some((l) => l.startsWith("[log]")), "?debug shows no debug lines");
  // A later start without network: advertising is neither initialised nor asked for a banner.
  assert.ok(!lines.some((l) => /\[log\] (Not )?initialize$/.test(l)), "advertising was set up offline:\n" + lines.join("\n"));
  assert.ok(regionChange(online, offline, banner) > 0.3, "the banner strip still shows offline");
  await context.setOffline(false);
});

process.exit(await finish());
