#!/usr/bin/env python3
"""Plays a scenario in the window with SDL's disk audio driver and checks what was heard.

    check_sound.py GAME SCENARIO WORKDIR

The game writes its sound (mono 32-bit float, 44100 Hz) to WORKDIR/sound.raw and prints
"audio clock A s at T s: what" lines, which tie a place in that file to scenario time.
Checks: silence before the engine starts, the engine start heard without clipping, the engine
audible while it idles and louder and higher while driving, and silence once the pause panel
mutes the listener.
"""
import array
import os
import re
import subprocess
import sys

RATE = 44100


def run(game, scenario, work):
    os.makedirs(work, exist_ok=True)
    raw = os.path.join(work, "sound.raw")
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw)
    p = subprocess.run([game, "--scenario", scenario, "--data-dir", os.path.join(work, "data"), "--fresh"],
                       env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=240)
    with open(os.path.join(work, "trace.txt"), "w") as f:
        f.write(p.stdout)
    if p.returncode != 0:
        sys.exit("the scenario failed (exit %d):\n%s" % (p.returncode, p.stdout[-3000:]))
    samples = array.array("f")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    return p.stdout, samples


def marks(trace):
    out = []
    for m in re.finditer(r"^audio clock ([\d.]+) s at ([\d.]+) s(?:: (.*))?$", trace, re.M):
        out.append((float(m.group(2)), float(m.group(1)), m.group(3) or ""))
    return out


def clock_at(ms, t):
    """Audio clock at scenario time t, between the nearest marks."""
    before = [m for m in ms if m[0] <= t]
    after = [m for m in ms if m[0] >= t]
    if not before or not after:
        sys.exit("no audio clock mark around %.2f s" % t)
    (t0, c0, _), (t1, c1, _) = before[-1], after[0]
    return c0 if t1 == t0 else c0 + (c1 - c0) * (t - t0) / (t1 - t0)


def segment(samples, a, b):
    return samples[int(a * RATE):int(b * RATE)]


def rms(seg):
    return (sum(x * x for x in seg) / len(seg)) ** 0.5 if seg else 0.0


def crossings(seg):
    return sum(1 for i in range(1, len(seg)) if (seg[i - 1] < 0) != (seg[i] < 0)) / (len(seg) / RATE)


def main():
    game, scenario, work = sys.argv[1:4]
    trace, samples = run(game, scenario, work)
    ms = marks(trace)
    when = {what: (t, c) for t, c, what in ms if what}
    for need in ("engine on", "listener muted"):
        if need not in when:
            sys.exit("the game never reported '%s'; trace in %s" % (need, work))
    t_engine, c_engine = when["engine on"]
    t_pause, c_pause = when["listener muted"]
    seconds = len(samples) / RATE
    print("%.1f s of sound; engine on at %.2f s (clock %.2f), paused at %.2f s (clock %.2f)"
          % (seconds, t_engine, c_engine, t_pause, c_pause))
    checks = []

    intro = segment(samples, max(0.0, c_engine - 6), c_engine - 0.2)
    cranking = segment(samples, max(0.0, c_engine - 0.1), c_engine + 1.6)
    crank_peak = max(map(abs, cranking), default=0)
    idle = segment(samples, clock_at(ms, t_engine + 1.6), clock_at(ms, 15.4))
    driving = segment(samples, clock_at(ms, 16.8), c_pause - 0.1)
    paused = segment(samples, c_pause + 0.2, seconds)
    print("rms: intro %.4f, idle %.4f, driving %.4f, paused %.6f (peak %.6f)"
          % (rms(intro), rms(idle), rms(driving), rms(paused), max(map(abs, paused), default=0)))
    print("engine start: peak %.3f" % crank_peak)
    print("zero crossings per second: idle %.0f, driving %.0f" % (crossings(idle), crossings(driving)))
    checks.append(("silent before the engine starts", rms(intro) < 0.002))
    checks.append(("engine start heard", crank_peak > 0.1))
    checks.append(("engine start does not clip", crank_peak < 0.85))
    checks.append(("engine audible while idling", rms(idle) > 0.02))
    checks.append(("engine louder while driving", rms(driving) > rms(idle) * 1.2))
    checks.append(("engine higher while driving", crossings(driving) > crossings(idle) * 1.1))
    checks.append(("enough of the pause heard", seconds - c_pause > 1.0))
    checks.append(("silent while paused", len(paused) > 0 and max(map(abs, paused)) < 1e-4))
    bad = [name for name, ok in checks if not ok]
    for name, ok in checks:
        print(("ok    " if ok else "FAIL  ") + name)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
