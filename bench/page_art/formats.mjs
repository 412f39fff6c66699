// Weighs the page's atlas pages in each download format against what ships
// now, and how far each lossy one strays from the pixels the renderer uploads
// (premultiplied RGBA): bytes, PSNR and the largest difference per page.
//   node bench/page_art/formats.mjs ASSETS_DIR OUT_DIR
// ASSETS_DIR is the web build's assets (atlas.json and its PNG pages, straight alpha).
import { execFile } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { decodePam, encodePng, premultiply } from "./pam.mjs";

const run = promisify(execFile);
const [assets, out] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });
const atlas = JSON.parse(fs.readFileSync(path.join(assets, "atlas.json"), "utf8"));

// Each variant: its file's extension and how it is made from the premultiplied PNG.
const variants = {
  "png optipng": [".png", (src, dst) => [["optipng", ["-quiet", "-o2", "-strip", "all", "-out", dst, src]]]],
  "png zopfli": [".png", (src, dst) => [["zopflipng", ["-y", "--iterations=15", "--filters=0me", src, dst]]]],
  "pngquant": [".png", (src, dst) => [["pngquant", ["--force", "--speed", "1", "--output", dst, "256", src]]]],
  "webp lossless": [".webp", (src, dst) => [["cwebp", ["-quiet", "-lossless", "-z", "9", "-exact", src, "-o", dst]]]],
  "webp q95": [".webp", (src, dst) => [["cwebp", ["-quiet", "-q", "95", "-m", "6", "-alpha_q", "100", "-exact", "-sharp_yuv", src, "-o", dst]]]],
  "webp q90": [".webp", (src, dst) => [["cwebp", ["-quiet", "-q", "90", "-m", "6", "-alpha_q", "100", "-exact", "-sharp_yuv", src, "-o", dst]]]],
  "webp q80": [".webp", (src, dst) => [["cwebp", ["-quiet", "-q", "80", "-m", "6", "-alpha_q", "100", "-exact", "-sharp_yuv", src, "-o", dst]]]],
};

async function pool(jobs, n) {
  const results = [];
  let next = 0;
  await Promise.all(Array.from({ length: n }, async () => {
    while (next < jobs.length) {
      const k = next++;
      results[k] = await jobs[k]();
    }
  }));
  return results;
}

// Any of the files as premultiplied RGBA: through lossless WebP, which keeps every value.
async function pixels(file) {
  if (file.endsWith(".webp")) return decodePam((await run("dwebp", ["-quiet", "-pam", file, "-o", "-"], { encoding: "buffer", maxBuffer: 1 << 28 })).stdout);
  const tmp = path.join(out, path.basename(file) + `.${process.pid}.${Math.random()}.tmp.webp`);
  await run("cwebp", ["-quiet", "-lossless", "-exact", "-z", "0", file, "-o", tmp]);
  const img = await pixels(tmp);
  fs.rmSync(tmp);
  return img;
}

function compare(a, b) {
  let se = 0, max = 0;
  for (let i = 0; i < a.rgba.length; i++) {
    const d = Math.abs(a.rgba[i] - b.rgba[i]);
    se += d * d;
    if (d > max) max = d;
  }
  const mse = se / a.rgba.length;
  return { psnr: mse === 0 ? Infinity : 10 * Math.log10(255 * 255 / mse), max };
}

const pages = await pool(atlas.pages.map((p, k) => async () => {
  const pre = premultiply(await pixels(path.join(assets, p.file)));
  const src = path.join(out, `page${k}.png`);
  fs.writeFileSync(src, encodePng(pre));
  return { k, file: p.file, shipped: fs.statSync(path.join(assets, p.file)).size, pre, src, pixels: p.w * p.h };
}), 6);

const rows = {};
for (const [name, [ext, make]] of Object.entries(variants)) {
  const dir = path.join(out, name.replace(/\W+/g, "_"));
  fs.mkdirSync(dir, { recursive: true });
  const t0 = Date.now();
  rows[name] = await pool(pages.map((p) => async () => {
    const dst = path.join(dir, `page${p.k}${ext}`);
    for (const [tool, args] of make(p.src, dst)) await run(tool, args, { maxBuffer: 1 << 26 });
    const { psnr, max } = compare(p.pre, await pixels(dst));
    return { bytes: fs.statSync(dst).size, psnr, max };
  }), 6);
  console.error(`${name}: ${((Date.now() - t0) / 1000).toFixed(0)} s`);
}

const menu = new Set([...(atlas.scenes.mainmenu ?? []), ...(atlas.always ?? [])]);
const sum = (list, pick) => list.reduce((s, x, k) => s + pick(x, k), 0);
const shipped = sum(pages, (p) => p.shipped);
console.log(`| format | all pages, bytes | ratio to today's | the menu's pages (its own and "always") | worst PSNR, dB | largest difference |`);
console.log(`|---|---|---|---|---|---|`);
console.log(`| today: straight-alpha PNG, optipng | ${shipped} | 1.00 | ${sum(pages, (p) => menu.has(p.k) ? p.shipped : 0)} | lossless | 0 |`);
for (const [name, r] of Object.entries(rows)) {
  const all = sum(r, (x) => x.bytes);
  const psnr = Math.min(...r.map((x) => x.psnr));
  console.log(`| ${name} | ${all} | ${(all / shipped).toFixed(2)} | ${sum(r, (x, k) => menu.has(k) ? x.bytes : 0)} | ` +
    `${psnr === Infinity ? "lossless" : psnr.toFixed(1)} | ${Math.max(...r.map((x) => x.max))} |`);
}
console.log("\nper page (bytes / PSNR / max):");
for (const p of pages)
  console.log(`${p.file} ${atlas.pages[p.k].w}x${atlas.pages[p.k].h} today ${p.shipped}: ` +
    Object.entries(rows).map(([n, r]) => `${n} ${r[p.k].bytes}/${r[p.k].psnr === Infinity ? "inf" : r[p.k].psnr.toFixed(1)}/${r[p.k].max}`).join(", "));
