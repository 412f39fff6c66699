// The page's first frame beside an empty WebGL page's, on an 844x390 phone at
// 3x with Chromium's CPU throttled 4x, fresh context per run, the sites taking
// turns: ms from navigation to the first frame, min / median / max.
//   node bench/page_art/first_frame.mjs RUNS SITE [SITE...]   (from tests/browser)
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { openBrowser } from "../../tests/browser/harness.mjs";

const [runs, ...sites] = process.argv.slice(2);
const empty = fs.mkdtempSync(path.join(os.tmpdir(), "empty-webgl-"));
fs.writeFileSync(path.join(empty, "index.html"), `<!doctype html><body style="margin:0">
<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
const c = document.getElementById("c");
c.width = innerWidth * devicePixelRatio; c.height = innerHeight * devicePixelRatio;
const gl = c.getContext("webgl", { alpha: false, antialias: true });
requestAnimationFrame(() => { gl.clearColor(1, 0.9, 0.95, 1); gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(() => { window.gloop = { firstFrameMs: performance.now() }; }); });
</script>`);
const all = [["empty WebGL page", empty], ...sites.map((s) => [s, path.resolve(s)])];
const servers = [];
for (const [name, dir] of all) servers.push([name, await openBrowser(dir, os.tmpdir())]);
const times = Object.fromEntries(all.map(([n]) => [n, []]));
for (let r = 0; r < Number(runs); r++)
  for (const [name, { origin, browser }] of servers) {
    const ctx = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true,
      serviceWorkers: "block" });
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    await page.goto(origin);
    await page.waitForFunction(() => window.gloop && window.gloop.firstFrameMs, null, { timeout: 120000 });
    times[name].push(await page.evaluate(() => window.gloop.firstFrameMs));
    await ctx.close();
  }
for (const [, s] of servers) await s.finish();
const floor = times["empty WebGL page"].slice().sort((a, b) => a - b);
for (const [name, t] of Object.entries(times)) {
  const s = t.slice().sort((a, b) => a - b);
  const med = s[Math.floor(s.length / 2)], fmed = floor[Math.floor(floor.length / 2)];
  console.log(`${name}: ${s.map((x) => Math.round(x)).join(" ")} ms; min/median/max ${Math.round(s[0])}/${Math.round(med)}/` +
    `${Math.round(s.at(-1))}; ${(med / fmed).toFixed(2)}x the empty page's median`);
}
