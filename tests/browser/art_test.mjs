// The page's art in Debian's chromium: each atlas page is fetched from art/ when
// a scene needs it, the menu's first frame waits only for what it draws, every
// scene draws with its art, a scene whose art is slow to come holds the frame
// before it, and a page that cannot be fetched stops the game naming the file.
// Texture memory is counted by wrapping WebGL's texture calls.
//   node art_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { gameWait, openBrowser, until } from "./harness.mjs";
import { colourCount, decodePng } from "./png.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`art_test: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(77);
}
const assets = path.join(site, "..", "assets");
const atlas = JSON.parse(fs.readFileSync(path.join(assets, "atlas.json"), "utf8"));
const build = JSON.parse(fs.readFileSync(path.join(assets, "scenes", "build.json"), "utf8"));
const pagesOf = (scene) => [...new Set([...(atlas.scenes[scene] ?? []), ...(atlas.always ?? [])])];
// A page's files: as an image, and as a compressed texture where the build made one.
const filesOf = (k) => [atlas.pages[k].file, atlas.pages[k].s3tc].filter(Boolean);
const pageOfFile = new Map(atlas.pages.flatMap((p, k) => filesOf(k).map((f) => [f, k])));
const bytesOf = (pages) => pages.reduce((s, k) => s + atlas.pages[k].w * atlas.pages[k].h * 4, 0);

// No service worker: its cache would answer the art before the routes below see it.
const { origin, test, firstFrame, finish } = await openBrowser(site, shots,
  { context: { hasTouch: true, serviceWorkers: "block" } });

// Counts the bytes of every live texture and the art files the page asks for.
function countTextures() {
  const live = new Map();
  const sizes = { 6408: 4, 6407: 3, 6409: 1, 6406: 1, 6410: 2 };
  const proto = WebGLRenderingContext.prototype;
  const bound = new WeakMap();
  const bind = proto.bindTexture;
  proto.bindTexture = function (target, t) {
    bound.set(this, t);
    return bind.call(this, target, t);
  };
  const image = proto.texImage2D;
  proto.texImage2D = function (...a) {
    const t = bound.get(this);
    const [w, h, format] = a.length >= 9 ? [a[3], a[4], a[6]] : [a[5].width, a[5].height, a[3]];
    if (t && a[1] === 0) live.set(t, w * h * (sizes[format] ?? 4));
    return image.apply(this, a);
  };
  const compressed = proto.compressedTexImage2D;
  proto.compressedTexImage2D = function (...a) {
    const t = bound.get(this);
    if (t && a[1] === 0) live.set(t, a[6].byteLength);
    return compressed.apply(this, a);
  };
  const del = proto.deleteTexture;
  proto.deleteTexture = function (t) {
    live.delete(t);
    return del.call(this, t);
  };
  window.gloopTextureBytes = () => [...live.values()].reduce((s, b) => s + b, 0);
  // A shot reads the canvas back: what is on the GPU then is the scene's.
  const read = proto.readPixels;
  window.gloopTexturesAtShots = [];
  proto.readPixels = function (...a) {
    window.gloopTexturesAtShots.push(window.gloopTextureBytes());
    return read.apply(this, a);
  };
  window.gloopArtAsked = [];
  const fetchOriginal = window.fetch;
  window.fetch = function (url, ...rest) {
    if (/art\/[^/]*\.(png|webp|dxt5)/.test(String(url))) window.gloopArtAsked.push([String(url).replace(/^.*art\//, ""), performance.now()]);
    return fetchOriginal.call(this, url, ...rest);
  };
}

const MB = (b) => (b / 1e6).toFixed(1) + " MB";

await test("the menu's first frame waits only for the art it draws; the rest comes after", async (page) => {
  await page.addInitScript(countTextures);
  await page.goto(origin);
  await firstFrame(page);
  const first = await page.evaluate(() =>
    window.gloopArtAsked.filter(([, t]) => t <= window.gloop.firstFrameMs).map(([f]) => f));
  const menu = new Set(atlas.scenes.mainmenu.flatMap(filesOf));
  assert.ok(first.length > 0, "the menu drew without fetching any art");
  assert.deepEqual(first.filter((f) => !menu.has(f)), [], "the first frame waited for art the menu does not own");
  await gameWait(page, 1.5);
  const img = decodePng(await page.screenshot({ path: path.join(shots, "art-menu.png") }));
  assert.ok(colourCount(img) > 40, "the menu looks blank");
  // Once the menu is up every other page downloads in the background, one at a time.
  const fetchedPages = async () => new Set((await page.evaluate(() => window.gloopArtAsked.map(([f]) => f)))
    .map((f) => pageOfFile.get(f))).size;
  for (const stuck = Date.now() + 180000; (await fetchedPages()) < atlas.pages.length;) {
    if (Date.now() > stuck) assert.fail("not every page was fetched: " +
      JSON.stringify(await page.evaluate(() => window.gloopArtAsked)));
    await page.waitForTimeout(250);
  }
  const bytes = await page.evaluate(() => window.gloopTextureBytes());
  console.log(`menu: ${MB(bytes)} of textures (its pages and "always": ${MB(bytesOf(pagesOf("mainmenu")))})`);
  assert.ok(bytes <= bytesOf(pagesOf("mainmenu")) + 1e5, `the menu holds ${MB(bytes)} of textures`);
});

await test("every scene draws with its art, and only its art stays on the GPU", async (page, context) => {
  const figures = [];
  for (const scene of build) {
    const p = await context.newPage();
    await p.addInitScript(countTextures);
    await p.goto(origin + "?scenario_text=" + encodeURIComponent(`store level 4\nstore PRIVACY 1\nstart ${scene}\nwait 1\nshot s\n`));
    await until(p, `${scene}'s scenario to finish`, () => window.gloop.scenarioStatus !== null || window.gloop.failure);
    assert.equal(await p.evaluate(() => window.gloop.failure), undefined, `${scene} failed`);
    const shot = decodePng(Buffer.from(await p.evaluate(() => Array.from(window.gloopShots.s))));
    fs.writeFileSync(path.join(shots, `art-${scene}.png`), Buffer.from(await p.evaluate(() => Array.from(window.gloopShots.s))));
    assert.ok(colourCount(shot) > 40, `${scene}'s shot looks blank`);
    const [bytes] = await p.evaluate(() => window.gloopTexturesAtShots);
    figures.push(`${scene} ${MB(bytes)}`);
    assert.ok(bytes <= bytesOf(pagesOf(scene)) + 1e5, `${scene} holds ${MB(bytes)} of textures, ` +
      `its own pages are ${MB(bytesOf(pagesOf(scene)))}`);
    await p.close();
  }
  console.log("texture memory at each scene's shot: " + figures.join(", "));
});

await test("a scene whose art is slow to come holds the frame before it", async (page) => {
  // The selection's own pages arrive 4 s late.
  const own = new Set(atlas.scenes.selection.filter((k) => !atlas.scenes.mainmenu.includes(k)).flatMap(filesOf));
  let release;
  const gate = new Promise((r) => (release = r));
  await page.route("**/art/*", async (route) => {
    if (own.has(new URL(route.request().url()).pathname.split("/").pop())) await gate;
    await route.continue();
  });
  // World units to CSS pixels of the 1280x720 page (6 units high).
  const click = (x, y) => page.mouse.click(640 + x * 120, 360 - y * 120);
  await page.goto(origin);
  await firstFrame(page);
  await gameWait(page, 2.5, "the title and Play to come in");
  await click(-1.45, -1.2);  // the consent card: Accept
  await gameWait(page, 0.4);
  await click(0, -1.55);  // the privacy notice: OK
  await gameWait(page, 0.6);
  await click(2.4, 0.2);  // Play
  await until(page, "the scene selection", () => window.gloop.scene === "selection");
  // While its art is held back the game's clock stands still: this wait is the wall's.
  await page.waitForTimeout(800);
  const held = decodePng(await page.screenshot({ path: path.join(shots, "art-held.png") }));
  release();
  await gameWait(page, 2, "the selection to run once its art came");
  const drawn = decodePng(await page.screenshot({ path: path.join(shots, "art-after-hold.png") }));
  let changed = 0;
  for (let i = 0; i < held.rgba.length; i += 16) if (Math.abs(held.rgba[i] - drawn.rgba[i]) > 30) changed++;
  assert.ok(colourCount(held) > 40, "the screen went blank while the art was on its way");
  assert.ok(changed / (held.rgba.length / 16) > 0.1, "the selection never came after its art");
});

await test("an art page that cannot be fetched stops the game naming its file", async (page) => {
  const files = filesOf(atlas.scenes.mainmenu.at(-1));
  for (const f of files) await page.route(`**/art/${f}`, (route) => route.fulfill({ status: 404, body: "" }));
  await page.goto(origin);
  await until(page, "the page to fail", () => window.gloop.failure);
  const failure = await page.evaluate(() => window.gloop.failure);
  assert.ok(files.some((f) => failure.includes(`art/${f}`)), `the failure does not name the file: ${failure}`);
  assert.match(failure, /404/);
});

process.exit(await finish());
