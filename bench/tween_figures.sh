#!/usr/bin/env bash
# The native tween figures beside their plain-loop floors: Google Benchmark runs
# each case several times, interleaved, and this prints min/median/max of ns per
# tween and the ratio of the medians to the floor's.   bench/tween_figures.sh [repetitions]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
reps="${1:-7}"
cmake --build "$root/build/default" --target gloop-bench >/dev/null
json="$root/build/default/bench/tween_figures.json"
"$root/build/default/bench/gloop-bench" --benchmark_filter='(Plain|Tween)(Request|Start|Update)/' \
  --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_min_time=0.2 --benchmark_format=json >"$json" 2>/dev/null
python3 - "$json" <<'PY'
import json, statistics, sys
runs = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    runs.setdefault(b["run_name"], []).append(b["ns_per_tween"] * 1e9)  # stored in seconds
print(f"{'phase':8} {'n':>7}  {'plain loop min/med/max':>24}  {'tweens min/med/max':>24}  ratio")
for phase in ("Request", "Start", "Update"):
    for n in (1000, 10000, 100000):
        p, t = runs.get(f"BM_Plain{phase}/{n}"), runs.get(f"BM_Tween{phase}/{n}")
        if not p or not t:
            continue
        fmt = lambda v: f"{min(v):.1f}/{statistics.median(v):.1f}/{max(v):.1f}"
        print(f"{phase:8} {n:>7}  {fmt(p):>24}  {fmt(t):>24}  {statistics.median(t) / statistics.median(p):.1f}x")
PY
