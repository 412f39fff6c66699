// The page's sound in Debian's chromium: the grown-ups' speaker button turns
// every sound off, the page still has it off after a reload and turns it on
// again; a hidden tab pauses every sound at once and a shown one resumes it.
// Sources are read from Emscripten's OpenAL (AL_PLAYING, AL_PAUSED).
//   node sound_test.mjs SITE_DIR [SHOTS_DIR]
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { gameTime, gameWait, openBrowser, toPage, until } from "./harness.mjs";

const site = path.resolve(process.argv[2] ?? "../../build/web/site");
const shots = path.resolve(process.argv[3] ?? path.join(site, "..", "browser-shots"));
fs.mkdirSync(shots, { recursive: true });
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`sound_test: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(77);
}

const { origin, test, firstFrame, finish } = await openBrowser(site, shots);

// The OpenAL sources by state: { playing, paused }.
const sources = (page) => page.evaluate(() => {
  const counts = { playing: 0, paused: 0 };
  const ctx = typeof AL !== "undefined" ? AL.currentCtx : null;
  if (!ctx) return counts;
  for (const src of Object.values(ctx.sources)) {
    if (src.state === 0x1012) counts.playing++;
    if (src.state === 0x1013) counts.paused++;
  }
  return counts;
});

async function waitPlaying(page, what) {
  await until(page, "a source playing", () => {
    const ctx = typeof AL !== "undefined" ? AL.currentCtx : null;
    return !!ctx && Object.values(ctx.sources).some((s) => s.state === 0x1012);
  }).catch((e) => assert.fail(`${what} (${e.message})`));
}

// Nothing plays, checked every 100 ms while the game's clock runs `seconds`;
// for a game that stands still (a hidden page), that long on the wall.
async function staysSilent(page, seconds, what, { running = true } = {}) {
  const now = () => (running ? gameTime(page) : Date.now() / 1000);
  const end = (await now()) + seconds, stuck = Date.now() + 180000;
  for (;;) {
    assert.equal((await sources(page)).playing, 0, what);
    if ((await now()) >= end) return;
    assert.ok(Date.now() < stuck, `the game's clock stood still (${what})`);
    await page.waitForTimeout(100);
  }
}

const logged = (page, line) => until(page, `the log line "${line}"`, (l) => window.gloop.lines.includes("[log] " + l),
  line);

const speaker = toPage([4.6, -2.4]);  // the main menu's SoundBtn

// A first visit asks about ads and shows the privacy notice: answer both.
async function answerFirstRun(page) {
  const decline = toPage([1.45, -1.2]), ok = toPage([0, -1.55]);
  await gameWait(page, 1.5, "the panels to come up with the menu");
  await page.mouse.click(decline.x, decline.y);
  await gameWait(page, 0.3);
  await page.mouse.click(ok.x, ok.y);
  await gameWait(page, 0.3);
}

await test("the speaker turns all sound off, across a reload, and on again", async (page) => {
  await page.goto(origin + "?debug");
  await firstFrame(page);
  await waitPlaying(page, "the music never started");
  await answerFirstRun(page);
  const at = speaker;
  await page.mouse.click(at.x, at.y);
  await logged(page, "sound off");
  await page.screenshot({ path: path.join(shots, "web-sound-off.png") });
  await staysSilent(page, 1, "a sound plays after the switch went off");
  await page.reload();
  await firstFrame(page);
  await logged(page, "sound off");
  await staysSilent(page, 2, "after a reload, a sound plays with the switch off");
  await page.mouse.click(at.x, at.y);
  await logged(page, "sound on");
  await waitPlaying(page, "switched on again, the music does not come back");
});

await test("a hidden page pauses every sound at once and resumes when shown", async (page) => {
  await page.goto(origin + "?debug");
  await firstFrame(page);
  await waitPlaying(page, "the music never started");
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
    // Read at once: a hidden tab gets no more animation frames to act in.
    let playing = 0;
    for (const s of Object.values(AL.currentCtx.sources)) playing += s.state === 0x1012;
    return playing;
  }, hidden);
  assert.equal(await setHidden(true), 0, "a source still plays right after the page was hidden");
  const held = await sources(page);
  assert.ok(held.paused > 0, "nothing was paused");
  await staysSilent(page, 1, "a sound plays while the page is hidden", { running: false });
  assert.ok((await setHidden(false)) > 0, "shown again, nothing resumed");
});

process.exit(await finish());
