// tween.js and GSAP on the workload of bench/tween_work.h: per object a move, a
// turn and a swell, each its own length, eased out-quad, stepped at 60 frames a
// second for one second. Prints the same lines as race.cpp.
import { Group, Tween, Easing } from '@tweenjs/tween.js';
import { gsap } from 'gsap';

const DT = 1 / 60;
const FRAMES = 60;

function shapeOf(i) {
  const x = (i % 100) * 0.01, y = (Math.floor(i / 100) % 100) * 0.01;
  const len = 0.5 + (i % 10) * 0.1;
  return {
    x, y, moveX: x + 1 + (i % 3) * 0.5, moveY: y - 1, moveTime: len,
    turnTo: 90.0 + (i % 5) * 10, turnTime: len * 1.2,
    swellTo: 1.5 + (i % 4) * 0.1, swellTime: len * 0.8,
  };
}

function place(objects) {
  for (let i = 0; i < objects.length; ++i) {
    const s = shapeOf(i), o = objects[i];
    o.x = s.x; o.y = s.y; o.rotation = 0; o.scaleX = 1; o.scaleY = 1;
  }
}

function checksum(objects) {
  let sum = 0;
  for (const o of objects) sum += o.x + o.y + o.rotation / 100 + o.scaleX + o.scaleY;
  return sum;
}

// Each returns the start and update figures of one run, in ns per tween.
const libraries = {
  'tween.js': () => {
    const group = new Group();
    let now = 0;  // ms
    return (objects) => {
      group.removeAll();
      place(objects);
      const base = now;
      const t0 = performance.now();
      for (let i = 0; i < objects.length; ++i) {
        const s = shapeOf(i), o = objects[i];
        new Tween(o, group).to({ x: s.moveX, y: s.moveY }, s.moveTime * 1000).easing(Easing.Quadratic.Out).start(base);
        new Tween(o, group).to({ rotation: s.turnTo }, s.turnTime * 1000).easing(Easing.Quadratic.Out).start(base);
        new Tween(o, group).to({ scaleX: s.swellTo, scaleY: s.swellTo }, s.swellTime * 1000)
            .easing(Easing.Quadratic.Out).start(base);
      }
      group.update(base + DT * 1000);
      const t1 = performance.now();
      for (let f = 2; f <= FRAMES; ++f) group.update(base + f * DT * 1000);
      const t2 = performance.now();
      now = base + 10000;
      return [t1 - t0, t2 - t1];
    };
  },
  gsap: () => {
    gsap.ticker.remove(gsap.updateRoot);  // frames are stepped here, not by a timer
    gsap.ticker.lagSmoothing(0);
    return (objects) => {
      gsap.globalTimeline.clear();
      place(objects);
      const base = gsap.globalTimeline.time();  // new tweens start at the root's time
      const t0 = performance.now();
      for (let i = 0; i < objects.length; ++i) {
        const s = shapeOf(i), o = objects[i];
        gsap.to(o, { x: s.moveX, y: s.moveY, duration: s.moveTime, ease: 'power1.out' });
        gsap.to(o, { rotation: s.turnTo, duration: s.turnTime, ease: 'power1.out' });
        gsap.to(o, { scaleX: s.swellTo, scaleY: s.swellTo, duration: s.swellTime, ease: 'power1.out' });
      }
      gsap.updateRoot(base + DT);
      const t1 = performance.now();
      for (let f = 2; f <= FRAMES; ++f) gsap.updateRoot(base + f * DT);
      const t2 = performance.now();
      return [t1 - t0, t2 - t1];
    };
  },
};

const reps = Number(process.argv[2] ?? 5);
const only = process.argv[3];
for (const [name, make] of Object.entries(libraries)) {
  if (only && only !== name) continue;
  const runOnce = make();
  for (const n of [1000, 10000, 100000]) {
    const objects = Array.from({ length: n }, () => ({ x: 0, y: 0, rotation: 0, scaleX: 1, scaleY: 1 }));
    runOnce(objects);  // warm-up
    const starts = [], updates = [];
    for (let r = 0; r < reps; ++r) {
      const [start, update] = runOnce(objects);
      starts.push(start * 1e6 / (3 * n));
      updates.push(update * 1e6 / (3 * n * (FRAMES - 1)));
    }
    starts.sort((a, b) => a - b);
    updates.sort((a, b) => a - b);
    const f = (v) => v.toFixed(2);
    const mid = (v) => v[Math.floor(v.length / 2)];
    console.log(`${name} n=${n} start_ns=${f(starts[0])}/${f(mid(starts))}/${f(starts.at(-1))} ` +
                `update_ns=${f(updates[0])}/${f(mid(updates))}/${f(updates.at(-1))} checksum=${checksum(objects).toFixed(6)}`);
  }
}
gsap.ticker.sleep();  // its timer would keep node alive
