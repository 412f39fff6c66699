// node run.mjs SITE: serves SITE (page.html, with.js/.wasm, audio/*.ogg) and
// times both decoders in headless Chromium, unthrottled and at 4x CPU throttle.
import { createServer } from "node:http";
import { readFileSync, readdirSync } from "node:fs";
import { join, extname } from "node:path";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";
const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE);

const site = process.argv[2];
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".ogg": "audio/ogg" };
const server = createServer((req, res) => {
  try {
    const body = readFileSync(join(site, decodeURIComponent(req.url.split("?")[0])));
    res.writeHead(200, { "content-type": types[extname(req.url)] || "application/octet-stream" });
    res.end(body);
  } catch { res.writeHead(404); res.end(); }
}).listen(0, "127.0.0.1");
await new Promise(r => server.on("listening", r));
const url = `http://127.0.0.1:${server.address().port}/page.html`;
const files = readdirSync(join(site, "audio")).filter(f => f.endsWith(".ogg")).map(f => "audio/" + f);
const exe = execFileSync("bash", ["-c", "command -v chromium"]).toString().trim();
const stats = v => { const s = [...v].sort((a, b) => a - b); return `${s[0].toFixed(0)} / ${s[s.length >> 1].toFixed(0)} / ${s[s.length - 1].toFixed(0)} ms`; };
for (const rate of [1, 4]) {
  const browser = await chromium.launch({ executablePath: exe, args: ["--disable-gpu", "--no-first-run", "--disable-background-networking"] });
  const page = await browser.newPage();
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.goto(url);
  const r = await page.evaluate(([f, n]) => window.bench(f, n), [files, 7]);
  console.log(`${files.length} files, CPU throttle ${rate}x, min / median / max of 7 rounds`);
  console.log(`  stb_vorbis (wasm):  ${stats(r.stb)}   frames ${r.frames.stb}`);
  console.log(`  decodeAudioData:    ${stats(r.browser)}   frames ${r.frames.browser}`);
  await browser.close();
}
server.close();
