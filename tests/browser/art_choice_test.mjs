// Which set of atlas pages the page's art.js draws with, run in node with the
// browser stubbed: the set the device's WebGL takes (S3TC before ETC1, else the
// images), what ?textures= asks, what it fetches early and later (only that
// set's files), and how an ETC1 page is checked and uploaded. No browser needed:
// headless chromium's software GL has every extension, a phone has one or none.
//   node art_choice_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import vm from "node:vm";

const here = path.dirname(new URL(import.meta.url).pathname);
const source = fs.readFileSync(path.join(here, "..", "..", "platform", "backend", "web", "art.js"), "utf8");
const EXT = { s3tc: "WEBGL_compressed_texture_s3tc", etc1: "WEBGL_compressed_texture_etc1" };

// A page head: "GET1" or "GDX5", width, height, then `blockBytes` bytes.
function pageBytes(magic, w, h, blockBytes) {
  const b = new Uint8Array(12 + blockBytes);
  b.set([...magic].map((c) => c.charCodeAt(0)));
  new DataView(b.buffer).setUint32(4, w, true);
  new DataView(b.buffer).setUint32(8, h, true);
  return b;
}

// art.js in a fresh sandbox. `extensions`: what the device's WebGL has; `first`:
// art/first.json; `files`: url -> bytes the server holds.
async function load({ extensions, first, files = {}, search = "" }) {
  const asked = [], uploads = [], probes = [];
  const context = (name) => {
    if (!extensions.includes(name)) return null;
    return { COMPRESSED_RGBA_S3TC_DXT5_EXT: 0x83f3, COMPRESSED_RGB_ETC1_WEBGL: 0x8d64, loseContext() {} };
  };
  const gl = {
    TEXTURE_2D: 0xde1, getExtension: context, bindTexture() {}, pixelStorei() {},
    compressedTexImage2D: (...a) => uploads.push({ format: a[2], w: a[3], h: a[4], bytes: a[6].byteLength }),
    texImage2D: () => uploads.push({ format: "rgba" }),
  };
  const blob = (bytes) => ({ arrayBuffer: async () => bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length) });
  const sandbox = {
    Module: {}, GLctx: gl, GL: { textures: { 7: {} } }, location: { search },
    document: { createElement: () => ({ getContext: () => { probes.push(1); return { getExtension: context }; } }) },
    fetch: async (url) => {
      asked.push(url);
      if (url === "art/first.json") return { ok: true, json: async () => first };
      if (!files[url]) return { ok: false, status: 404, statusText: "Not Found" };
      return { ok: true, blob: async () => blob(files[url]) };
    },
  };
  vm.createContext(sandbox);
  vm.runInContext(source, sandbox);
  for (let i = 0; i < 10; i++) await new Promise((r) => setImmediate(r));  // first.json and its fetches
  return { art: sandbox.Module.gloopArt, asked, uploads, probes };
}
const settle = async () => { for (let i = 0; i < 10; i++) await new Promise((r) => setImmediate(r)); };

const site = {
  first: { images: ["atlas.webp"], s3tc: ["atlas.dxt5"], etc1: ["atlas.etc1"] },
  urls: ["art/atlas.webp", "art/atlas1.webp"],
  twins: { s3tc: ["art/atlas.dxt5", "art/atlas1.dxt5"], etc1: ["art/atlas.etc1", "art/atlas1.etc1"] },
};
const results = [];
async function test(name, body) {
  try {
    await body();
    results.push([name, "ok"]);
  } catch (e) {
    results.push([name, "FAILED: " + (e.stack ?? e)]);
  }
}

await test("each device draws with the set its WebGL takes, and fetches only that set", async () => {
  const cases = [
    // extensions, query, the set, what is fetched early
    [[EXT.s3tc, EXT.etc1], "", "s3tc"],
    [[EXT.etc1], "", "etc1"],
    [[], "", "images"],
    [[EXT.s3tc, EXT.etc1], "?textures=rgba", "images"],
    [[EXT.s3tc, EXT.etc1], "?textures=etc1", "etc1"],
    [[EXT.s3tc], "?textures=etc1", "images"],  // asked for a set this device cannot draw
  ];
  const files = {};
  for (const k of ["", "1"]) {
    files[`art/atlas${k}.dxt5`] = pageBytes("GDX5", 4, 4, 16);
    files[`art/atlas${k}.etc1`] = pageBytes("GET1", 4, 4, 16);
  }
  for (const [extensions, search, set] of cases) {
    const why = `${JSON.stringify(extensions)} ${search}`;
    const { art, asked } = await load({ extensions, first: site.first, search, files });
    const ext = set === "images" ? "webp" : set === "s3tc" ? "dxt5" : "etc1";
    assert.deepEqual(asked, ["art/first.json", "art/atlas." + ext], why + ": fetched early");
    art.setup(site.urls, false, site.twins);
    assert.equal(art.set(), set, why);
    art.fetch(0);
    art.fetch(1);
    art.warmRest();
    await settle();
    assert.deepEqual(asked.slice(2).sort(), ["art/atlas1." + ext], why + ": fetched later");
  }
});

await test("a site of images only asks nothing of WebGL early, nor draws compressed", async () => {
  const { art, asked, probes } = await load({ extensions: [EXT.s3tc, EXT.etc1], first: { images: ["atlas.webp"] } });
  assert.deepEqual(asked, ["art/first.json", "art/atlas.webp"]);
  assert.equal(probes.length, 0, "a throwaway WebGL context for nothing");
  art.setup(site.urls, false, { s3tc: ["", ""], etc1: ["", ""] });
  assert.equal(art.set(), "images");
  // A set only some pages have is no set.
  art.setup(site.urls, false, { s3tc: ["", ""], etc1: ["art/atlas.etc1", ""] });
  assert.equal(art.set(), "images");
});

await test("an ETC1 page goes up as one texture twice its height; a damaged one is named", async () => {
  const files = { "art/atlas.etc1": pageBytes("GET1", 8, 4, 32), "art/atlas1.etc1": pageBytes("GET1", 8, 4, 31) };
  const { art, uploads } = await load({ extensions: [EXT.etc1], first: { images: [] }, files });
  art.setup(site.urls, false, site.twins);
  art.fetch(0);
  art.fetch(1);
  await settle();
  assert.equal(art.state(0), 1);
  assert.equal(art.width(0), 8);
  assert.equal(art.height(0), 4);
  assert.equal(art.upload(0, 7), 32);
  assert.deepEqual(uploads, [{ format: 0x8d64, w: 8, h: 8, bytes: 32 }]);
  assert.equal(art.state(1), 2);
  assert.match(art.error(1), /art\/atlas1\.etc1: its blocks do not fill 8x4 pixels/);
  // A DXT5 file where ETC1 is due.
  const wrong = await load({ extensions: [EXT.etc1], first: { images: [] },
    files: { "art/atlas.etc1": pageBytes("GDX5", 8, 4, 32) } });
  wrong.art.setup(site.urls, false, site.twins);
  wrong.art.fetch(0);
  await settle();
  assert.match(wrong.art.error(0), /not an ETC1 page/);
});

let failed = 0;
for (const [name, outcome] of results) {
  console.log(`${outcome === "ok" ? "ok  " : "FAIL"}  ${name}${outcome === "ok" ? "" : "\n" + outcome}`);
  if (outcome !== "ok") failed++;
}
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
