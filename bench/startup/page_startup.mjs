// Page start-up bench, run by hand (not by the tests): the built page in Debian's
// headless chromium on an 844x390 phone at 3x with touch, beside the least page
// that sizes a canvas to the viewport x devicePixelRatio, clears it through
// WebGL and reports its first animation frame (written here), and beside the
// least page that draws the menu's art (also written here): it fetches the art
// pages the site's art/first.json lists for the set the game draws with,
// decodes them as the page does (images in a worker with art.js's
// createImageBitmap options; compressed pages read from their header), and in
// one animation frame sizes its canvas, uploads every page as a texture, draws
// each once and reports it: a bound for the game's first frame (a site without
// first.json has no such page). Each run is a fresh context (no cache, no
// service worker: a first visit); the floor, the game and the menu's art take
// turns, with the CPU throttled 4x (a mid-range phone) and without.
//
//   node bench/startup/page_startup.mjs [SITE] [RUNS] [--shots DIR] [--scenes-only | --times-only] [--latency MS]
//                                        [--textures SET]
//
// Times are from navigation start (performance.timeOrigin) to the first frame
// the page reports ("firstFrame"), and to "interactive": the first frame in
// which a tap can reach a switched-on button on screen and all of the menu's
// art is on the GPU. Bytes are counted by the server here, which sees every
// request, the service worker's too: raw is the file's size, gzip what went
// over the wire (gzip -9 with Content-Encoding where that is smaller, as a
// static host does). "In all" lasts until the service worker is active and
// nothing has been fetched for 3 s. Texture memory wraps WebGL's texture calls
// (bytes of every live texture level) and is sampled in each scene's steady
// state, each scene reached by a scenario and then played live; --shots saves
// a screenshot of each for judging by eye. --latency gives every request of the
// timed runs a phone network's round trip (and 10 Mbit/s; DevTools' network
// emulation), where the order of the page's fetches shows. --textures
// rgba|s3tc|etc1 has the page draw with that set of art pages (?textures=),
// where the site has it, and the menu's art alone with the same set.
import crypto from "node:crypto";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import { createRequire } from "node:module";
import path from "node:path";
import zlib from "node:zlib";

// playwright-core comes from the browser tests' install (tests/browser/run.sh).
const require = createRequire(new URL("../../tests/browser/package.json", import.meta.url));
const { chromium } = require("playwright-core");
const { chromiumPath, types } = await import(new URL("../../tests/browser/harness.mjs", import.meta.url));

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const args = process.argv.slice(2);
const flag = (name) => {
  const i = args.indexOf(name);
  if (i < 0) return null;
  const [, value] = args.splice(i, 2);
  return value;
};
const shots = flag("--shots");
const latency = Number(flag("--latency") ?? 0);
const textures = flag("--textures");
const scenesOnly = args.includes("--scenes-only");
if (scenesOnly) args.splice(args.indexOf("--scenes-only"), 1);
const timesOnly = args.includes("--times-only");
if (timesOnly) args.splice(args.indexOf("--times-only"), 1);
const site = path.resolve(args[0] ?? path.join(root, "build/web/site"));
const runs = Number(args[1] ?? 7);
if (!fs.existsSync(path.join(site, "index.html"))) {
  console.error(`page_startup: no page in ${site}: run scripts/web-build.sh first`);
  process.exit(1);
}

// A page from before the game told "interactive" is measured without it.
const tellsInteractive = fs.readFileSync(path.join(site, "page.js"), "utf8").includes('"interactive"');
const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const FLOOR = "/.bench-floor.html";
const floorPage = `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden } canvas { display: block; width: 100vw; height: 100vh }</style>
</head><body><canvas id="c"></canvas><script>
const canvas = document.getElementById("c");
const gl = canvas.getContext("webgl");
requestAnimationFrame(() => {
  canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
  canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.clearColor(1, 0.48, 0.78, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  window.gloop = { firstFrameMs: performance.now() };
});
</script></body></html>
`;

// The least page that draws the menu's art: the files art/first.json lists for
// the set the game draws with (as art.js's choose(): the one asked for where
// the site has it, else the images), preloaded as index.html preloads them;
// the context with the attributes the game asks for (web_page.cpp); each page
// drawn once as a quad over the canvas, blended as the game blends
// (premultiplied; ETC1's colour and alpha planes multiplied in the shader).
const ART = "/.bench-art.html";
const firstList = path.join(site, "art", "first.json");
const first = fs.existsSync(firstList) ? JSON.parse(fs.readFileSync(firstList, "utf8")) : null;
const artSet = first && (textures === "s3tc" || textures === "etc1") && first[textures] ? textures : "images";
const artFiles = ((first && first[artSet]) || []).filter((f) => /^[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(f));
const artPage = `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
${artFiles.map((f) => `<link rel="preload" href="art/${f}" as="fetch" crossorigin>`).join("\n")}
<style>html, body { margin: 0; height: 100%; overflow: hidden } canvas { display: block; width: 100vw; height: 100vh }</style>
</head><body><canvas id="c"></canvas><script>
const FILES = ${JSON.stringify(artFiles)}, SET = ${JSON.stringify(artSet)};
const BITMAP = { premultiplyAlpha: "none", colorSpaceConversion: "none" };
const fail = (e) => { window.gloop = { failure: String((e && e.message) || e) }; };
const canvas = document.getElementById("c");
const gl = canvas.getContext("webgl", { alpha: false, depth: false, stencil: false, antialias: true,
  premultipliedAlpha: true, preserveDrawingBuffer: false, powerPreference: "default",
  failIfMajorPerformanceCaveat: false });
const ext = SET === "images" ? null :
  gl.getExtension(SET === "s3tc" ? "WEBGL_compressed_texture_s3tc" : "WEBGL_compressed_texture_etc1");
let decode;
if (SET === "images") {
  const source = "onmessage = (e) => createImageBitmap(e.data.blob, e.data.options).then(" +
    "(image) => postMessage({ id: e.data.id, image }, [image]), " +
    "(error) => postMessage({ id: e.data.id, error: String((error && error.message) || error) }));";
  const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
  const waiting = new Map();
  let next = 0;
  worker.onmessage = (e) => {
    const w = waiting.get(e.data.id);
    waiting.delete(e.data.id);
    if (e.data.image) w.resolve(e.data.image);
    else w.reject(new Error(e.data.error));
  };
  decode = (response) => response.blob().then((blob) => new Promise((resolve, reject) => {
    const id = ++next;
    waiting.set(id, { resolve, reject });
    worker.postMessage({ id, blob, options: BITMAP });
  }));
} else {
  // "GDX5" or "GET1", width, height (32-bit little-endian), the blocks.
  decode = (response) => response.arrayBuffer().then((buffer) => {
    const head = new DataView(buffer);
    const magic = SET === "etc1" ? 0x31544547 : 0x35584447;
    if (buffer.byteLength < 12 || head.getUint32(0, true) !== magic) throw new Error("not a " + SET + " page");
    const width = head.getUint32(4, true), height = head.getUint32(8, true);
    if (buffer.byteLength !== 12 + width * height) throw new Error("its blocks do not fill the page");
    return { width, height, blocks: new Uint8Array(buffer, 12) };
  });
}
const pages = Promise.all(FILES.map((f) => fetch("art/" + f).then((response) => {
  if (!response.ok) throw new Error("art/" + f + ": the server answered " + response.status);
  return decode(response);
})));

function shader(type, source) {
  const s = gl.createShader(type);
  gl.shaderSource(s, source);
  gl.compileShader(s);
  return s;
}
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, "attribute vec2 a_pos; varying vec2 v_uv; void main() { " +
  "gl_Position = vec4(a_pos, 0.0, 1.0); v_uv = vec2(a_pos.x + 1.0, 1.0 - a_pos.y) * 0.5" +
  (SET === "etc1" ? " * vec2(1.0, 0.5)" : "") + "; }"));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "#ifdef GL_FRAGMENT_PRECISION_HIGH\\n" +
  "precision highp float;\\n#else\\nprecision mediump float;\\n#endif\\n" +
  "uniform sampler2D u_tex; varying vec2 v_uv; void main() { " + (SET === "etc1" ?
  "float a = texture2D(u_tex, v_uv + vec2(0.0, 0.5)).g; gl_FragColor = vec4(texture2D(u_tex, v_uv).rgb * a, a); }" :
  "gl_FragColor = texture2D(u_tex, v_uv); }")));
gl.bindAttribLocation(program, 0, "a_pos");
gl.linkProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);

pages.then((images) => requestAnimationFrame(() => {
  if (SET !== "images" && !ext) return fail("this browser has no WebGL extension for " + SET);
  canvas.width = Math.round(canvas.clientWidth * devicePixelRatio);
  canvas.height = Math.round(canvas.clientHeight * devicePixelRatio);
  gl.viewport(0, 0, canvas.width, canvas.height);
  gl.clearColor(1, 0.48, 0.78, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  gl.useProgram(program);
  gl.enableVertexAttribArray(0);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
  gl.enable(gl.BLEND);
  gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
  for (const image of images) {
    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    if (SET === "etc1") {
      gl.compressedTexImage2D(gl.TEXTURE_2D, 0, ext.COMPRESSED_RGB_ETC1_WEBGL, image.width, image.height * 2, 0,
                              image.blocks);
    } else if (SET === "s3tc") {
      gl.compressedTexImage2D(gl.TEXTURE_2D, 0, ext.COMPRESSED_RGBA_S3TC_DXT5_EXT, image.width, image.height, 0,
                              image.blocks);
    } else {
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
      image.close();
    }
    gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
  }
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return fail("the shader: " + gl.getProgramInfoLog(program));
  window.gloop = { firstFrameMs: performance.now() };
}), fail);
</script></body></html>
`;

// A peer engine: PixiJS 7 (bench/peer_pixi, npm with its lockfile) loading the
// same pages with its own loader (its worker's createImageBitmap) as textures
// that hold premultiplied colour, and drawing each as a sprite over the canvas
// in its first frame; the canvas at devicePixelRatio as the game's, antialiased.
const PIXI_PAGE = "/.bench-pixi.html", PIXI_JS = "/.bench-pixi.js";
const pixiFile = path.join(root, "bench/peer_pixi/node_modules/pixi.js/dist/pixi.min.js");
const hasPixi = fs.existsSync(pixiFile) && artFiles.length > 0 && artSet === "images";
const pixiPage = `<!doctype html>
<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html, body { margin: 0; height: 100%; overflow: hidden } canvas { display: block; width: 100vw; height: 100vh }</style>
</head><body><script src="${PIXI_JS}"></script><script>
const FILES = ${JSON.stringify(artFiles)};
const fail = (e) => { window.gloop = { failure: String((e && e.message) || e) }; };
const app = new PIXI.Application({ resizeTo: window, resolution: devicePixelRatio, autoDensity: true, antialias: true,
  backgroundColor: 0xff7ac8, autoStart: false, premultipliedAlpha: true, powerPreference: "default" });
document.body.appendChild(app.view);
PIXI.Assets.load(FILES.map((f) => ({ src: "art/" + f, data: { alphaMode: PIXI.ALPHA_MODES.PMA } }))).then((textures) =>
  requestAnimationFrame(() => {
    for (const f of FILES) {
      const sprite = new PIXI.Sprite(textures["art/" + f]);
      sprite.width = app.screen.width;
      sprite.height = app.screen.height;
      app.stage.addChild(sprite);
    }
    app.render();
    window.gloop = { firstFrameMs: performance.now() };
  }), fail);
</script></body></html>
`;

// --- The server: every response logged with its bytes and when it finished. ---
const files = new Map();
function load(file) {
  if (!files.has(file)) {
    const raw = file === FLOOR ? Buffer.from(floorPage) : file === ART ? Buffer.from(artPage)
      : file === PIXI_PAGE ? Buffer.from(pixiPage) : file === PIXI_JS ? fs.readFileSync(pixiFile) : fs.readFileSync(file);
    const gzip = zlib.gzipSync(raw, { level: 9 });
    files.set(file, { raw, gzip, etag: '"' + crypto.createHash("sha1").update(raw).digest("hex").slice(0, 16) + '"' });
  }
  return files.get(file);
}
let log = [];
const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://localhost");
  const bench = url.pathname === FLOOR || (url.pathname === ART && artFiles.length) ||
    ((url.pathname === PIXI_PAGE || url.pathname === PIXI_JS) && hasPixi);
  let file = bench ? url.pathname : path.normalize(path.join(site, decodeURIComponent(url.pathname)));
  if (!bench && !file.startsWith(site)) return res.writeHead(403).end();
  if (file.endsWith(path.sep)) file = path.join(file, "index.html");
  let entry;
  try {
    entry = load(file);
  } catch {
    return res.writeHead(404).end();
  }
  const record = { path: url.pathname, raw: 0, wire: 0, status: 200,
    worker: (req.headers.referer ?? "").endsWith("/sw.js") };
  res.on("finish", () => log.push({ ...record, at: Date.now() }));
  const headers = { "Content-Type": types[path.extname(file)] ?? "application/octet-stream",
    "Cache-Control": "max-age=600", ETag: entry.etag, Vary: "Accept-Encoding" };
  if (req.headers["if-none-match"] === entry.etag) {
    record.status = 304;
    return res.writeHead(304, headers).end();
  }
  const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] ?? "") && entry.gzip.length < entry.raw.length;
  const body = gzip ? entry.gzip : entry.raw;
  if (gzip) headers["Content-Encoding"] = "gzip";
  record.raw = entry.raw.length;
  record.wire = body.length;
  res.writeHead(200, headers).end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://localhost:${server.address().port}/`;
const game = origin + (textures ? `?textures=${encodeURIComponent(textures)}` : "");

const browser = await chromium.launch({ executablePath: chromiumPath(), headless: true,
  args: ["--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--autoplay-policy=no-user-gesture-required"] });

// --- Texture memory: bytes of every live texture level, by WebGL's calls. ---
function textureCounter() {
  const perTexture = new Map();
  let total = 0;
  const bound = new WeakMap();
  const face = (t) => (t >= 0x8515 && t <= 0x851a ? 0x8513 : t);
  const state = (gl) => {
    if (!bound.has(gl)) bound.set(gl, { unit: 0x84c0, units: new Map() });
    return bound.get(gl);
  };
  const boundTexture = (gl, target) => {
    const s = state(gl);
    return s.units.get(s.unit)?.get(face(target)) ?? null;
  };
  const channels = { 0x1906: 1, 0x1909: 1, 0x190a: 2, 0x1907: 3, 0x1908: 4 }; // ALPHA LUMINANCE LUMINANCE_ALPHA RGB RGBA
  const bytesPerPixel = (format, type) => {
    if (type === 0x8033 || type === 0x8034 || type === 0x8363) return 2; // packed 16-bit
    const n = channels[format] ?? 4;
    if (type === 0x1406) return 4 * n; // FLOAT
    if (type === 0x8d61 || type === 0x140b) return 2 * n; // HALF_FLOAT
    return n;
  };
  const set = (tex, key, bytes) => {
    if (!tex) return;
    if (!perTexture.has(tex)) perTexture.set(tex, new Map());
    const levels = perTexture.get(tex);
    total += bytes - (levels.get(key) ?? 0);
    levels.set(key, bytes);
  };
  const sizeOf = (source) => [source.naturalWidth ?? source.videoWidth ?? source.displayWidth ?? source.width,
    source.naturalHeight ?? source.videoHeight ?? source.displayHeight ?? source.height];
  for (const Context of [self.WebGLRenderingContext, self.WebGL2RenderingContext]) {
    if (!Context) continue;
    const proto = Context.prototype;
    const original = {};
    for (const name of ["activeTexture", "bindTexture", "texImage2D", "compressedTexImage2D", "deleteTexture",
      "generateMipmap"]) original[name] = proto[name];
    proto.activeTexture = function (unit) {
      state(this).unit = unit;
      return original.activeTexture.apply(this, arguments);
    };
    proto.bindTexture = function (target, texture) {
      const s = state(this);
      if (!s.units.has(s.unit)) s.units.set(s.unit, new Map());
      s.units.get(s.unit).set(target, texture);
      return original.bindTexture.apply(this, arguments);
    };
    proto.texImage2D = function (target, level, internalFormat, ...rest) {
      const result = original.texImage2D.apply(this, arguments);
      let w, h, format, type;
      if (rest.length >= 6) [w, h, , format, type] = rest;
      else {
        [format, type] = rest;
        [w, h] = sizeOf(rest[2]);
      }
      set(boundTexture(this, target), target + ":" + level, w * h * bytesPerPixel(format, type));
      return result;
    };
    proto.compressedTexImage2D = function (target, level, internalFormat, w, h, border, data) {
      const result = original.compressedTexImage2D.apply(this, arguments);
      const length = arguments.length > 8 ? arguments[8] : data.byteLength - (arguments[7] ?? 0);
      set(boundTexture(this, target), target + ":" + level, length);
      return result;
    };
    proto.generateMipmap = function (target) {
      const result = original.generateMipmap.apply(this, arguments);
      const tex = boundTexture(this, target);
      const base = perTexture.get(tex)?.get(face(target) + ":0") ?? 0;
      set(tex, target + ":mips", Math.round(base / 3));
      return result;
    };
    proto.deleteTexture = function (texture) {
      const levels = perTexture.get(texture);
      if (levels) for (const b of levels.values()) total -= b;
      perTexture.delete(texture);
      return original.deleteTexture.apply(this, arguments);
    };
  }
  window.gloopTextureBytes = () => ({ bytes: total });
}

// --- One visit. ---
async function visit(url, { throttle = 1, textures = false, network = false } = {}) {
  const context = await browser.newContext(phone);
  if (textures) await context.addInitScript(textureCounter);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  if (throttle !== 1 || (latency && network)) {
    const cdp = await context.newCDPSession(page);
    if (throttle !== 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
    if (latency && network) {
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions",
        { offline: false, latency, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
    }
  }
  log = [];
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.gloop && (window.gloop.firstFrameMs || window.gloop.failure), null,
    { timeout: 120000 });
  const failure = await page.evaluate(() => window.gloop.failure);
  if (failure) throw new Error(`${url}: the page failed: ${failure}`);
  const origin = await page.evaluate(() => performance.timeOrigin);
  return { context, page, errors, origin, firstFrame: await page.evaluate(() => window.gloop.firstFrameMs) };
}

// What the worker should hold for offline play: every file of the site but the build stamp and itself.
const siteFiles = fs.readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((d) => d.isFile() && d.name !== "build.txt" && d.name !== "sw.js")
  .map((d) => "/" + path.relative(site, path.join(d.path ?? d.parentPath, d.name)).split(path.sep).join("/"));
const sum = (entries, key) => entries.reduce((n, e) => n + e[key], 0);

// The game's first visit: first frame, interactive, and the bytes before and in all.
async function gameRun(throttle) {
  const v = await visit(game, { throttle, network: true });
  const { page } = v;
  let interactive = null;
  if (tellsInteractive) try {
    await page.waitForFunction(() => window.gloop.interactiveMs, null, { timeout: 60000 });
    interactive = await page.evaluate(() => window.gloop.interactiveMs);
  } catch {} // a build from before the page told it
  const before = (ms) => log.filter((e) => ms !== null && e.at <= v.origin + ms);
  const beforeInteractive = before(interactive), beforeFirst = before(v.firstFrame);
  // In all: the service worker active and 3 s without a request.
  const hasWorker = await page.evaluate(() => "serviceWorker" in navigator);
  if (hasWorker) {
    // A worker that never installs (its sw.js lists a file the site lacks) must not hang the bench.
    const active = await page.evaluate(() => Promise.race([navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 60000))])).catch(() => false);
    if (!active) console.error('page_startup: the service worker was not active within 60 s; "in all" is what came by then');
  }
  const deadline = Date.now() + 120000;
  for (;;) {
    const last = log.length ? log[log.length - 1].at : 0;
    if (Date.now() - last >= 3000 || Date.now() > deadline) break;
    await page.waitForTimeout(250);
  }
  const all = log.slice();
  // Only the art pages of the set this device draws with are its to keep.
  const set = await page.evaluate(() => window.Module.gloopArt.set && window.Module.gloopArt.set()).catch(() => null);
  const other = { images: /\.(dxt5|etc1)$/, s3tc: /\.(png|webp|etc1)$/, etc1: /\.(png|webp|dxt5)$/ }[set] ?? /^$/;
  const wanted = siteFiles.filter((f) => !(f.startsWith("/art/") && other.test(f)));
  const cached = await page.evaluate(async () => {
    const paths = [];
    for (const name of await caches.keys())
      for (const request of await (await caches.open(name)).keys()) paths.push(new URL(request.url).pathname);
    return paths;
  }).catch(() => []);
  await v.context.close();
  if (v.errors.length) throw new Error("errors on the page: " + v.errors.join("; "));
  return { firstFrame: v.firstFrame, interactive,
    firstRaw: sum(beforeFirst, "raw"), firstWire: sum(beforeFirst, "wire"),
    interactiveRaw: interactive === null ? null : sum(beforeInteractive, "raw"),
    interactiveWire: interactive === null ? null : sum(beforeInteractive, "wire"),
    allRaw: sum(all, "raw"), allWire: sum(all, "wire"), workerRaw: sum(all.filter((e) => e.worker), "raw"),
    workerWire: sum(all.filter((e) => e.worker), "wire"),
    responses: all.length, files: all.map((e) => ({ ...e, ms: e.at - v.origin })), set, wanted: wanted.length,
    uncached: wanted.filter((f) => !cached.includes(f)) };
}

async function floorRun(throttle) {
  const v = await visit(origin.slice(0, -1) + FLOOR, { throttle, network: true });
  await v.context.close();
  return { firstFrame: v.firstFrame };
}

// The peer's first frame and the bytes that came before it.
async function pixiRun(throttle) {
  const v = await visit(origin.slice(0, -1) + PIXI_PAGE, { throttle, network: true });
  const before = log.filter((e) => e.at <= v.origin + v.firstFrame);
  await v.context.close();
  if (v.errors.length) throw new Error("the PixiJS page: errors on the page: " + v.errors.join("; "));
  return { firstFrame: v.firstFrame, firstRaw: sum(before, "raw"), firstWire: sum(before, "wire") };
}

async function artRun(throttle) {
  const v = await visit(origin.slice(0, -1) + ART, { throttle, network: true });
  await v.context.close();
  if (v.errors.length) throw new Error("the menu's art alone: errors on the page: " + v.errors.join("; "));
  return { firstFrame: v.firstFrame };
}

// --- Formatting. ---
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const spread = (xs, f) => (xs.length ? `${f(Math.min(...xs))} / ${f(median(xs))} / ${f(Math.max(...xs))}` : "—");
const ms = (x) => `${Math.round(x)}`;
const ratio = (x) => `${x.toFixed(2)}×`;
const mb = (x) => `${(x / 1e6).toFixed(2)}`;
const mib = (x) => `${(x / 1048576).toFixed(1)}`;
const verdict = (ok) => (ok ? "met" : "**not met**");

const throttles = [4, 1];
const timed = { 4: { floor: [], game: [], art: [], pixi: [] }, 1: { floor: [], game: [], art: [], pixi: [] } };
if (!scenesOnly) {
  if (!artFiles.length)
    process.stderr.write(`page_startup: ${first ? "art/first.json lists no pages" : "no art/first.json (an old " +
      "site)"}: the menu's art alone is not measured\n`);
  await floorRun(1); // warm-up: the browser's own start is not counted
  await gameRun(1);
  if (artFiles.length) await artRun(1);
  if (hasPixi) await pixiRun(1);
  else process.stderr.write("page_startup: no PixiJS page (npm ci in bench/peer_pixi, and a site of images)\n");
  for (let i = 0; i < runs; ++i) {
    for (const t of throttles) {
      timed[t].floor.push(await floorRun(t));
      timed[t].game.push(await gameRun(t));
      if (artFiles.length) timed[t].art.push(await artRun(t));
      if (hasPixi) timed[t].pixi.push(await pixiRun(t));
    }
    process.stderr.write(`page_startup: run ${i + 1} of ${runs}\n`);
  }
}

// --- Texture memory per scene, and shots. ---
const scenario = (text) => origin + "?" + (textures ? `textures=${encodeURIComponent(textures)}&` : "") +
  "scenario_text=" + encodeURIComponent(text);
const cases = [
  ["mainmenu", game, 4],
  ["mainmenu-second-visit", scenario("store PRIVACY 1\nstore ConsentSet 1\nstart mainmenu\nwait 1.6\n"), 4],
  ["selection", scenario("store level 4\nstart selection\nwait 1.6\n"), 4],
  ["selection-to-detergentslim", scenario("store level 4\nstart selection\nwait 1.6\ntap Detergent\n"), 8],
  ...["floorslim", "coconutslim", "coconutfreezing", "clearglue", "detergentslim", "mixing", "moulding",
    "finalscene"].map((s) => [s, scenario(`store level 4\nstart ${s}\nwait 1.6\n`), 4]),
];
const perScene = new Map();
if (shots) fs.mkdirSync(shots, { recursive: true });
for (const [name, url, seconds] of timesOnly ? [] : cases) {
  const v = await visit(url, { textures: true });
  if (shots) await v.page.screenshot({ path: path.join(shots, `${name}-first.png`) });
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const s = await v.page.evaluate(() => ({ ...window.gloopTextureBytes(), scene: window.gloop.scene }));
    const best = perScene.get(s.scene);
    if (!best || s.bytes > best.bytes) perScene.set(s.scene, s);
    await v.page.waitForTimeout(200);
  }
  if (shots) await v.page.screenshot({ path: path.join(shots, `${name}.png`) });
  await v.context.close();
  if (v.errors.length) throw new Error(`${name}: errors on the page: ` + v.errors.join("; "));
  process.stderr.write(`page_startup: ${name} done\n`);
}
await browser.close();
server.close();

// --- The tables. ---
const commit = (() => {
  try {
    return execFileSync("git", ["-C", root, "rev-parse", "--short", "HEAD"]).toString().trim();
  } catch {
    return "?";
  }
})();
console.log(`\npage start-up, ${new Date().toISOString().slice(0, 16)}Z, tree ${commit}, site ${site}`);
console.log(`headless chromium, 844x390 at 3x, touch, a fresh context per run, ${runs} runs of each in turn;`);
if (latency) console.log(`the timed runs' network: ${latency} ms a round trip, 10 Mbit/s (the floor's too);`);
console.log("min / median / max; ratios are of each game run to the floor run just before it\n");
if (!scenesOnly) {
  const col = (t, f) => f(timed[t]);
  const row = (label, f) => console.log(`| ${label} | ${col(4, f)} | ${col(1, f)} |`);
  const pairs = (r, key) => r.game.map((g, i) => (g[key] === null ? null : g[key] / r.floor[i].firstFrame))
    .filter((x) => x !== null);
  const values = (r, key) => r.game.map((g) => g[key]).filter((x) => x !== null);
  const ffRatio = pairs(timed[4], "firstFrame");
  console.log("| the page | CPU 4× (a phone) | unthrottled |");
  console.log("|---|---|---|");
  row("empty WebGL page (the floor): first frame, ms", (r) => spread(r.floor.map((f) => f.firstFrame), ms));
  row("the game: first frame, ms", (r) => spread(values(r, "firstFrame"), ms));
  row(`first frame, game / floor (target ≤ 2×: ${verdict(ffRatio.length && median(ffRatio) <= 2)} at 4×)`,
    (r) => spread(pairs(r, "firstFrame"), ratio));
  row("the game: interactive, ms", (r) => spread(values(r, "interactive"), ms));
  row("interactive / the floor's first frame", (r) => spread(pairs(r, "interactive"), ratio));
  if (artFiles.length) {
    row("the menu's art alone: first frame, ms", (r) => spread(r.art.map((a) => a.firstFrame), ms));
    row("first frame, the menu's art alone / floor",
      (r) => spread(r.art.map((a, i) => a.firstFrame / r.floor[i].firstFrame), ratio));
    row("first frame, game / the menu's art alone (target ≤ 1.25× at 4×)",
      (r) => spread(r.game.map((g, i) => g.firstFrame / r.art[i].firstFrame), ratio));
    row("interactive / the menu's art alone's first frame (target ≤ 1.3× at 4×)",
      (r) => spread(r.game.map((g, i) => g.interactive / r.art[i].firstFrame).filter((x) => !Number.isNaN(x) && x > 0), ratio));
    if (hasPixi) {
      row("PixiJS 7.4.3 drawing the same art: first frame, ms", (r) => spread(r.pixi.map((a) => a.firstFrame), ms));
      row("first frame, game / PixiJS", (r) => spread(r.game.map((g, i) => g.firstFrame / r.pixi[i].firstFrame), ratio));
    }
    console.log(`\nthe menu's art alone: the least page that draws the menu's art, a bound for the game's first ` +
      `frame: it fetches the ${artFiles.length} pages art/first.json lists for the set "${artSet}", decodes them ` +
      `as the page does, uploads each as a WebGL texture and draws it once (after the game in each round; its ` +
      `ratio is to that round's floor)`);
  } else {
    console.log(`\nthe menu's art alone: not measured, ${first ? "art/first.json lists no pages" :
      "the site has no art/first.json (an old site)"}`);
  }
  const all = [...timed[4].game, ...timed[1].game];
  const before = all.map((g) => g.interactiveWire).filter((x) => x !== null);
  const total = all.map((g) => g.allWire);
  console.log("\n| download (every response, the service worker's too), MB | raw | gzip (on the wire) | target |");
  console.log("|---|---|---|---|");
  const dl = (label, raw, wire, target) =>
    console.log(`| ${label} | ${spread(raw, mb)} | ${spread(wire, mb)} | ${target} |`);
  dl("before the first frame", all.map((g) => g.firstRaw), all.map((g) => g.firstWire), "");
  if (hasPixi) {
    const peer = [...timed[4].pixi, ...timed[1].pixi];
    const byRound = [...timed[4].game, ...timed[1].game].map((g, i) => g.firstWire / peer[i].firstWire);
    dl("PixiJS drawing the same art: before its first frame", peer.map((p) => p.firstRaw), peer.map((p) => p.firstWire), "");
    console.log(`| before the first frame, game / PixiJS | | ${spread(byRound, ratio)} | ≤ 1.5×: ${verdict(median(byRound) <= 1.5)} |`);
  }
  dl("before interactive", all.map((g) => g.interactiveRaw).filter((x) => x !== null), before,
    before.length ? `≤ 1.2 MB gzip: ${verdict(Math.max(...before) <= 1.2e6)}` : "≤ 1.2 MB gzip: not reported");
  dl("in all (worker active, then 3 s quiet)", all.map((g) => g.allRaw), total,
    `≤ 2 MB gzip: ${verdict(Math.max(...total) <= 2e6)}`);
  dl("of that, fetched by the service worker", all.map((g) => g.workerRaw), all.map((g) => g.workerWire), "");
  const phoneRun = timed[4].game[timed[4].game.length - 1];
  const uncached = phoneRun.uncached;
  console.log(`\nthe page drew with the art set "${phoneRun.set}"; the service worker's caches at the end of the ` +
    `last run at 4× lack ${uncached.length} of the ${phoneRun.wanted} files it needs (the site has ` +
    `${siteFiles.length})${uncached.length ? ": " + uncached.join(", ") : ""}`);
  console.log(`\nresponses of the last run at 4× (first frame at ${ms(phoneRun.firstFrame)} ms, interactive at ` +
    `${phoneRun.interactive === null ? "—" : ms(phoneRun.interactive)} ms), finished at ms from navigation start:`);
  for (const f of phoneRun.files)
    console.log(`  ${String(Math.round(f.ms)).padStart(6)} ${f.worker ? "worker" : "page  "} ${f.status} ${f.path} ` +
      `${f.raw} raw, ${f.wire} on the wire`);
}
if (!timesOnly) console.log("\n| scene (steady state, played live after its scenario) | texture memory, MiB | ≤ 32 MiB |");
if (!timesOnly) console.log("|---|---|---|");
for (const [scene, s] of perScene) console.log(`| ${scene} | ${mib(s.bytes)} | ${verdict(s.bytes <= 32 * 1048576)} |`);
