// The page as the Android app plays it, in Chromium: every request goes through
// the app's own router (its dex made a jar, over the APK's unpacked assets,
// answering as AppServer), under the app's https origin, with the app's bridge
// (window.GloopApp) standing in as the activity would add it. It draws its
// first frame, keeps no service worker and is offline, the back key's script
// (the activity's own) opens the exit dialog and its yes closes the app, and a
// reload with no network at all starts again.
//   node app_page_test.mjs ASSETS_DIR CLASSPATH SHELL_SMALI [SHOTS_DIR]
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { openBrowser } from "../browser/harness.mjs";
import { colourCount, decodePng } from "../browser/png.mjs";

const [assets, classpath, shellSmali, shotsArg] = process.argv.slice(2);
if (!assets || !classpath || !shellSmali) {
  console.error("usage: node app_page_test.mjs ASSETS_DIR CLASSPATH SHELL_SMALI [SHOTS_DIR]");
  process.exit(2);
}
const shots = path.resolve(shotsArg ?? "android-shots");
fs.mkdirSync(shots, { recursive: true });
const ORIGIN = "https://appassets.androidplatform.net/";
// What the activity evaluates for the back key, read from its source.
const backScript = /const-string v\d+, "(window\.gloopBack[^"]*)"/.exec(fs.readFileSync(shellSmali, "utf8"))?.[1];
assert.ok(backScript, `${shellSmali} evaluates no back script`);

// The router, on a port of its own.
const java = spawn("java", ["-cp", classpath, "AppServer", assets], { stdio: ["pipe", "pipe", "inherit"] });
const port = await new Promise((resolve, reject) => {
  java.stdout.once("data", (d) => resolve(Number(String(d).trim())));
  java.once("exit", (code) => reject(new Error("AppServer stopped: " + code)));
});

const { test, firstFrame, finish } = await openBrowser(path.join(assets, "site"), shots, { context: { hasTouch: true } });

// Every request of the page: the app's origin to the router, anything else
// nowhere (the app has no network permission).
async function asTheApp(page, context, { bridge = true } = {}) {
  const elsewhere = [];
  const served = [];
  if (bridge) {
    await context.addInitScript(() => {
      window.quits = 0;
      window.GloopApp = { quit: () => window.quits++ };
    });
  }
  await context.route("**/*", async (route) => {
    const request = route.request();
    if (!request.url().startsWith(ORIGIN)) {
      elsewhere.push(request.url());
      return route.abort("internetdisconnected");
    }
    const r = await fetch(`http://127.0.0.1:${port}/`, { method: request.method(), headers: { "X-Url": request.url() },
      body: request.postDataBuffer() ?? undefined });
    served.push([r.status, request.url()]);
    // A request the page dropped meanwhile (a reload, a closed page) cannot be answered.
    await route.fulfill({ status: r.status, headers: { "Content-Type": r.headers.get("content-type") },
      body: Buffer.from(await r.arrayBuffer()) }).catch((e) => {
      if (!/already handled|closed/i.test(e.message)) throw e;
    });
  });
  return { elsewhere, served };
}

await test("the app's page draws, keeps no service worker, is offline and starts again with no network", async (page, context) => {
  const { elsewhere, served } = await asTheApp(page, context);
  await page.goto(ORIGIN + "index.html");
  await firstFrame(page);
  await page.waitForFunction(() => window.gloop.offline.state !== "waiting", null, { timeout: 30000 });
  assert.equal(await page.evaluate(() => window.gloop.offline.state), "packaged");
  assert.equal(await page.evaluate(() => window.gloop.app), true);
  await page.waitForTimeout(1500);
  const img = decodePng(await page.screenshot({ path: path.join(shots, "app-menu.png") }));
  assert.ok(colourCount(img) > 40, "the app's first frame looks blank");
  assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0,
    "a service worker was registered");
  assert.deepEqual(elsewhere, [], "asked outside the app's origin");
  assert.deepEqual(served.filter(([status]) => status !== 200), [], "the router refused the page's own requests");
  assert.ok(served.some(([, url]) => url.endsWith("gloop-web.wasm")), "the code did not come through the router");

  await context.setOffline(true);
  await page.reload();
  await firstFrame(page);
  assert.equal(await page.evaluate(() => window.gloop.scene), "mainmenu");
});

// The menu asks the ads only when the game is online: on a first run it then
// logs that it waits for consent before it starts them. In the app it never asks.
await test("inside the app the ads stand-in is offline", async (page, context) => {
  const said = async (bridge) => {
    const p = await context.newPage();
    await asTheApp(p, context, { bridge });
    await p.goto(ORIGIN + "index.html?debug");
    await firstFrame(p);
    await p.waitForFunction(() => window.gloop.interactiveMs, null, { timeout: 30000 });
    const lines = await p.evaluate(() => window.gloop.lines);
    await p.close();
    return lines.some((l) => l.includes("Not initialize"));
  };
  assert.equal(await said(false), true, "a page online never asked the ads (the check cannot tell)");
  await context.unrouteAll();
  assert.equal(await said(true), false, "the app's page asked the ads as if online");
});

// World units to CSS pixels of the 1280x720 page (6 units high, 16:9).
const toPage = ([x, y]) => ({ x: (x / (3 * 1280 / 720) + 1) / 2 * 1280, y: (1 - y / 3) / 2 * 720 });

await test("the back key opens the exit dialog and its yes closes the app", async (page, context) => {
  await asTheApp(page, context);
  const scenario = "store PRIVACY 1\nstore ConsentSet 1\nstore level 1\nstart\nwait 2.5\n";
  await page.goto(ORIGIN + "index.html?scenario_text=" + encodeURIComponent(scenario));
  await page.waitForFunction(() => window.gloop.scenarioStatus !== null, null, { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.gloop.scenarioStatus), 0);
  await page.evaluate(backScript);
  await page.waitForTimeout(2000);  // the dialog slides in
  await page.screenshot({ path: path.join(shots, "app-exit-dialog.png") });
  assert.equal(await page.evaluate(() => window.quits), 0, "closed before yes");
  const yes = toPage([-1.35, -0.65]);  // ExitYes, with the dialog in
  await page.mouse.click(yes.x, yes.y);
  await page.waitForFunction(() => window.quits > 0, null, { timeout: 10000 })
    .catch(() => assert.fail("yes did not close the app"));
  assert.equal(await page.evaluate(() => window.quits), 1);
});

const status = await finish();
java.stdin.end();
process.exit(status);
