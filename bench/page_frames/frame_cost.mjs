// What a frame costs the page's main thread, run by hand (not by the tests):
// the built page in Debian's headless chromium on an 844x390 phone at 3x with
// touch, CPU throttled 4x (a mid-range phone), beside the least page that draws
// the same sprites each frame through WebGL.
//
//   node bench/page_frames/frame_cost.mjs [SITE] [ROUNDS] [--seconds S] [--throttle N] [--settle S]
//                                          [--shots DIR]   (each case's game and floor, to judge by eye)
//
// The floor is made from the game itself: a recorder wraps WebGL on the game's
// page and keeps the calls of a stretch of frames (the vertices each frame
// sends, the textures it binds, the draws), and the floor page makes the same
// programs and textures (each texture the art page of its size, so the same
// pixels are sampled) and plays those frames back in turn, one each animation
// frame: the GL work of the same sprites with no game behind it.
//
// Two cases: the idle main menu (after the consent card, as on a second
// visit), and a recipe with an ingredient dragged round and round by a finger
// (touch events from the DevTools protocol, one every 16 ms). Each is played
// live, reached by taps. Main-thread time is DevTools'
// `TaskDuration` (every task of the page's main thread, the browser's own work
// for the page included) over S seconds, divided by the animation frames in
// them; the game and its floor take turns, a fresh context each. Beside it, each
// frame's own work from a trace (p50 / p99 / max), and the idle menu again with
// all sound off: the difference is what the music costs a frame.
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import os from "node:os";
import path from "node:path";

const require = createRequire(new URL("../../tests/browser/package.json", import.meta.url));
const { chromium } = require("playwright-core");
const { chromiumPath, types } = await import(new URL("../../tests/browser/harness.mjs", import.meta.url));

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const args = process.argv.slice(2);
const flag = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const [, value] = args.splice(i, 2);
  return value;
};
const seconds = Number(flag("--seconds", 5));
const throttle = Number(flag("--throttle", 4));
// Time for what the game does once after its start (the other scenes' art and
// sounds, the offline cache) before frames are counted.
const settle = Number(flag("--settle", 8));
const shots = flag("--shots", null);
const site = path.resolve(args[0] ?? path.join(root, "build/web/site"));
const rounds = Number(args[1] ?? 5);
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`frame_cost: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(1);
}
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// --- The art pages by size, so the floor samples the same pixels. ---
function imageSize(buffer) {
  if (buffer.toString("ascii", 1, 4) === "PNG") return [buffer.readUInt32BE(16), buffer.readUInt32BE(20)];
  if (buffer.toString("ascii", 0, 4) === "RIFF" && buffer.toString("ascii", 8, 12) === "WEBP") {
    const chunk = buffer.toString("ascii", 12, 16);
    if (chunk === "VP8X") return [1 + buffer.readUIntLE(24, 3), 1 + buffer.readUIntLE(27, 3)];
    if (chunk === "VP8L") {
      const b = buffer.readUInt32LE(21);
      return [1 + (b & 0x3fff), 1 + ((b >> 14) & 0x3fff)];
    }
    if (chunk === "VP8 ") return [buffer.readUInt16LE(26) & 0x3fff, buffer.readUInt16LE(28) & 0x3fff];
  }
  return null;
}
const artPages = fs.readdirSync(path.join(site, "art")).filter((f) => /\.(png|webp)$/.test(f)).map((f) => {
  const size = imageSize(fs.readFileSync(path.join(site, "art", f)));
  return size && { file: "art/" + f, width: size[0], height: size[1] };
}).filter(Boolean);

// --- The recorder, put into the game's page before it runs. ---
function recorder() {
  const ids = new WeakMap();
  let nextId = 1;
  const id = (o) => {
    if (o === null || o === undefined) return 0;
    if (!ids.has(o)) ids.set(o, nextId++);
    return ids.get(o);
  };
  const textures = {}, programs = {}, shaders = {}, buffers = {}, uniforms = {};
  const bound = { texture: 0, array: 0, element: 0 };
  let frames = null, want = 0, calls = null;
  const copy = (data) => (data && data.buffer ? Array.from(new Uint8Array(data.buffer, data.byteOffset, data.byteLength)) : data);
  const proto = WebGLRenderingContext.prototype;
  const wrap = (name, after) => {
    const original = proto[name];
    proto[name] = function (...a) {
      const result = original.apply(this, a);
      after.call(this, a, result);
      return result;
    };
  };
  wrap("createTexture", (a, t) => (textures[id(t)] = { width: 0, height: 0 }));
  wrap("createBuffer", (a, b) => (buffers[id(b)] = {}));
  wrap("createShader", (a, s) => (shaders[id(s)] = { type: a[0] }));
  wrap("shaderSource", (a) => (shaders[id(a[0])].source = a[1]));
  wrap("createProgram", (a, p) => (programs[id(p)] = { shaders: [], attributes: {} }));
  wrap("attachShader", (a) => programs[id(a[0])].shaders.push(shaders[id(a[1])]));
  wrap("bindAttribLocation", (a) => (programs[id(a[0])].attributes[a[2]] = a[1]));
  wrap("getUniformLocation", (a, u) => u && (uniforms[id(u)] = { program: id(a[0]), name: a[1] }));
  wrap("bindTexture", (a) => (bound.texture = id(a[1])));
  wrap("texImage2D", (a) => {
    const t = textures[bound.texture];
    if (!t || a[1] !== 0) return;
    if (a.length >= 8) [t.width, t.height] = [a[3], a[4]];
    else [t.width, t.height] = [a[5].width, a[5].height];
  });
  wrap("compressedTexImage2D", (a) => {
    const t = textures[bound.texture];
    if (t && a[1] === 0) [t.width, t.height] = [a[3], a[4]];
  });
  wrap("bindBuffer", (a) => (bound[a[0] === 0x8893 ? "element" : "array"] = id(a[1])));
  // What a buffer was filled with (the quads' indices, once), or how large it was made.
  wrap("bufferData", (a) => {
    const b = buffers[bound[a[0] === 0x8893 ? "element" : "array"]];
    if (!b) return;
    b.target = a[0];
    if (typeof a[1] === "number") b.size = a[1];
    else b.data = copy(a[1]);
  });
  // The calls of a frame, as the floor plays them back.
  const kept = ["viewport", "scissor", "enable", "disable", "blendFunc", "useProgram", "uniform4f", "uniform1i",
    "activeTexture", "bindBuffer", "bufferData", "bufferSubData", "enableVertexAttribArray", "vertexAttribPointer",
    "bindTexture", "drawElements", "drawArrays", "clearColor", "clear"];
  const objectArgs = { useProgram: [0], uniform4f: [0], uniform1i: [0], bindBuffer: [1], bindTexture: [1] };
  for (const name of kept) {
    wrap(name, (a) => {
      if (!calls) return;
      calls.push([name, ...a.map((v, i) => (objectArgs[name]?.includes(i) ? id(v) : copy(v)))]);
    });
  }
  const tick = () => {
    if (frames && calls && calls.length) frames.push(calls);
    if (frames && frames.length >= want) {
      window.gloopRecorded({ textures, programs, buffers, uniforms, frames });
      frames = null;
      calls = null;
      return;
    }
    if (frames) calls = [];
    requestAnimationFrame(tick);
  };
  window.gloopRecord = (n) => new Promise((resolve) => {
    window.gloopRecorded = resolve;
    want = n;
    frames = [];
    requestAnimationFrame(tick);
  });
}

// --- The floor: plays the recorded frames back, one each animation frame. ---
const floorPage = `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden } canvas { display: block; width: 100vw; height: 100vh }</style>
</head><body><canvas id="c"></canvas><script>
(async () => {
  const fail = (e) => { window.gloop = { failure: String((e && e.message) || e) }; };
  try {
    const [record, pages] = await Promise.all([fetch("/.bench-frames.json").then((r) => r.json()),
      fetch("/.bench-pages.json").then((r) => r.json())]);
    const canvas = document.getElementById("c");
    canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
    canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
    const gl = canvas.getContext("webgl", { alpha: false, depth: false, stencil: false, antialias: true,
      premultipliedAlpha: true, preserveDrawingBuffer: false });
    const objects = {};
    for (const [id, p] of Object.entries(record.programs)) {
      const program = gl.createProgram();
      for (const s of p.shaders) {
        const shader = gl.createShader(s.type);
        gl.shaderSource(shader, s.source);
        gl.compileShader(shader);
        gl.attachShader(program, shader);
      }
      for (const [name, at] of Object.entries(p.attributes)) gl.bindAttribLocation(program, at, name);
      gl.linkProgram(program);
      objects[id] = program;
    }
    for (const [id, u] of Object.entries(record.uniforms))
      objects[id] = gl.getUniformLocation(objects[u.program], u.name);
    for (const [id, b] of Object.entries(record.buffers)) {
      objects[id] = gl.createBuffer();
      if (b.target) gl.bindBuffer(b.target, objects[id]);
      if (b.data) gl.bufferData(b.target, new Uint8Array(b.data), gl.STATIC_DRAW);
      else if (b.size) gl.bufferData(b.target, b.size, gl.DYNAMIC_DRAW);
    }
    const unused = pages.slice();
    for (const [id, t] of Object.entries(record.textures)) {
      const texture = (objects[id] = gl.createTexture());
      gl.bindTexture(gl.TEXTURE_2D, texture);
      for (const [p, v] of [[gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR],
        [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) gl.texParameteri(gl.TEXTURE_2D, p, v);
      const i = unused.findIndex((p) => p.width === t.width && p.height === t.height);
      if (i >= 0 && t.width) {
        const [page] = unused.splice(i, 1);
        const image = await createImageBitmap(await (await fetch(page.file)).blob(),
          { premultiplyAlpha: "none", colorSpaceConversion: "none" });
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
      } else {
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, Math.max(1, t.width), Math.max(1, t.height), 0, gl.RGBA,
          gl.UNSIGNED_BYTE, null);
      }
    }
    // Each frame's calls made ready once: numbers, objects and typed arrays.
    const objectArgs = { useProgram: [0], uniform4f: [0], uniform1i: [0], bindBuffer: [1], bindTexture: [1] };
    const frames = record.frames.map((calls) => calls.map(([name, ...a]) => {
      const f = gl[name];
      const values = a.map((v, i) => (objectArgs[name]?.includes(i) ? objects[v] ?? null :
        Array.isArray(v) ? new Float32Array(new Uint8Array(v).buffer) : v));
      return [f, values];
    }));
    let n = 0;
    const frame = () => {
      for (const [f, values] of frames[n % frames.length]) f.apply(gl, values);
      n++;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.gloop = { ready: true, textures: Object.keys(record.textures).length, frames: frames.length };
  } catch (e) {
    fail(e);
  }
})();
</script></body></html>
`;

// --- The server. ---
let recorded = {};
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://localhost");
  if (url.pathname === "/.bench-floor.html") return res.writeHead(200, { "Content-Type": "text/html" }).end(floorPage);
  if (url.pathname === "/.bench-frames.json")
    return res.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(recorded.current));
  if (url.pathname === "/.bench-pages.json")
    return res.writeHead(200, { "Content-Type": "application/json" }).end(JSON.stringify(artPages));
  let file = path.normalize(path.join(site, decodeURIComponent(url.pathname)));
  if (!file.startsWith(site)) return res.writeHead(403).end();
  if (file.endsWith(path.sep)) file = path.join(file, "index.html");
  fs.readFile(file, (err, body) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { "Content-Type": types[path.extname(file)] ?? "application/octet-stream" }).end(body);
  });
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://localhost:${server.address().port}`;
const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
  args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"] });

// --- The cases, played live (a scenario's run prints a line a frame, which the
// live game does not): a second visit's store (consent given, every recipe
// open) in local storage, taps that reach the scene, then what a finger does. ---
function storeText(values) {
  let text = "gloop-progress 1\n" + Object.entries(values).map(([k, v]) => `${k} ${v}\n`).join("");
  let h = 0xcbf29ce484222325n;
  for (const b of Buffer.from(text)) h = ((h ^ BigInt(b)) * 0x100000001b3n) & 0xffffffffffffffffn;
  return text + `fnv1a64 ${h.toString(16).padStart(16, "0")}\n`;
}
const store = storeText({ ConsentSet: 1, PRIVACY: 1, level: 4 });
// The same with all sound off (the menu's speaker): what the music costs a frame.
const silent = storeText({ ConsentSet: 1, PRIVACY: 1, level: 4, sound: 0 });
// World units to CSS pixels: the world is 6 units high and 16:9, centred in the canvas.
const screen = ([x, y]) => {
  const unit = Math.min(phone.viewport.height / 6, phone.viewport.width / (6 * 16 / 9));
  return { x: phone.viewport.width / 2 + x * unit, y: phone.viewport.height / 2 - y * unit };
};
async function tap(v, at) {
  const p = { ...screen(at), id: 1 };
  await v.cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
  await v.page.waitForTimeout(80);
  await v.cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
const inScene = (v, name) => v.page.waitForFunction((n) => window.gloop.scene === n, name, { timeout: 60000 });
// Taps at `at` until the game is in `scene` (on a loaded machine a button may not
// be up yet when the first tap comes).
async function tapInto(v, at, scene) {
  for (let i = 0; i < 20; ++i) {
    await tap(v, at);
    const done = await v.page.waitForFunction((n) => window.gloop.scene === n, scene, { timeout: 2000 })
      .then(() => true, () => false);
    if (done) return;
  }
  throw new Error(`tapping at ${at} never reached ${scene}`);
}
const cases = [
  { name: "the idle main menu", url: `${origin}/`, reach: async (v) => inScene(v, "mainmenu") },
  { name: "the idle main menu, sound off", url: `${origin}/`, store: silent, reach: async (v) => inScene(v, "mainmenu") },
  { name: "a recipe, an ingredient dragged", url: `${origin}/`, drag: [3.28, -1.42],  // the floor slime's oil
    reach: async (v) => {
      await inScene(v, "mainmenu");
      await tapInto(v, [2.4, 0.2], "selection");  // Play
      await tapInto(v, [-3.9, -0.6], "floorslim");  // the floor slime
    } },
];

async function open(url, { record = false, text = store } = {}) {
  const context = await browser.newContext(phone);
  if (record) await context.addInitScript(recorder);
  // Counts animation frames beside whatever the page does.
  await context.addInitScript(() => {
    window.gloopFrames = 0;
    const count = () => {
      window.gloopFrames++;
      requestAnimationFrame(count);
    };
    requestAnimationFrame(count);
  });
  await context.addInitScript((text) => {
    if (location.pathname === "/") localStorage.setItem("gloop.progress", text);
  }, text);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(url);
  await page.waitForFunction(() => window.gloop && (window.gloop.failure || window.gloop.ready ||
    window.gloop.firstFrameMs), null, { timeout: 120000 });
  const failure = await page.evaluate(() => window.gloop.failure);
  if (failure) throw new Error(`${url}: the page failed: ${failure}`);
  return { context, page, cdp, errors };
}

// A finger on (x, y) going round a small circle, a move every 16 ms, until stopped.
function dragAround(cdp, { x, y }) {
  let stop = false, t = 0;
  const point = () => ({ x: x + 30 * Math.cos(t), y: y + 30 * Math.sin(t), id: 1 });
  const done = (async () => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point()] });
    while (!stop) {
      t += 0.1;
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [point()] });
      await new Promise((resolve) => setTimeout(resolve, 16));
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  })();
  return () => {
    stop = true;
    return done;
  };
}

// The frame's own work on the main thread, from a trace: each BeginMainFrame
// (the animation frame callbacks, the game's frame among them, and the page's
// style and paint), in ms.
function frameTimes(trace) {
  const events = JSON.parse(trace.toString()).traceEvents;
  const main = new Set(events.filter((e) => e.ph === "M" && e.name === "thread_name" && e.args.name === "CrRendererMain")
    .map((e) => `${e.pid}:${e.tid}`));
  return events.filter((e) => e.ph === "X" && e.name === "WebFrameWidgetImpl::BeginMainFrame" &&
    main.has(`${e.pid}:${e.tid}`)).map((e) => e.dur / 1000);
}

async function measure(v, c) {
  await v.cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  let release = null;
  if (c.drag) release = dragAround(v.cdp, screen(c.drag));
  await v.page.waitForTimeout(1000);
  const metric = async () => {
    const { metrics } = await v.cdp.send("Performance.getMetrics");
    return { task: metrics.find((m) => m.name === "TaskDuration").value, frames: await v.page.evaluate(() => window.gloopFrames) };
  };
  const a = await metric();
  await browser.startTracing(v.page, { categories: ["disabled-by-default-devtools.timeline", "devtools.timeline", "blink"] });
  await v.page.waitForTimeout(seconds * 1000);
  const times = frameTimes(await browser.stopTracing());
  const b = await metric();
  if (release) await release();
  const frames = b.frames - a.frames;
  const sorted = times.sort((x, y) => x - y);
  const at = (q) => (sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN);
  return { msPerFrame: (1000 * (b.task - a.task)) / Math.max(1, frames), fps: frames / seconds,
    p50: at(0.5), p99: at(0.99), max: sorted[sorted.length - 1] ?? NaN };
}

const results = [];
for (const c of cases) {
  // The recording: the live scene's frames, a drag's too.
  const v = await open(c.url, { record: true, text: c.store ?? store });
  await c.reach(v);
  await v.page.waitForTimeout(settle * 1000);
  let release = c.drag ? dragAround(v.cdp, screen(c.drag)) : null;
  await v.page.waitForTimeout(500);
  recorded.current = await v.page.evaluate(() => window.gloopRecord(120));
  if (release) await release();
  await v.context.close();
  const floorRecord = recorded.current;
  const r = { name: c.name, game: [], floor: [] };
  r.draws = floorRecord.frames[0].filter(([n]) => n === "drawElements" || n === "drawArrays").length;
  r.textures = Object.keys(floorRecord.textures).length;
  for (let i = 0; i < rounds; ++i) {
    const g = await open(c.url, { text: c.store ?? store });
    await c.reach(g);
    await g.page.waitForTimeout(settle * 1000);
    r.game.push(await measure(g, c));
    if (shots && i === 0) {
      fs.mkdirSync(shots, { recursive: true });
      await g.page.screenshot({ path: path.join(shots, `${results.length}-game.png`) });
    }
    await g.context.close();
    if (g.errors.length) throw new Error(`${c.name}: errors on the page: ${g.errors.join("; ")}`);
    recorded.current = floorRecord;
    const f = await open(`${origin}/.bench-floor.html`);
    await f.page.waitForTimeout(1500);
    r.floor.push(await measure(f, c));
    if (shots && i === 0) {
      fs.mkdirSync(shots, { recursive: true });
      await f.page.screenshot({ path: path.join(shots, `${results.length}-floor.png`) });
    }
    await f.context.close();
    process.stderr.write(`frame_cost: ${c.name}, round ${i + 1} of ${rounds}\n`);
  }
  results.push(r);
}
await browser.close();
server.close();

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, f) => `${f(Math.min(...xs))} / ${f(median(xs))} / ${f(Math.max(...xs))}`;
const ms = (x) => x.toFixed(2);
console.log(`\npage frame cost, ${new Date().toISOString().slice(0, 16)}Z, site ${site}, CPU ${throttle}×, ` +
  `${rounds} rounds of ${seconds} s in turn, load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")}`);
console.log("main-thread time per animation frame, ms (min / median / max); ratio of each game round to the floor round beside it\n");
console.log("| case | the floor | the game | game / floor | frames a second, game / floor |");
console.log("|---|---|---|---|---|");
for (const r of results) {
  const ratios = r.game.map((g, i) => g.msPerFrame / r.floor[i].msPerFrame);
  console.log(`| ${r.name} (${r.draws} draws, ${r.textures} textures) | ${spread(r.floor.map((f) => f.msPerFrame), ms)} | ` +
    `${spread(r.game.map((g) => g.msPerFrame), ms)} | ${spread(ratios, (x) => x.toFixed(2) + "×")} | ` +
    `${median(r.game.map((g) => g.fps)).toFixed(0)} / ${median(r.floor.map((f) => f.fps)).toFixed(0)} |`);
}
console.log("\nthe frame's own work (BeginMainFrame: animation frame callbacks, style, paint), ms, median of the rounds\n");
console.log("| case | floor p50 / p99 / max | game p50 / p99 / max |");
console.log("|---|---|---|");
const q = (xs, k) => ms(median(xs.map((x) => x[k])));
for (const r of results)
  console.log(`| ${r.name} | ${q(r.floor, "p50")} / ${q(r.floor, "p99")} / ${q(r.floor, "max")} | ` +
    `${q(r.game, "p50")} / ${q(r.game, "p99")} / ${q(r.game, "max")} |`);
