// A site whose art pages come in compressed sets too (GLOOP_ATLAS_WEB_ETC1,
// GLOOP_ATLAS_WEB_S3TC), on a phone whose WebGL has ETC1 and not S3TC: it draws
// with the ETC1 pages, and it and its service worker fetch and keep only those
// (and what every device needs); "ready" comes once they are in, and offline a
// scene plays from them. Its scenes look like the images' (PSNR). Skipped (77)
// on a site without compressed sets.
//   node texture_sets_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { openBrowser } from "./harness.mjs";
import { colourCount, decodePng } from "./png.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
const first = path.join(site, "art", "first.json");
if (!fs.existsSync(first) || !JSON.parse(fs.readFileSync(first, "utf8")).etc1) {
  console.error(`texture_sets_test: ${site} has no ETC1 pages (GLOOP_ATLAS_WEB_ETC1=ON makes them): skipped`);
  process.exit(77);
}
// What an ETC1 device keeps: every file but the other sets' pages (and the worker and the stamp).
const etcFiles = fs.readdirSync(site, { recursive: true })
  .filter((f) => fs.statSync(path.join(site, f)).isFile() && !["sw.js", "build.txt"].includes(f))
  .map((f) => "/" + f.split(path.sep).join("/"))
  .filter((f) => !/^\/art\/.*\.(png|webp|dxt5)$/.test(f)).concat(["/"]).sort();

const { origin, test, firstFrame, finish } = await openBrowser(site, shots, {
  context: { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true },
});

// An Android phone's WebGL: ETC1, no S3TC.
function etcPhone() {
  const proto = WebGLRenderingContext.prototype;
  const get = proto.getExtension, list = proto.getSupportedExtensions;
  proto.getExtension = function (name) { return /s3tc/i.test(name) ? null : get.call(this, name); };
  proto.getSupportedExtensions = function () { return list.call(this).filter((n) => !/s3tc/i.test(n)); };
  window.gloopEtcUploads = 0;
  const up = proto.compressedTexImage2D;
  proto.compressedTexImage2D = function (...a) {
    if (a[2] === 0x8d64) window.gloopEtcUploads++;
    return up.apply(this, a);
  };
}
const artAsked = (context) => {
  const asked = [];
  context.on("request", (r) => {
    const m = /\/art\/([^/?]+)$/.exec(new URL(r.url()).pathname);
    if (m) asked.push(m[1]);
  });
  return asked;
};
const shotOf = async (page, text) => {
  await page.goto(origin + "?" + text);
  await page.waitForFunction(() => window.gloop.scenarioStatus !== null || window.gloop.failure, null, { timeout: 90000 });
  assert.equal(await page.evaluate(() => window.gloop.failure), undefined);
  assert.equal(await page.evaluate(() => window.gloop.scenarioStatus), 0);
  return Buffer.from(await page.evaluate(() => Array.from(window.gloopShots.s)));
};
const scene = (name) => "scenario_text=" + encodeURIComponent(`store level 4\nstore PRIVACY 1\nstart ${name}\nwait 1\nshot s\n`);

await test("an ETC1 phone draws with ETC1 pages, fetches and keeps only those, and plays offline", async (page, context) => {
  await context.addInitScript(etcPhone);
  const asked = artAsked(context);
  await page.goto(origin);
  await firstFrame(page);
  assert.equal(await page.evaluate(() => window.Module.gloopArt.set()), "etc1");
  await page.waitForFunction(() => window.gloop.offline.state === "ready", null, { timeout: 90000 })
    .catch(async () => assert.fail("never ready: " + JSON.stringify(await page.evaluate(() => window.gloop.offline))));
  assert.ok(await page.evaluate(() => window.gloopEtcUploads) > 0, "no ETC1 texture went up");
  const cached = await page.evaluate(async () => {
    const name = (await caches.keys()).find((k) => k.startsWith("gloop-"));
    return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname).sort();
  });
  assert.deepEqual(cached, etcFiles, "ready, but the cache is not this device's files");
  assert.deepEqual(asked.filter((f) => !/\.etc1$|^first\.json$/.test(f)), [], "fetched another set's pages");
  await context.setOffline(true);
  const png = await shotOf(page, scene("clearglue"));
  assert.ok(colourCount(decodePng(png)) > 40, "offline, the scene's shot is blank");
});

await test("a scene drawn with ETC1 pages looks like the one drawn with the images", async (page, context) => {
  await context.addInitScript(etcPhone);
  const etc = decodePng(await shotOf(page, scene("selection")));
  const images = decodePng(await shotOf(page, "textures=rgba&" + scene("selection")));
  fs.writeFileSync(path.join(shots, "sets-etc1-selection.png"), await page.screenshot());
  let se = 0;
  for (let i = 0; i < etc.rgba.length; i += 4)
    for (let k = 0; k < 3; k++) se += (etc.rgba[i + k] - images.rgba[i + k]) ** 2;
  const psnr = 10 * Math.log10((255 * 255) / (se / (etc.rgba.length * 0.75)));
  console.log(`selection, ETC1 against the images: PSNR ${psnr.toFixed(1)} dB`);
  // Measured 38-40 dB (the WebP pages are 39-42 dB from the PNG ones); a page drawn
  // wrongly (planes swapped, alpha unused) is far below.
  assert.ok(psnr > 33, `PSNR ${psnr.toFixed(1)} dB`);
});

process.exit(await finish());
