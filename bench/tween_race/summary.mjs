// Reads the race's lines and prints, per size and contender, min/median/max of the
// rounds' medians (ns per tween), the ratios to the tween system, and whether the
// checksums agree (GSAP rounds its times to 1e-7 s, so agreement is to 1e-6).
import { readFileSync } from 'node:fs';

const rows = {};
for (const line of readFileSync(process.argv[2], 'utf8').split('\n')) {
  const m = line.match(/^(\S+) n=(\d+) start_ns=([\d.]+)\/([\d.]+)\/([\d.]+) update_ns=([\d.]+)\/([\d.]+)\/([\d.]+) checksum=([-\d.]+)/);
  if (!m) continue;
  const key = `${m[2]} ${m[1]}`;
  (rows[key] ??= { start: [], update: [], sums: [] });
  rows[key].start.push(Number(m[4]));
  rows[key].update.push(Number(m[7]));
  rows[key].sums.push(Number(m[9]));
}
const spread = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return { min: s[0], mid: s[Math.floor(s.length / 2)], max: s.at(-1) };
};
const show = (x) => `${x.min.toFixed(1)}/${x.mid.toFixed(1)}/${x.max.toFixed(1)}`;
let ok = true;
for (const n of [1000, 10000, 100000]) {
  const native = rows[`${n} native`];
  if (!native) continue;
  const ref = native.sums[0];
  console.log(`n=${n}: start and update in ns per tween, min/median/max of the rounds' medians`);
  for (const who of ['native', 'wasm', 'tween.js', 'gsap']) {
    const r = rows[`${n} ${who}`];
    if (!r) continue;
    const st = spread(r.start), up = spread(r.update);
    const agree = r.sums.every((s) => Math.abs(s - ref) <= 1e-6 * Math.abs(ref));
    ok &&= agree;
    const vs = (who === 'native' || who === 'wasm') ? '' :
      `  (${(st.mid / spread(rows[`${n} native`].start).mid).toFixed(0)}x / ` +
      `${(st.mid / spread(rows[`${n} wasm`].start).mid).toFixed(0)}x native/wasm start, ` +
      `${(up.mid / spread(rows[`${n} native`].update).mid).toFixed(1)}x / ` +
      `${(up.mid / spread(rows[`${n} wasm`].update).mid).toFixed(1)}x update)`;
    console.log(`  ${who.padEnd(8)} start ${show(st).padEnd(22)} update ${show(up).padEnd(20)} ` +
                `checksum ${r.sums[0].toFixed(6)} ${agree ? 'agrees' : 'DIFFERS'}${vs}`);
  }
}
process.exit(ok ? 0 : 1);
