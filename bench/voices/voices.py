#!/usr/bin/env python3
"""How well the built voice lines can be understood, run by hand.

Every line of assets/audio/voices.txt, as built (ASSETS/audio/NAME.wav) and as
festival's HTS voice speaks it unprocessed, is padded with 0.5 s of silence and
transcribed by pocketsphinx (Debian's pocketsphinx_continuous with its stock
en-us model). Per line: the word error rate against the text, whether the line
is recognised as itself among the game's lines (a grammar of exactly those
lines), the pitch range (5-95 %, semitones) and syllables a second. The stock
recogniser misses some words for every voice ("Wow", "Hurrah"): the
unprocessed column shows what is the recogniser's own.

  bench/voices/voices.py [--assets build/default/assets]
  bench/voices/voices.py --closed-set     only the closed set of the built
                                          lines; exit 1 unless every one is right
                                          (77, a skip for ctest, without pocketsphinx)

Needs pocketsphinx and pocketsphinx-en-us (apt-get install), festival with
festvox-us-slt-hts for the unprocessed column, sox, and numpy (python3-numpy)
for the pitch.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MODEL = "/usr/share/pocketsphinx/model/en-us"
VOWELS = {"AA", "AE", "AH", "AO", "AW", "AY", "EH", "ER", "EY", "IH", "IY", "OW", "OY", "UH", "UW"}
# Spoken the same: the recogniser's dictionary writes either.
CONTRACTIONS = {"you're": ["you", "are"], "let's": ["let", "us"]}


def fail(message):
    print(f"voices: {message}", file=sys.stderr)
    sys.exit(2)


def read_lines(path):
    """(name, text) of every line of voices.txt."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) != 2:
                fail(f"{path}:{number}: expected NAME and the text to speak")
            lines.append((parts[0], parts[1]))
    return lines


def words(text):
    out = []
    for w in re.findall(r"[a-z']+", text.lower()):
        w = w.strip("'")
        if w:
            out.extend(CONTRACTIONS.get(w, [w]))
    return out


def edit_distance(ref, hyp):
    row = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(hyp, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (r != h))
    return row[-1]


def syllables(text, dictionary):
    n = 0
    for w in re.findall(r"[a-z']+", text.lower()):
        phones = dictionary.get(w.strip("'"))
        if phones is None:
            fail(f"\"{w}\" is not in the recogniser's dictionary")
        n += sum(p in VOWELS for p in phones)
    return n


def read_dictionary():
    d = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if parts and "(" not in parts[0]:
                d[parts[0]] = parts[1:]
    return d


def prepare(src, dst):
    """16 kHz mono 16-bit, 0.5 s of silence either side: what the recogniser hears."""
    subprocess.run(["sox", "-V1", src, "-r", "16000", "-c", "1", "-b", "16", dst, "remix", "-", "pad", "0.5", "0.5"],
                   check=True)


def recognise(wav, grammar=None):
    args = ["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
            "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", os.devnull]
    args += ["-jsgf", grammar] if grammar else ["-lm", os.path.join(MODEL, "en-us.lm.bin")]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    return " ".join(out.split())


def write_grammar(path, lines):
    # Each line of the game, as the recogniser spells its words.
    alternatives = " | ".join(" ".join(re.findall(r"[a-z']+", text.lower())) for _, text in lines)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"#JSGF V1.0;\ngrammar lines;\npublic <line> = {alternatives};\n")


def samples(path):
    import numpy as np
    with wave.open(path) as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            fail(f"{path}: not 16-bit mono")
        return np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").astype(np.float64) / 32768, w.getframerate()


def speech_seconds(x, rate):
    """From the first to the last 10 ms frame within 40 dB of the loudest one."""
    import numpy as np
    hop = rate // 100
    n = len(x) // hop
    rms = np.sqrt(np.mean(x[:n * hop].reshape(n, hop) ** 2, axis=1) + 1e-12)
    on = np.nonzero(rms > rms.max() * 10 ** (-40 / 20))[0]
    return (on[-1] - on[0] + 1) / 100 if len(on) else 0.0


def pitch_track(x, rate, lo=70.0, hi=700.0):
    """F0 per 10 ms frame of the voiced frames (YIN, threshold 0.2)."""
    import numpy as np
    win = int(rate * 0.03)
    hop = rate // 100
    tmin, tmax = int(rate / hi), int(rate / lo)
    frames = (len(x) - win - tmax) // hop
    if frames <= 0:
        return np.array([])
    level = np.array([np.sqrt(np.mean(x[k * hop:k * hop + win] ** 2)) for k in range(frames)])
    loud = level.max() * 10 ** (-30 / 20)
    f0 = []
    for k in range(frames):
        if level[k] < loud:
            continue
        a = x[k * hop:k * hop + win + tmax]
        d = np.array([np.sum((a[:win] - a[t:t + win]) ** 2) for t in range(tmax + 1)])
        cum = np.cumsum(d[1:])
        dn = np.ones_like(d)
        dn[1:] = d[1:] * np.arange(1, tmax + 1) / np.maximum(cum, 1e-12)
        below = np.nonzero(dn[tmin:] < 0.2)[0]
        if not len(below):
            continue
        t = tmin + below[0]
        while t + 1 <= tmax and dn[t + 1] < dn[t]:
            t += 1
        # Parabolic interpolation of the dip.
        if 0 < t < tmax:
            a0, a1, a2 = dn[t - 1], dn[t], dn[t + 1]
            den = a0 - 2 * a1 + a2
            t = t + (0.5 * (a0 - a2) / den if den else 0)
        f0.append(rate / t)
    return np.array(f0)


def pitch_range(f0):
    import numpy as np
    if len(f0) < 5:
        return float("nan")
    p5, p95 = np.percentile(f0, [5, 95])
    return 12 * np.log2(p95 / p5)


def festival(text_file, out):
    subprocess.run(["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-o", out, text_file],
                   check=True, stdout=subprocess.DEVNULL)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--assets", default=os.path.join(ROOT, "build/default/assets"))
    p.add_argument("--voices", default=os.path.join(ROOT, "assets/audio/voices.txt"))
    p.add_argument("--closed-set", action="store_true", help="only check the closed set of the built lines")
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = p.parse_args()
    if not shutil.which("pocketsphinx_continuous") or not os.path.isdir(os.path.join(MODEL, "en-us")):
        print("voices: no recogniser (apt-get install pocketsphinx pocketsphinx-en-us)", file=sys.stderr)
        return 77 if args.closed_set else 2
    for tool in ["sox"] + ([] if args.closed_set else ["text2wave"]):
        if not shutil.which(tool):
            fail(f"{tool} is missing (apt-get install sox festival festvox-us-slt-hts)")
    lines = read_lines(args.voices)
    for name, _ in lines:
        if not os.path.exists(os.path.join(args.assets, "audio", name + ".wav")):
            fail(f"{args.assets}/audio/{name}.wav is missing: build the assets first")

    tmp = tempfile.mkdtemp(prefix="gloop_voices_")
    try:
        grammar = os.path.join(tmp, "lines.gram")
        write_grammar(grammar, lines)
        pool = concurrent.futures.ThreadPoolExecutor(args.jobs)
        sets = ["built"] if args.closed_set else ["built", "festival"]

        def make(kind, name, text):
            heard = os.path.join(tmp, f"{kind}_{name}.wav")
            if kind == "built":
                src = os.path.join(args.assets, "audio", name + ".wav")
            else:
                text_file = os.path.join(tmp, name + ".txt")
                with open(text_file, "w", encoding="utf-8") as f:
                    f.write(text + "\n")
                src = os.path.join(tmp, f"raw_{name}.wav")
                festival(text_file, src)
            prepare(src, heard)
            closed = recognise(heard, grammar)
            free = None if args.closed_set else recognise(heard)
            return src, heard, closed, free

        jobs = {(k, n): pool.submit(make, k, n, t) for k in sets for n, t in lines}
        results = {key: job.result() for key, job in jobs.items()}
        pool.shutdown()

        wrong = [n for n, t in lines if words(results[("built", n)][2]) != words(t)]
        if args.closed_set:
            for n, t in lines:
                heard = results[("built", n)][2]
                print(f"{n:10s} {'right' if n not in wrong else 'WRONG'}  heard \"{heard}\" for \"{t}\"")
            print(f"closed set: {len(lines) - len(wrong)} of {len(lines)} built lines recognised as themselves")
            return 1 if wrong else 0

        dictionary = read_dictionary()
        totals = {k: [0, 0, 0] for k in sets}  # errors, words, closed-set right
        print("| line | WER built / festival | heard (built) | closed set built / festival "
              "| pitch range built / festival (st) | syllables/s built / festival |")
        print("|---|---|---|---|---|---|")
        for n, t in lines:
            ref = words(t)
            cells = {}
            for k in sets:
                src, heard, closed, free = results[(k, n)]
                errors = edit_distance(ref, words(free))
                totals[k][0] += errors
                totals[k][1] += len(ref)
                right = words(closed) == ref
                totals[k][2] += right
                x, rate = samples(src)
                cells[k] = (100 * errors / len(ref), free, right, pitch_range(pitch_track(x, rate)),
                            syllables(t, dictionary) / max(speech_seconds(x, rate), 1e-3))
            b, f = cells["built"], cells["festival"]
            print(f"| {t} | {b[0]:.0f} / {f[0]:.0f} % | {b[1] or '(nothing)'} | "
                  f"{'right' if b[2] else 'wrong'} / {'right' if f[2] else 'wrong'} | "
                  f"{b[3]:.1f} / {f[3]:.1f} | {b[4]:.1f} / {f[4]:.1f} |")
        b, f = totals["built"], totals["festival"]
        print(f"| all {len(lines)} lines | {100 * b[0] / b[1]:.0f} / {100 * f[0] / f[1]:.0f} % | | "
              f"{b[2]} / {f[2]} right | | |")
        return 0
    finally:
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
