#!/usr/bin/env python3
"""Start-up benchmark, run by hand (not by the tests).

Desktop: process start to first frame and peak memory (RSS) of
`gloop --exit-after-first-frame`, beside the least SDL2 + GL ES 2 program that
presents one frame (least_gl.c, built here), taken in turn A B A B ... under one
private Xvfb started before the runs, so that its own start is not counted.

Page: bench/startup/page_startup.mjs (headless Chromium) when --page is given.

  bench/startup/startup.py [--build build/default] [--runs 7] [--page build/web/site]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


def build_floor(out_dir):
    exe = os.path.join(out_dir, "least_gl")
    src = os.path.join(HERE, "least_gl.c")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(src):
        flags = subprocess.check_output(["sdl2-config", "--cflags", "--libs"], text=True).split()
        subprocess.check_call(["cc", "-O2", src, "-o", exe] + flags + ["-lGLESv2"])
    return exe


def start_xvfb():
    for n in range(90, 140):
        if os.path.exists("/tmp/.X11-unix/X%d" % n) or os.path.exists("/tmp/.X%d-lock" % n):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % n):
                return proc, ":%d" % n
            time.sleep(0.05)
        proc.kill()
    sys.exit("startup.py: could not start Xvfb")


def run_once(cmd, env):
    """Seconds from spawning to the first frame, and peak RSS in MiB."""
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("startup.py: %s failed (%d)" % (cmd[0], proc.returncode))
    at = [int(l.split()[3]) for l in out.splitlines() if l.startswith("first frame at ")]
    if not at:
        sys.exit("startup.py: %s printed no first frame" % cmd[0])
    return (at[0] - start) / 1e9, usage.ru_maxrss / 1024.0


def spread(values, fmt):
    return "%s / %s / %s" % (fmt % min(values), fmt % statistics.median(values), fmt % max(values))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--page", help="the built site (build/web/site): also measure the page")
    args = ap.parse_args()

    game = os.path.join(args.build, "game", "gloop")
    floor = build_floor(args.build)
    xvfb, display = start_xvfb()
    store = tempfile.mkdtemp(prefix="gloop-startup-")
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        commands = {
            "least SDL2 + GL ES 2": [floor],
            "gloop": [game, "--exit-after-first-frame", "--store", os.path.join(store, "progress.txt")],
        }
        results = {k: ([], []) for k in commands}
        for name, cmd in commands.items():  # one warm-up each
            run_once(cmd, env)
        for _ in range(args.runs):
            for name, cmd in commands.items():
                t, rss = run_once(cmd, env)
                results[name][0].append(t)
                results[name][1].append(rss)
        print("desktop, %d runs each in turn (min / median / max)" % args.runs)
        for name, (times, rss) in results.items():
            print("  %-22s first frame %s s   peak RSS %s MiB" % (name, spread(times, "%.3f"), spread(rss, "%.0f")))
        (ft, fr), (gt, gr) = results["least SDL2 + GL ES 2"], results["gloop"]
        print("  ratio gloop / floor:   first frame %s   peak RSS %s" %
              (spread([g / f for g, f in zip(gt, ft)], "%.2f"), spread([g / f for g, f in zip(gr, fr)], "%.2f")))
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(store, ignore_errors=True)

    if args.page:
        sys.exit(subprocess.call(["node", os.path.join(HERE, "page_startup.mjs"), os.path.abspath(args.page), str(args.runs)],
                                 cwd=os.path.join(ROOT, "tests", "browser")))


if __name__ == "__main__":
    main()
