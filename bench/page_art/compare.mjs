// Shots of every scene on two builds of the page, compared pixel by pixel: the
// same scenario (fixed steps) on each, so any difference is the art's.
//   node bench/page_art/compare.mjs SITE_A SITE_B [OUT_DIR]
// A site may carry a query for its page: build/web/site?textures=etc1.
// Run from tests/browser (where playwright-core is installed) or with NODE_PATH set.
import fs from "node:fs";
import path from "node:path";
import { openBrowser } from "../../tests/browser/harness.mjs";
import { decodePng } from "../../tests/browser/png.mjs";

const [a, b, out = "/tmp/page-art-compare"] = process.argv.slice(2).map((p) => {
  const [dir, query = ""] = p.split("?");
  return Object.assign(new String(path.resolve(dir)), { query: query ? query + "&" : "" });
});
fs.mkdirSync(String(out), { recursive: true });
const build = JSON.parse(fs.readFileSync(path.join(String(a), "..", "assets", "scenes", "build.json"), "utf8"));
const views = [["720", { viewport: { width: 1280, height: 720 } }],
  ["phone", { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 }]];

async function shots(site, tag, context) {
  const { origin, browser, finish } = await openBrowser(String(site), String(out));
  const result = {};
  for (const scene of build) {
    const ctx = await browser.newContext({ ...context, hasTouch: true, serviceWorkers: "block" });
    const page = await ctx.newPage();
    await page.goto(origin + "?" + site.query + "scenario_text=" +
      encodeURIComponent(`store level 4\nstore PRIVACY 1\nstart ${scene}\nwait 1\nshot s\n`));
    await page.waitForFunction(() => window.gloop.scenarioStatus !== null || window.gloop.failure, null,
      { timeout: 60000 });
    const png = Buffer.from(await page.evaluate(() => Array.from(window.gloopShots.s)));
    fs.writeFileSync(path.join(String(out), `${tag}-${scene}.png`), png);
    result[scene] = decodePng(png);
    await ctx.close();
  }
  await finish();
  return result;
}

console.log("| view | scene | largest difference | mean difference | PSNR, dB | pixels that differ |");
console.log("|---|---|---|---|---|---|");
for (const [view, context] of views) {
  const sa = await shots(a, `a-${view}`, context), sb = await shots(b, `b-${view}`, context);
  for (const scene of build) {
    const x = sa[scene], y = sb[scene];
    let max = 0, sum = 0, se = 0, differ = 0;
    for (let i = 0; i < x.rgba.length; i += 4) {
      let any = false;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(x.rgba[i + k] - y.rgba[i + k]);
        max = Math.max(max, d);
        sum += d;
        se += d * d;
        any = any || d > 0;
      }
      if (any) differ++;
    }
    const n = (x.rgba.length / 4) * 3;
    const psnr = se === 0 ? "identical" : (10 * Math.log10((255 * 255) / (se / n))).toFixed(1);
    console.log(`| ${view} | ${scene} | ${max} | ${(sum / n).toFixed(3)} | ${psnr} | ${(100 * differ / (n / 3)).toFixed(2)}% |`);
  }
}
