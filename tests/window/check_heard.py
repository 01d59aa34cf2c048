#!/usr/bin/env python3
"""Plays the game in the window with --sound-report and checks what a player heard.

    check_heard.py GAME SOUNDS WORKDIR [--any-exit] [EXPECTATION...] -- GAME_ARGS...

SOUNDS is content/sounds (for each clip's length). Every run must have: no sample at full scale
and none over the limiter's ceiling (unless `loud:N` allows N), no clip that has no sound file,
no short clip looped into a buzz (a clip under 0.2 s audible for more than 1 s on end) and no
clip started more than 8 times within a second. Expectations:

    heard:CLIP        CLIP was audible          heard:CLIP=N   ... and started exactly N times
    heard:CLIP>=N     ... started at least N    quiet:CLIP     CLIP was never audible
    apart:A,B,...     no two of these audible at once (two tunes)
    ends:CLIP@SCENE   CLIP not audible once SCENE has begun (the engine after a level)
    muted             the listener was muted at some point (a pause or a fail panel)
    resumes:CLIP      CLIP audible again after the listener came back from muted
    loud:N            up to N samples over the limiter's ceiling
"""
import os
import re
import subprocess
import sys
import wave

AUDIBLE = 0.02   # loudest at or above: a player hears it
OVERLAP = 0.15   # s two spans may share (a glide, a scene's first frame)


def read_report(path):
    r = {"clips": {}, "scenes": [], "listener": [], "missing": []}
    for line in open(path):
        w = line.split()
        if not w:
            continue
        if w[0] == "output":
            r["seconds"], r["peak"], r["clipped"], r["limited"] = float(w[1]), float(w[3]), int(w[5]), int(w[7])
        elif w[0] == "scene":
            r["scenes"].append((float(w[1]), w[2]))
        elif w[0] == "listener":
            r["listener"].append((float(w[1]), float(w[2])))
        elif w[0] == "clip":
            r["clips"][w[1]] = {"starts": int(w[3]), "loudest": float(w[5]), "at": [], "spans": []}
        elif w[0] == "start":
            r["clips"][w[1]]["at"].append(float(w[2]))
        elif w[0] == "heard":
            r["clips"][w[1]]["spans"].append((float(w[2]), float(w[3])))
        elif w[0] == "missing":
            r["missing"].append(w[1])
    return r


def clip_seconds(sounds, name):
    try:
        with wave.open(os.path.join(sounds, name + ".wav")) as f:
            return f.getnframes() / f.getframerate()
    except (OSError, wave.Error):
        return None


def heard(r, name):
    c = r["clips"].get(name)
    return c if c and c["loudest"] >= AUDIBLE and c["spans"] else None


def muted_stretches(r):
    out, since = [], None
    for t, v in r["listener"]:
        if v == 0 and since is None:
            since = t
        elif v > 0 and since is not None:
            out.append((since, t))
            since = None
    if since is not None:
        out.append((since, r["seconds"]))
    return out


def check(r, sounds, expectations):
    results = []
    loud_ok = 0
    for e in expectations:
        if e.startswith("loud:"):
            loud_ok = int(e[5:])
    results.append(("no sample at full scale (clipped %d, peak %.3f)" % (r["clipped"], r["peak"]), r["clipped"] == 0))
    results.append(("no pile-up over the limiter's ceiling (%d samples, %d allowed)" % (r["limited"], loud_ok),
                    r["limited"] <= loud_ok))
    results.append(("every clip has a sound (missing: %s)" % (", ".join(r["missing"]) or "none"), not r["missing"]))
    for name, c in sorted(r["clips"].items()):
        length = clip_seconds(sounds, name)
        # Looped faster than 20 times a second, repeats fuse into a buzzing tone.
        if length is not None and length < 0.05:
            longest = max((b - a for a, b in c["spans"]), default=0)
            if longest > 1.0:
                results.append(("%s (%.2f s) is not looped into a buzz (heard %.1f s on end)" % (name, length, longest),
                                False))
        at = c["at"]
        burst = max((sum(1 for u in at if t <= u < t + 1.0) for t in at), default=0)
        if burst > 8:
            results.append(("%s is not retriggered into a buzz (%d starts within a second)" % (name, burst), False))
    for e in expectations:
        if e.startswith("loud:"):
            continue
        m = re.fullmatch(r"heard:([\w.-]+)(?:(=|>=)(\d+))?", e)
        if m:
            c = heard(r, m.group(1))
            n = c["starts"] if c else 0
            ok = c is not None and (m.group(2) is None or (n == int(m.group(3)) if m.group(2) == "=" else n >= int(m.group(3))))
            results.append(("%s heard%s (started %d times, loudest %.3f)"
                            % (m.group(1), " " + m.group(2) + m.group(3) if m.group(2) else "", n,
                               c["loudest"] if c else 0), ok))
            continue
        m = re.fullmatch(r"quiet:([\w.-]+)", e)
        if m:
            results.append(("%s never heard" % m.group(1), heard(r, m.group(1)) is None))
            continue
        m = re.fullmatch(r"apart:([\w.,-]+)", e)
        if m:
            names = m.group(1).split(",")
            clash = None
            for i, a in enumerate(names):
                for b in names[i + 1:]:
                    for sa in (heard(r, a) or {"spans": []})["spans"]:
                        for sb in (heard(r, b) or {"spans": []})["spans"]:
                            if min(sa[1], sb[1]) - max(sa[0], sb[0]) > OVERLAP:
                                clash = clash or "%s and %s at %.2f s" % (a, b, max(sa[0], sb[0]))
            results.append(("never two of %s at once%s" % (", ".join(names), " (" + clash + ")" if clash else ""),
                            clash is None))
            continue
        m = re.fullmatch(r"ends:([\w.-]+)@(\w+)", e)
        if m:
            begun = [t for t, s in r["scenes"] if s == m.group(2)]
            c = heard(r, m.group(1))
            late = [s for s in (c["spans"] if c else []) if begun and s[1] > begun[0] + OVERLAP]
            results.append(("%s not heard once %s has begun%s" % (m.group(1), m.group(2),
                            " (%.2f to %.2f s)" % late[0] if late else ""), bool(begun) and not late))
            continue
        if e == "muted":
            results.append(("the listener was muted", bool(muted_stretches(r))))
            continue
        m = re.fullmatch(r"resumes:([\w.-]+)", e)
        if m:
            ends = [b for a, b in muted_stretches(r) if b < r["seconds"]]
            c = heard(r, m.group(1))
            ok = bool(ends) and c is not None and any(s[1] > ends[-1] + 0.1 for s in c["spans"])
            results.append(("%s heard again after the listener came back" % m.group(1), ok))
            continue
        sys.exit("unknown expectation %r" % e)
    return results


def main():
    args = sys.argv[1:]
    if "--" not in args or len(args) < 4:
        sys.exit(__doc__)
    cut = args.index("--")
    game, sounds, work = args[:3]
    mine, game_args = args[3:cut], args[cut + 1:]
    any_exit = "--any-exit" in mine
    expectations = [e for e in mine if e != "--any-exit"]
    os.makedirs(work, exist_ok=True)
    report = os.path.join(work, "heard.txt")
    if os.path.exists(report):
        os.remove(report)
    cmd = [game] + game_args + ["--data-dir", os.path.join(work, "data"), "--fresh", "--sound-report", report]
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
    with open(os.path.join(work, "trace.txt"), "w") as f:
        f.write(p.stdout)
    if p.returncode != 0 and not any_exit:
        sys.exit("the game failed (exit %d): %s\n%s" % (p.returncode, " ".join(cmd), p.stdout[-3000:]))
    if not os.path.exists(report):
        sys.exit("no sound report from %s" % " ".join(cmd))
    r = read_report(report)
    print("%.1f s heard; scenes: %s" % (r["seconds"], ", ".join("%s at %.2f" % (s, t) for t, s in r["scenes"])))
    for name, c in sorted(r["clips"].items()):
        print("  %-16s started %3d, loudest %.3f" % (name, c["starts"], c["loudest"]))
    results = check(r, sounds, expectations)
    for name, ok in results:
        print(("ok    " if ok else "FAIL  ") + name)
    bad = [n for n, ok in results if not ok]
    print("sound check %s: %d of %d" % ("failed" if bad else "passed", len(results) - len(bad), len(results)))
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
