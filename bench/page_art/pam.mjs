// Premultiplied RGBA pages in and out of files for the format comparison:
// PNG (8-bit RGBA) written plainly, PAM (what dwebp writes) read back.
import zlib from "node:zlib";

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, "latin1");
  data.copy(out, 8);
  out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

export function encodePng({ width, height, rgba }) {
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 6;
  const raw = Buffer.alloc(height * (width * 4 + 1));
  for (let y = 0; y < height; y++) rgba.copy(raw, y * (width * 4 + 1) + 1, y * width * 4, (y + 1) * width * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 13, 10, 26, 10]), chunk("IHDR", ihdr),
    chunk("IDAT", zlib.deflateSync(raw, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

export function decodePam(buf) {
  const head = buf.toString("latin1", 0, 200);
  const end = head.indexOf("ENDHDR\n") + 7;
  const field = (k) => Number(new RegExp(k + " (\\d+)").exec(head)[1]);
  const width = field("WIDTH"), height = field("HEIGHT"), depth = field("DEPTH");
  const out = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++)
    for (let k = 0; k < 4; k++) out[i * 4 + k] = k < depth ? buf[end + i * depth + k] : 255;
  return { width, height, rgba: out };
}

// The renderer's own premultiplication (platform/render/image.cpp).
export function premultiply(img) {
  const p = Buffer.from(img.rgba);
  for (let i = 0; i < p.length; i += 4)
    for (let c = 0; c < 3; c++) p[i + c] = Math.floor((p[i + c] * p[i + 3] + 127) / 255);
  return { ...img, rgba: p };
}
