// Starts the game on the page: reads ?scenario=NAME (scenarios/NAME.scenario)
// or ?scenario_text=..., and ?debug (the game's debug log in the console), then
// loads the data and the code. After the first frame it fetches the first
// scenes' sounds (the music), once the menu can be played the sounds only later
// scenes use, and has the service worker keep the whole game for offline play.
// What the game tells the page arrives in gloopEvent; tests read window.gloop
// (gloop.first, gloop.later: those sounds; gloop.offline: the cache).
"use strict";

const status = document.getElementById("status");
// The canvas's drawing buffer is sized as the game sizes it (its CSS box times
// devicePixelRatio) before the game makes its WebGL context, so that the buffer
// is made once at that size, not at 300x150 and then again in the first frame.
{
  const canvas = document.getElementById("canvas");
  const box = canvas.getBoundingClientRect();
  canvas.width = Math.max(1, Math.round(box.width * devicePixelRatio));
  canvas.height = Math.max(1, Math.round(box.height * devicePixelRatio));
}
const gloop = (window.gloop = { lines: [], errors: [], frames: 0, scene: null, scenarioStatus: null,
  first: { state: "waiting", missing: [] }, later: { state: "waiting", missing: [] }, offline: { state: "waiting", text: "waiting for the menu" } });

function show(text) {
  status.hidden = false;
  status.textContent = text;
}
// What the page says when the game cannot go on: what failed, for a grown-up.
const oops = (why) => `Oops! Something went wrong (${String(why).slice(0, 300)}). Please reload the page.`;

window.gloopEvent = function (what, text) {
  if (what === "firstFrame") {
    gloop.firstFrameMs = Number(text);
    status.hidden = true;
    // (A scenario's start wrote them already.)
    if (gloop.first.state === "waiting") fetchFirst().then((got) => writeSounds("first", got));
    const icon = document.createElement("link");
    icon.rel = "icon";
    icon.href = "icons/icon-192.png";
    document.head.appendChild(icon);
  } else if (what === "interactive") {
    gloop.interactiveMs = Number(text);
    afterInteractive();
  } else if (what === "scene") {
    gloop.scene = text;
  } else if (what === "scenarioDone") {
    gloop.scenarioStatus = Number(text);
  } else if (what === "fail") {
    gloop.failure = text;
    show(oops(text));
  }
};

// Inside the Android app (its bridge is window.GloopApp) the page's files are
// the app's own: no service worker keeps them, and the game is offline.
const app = window.GloopApp;
gloop.app = !!app;

// The exit dialog's yes: back out of the game's history entry and the page's
// own, to whatever came before (an installed app closes so). With nothing
// before it, or a browser that stays, the page says goodbye. The app closes.
window.gloopQuit = function () {
  gloop.leaving = true;
  if (app) return app.quit();
  const steps = history.state && history.state.gloop ? 2 : 1;
  if (history.length > steps) history.go(-steps);
  setTimeout(() => {
    if (window.matchMedia && matchMedia("(display-mode: standalone)").matches) window.close();
    document.getElementById("canvas").hidden = true;
    document.getElementById("bye").hidden = false;
  }, 600);
};
document.getElementById("again").addEventListener("click", () => location.reload());

// A phone held upright: the picture of a phone turning on its side covers the
// game, which stands still under it (nothing it times runs on) until the phone
// is turned back.
const upright = window.matchMedia && matchMedia("(orientation: portrait) and (pointer: coarse)");
let runtimeUp = false;  // the game's code can be called (just before its main())
function turnCue() {
  const covered = !!(upright && upright.matches);
  document.getElementById("turn").hidden = !covered;
  gloop.covered = covered;
  if (runtimeUp) window.Module["_gloop_cover"](covered ? 1 : 0);
}
if (upright) upright.addEventListener("change", turnCue);
turnCue();

// The app's back key: the game's back, as a browser's back gesture is.
window.gloopBack = function () {
  if (runtimeUp) window.Module["_gloop_back"]();
};

// Resolves once the script has run; a script that arrives damaged (it does
// not parse or throws at once) rejects naming it, as one that does not come does.
function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement("script");
    let broken = null;
    const caught = (e) => {
      if (e.filename && new URL(e.filename, location.href).pathname.endsWith("/" + src)) broken = e.message;
    };
    window.addEventListener("error", caught);
    const done = () => window.removeEventListener("error", caught);
    s.src = src;
    s.onload = () => {
      done();
      if (broken === null) resolve();
      else reject(new Error(src + " is damaged (" + broken + ")"));
    };
    s.onerror = () => {
      done();
      reject(new Error("cannot load " + src));
    };
    document.body.appendChild(s);
  });
}

async function scenarioText(params) {
  if (params.has("scenario_text")) return params.get("scenario_text");
  if (!params.has("scenario")) return null;
  const name = params.get("scenario");
  // Only a plain name reaches the server: it can name nothing outside scenarios/.
  if (!/^[A-Za-z0-9_-]{1,64}$/.test(name)) throw new Error("bad scenario name " + JSON.stringify(name));
  const response = await fetch("scenarios/" + name + ".scenario", { cache: "no-store" });
  if (!response.ok) throw new Error("no scenario " + name + " (" + response.status + ")");
  return response.text();
}

// The code compiles while the data downloads and the scripts load; Emscripten
// is handed both (instantiateWasm, getPreloadedPackage) rather than fetching
// them itself one after the other once its scripts have run.
async function fetchOk(file) {
  const response = await fetch(file);
  if (!response.ok) throw new Error("cannot load " + file + " (" + response.status + ")");
  return response;
}
function compile(file) {
  if (typeof WebAssembly !== "object") return Promise.reject(new Error("this browser cannot run WebAssembly"));
  const named = (e) => {
    throw e.message.includes(file) ? e : new Error(file + " is damaged (" + e.message + ")");
  };
  const fromBytes = () => fetchOk(file).then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b)).catch(named);
  if (typeof WebAssembly.compileStreaming !== "function") return fromBytes();
  // A server that does not send it as application/wasm: compiled from its bytes.
  return WebAssembly.compileStreaming(fetchOk(file)).catch(fromBytes);
}
const code = compile("gloop-web.wasm");
const data = fetchOk("gloop-data.data").then((r) => r.arrayBuffer());
// Told where they are used (instantiateWasm), not as unhandled rejections here.
code.catch(() => {});
// --- The first scene's art pages, decoded while the code starts ---
// So are the first scene's art pages (index.html preloads them), and each is
// decoded as it arrives, beside the game's first long task instead of after it.
// A worker decodes them: for createImageBitmap the browser reads a blob's bytes
// in steps on the calling thread, and the main thread would take those steps only
// once that task is over. The game starts once their bytes are in. The art's
// loader takes them over (Module.gloopAsked: art.js's adopt) instead of asking
// for the pages itself; it checks the response and the options, and tells what
// failed.
const asked = {};
// As art.js decodes: the file holds premultiplied colour.
const BITMAP = { premultiplyAlpha: "none", colorSpaceConversion: "none" };
// decode(blob) -> an ImageBitmap's promise; done() once every page is decoded.
function makeDecoder() {
  const waiting = new Map();
  let worker = null, next = 0;
  const here = (blob) => createImageBitmap(blob, BITMAP);
  // Where the worker cannot start or decode at all, the main thread does.
  const stop = () => {
    if (worker) worker.terminate();
    worker = null;
    for (const w of waiting.values()) here(w.blob).then(w.resolve, w.reject);
    waiting.clear();
  };
  try {
    const source = "onmessage = (e) => createImageBitmap(e.data.blob, e.data.options).then(" +
      "(image) => postMessage({ id: e.data.id, image }, [image]), " +
      "(error) => postMessage({ id: e.data.id, error: String((error && error.message) || error) }));";
    worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    worker.onerror = stop;
    worker.onmessage = (e) => {
      const w = waiting.get(e.data.id);
      if (!w) return;
      waiting.delete(e.data.id);
      if (e.data.image) w.resolve(e.data.image);
      else w.reject(new Error(e.data.error));
    };
  } catch (e) {
    worker = null;
  }
  return {
    decode: (blob) => {
      if (!worker) return here(blob);
      return new Promise((resolve, reject) => {
        const id = ++next;
        waiting.set(id, { blob, resolve, reject });
        worker.postMessage({ id, blob, options: BITMAP });
      });
    },
    done: stop,
  };
}
function askEarly(url, decoder) {
  const response = fetch(url);
  const blob = response.then((r) => (r.ok ? r.blob() : null));
  const image = blob.then((b) => b && decoder.decode(b));
  for (const p of [response, blob, image]) p.catch(() => {});  // the loader tells what fails
  asked[url] = { response, blob, image, options: BITMAP };
}
// (Where the site has compressed sets of pages too, there are none: the loader,
// which knows which set this device draws with, asks for them itself.)
const firstArt = Array.from(document.querySelectorAll('link[rel="preload"][data-first-art]'), (l) => l.getAttribute("href"))
  .filter((url) => /^art\/[A-Za-z0-9_-][A-Za-z0-9_.-]*$/.test(url));
if (firstArt.length && typeof createImageBitmap === "function") {
  const decoder = makeDecoder();
  for (const url of firstArt) askEarly(url, decoder);
  Promise.allSettled(Object.values(asked).map((a) => a.image)).then(decoder.done);
}
const artAsked = Promise.allSettled(Object.values(asked).map((a) => a.blob));
// --- end of the first scene's art pages ---

async function start() {
  const params = new URLSearchParams(location.search);
  const scenario = await scenarioText(params);
  let dataBytes = null;
  // The data's script reads the bytes at once; the game starts only after it has run.
  const dataRead = data.then((bytes) => {
    dataBytes = bytes;
    return loadScript("gloop-data.js");
  });
  dataRead.catch(() => {});
  window.Module = {
    canvas: document.getElementById("canvas"),
    gloopAsked: asked,
    arguments: (scenario === null ? [] : ["--scenario", "/scenario.txt"]).concat(params.has("debug") ? ["--debug"] : []),
    preRun: [
      () => {
        if (scenario === null) return;
        window.Module.FS.writeFile("/scenario.txt", scenario);
        // A scenario plays at once: everything it may use is there before it starts.
        window.Module.addRunDependency("later");
        Promise.all([fetchFirst(), fetchLater()])
          .then(([first, later]) => {
            writeSounds("first", first);
            writeSounds("later", later);
          })
          .finally(() => window.Module.removeRunDependency("later"));
      },
    ],
    print: (line) => {
      gloop.lines.push(line);
      console.log(line);
      const m = /"scene":"([^"]*)"/.exec(line);
      if (m) gloop.scene = m[1];
    },
    printErr: (line) => {
      gloop.errors.push(line);
      console.warn(line);
    },
    // (No setStatus: the card says "Loading…" from the start, and with one
    // Emscripten waits a timer's turn before it runs main().)
    // The code or the data did not come (offline, a file the cache lacks).
    onAbort: (what) => failed(String(what), oops(what)),
    instantiateWasm: (imports, receive) => {
      Promise.all([code, dataRead, artAsked])
        .then(([module]) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => failed(String(e), oops(e.message || e)));
      return {};
    },
    // Before main(): the game starts covered when the phone is upright.
    onRuntimeInitialized: () => {
      runtimeUp = true;
      turnCue();
    },
    getPreloadedPackage: () => {
      const bytes = dataBytes;
      dataBytes = null;
      return bytes;
    },
  };
  if (scenario !== null) {
    fetchFirst();
    fetchLater();
  }
  await loadScript("gloop-web.js");
}

start().catch((e) => failed(String(e), "Oops! " + e.message));

// Offline, a page that cannot start says which files it lacks (keepOffline's note).
function failed(failure, text) {
  if (gloop.failure === undefined) gloop.failure = failure;
  show(text);
  if (!navigator.onLine) keepOffline();
}

// --- Once the menu can be played ---
let interactive = false;
function afterInteractive() {
  if (interactive) return;
  interactive = true;
  fetchLater().then((got) => writeSounds("later", got));
  keepOffline();
}

// The sounds, each a file of its own, in two lists of files.json: "first", the
// first scenes' (the sound opens once they are in, and they are fetched after
// the first frame so that they do not hold it up), and "sounds", those only
// later scenes use (a loading bar waits for them). One that cannot be had is
// named and stays silent rather than holding the game up.
let listing = null;
function fetchSounds(list) {
  if (!listing) listing = fetchFile("files.json").then((r) => r.json());
  return (async () => {
    let sounds;
    try {
      sounds = (await listing)[list];
      if (!Array.isArray(sounds)) throw new Error("files.json has no list " + list);
    } catch (e) {
      return { files: [], missing: ["files.json"] };
    }
    const got = await Promise.all(sounds.map((file) => fetchFile(file).then((r) => r.arrayBuffer())
      .then((bytes) => ({ file, bytes: new Uint8Array(bytes) }), () => ({ file }))));
    return { files: got.filter((g) => g.bytes), missing: got.filter((g) => !g.bytes).map((g) => g.file) };
  })();
}
let first = null, later = null;
function fetchFirst() {
  if (first) return first;
  gloop.first = { state: "loading", missing: [] };
  return (first = fetchSounds("first"));
}
function fetchLater() {
  if (later) return later;
  gloop.later = { state: "loading", missing: [] };
  return (later = fetchSounds("sounds"));
}

// A file of the page, tried again a little later when the network fails.
async function fetchFile(file, tries = 3) {
  for (let i = 1; ; i++) {
    try {
      const response = await fetch(file);
      if (response.ok) return response;
      if (i >= tries) throw new Error(file + " (" + response.status + ")");
    } catch (e) {
      if (i >= tries) throw e;
    }
    await new Promise((resolve) => setTimeout(resolve, 400 * i));
  }
}

// Writes what came of one list (gloop.first or gloop.later) where the game reads it.
function writeSounds(list, { files, missing }) {
  const FS = window.Module.FS;
  for (const { file, bytes } of files) {
    const path = "/assets/" + file;
    FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
    FS.writeFile(path, bytes);
  }
  gloop[list] = { state: missing.length ? "missing" : "ready", missing };
  if (missing.length) console.warn("gloop: these did not arrive and stay silent: " + missing.join(", "));
}

// Offline play after the first full visit (service workers need https or
// localhost). gloop.offline says how far the cache is: "caching N of M",
// "ready" only once every file is in it, or what it lacks. An offline visit
// that lacks something says so in a small note for a grown-up.
let keeping = false;
function keepOffline() {
  if (keeping) return;
  keeping = true;
  if (app) {
    setOffline({ state: "packaged" });
    return;
  }
  const sw = navigator.serviceWorker;
  if (!sw || !(location.protocol === "https:" || location.hostname === "localhost" ||
               location.hostname === "127.0.0.1")) {
    setOffline({ state: "unavailable" });
    return;
  }
  sw.addEventListener("message", (event) => {
    const m = event.data;
    if (!m || m.gloop !== "offline") return;
    // An update caching beside the build that plays offline now.
    if (m.update) gloop.offline.update = { state: m.state, cached: m.cached, total: m.total, missing: m.missing };
    else setOffline(m);
  });
  sw.startMessages();
  if (sw.controller) sw.controller.postMessage({ gloop: "status" });
  sw.register("sw.js?textures=" + textureSet(sw)).catch((e) => {
    if (!sw.controller) setOffline({ state: "failed", missing: [], error: String(e) });
  });
}

// The set of art pages the worker keeps: the one the game draws with, or before
// the game has chosen (a start that failed), the one kept already.
function textureSet(sw) {
  const art = window.Module && window.Module.gloopArt;
  const kept = sw.controller && new URL(sw.controller.scriptURL).searchParams.get("textures");
  return encodeURIComponent((art && art.set()) || kept || "images");
}

function setOffline(m) {
  const missing = m.missing || [];
  const text = m.state === "caching" ? `caching ${m.cached} of ${m.total}` :
    m.state === "ready" ? "ready" :
    m.state === "unavailable" ? "not available here" :
    m.state === "packaged" ? "in the app" :
    `${m.state === "failed" ? "could not cache" : "missing"} ${missing.join(", ") || m.error || ""}`.trim();
  const update = gloop.offline.update;
  gloop.offline = { state: m.state, cached: m.cached, total: m.total, missing, text };
  if (update) gloop.offline.update = update;
  console.log("gloop offline: " + text);
  if (m.state === "missing" && !navigator.onLine) {
    const note = document.getElementById("note");
    note.textContent = "Offline, Gloop lacks " + missing.join(", ") + ": go online once to finish the download.";
    note.hidden = false;
    if (gloop.failure !== undefined) show("Gloop is not all here yet. Connect to the internet once to finish the download.");
    else setTimeout(() => (note.hidden = true), 15000);
  }
}
