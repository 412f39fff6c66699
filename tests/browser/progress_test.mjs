// Progress on the page: two tabs of the game never undo each other's saves, a
// damaged value costs only that value, and damaged copies never fill the
// storage that saving needs.
//   node progress_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { openBrowser } from "./harness.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`progress_test: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(77);
}

const { origin, test, firstFrame, finish } = await openBrowser(site, shots);
const KEY = "gloop.progress";

// The store's text with its check line, as the game writes it.
function saved(lines) {
  const body = "gloop-progress 1\n" + lines.map((l) => l + "\n").join("");
  let h = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(body)) h = ((h ^ BigInt(byte)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return body + "fnv1a64 " + h.toString(16).padStart(16, "0") + "\n";
}
const values = (text) => Object.fromEntries([...(text ?? "").matchAll(/^([A-Za-z][^ \n]*) (-?\d+)$/gm)]
  .filter((m) => m[1] !== "gloop-progress").map((m) => [m[1], Number(m[2])]));
const stored = async (page) => values(await page.evaluate((k) => localStorage.getItem(k), KEY));
const copies = (page) => page.evaluate((k) => Object.keys(localStorage).filter((n) => n.startsWith(k + ".damaged."))
  .map((n) => [n, localStorage.getItem(n).length]).sort(), KEY);
// Storage is set from a file of the same origin, before any game has read it.
async function prepare(page, items) {
  await page.goto(origin + "build.txt");
  await page.evaluate((all) => {
    localStorage.clear();
    for (const [k, v] of Object.entries(all)) localStorage.setItem(k, v);
  }, items);
}
const click = (page, [x, y]) => page.mouse.click(640 + x * 120, 360 - y * 120);
const SPEAKER = [4.6, -2.4], PLAY = [2.4, 0.2];
const menuUp = (page) => page.waitForTimeout(2500);  // the title and Play have come in
const storeLines = (page) => page.evaluate(() => window.gloop.lines.filter((l) => l.includes("progress: ")));

await test("two tabs on one store keep each other's saves", async (a, context) => {
  await prepare(a, { [KEY]: saved(["ConsentSet 1", "PRIVACY 1"]) });
  // Both games read the store at their start, before either saves.
  const b = await context.newPage();
  await b.goto(origin);
  await firstFrame(b);
  await menuUp(b);
  await a.bringToFront();
  await a.goto(origin);
  await firstFrame(a);
  await menuUp(a);
  await click(a, PLAY);  // the selection's first visit unlocks the first recipe
  await a.waitForFunction(() => window.gloop.scene === "selection", null, { timeout: 20000 });
  await a.waitForTimeout(500);
  assert.equal((await stored(a)).level, 1, JSON.stringify(await a.evaluate(() => [localStorage.getItem("gloop.progress"), window.gloop.lines.slice(-5)])));
  await b.bringToFront();
  await click(b, SPEAKER);  // the other tab, read before that, switches the sound off
  await b.waitForFunction((k) => /^sound 0$/m.test(localStorage.getItem(k) ?? ""), KEY, { timeout: 10000 });
  assert.deepEqual(await stored(b), { ConsentSet: 1, PRIVACY: 1, level: 1, sound: 0 });
  // And the first tab's next save keeps the second's.
  await a.bringToFront();
  await click(a, [-3.9, -0.6]);  // the open recipe
  await a.waitForFunction(() => window.gloop.scene === "floorslim", null, { timeout: 20000 });
  await a.evaluate(() => new Promise((r) => setTimeout(r, 500)));
  assert.deepEqual(await stored(a), { ConsentSet: 1, PRIVACY: 1, level: 1, sound: 0 });
  assert.deepEqual(await storeLines(a), []);
  assert.deepEqual(await storeLines(b), []);
});

await test("a damaged value costs only that value, named once, and is mended", async (page) => {
  await prepare(page, { [KEY]: saved(["ConsentSet 1", "PRIVACY 1", "level 99", "rated 1", "sound -5"]) });
  await page.goto(origin);
  await firstFrame(page);
  await menuUp(page);
  const lines = await storeLines(page);
  assert.equal(lines.length, 1, lines.join("\n"));
  assert.match(lines[0], /progress: local storage "gloop.progress" is damaged \("level" 99 is outside 1 to 4: taken as 4; "sound" -5 is outside 0 to 1: taken as 0\); kept it as local storage "gloop.progress.damaged.\d+" and the other values play on/);
  assert.deepEqual(await stored(page), { ConsentSet: 1, PRIVACY: 1, level: 4, rated: 1, sound: 0 });
  assert.equal((await copies(page)).length, 1);
  // No consent card: the answer given before still holds, so Play goes straight on.
  await click(page, PLAY);
  await page.waitForFunction(() => window.gloop.scene === "selection", null, { timeout: 20000 });
  await page.reload();
  await firstFrame(page);
  await menuUp(page);
  assert.deepEqual(await storeLines(page), [], "the mended save was taken for damaged again");
  assert.equal((await copies(page)).length, 1);
});

await test("damaged copies never fill the storage that saving needs", async (page) => {
  // What earlier builds left: a damaged copy of a megabyte on every visit, until nothing fitted.
  await prepare(page, {});
  const junk = (n) => "\u0001junk".repeat(n / 5);
  const filled = await page.evaluate(({ k, mb }) => {
    let n = 0;
    try {
      for (; n < 40; n++) localStorage.setItem(k + ".damaged." + (1000 + n), mb);
    } catch (e) {}
    localStorage.removeItem(k + ".damaged." + (1000 + n - 1));
    return n - 1;
  }, { k: KEY, mb: junk(1 << 20) });
  assert.ok(filled >= 3, `only ${filled} megabytes fitted`);
  let damagedVisits = 0;
  for (const [visit, size] of [[1, 1 << 20], [2, 1 << 20], [3, 4 << 20], [4, 1 << 20]]) {
    // A damaged save as large as what is free (4 MB: more than is free).
    await page.goto(origin + "build.txt");
    const put = await page.evaluate(({ k, v }) => {
      try {
        localStorage.setItem(k, v);
        return true;
      } catch (e) {
        return false;
      }
    }, { k: KEY, v: junk(size) });
    if (!put) continue;  // nothing damaged got in this time
    await page.goto(origin);
    await firstFrame(page);
    await menuUp(page);
    const kept = await copies(page);
    assert.ok(kept.length <= 3, `visit ${visit}: ${kept.length} copies kept: ${JSON.stringify(kept)}\n${(await storeLines(page)).join("\n")}`);
    // The copies this build keeps are cut; the earlier builds' go first.
    const ours = kept.filter(([name]) => Number(name.split(".").pop()) > 2000);
    for (const [name, length] of ours) assert.ok(length <= 65536, `visit ${visit}: ${name} holds ${length}`);
    assert.equal(ours.length, Math.min(++damagedVisits, 3), `visit ${visit}: ${JSON.stringify(kept)}`);
    const lines = await storeLines(page);
    assert.ok(lines.some((l) => /is damaged \(not a progress file/.test(l)), `visit ${visit}: ${lines.join("\n")}`);
    assert.ok(!lines.some((l) => /could not save/.test(l)), `visit ${visit}: ${lines.join("\n")}`);
    // And saving works: the first run's consent card is answered and the answer stored.
    await click(page, [-1.45, -1.2]);  // Accept
    await page.waitForFunction((k) => /^ConsentSet 1$/m.test(localStorage.getItem(k) ?? ""), KEY, { timeout: 10000 });
  }
  assert.ok(damagedVisits >= 3, `only ${damagedVisits} visits found a damaged save`);
});

process.exit(await finish());
