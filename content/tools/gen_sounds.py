#!/usr/bin/env python3
"""Writes content/sounds/*.wav: every clip the scenes name, the engine loop and the quiet default.

Run from anywhere: python3 content/tools/gen_sounds.py

Everything is synthesised here (sines, simple FM, filtered noise, envelopes) with a fixed seed, so a
rerun writes the same bytes. Files are mono, 16-bit, 22050 Hz; music tracks are short loops whose end
meets their start, and the engine loop is a whole number of firing cycles so its pitch can be bent
by resampling without a click at the seam.
"""
import io
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "sounds")
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(n, a=0.005, d=0.05, s=0.7, r=0.05):
    a_n, d_n, r_n = int(a * RATE), int(d * RATE), int(r * RATE)
    out = []
    for i in range(n):
        if i < a_n:
            v = i / max(1, a_n)
        elif i < a_n + d_n:
            v = 1 - (1 - s) * (i - a_n) / max(1, d_n)
        else:
            v = s
        if i >= n - r_n:
            v *= (n - i) / max(1, r_n)
        out.append(v)
    return out


def tone(freq, seconds, wave_shape="sine", vol=1.0, a=0.005, d=0.05, s=0.7, r=0.05, vibrato=0.0):
    n = int(seconds * RATE)
    e = env_adsr(n, a, d, s, r)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(TAU * 5.5 * i / RATE))
        phase += f / RATE
        p = phase % 1.0
        if wave_shape == "sine":
            v = math.sin(TAU * p)
        elif wave_shape == "square":
            v = 0.6 if p < 0.5 else -0.6
        elif wave_shape == "saw":
            v = 2 * p - 1
        elif wave_shape == "tri":
            v = 4 * abs(p - 0.5) - 1
        else:
            v = math.sin(TAU * p) + 0.5 * math.sin(2 * TAU * p) + 0.25 * math.sin(3 * TAU * p)
            v /= 1.75
        out.append(v * e[i] * vol)
    return out


def noise(seconds, rng, vol=1.0, smooth=0.0):
    out, last = [], 0.0
    for _ in range(int(seconds * RATE)):
        x = rng.uniform(-1, 1)
        last = smooth * last + (1 - smooth) * x
        out.append(last * vol)
    return out


def decay(samples, tau):
    return [v * math.exp(-i / (tau * RATE)) for i, v in enumerate(samples)]


def mix(*tracks, at=None):
    """Adds tracks; `at` gives each one's start in seconds."""
    at = at or [0.0] * len(tracks)
    n = max(int(t0 * RATE) + len(tr) for tr, t0 in zip(tracks, at))
    out = [0.0] * n
    for tr, t0 in zip(tracks, at):
        o = int(t0 * RATE)
        for i, v in enumerate(tr):
            out[o + i] += v
    return out


def normalise(samples, peak=0.8):
    top = max((abs(v) for v in samples), default=0.0)
    if top == 0:
        return samples
    return [v * peak / top for v in samples]


def fade_edges(samples, seconds=0.004):
    n = int(seconds * RATE)
    out = list(samples)
    for i in range(min(n, len(out))):
        out[i] *= i / n
        out[-1 - i] *= i / n
    return out


def write(name, samples):
    """Writes one clip; with --check, only says whether the committed one is current."""
    path = os.path.join(OUT, name + ".wav")
    data = io.BytesIO()
    with wave.open(data, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
    if "--check" in sys.argv:
        with open(path, "rb") as f:
            if f.read() != data.getvalue():
                sys.exit(f"{path} is out of date: run {sys.argv[0]}")
        return
    with open(path, "wb") as f:
        f.write(data.getvalue())


def note(n):
    """MIDI note number to hertz."""
    return 440.0 * 2 ** ((n - 69) / 12)


# ---- effects ---------------------------------------------------------------------------------

def engine_loop():
    # A six-cylinder idle at 30 firings a second: 12 whole cycles make the loop.
    cycles, fire = 12, 30.0
    n = int(round(cycles * RATE / fire))
    rng = random.Random(11)
    grit = [rng.uniform(-1, 1) for _ in range(n)]
    out = []
    for i in range(n):
        t = i / n * cycles  # firing cycles
        p = t % 1.0
        pulse = math.exp(-p * 6) * math.sin(TAU * p * 2)
        body = 0.5 * math.sin(TAU * t) + 0.25 * math.sin(TAU * 2 * t) + 0.15 * math.sin(TAU * 3 * t + 1)
        out.append(0.55 * pulse + 0.45 * body + 0.08 * grit[i] * math.exp(-p * 4))
    return normalise(out, 0.7)


def engine_start(rng):
    crank = []
    for k in range(5):  # the starter turning the engine over
        seg = decay(mix(tone(70, 0.14, "saw", 0.6, s=1), noise(0.14, rng, 0.3, 0.7)), 0.06)
        crank = mix(crank, seg, at=[0, k * 0.13]) if crank else seg
    idle = engine_loop()
    catch = [v * min(1.0, i / (0.1 * RATE)) for i, v in enumerate((idle * 4)[: int(0.6 * RATE)])]
    catch = [v * (1 - 0.7 * i / len(catch)) for i, v in enumerate(catch)]
    # It plays over the running engine's own note: kept low enough that the two never clip.
    return fade_edges(normalise(mix(crank, catch, at=[0, 0.62]), 0.5))


def horn(freqs, seconds):
    parts = [tone(f, seconds, "rich", 0.5, a=0.01, d=0.05, s=0.85, r=0.06) for f in freqs]
    return normalise(mix(*parts), 0.75)


def bus_door(rng):
    hiss = noise(0.55, rng, 0.5, 0.2)
    hiss = [v * math.exp(-i / (0.25 * RATE)) * min(1, i / (0.02 * RATE)) for i, v in enumerate(hiss)]
    thunk = decay(mix(tone(90, 0.18, "sine", 0.9, s=1), noise(0.18, rng, 0.4, 0.8)), 0.05)
    return fade_edges(normalise(mix(hiss, thunk, at=[0, 0.5]), 0.7))


def coin():
    return normalise(mix(tone(note(88), 0.09, "square", 0.5, s=0.8, r=0.02),
                         decay(tone(note(93), 0.35, "square", 0.5, s=1, r=0.05), 0.12), at=[0, 0.07]), 0.6)


def checkpoint():
    return normalise(mix(*[decay(tone(note(n), 0.5, "sine", 0.5, s=1), 0.2) for n in (76, 81, 88)],
                         at=[0, 0.08, 0.16]), 0.6)


def blast(rng):
    boom = decay(noise(1.2, rng, 1.0, 0.85), 0.3)
    low = decay(tone(45, 1.2, "sine", 1.0, s=1, r=0.2), 0.35)
    return fade_edges(normalise(mix(boom, low), 0.9))


def crash(rng, ring_hz=523, smooth=0.3, ring_decay=0.18, seconds=0.6):
    hit = decay(noise(seconds, rng, 1.0, smooth), 0.08)
    ring = decay(mix(tone(ring_hz, seconds, "sine", 0.3, s=1), tone(ring_hz * 1.51, seconds, "sine", 0.25, s=1),
                     tone(ring_hz * 2.37, seconds, "sine", 0.2, s=1)), ring_decay)
    return fade_edges(normalise(mix(hit, ring), 0.85))


def scrape(rng):
    grind = noise(0.9, rng, 1.0, 0.5)
    grind = [v * (0.6 + 0.4 * math.sin(TAU * 23 * i / RATE)) * (1 - i / len(grind)) for i, v in enumerate(grind)]
    squeal = tone(1400, 0.9, "saw", 0.15, a=0.05, s=1, r=0.2, vibrato=0.03)
    return fade_edges(normalise(mix(grind, squeal), 0.8))


def thud(rng):
    low = decay(tone(60, 0.5, "sine", 1.0, s=1, r=0.05), 0.09)
    knock = decay(noise(0.5, rng, 0.6, 0.9), 0.04)
    return fade_edges(normalise(mix(low, knock), 0.85))


def sting(notes, step, last=0.6, shape="rich"):
    parts = [tone(note(n), step * 1.2 if i < len(notes) - 1 else last, shape, 0.5, s=0.8, r=0.08)
             for i, n in enumerate(notes)]
    return normalise(mix(*parts, at=[i * step for i in range(len(notes))]), 0.75)


def congrats():
    # A short fanfare over a held major chord.
    line = sting([67, 72, 76, 79, 76, 84], 0.11, 0.9, shape="square")
    chord = mix(*[tone(note(n), 1.3, "sine", 0.2, a=0.3, s=0.9, r=0.3) for n in (60, 64, 67)])
    return normalise(mix(line, chord, at=[0, 0.3]), 0.75)


def fuel(rng):
    # The pump: a motor hum with fuel gurgling through it.
    hum = tone(110, 1.0, "saw", 0.25, a=0.05, s=1, r=0.1)
    glug = [v * (0.5 + 0.5 * math.sin(TAU * 7 * i / RATE)) for i, v in enumerate(noise(1.0, rng, 0.5, 0.9))]
    return fade_edges(normalise(mix(hum, glug), 0.6))


def click():
    return normalise(decay(tone(1800, 0.03, "square", 1.0, a=0.001, s=1, r=0.005), 0.008), 0.5)


def tick():
    # A counter's tick and its quiet: looped, ten ticks a second (a looped click would buzz).
    blip = decay(tone(2400, 0.012, "sine", 1.0, a=0.001, s=1, r=0.004), 0.004)
    return normalise(blip, 0.5) + silence(0.1 - len(blip) / RATE)


def level_chosen():
    return normalise(mix(tone(note(79), 0.07, "square", 0.4, s=0.9, r=0.02),
                         tone(note(86), 0.12, "square", 0.4, s=0.9, r=0.04), at=[0, 0.06]), 0.5)


def emoji():
    # A cartoon "uh-oh" warning: a falling two-note boing.
    n = int(0.45 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        f = 420 if i < n * 0.45 else 300
        f *= 1 - 0.15 * ((i / n * 2.2) % 1.0)
        phase += f / RATE
        out.append(math.sin(TAU * phase) * (1 - i / n))
    return fade_edges(normalise(out, 0.6))


def opening(rng):
    # Under a level's opening cut-scene, often over the level's own tune: a swell of wind
    # and a low drone that ends on a soft boom, no melody or beat to clash with the music.
    seconds = 5.3
    n = int(seconds * RATE)
    wind = noise(seconds, rng, 1.0, 0.97)
    drone = mix(tone(65.4, seconds, "sine", 0.6, a=2.0, s=1, r=0.8), tone(98.0, seconds, "sine", 0.4, a=2.5, s=1, r=0.8))
    swell = [w * min(1.0, i / (0.75 * n)) * (1 - max(0.0, (i - 0.8 * n) / (0.2 * n))) for i, w in enumerate(wind)]
    boom = decay(mix(noise(1.0, rng, 1.0, 0.9), tone(50, 1.0, "sine", 1.0, s=1, r=0.3)), 0.25)
    return fade_edges(normalise(mix(swell, drone, [0.8 * v for v in boom], at=[0, 0, seconds - 1.0]), 0.6))


def quiet_default():
    # Stands in for a clip with no sound of its own: short and soft.
    return normalise(decay(tone(660, 0.08, "sine", 1.0, s=1, r=0.02), 0.03), 0.15)


# ---- music -----------------------------------------------------------------------------------

def track(bpm, bars, chords, lead, bass_shape="tri", lead_shape="square", drums=True, seed=3):
    """A looping track: chords (root MIDI notes, one per bar, minor if negative), a lead line
    (MIDI notes per eighth, 0 a rest), bass on every beat and a soft kick and hat."""
    rng = random.Random(seed)
    beat = 60.0 / bpm
    total = bars * 4 * beat
    parts, starts = [], []
    for b, root in enumerate(chords[:bars]):
        minor = root < 0
        root = abs(root)
        third = 3 if minor else 4
        for k in range(4):
            t0 = (b * 4 + k) * beat
            parts.append(tone(note(root - 24), beat * 0.9, bass_shape, 0.45, s=0.7, r=0.05))
            starts.append(t0)
        pad = mix(*[tone(note(root + iv), beat * 4, "sine", 0.12, a=0.08, s=0.9, r=0.15)
                    for iv in (0, third, 7)])
        parts.append(pad)
        starts.append(b * 4 * beat)
    for i, n in enumerate(lead):
        if n and i * beat / 2 < total:
            parts.append(tone(note(n), beat * 0.45, lead_shape, 0.16, s=0.6, r=0.04))
            starts.append(i * beat / 2)
    if drums:
        for k in range(bars * 4):
            parts.append(decay(tone(55, 0.15, "sine", 0.5, s=1, r=0.02), 0.04))
            starts.append(k * beat)
            parts.append(decay(noise(0.05, rng, 0.12, 0.0), 0.01))
            starts.append(k * beat + beat / 2)
    out = mix(*parts, at=starts)
    n = int(total * RATE)
    # Wrap the tails that ring past the loop's end onto its start, so the seam is smooth.
    looped = out[:n]
    for i, v in enumerate(out[n:]):
        looped[i % n] += v
    return normalise(looped, 0.6)


def music():
    return {
        "menu_music": track(120, 4, [60, -57, 65, 67],
                            [72, 0, 76, 79, 76, 0, 72, 74, 72, 0, 69, 72, 76, 0, 74, 0,
                             77, 0, 81, 77, 76, 0, 72, 0, 79, 0, 74, 76, 79, 0, 0, 0]),
        "loading_music": track(100, 2, [-57, 65], [69, 0, 72, 0, 76, 0, 72, 0, 77, 0, 76, 0, 72, 0, 69, 0],
                               lead_shape="tri", drums=False),
        "maze_theme": track(132, 4, [-50, -50, -53, -55],
                            [62, 65, 69, 65, 62, 0, 60, 0, 62, 65, 70, 69, 65, 0, 0, 0,
                             65, 69, 72, 69, 65, 0, 64, 0, 62, 0, 60, 62, 55, 0, 0, 0], seed=5),
        "city_track0": track(112, 4, [55, 59, -52, 60],
                             [67, 0, 71, 74, 71, 0, 67, 0, 71, 0, 74, 78, 79, 0, 78, 0,
                              76, 0, 72, 0, 71, 0, 67, 0, 72, 0, 76, 0, 79, 0, 0, 0], seed=7),
        "city_track1": track(124, 2, [62, 67], [74, 0, 78, 81, 0, 78, 74, 0, 73, 0, 76, 79, 81, 0, 0, 0],
                             seed=13),
        "city_track2": track(96, 2, [-57, 62], [69, 72, 0, 76, 74, 0, 72, 0, 74, 0, 77, 0, 76, 74, 72, 0],
                             lead_shape="tri", seed=17),
        "maze_chase": track(150, 2, [-52, -50], [64, 67, 71, 67, 64, 67, 71, 74, 62, 65, 69, 65, 62, 65, 69, 72],
                            lead_shape="saw", seed=19),
        "maze_drive": track(118, 2, [-55, -53], [67, 0, 70, 0, 74, 0, 72, 70, 65, 0, 69, 0, 72, 0, 70, 0],
                            seed=23),
        # The off-road levels: a driving loop each, picked by the level.
        "music0": track(108, 4, [57, 62, 64, 57],
                        [69, 0, 73, 76, 0, 73, 69, 0, 74, 0, 78, 81, 78, 0, 74, 0,
                         76, 0, 80, 83, 80, 0, 76, 0, 73, 0, 69, 0, 64, 0, 0, 0], bass_shape="saw", seed=29),
        "music1": track(128, 2, [-52, 60], [64, 0, 67, 71, 0, 67, 64, 0, 72, 0, 67, 64, 60, 0, 0, 0],
                        lead_shape="saw", seed=31),
        "music2": track(92, 4, [53, 60, -57, 58],
                        [77, 0, 0, 72, 74, 0, 77, 0, 79, 0, 76, 0, 72, 0, 0, 0,
                         72, 0, 76, 0, 77, 0, 74, 0, 70, 0, 74, 77, 0, 0, 0, 0], lead_shape="tri", seed=37),
        # Under the start-up splashes, which would otherwise be silent until the menu's loader.
        "splash_music": track(96, 2, [60, 65], [67, 0, 72, 0, 76, 0, 74, 0, 72, 0, 69, 0, 67, 0, 0, 0],
                              lead_shape="tri", drums=False, seed=5),
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(42)
    sounds = {
        "engine_loop": engine_loop(),
        "engine_start": engine_start(rng),
        "horn_1": horn([330, 415], 0.7),
        "horn_coach": horn([196, 247, 294], 0.9),
        "horn_2": horn([370, 466], 0.5),
        "horn_3": horn([262, 330, 392], 0.6),
        "horn0": horn([294, 370], 0.6),
        "horn1": horn([220, 277], 0.8),
        "horn2": horn([262, 311, 392], 0.7),
        "horn_truck": horn([110, 139, 165], 1.1),
        "horn_bugle": sting([67, 72, 76, 79], 0.09, 0.4, shape="square"),
        "bus_door": bus_door(rng),
        "door": bus_door(random.Random(43)),
        "collect": coin(),
        "checkpoint": checkpoint(),
        "blast": blast(rng),
        "crash_metal": crash(rng),
        "crash0": crash(rng, 440, 0.2, 0.15, 0.5),
        "crash1": crash(rng, 610, 0.4, 0.22, 0.7),
        "crash2": crash(rng, 380, 0.6, 0.12, 0.5),
        "crash_scrape": scrape(rng),
        "crash_thud": thud(rng),
        "level_complete": sting([72, 76, 79, 84], 0.12, 0.7),
        "congrats": congrats(),
        "level_failed": sting([67, 63, 60, 55], 0.2, 0.8, shape="saw"),
        "fuel": fuel(rng),
        "click": click(),
        "tick": tick(),
        "level_chosen": level_chosen(),
        "emoji": emoji(),
        "default": quiet_default(),
        "opening": opening(random.Random(77)),
    }
    sounds.update(music())
    for name, samples in sorted(sounds.items()):
        write(name, samples)
    print("%s %d sounds in %s" % ("checked" if "--check" in sys.argv else "wrote", len(sounds), os.path.normpath(OUT)))


if __name__ == "__main__":
    main()
