// Every android.* class, method and field the app's dex refers to, and every
// framework method it overrides, exists at the app's minimum SDK, by the API
// levels @nativescript/types-android lists (a member with no level listed is
// as old as the list's first level, 21).
//   node api_check.mjs DEXDUMP_TXT MIN_SDK   (DEXDUMP_TXT: `dexdump -d -a classes.dex`)
import fs from "node:fs";
import path from "node:path";

const here = path.dirname(new URL(import.meta.url).pathname);
const DTS = path.join(here, "node_modules/@nativescript/types-android/lib/android/android-platform-21-37-merged.d.ts");
const FIRST_LEVEL = 21;

// fullName -> { since, parents: [fullName], methods: Map(name -> [{ params: [type], since }]), fields: Map(name -> since) }
export function readApi(text) {
  const classes = new Map();
  const stack = [];  // "module" | class record | "other", one per open brace
  let since = null;
  let pendingClass = null;
  const top = () => stack[stack.length - 1];
  for (const raw of text.split("\n")) {
    const line = raw.trim();
    const s = /@since (\d+)/.exec(line);
    if (s) since = Number(s[1]);
    if (line.startsWith("/**") || line.startsWith("*")) continue;
    const opens = (line.match(/\{/g) || []).length, closes = (line.match(/\}/g) || []).length;
    const decl = /^export (?:abstract )?(?:class|interface) \w+(?:<.*?>)?(?:\s+extends ([\w.$<>, ]+?))?(?:\s+implements ([\w.$<>, ]+?))?\s*\{$/.exec(line);
    if (decl) {
      const parents = [decl[1], decl[2]].filter(Boolean).flatMap((p) => splitTop(p)).map(bare);
      pendingClass = { since: since ?? FIRST_LEVEL, parents, methods: new Map(), fields: new Map() };
      stack.push(pendingClass);
      since = null;
      continue;
    }
    const owner = top();
    if (owner && typeof owner === "object") {
      const name = /^public static class: java\.lang\.Class<([\w.$]+)(?:<.*>)?>;$/.exec(line);
      if (name && owner === pendingClass) {
        classes.set(name[1], owner);
        pendingClass = null;
      } else if (line.startsWith("public ")) {
        const level = Math.max(since ?? FIRST_LEVEL, owner.since);
        const m = /^public (?:static )?(constructor|[\w$]+)(?:<.*?>)?\((.*)\)/.exec(line);
        const f = /^public (?:static )?(?:readonly )?([\w$]+): /.exec(line);
        if (m && !line.includes("(implementation: {")) {
          const key = m[1] === "constructor" ? "<init>" : m[1];
          const params = splitTop(m[2]).map((p) => bare(p.replace(/^[\w$]+\??: /, "")));
          if (!owner.methods.has(key)) owner.methods.set(key, []);
          owner.methods.get(key).push({ params, since: level });
        } else if (f) {
          owner.fields.set(f[1], level);
        }
      }
    }
    since = null;
    // Braces: what a line opens that it does not close stays open.
    let net = opens - closes;
    if (/^(declare )?(export )?module /.test(line)) {
      stack.push("module");
      net--;
    }
    for (; net > 0; net--) stack.push("other");
    for (; net < 0; net++) stack.pop();
  }
  return classes;
}

// "a, b<c, d>, e" -> ["a", "b<c, d>", "e"]
function splitTop(list) {
  const out = [];
  let depth = 0, cur = "";
  for (const ch of list) {
    if (ch === "<" || ch === "(" || ch === "{") depth++;
    if (ch === ">" || ch === ")" || ch === "}") depth--;
    if (ch === "," && depth === 0) {
      out.push(cur.trim());
      cur = "";
    } else cur += ch;
  }
  if (cur.trim()) out.push(cur.trim());
  return out;
}
// A type without its type arguments or "| null".
const bare = (t) => t.replace(/ \| null$/, "").replace(/<.*>$/, "").trim();

// A dex descriptor as the list writes it.
function tsType(d) {
  if (d.startsWith("[")) return "androidNative.Array";
  if (d === "Z") return "boolean";
  if ("BSIJFD".includes(d)) return "number";
  if (d === "C" || d === "Ljava/lang/String;") return "string";
  return d.slice(1, -1).replace(/[/$]/g, ".");
}
function descriptors(params) {
  const out = [];
  for (let i = 0; i < params.length; ) {
    let j = i;
    while (params[j] === "[") j++;
    if (params[j] === "L") j = params.indexOf(";", j);
    out.push(params.slice(i, j + 1));
    i = j + 1;
  }
  return out;
}
const dotted = (d) => d.slice(1, -1).replace(/[/$]/g, ".");

// The level a method is there from, found on the class or what it extends;
// null when it is nowhere (methods every object has are there always).
function methodLevel(api, owner, name, params) {
  const types = descriptors(params).map(tsType);
  const seen = new Set();
  const queue = [owner];
  let best = null;
  while (queue.length) {
    const c = queue.shift();
    if (seen.has(c)) continue;
    seen.add(c);
    const cls = api.get(c);
    if (!cls) continue;
    const overloads = (cls.methods.get(name) || []).filter((o) => o.params.length === types.length);
    const exact = overloads.filter((o) => o.params.every((p, k) => p === types[k]));
    for (const o of exact.length ? exact : overloads) best = best === null ? o.since : Math.min(best, o.since);
    if (best !== null && name === "<init>") break;  // constructors are not inherited
    if (name !== "<init>") queue.push(...cls.parents);
  }
  if (best === null && ["toString", "equals", "hashCode", "getClass"].includes(name)) return FIRST_LEVEL;
  return best;
}

export function check(api, dump, minSdk) {
  const problems = [];
  const need = (what, level) => {
    if (level === null || level === undefined) problems.push(`${what}: not in the framework`);
    else if (level > minSdk) problems.push(`${what}: only from API ${level}, the app's minimum is ${minSdk}`);
  };
  const refs = new Set();
  for (const m of dump.matchAll(/L(android\/[\w/$]+);\.([\w<>$]+):\(([^)]*)\)/g)) refs.add(m[0]);
  for (const r of refs) {
    const [, owner, name, params] = /L(android\/[\w/$]+);\.([\w<>$]+):\(([^)]*)\)/.exec(r);
    const cls = dotted(`L${owner};`);
    need(`${cls}.${name}(${params})`, api.has(cls) ? methodLevel(api, cls, name, params) : null);
  }
  for (const m of new Set(Array.from(dump.matchAll(/L(android\/[\w/$]+);\.(\w+):(?!\()/g), (x) => x[1] + " " + x[2]))) {
    const [owner, field] = m.split(" ");
    const cls = dotted(`L${owner};`);
    need(`${cls}.${field}`, api.get(cls)?.fields.get(field) ?? null);
  }
  for (const m of new Set(Array.from(dump.matchAll(/L(android\/[\w/$]+);/g), (x) => x[1]))) {
    const cls = dotted(`L${m};`);
    need(cls, api.get(cls)?.since ?? null);
  }
  // A framework method the app overrides must be there to be called.
  for (const block of dump.split(/\nClass #\d+/).slice(1)) {
    const sup = /Superclass\s+: 'L(android\/[\w/$]+);'/.exec(block);
    if (!sup) continue;
    const virtuals = block.split(/\n\s+Virtual methods\s+-/)[1] || "";
    for (const m of virtuals.matchAll(/name\s+: '([\w$]+)'\s*\n\s*type\s+: '\(([^)]*)\)/g))
      need(`${dotted(`L${sup[1]};`)}.${m[1]}(${m[2]}) overridden`, methodLevel(api, dotted(`L${sup[1]};`), m[1], m[2]));
  }
  return { problems, checked: refs.size };
}

if (process.argv[1] && path.resolve(process.argv[1]) === new URL(import.meta.url).pathname) {
  const [dumpFile, min] = process.argv.slice(2);
  if (!dumpFile || !/^\d+$/.test(min ?? "")) {
    console.error("usage: node api_check.mjs DEXDUMP_TXT MIN_SDK");
    process.exit(2);
  }
  if (!fs.existsSync(DTS)) {
    console.error(`api_check: ${DTS} is missing: run npm ci in ${here}`);
    process.exit(2);
  }
  const api = readApi(fs.readFileSync(DTS, "utf8"));
  const { problems, checked } = check(api, fs.readFileSync(dumpFile, "utf8"), Number(min));
  for (const p of problems) console.log("api_check: " + p);
  console.log(`api_check: ${checked} framework methods, ${problems.length} problems (minimum SDK ${min}, ${api.size} classes listed)`);
  process.exit(problems.length ? 1 : 0);
}
