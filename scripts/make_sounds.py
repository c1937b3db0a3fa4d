#!/usr/bin/env python3
"""Synthesises the game's sound effects, jingles and looping tunes.

Writes 16-bit PCM mono WAV files at 22050 Hz under assets/Sounds/ with the
resource names the game loads ("Sounds/SE/se_select" -> assets/Sounds/SE/se_select.wav).
Standard library only; every random choice comes from a fixed seed, so running
it again rewrites byte-identical files.

Usage: python3 scripts/make_sounds.py [--out DIR]
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- oscillators

def osc(kind, phase, duty=0.5):
    """One sample of a waveform at a phase given in cycles."""
    p = phase - math.floor(phase)
    if kind == "sine":
        return math.sin(TAU * p)
    if kind == "square":
        # pulse wave shifted to zero mean, so narrow duties add no DC offset
        return (1.0 if p < duty else -1.0) + (1.0 - 2.0 * duty)
    if kind == "tri":
        return 4.0 * p - 1.0 if p < 0.5 else 3.0 - 4.0 * p
    if kind == "saw":
        return 2.0 * p - 1.0
    raise ValueError(kind)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


class Noise:
    """Deterministic white noise with an optional one-pole low-pass."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.lp = 0.0

    def white(self):
        return self.rng.uniform(-1.0, 1.0)

    def low(self, coeff):
        self.lp += coeff * (self.white() - self.lp)
        return self.lp


def env_adsr(t, length, attack, decay, sustain, release):
    """Envelope value at time t for a note held `length` seconds."""
    if t < 0:
        return 0.0
    if t < attack:
        lvl = t / attack
    elif t < attack + decay:
        lvl = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        lvl = sustain
    if t > length:
        r = (t - length) / release if release > 0 else 1.0
        lvl = lvl * max(0.0, 1.0 - r)
    return lvl


def samples(seconds):
    return int(round(seconds * RATE))


def tone(buf, start, seconds, freq, kind="square", vol=0.3, duty=0.5,
         attack=0.005, decay=0.05, sustain=0.7, release=0.05,
         sweep_to=None, vibrato=0.0, vib_rate=5.5, lowpass=None, wrap=False):
    """Adds one note to buf; with wrap the note's tail continues at the start."""
    n = samples(seconds + release)
    first = samples(start)
    phase = 0.0
    lp = 0.0
    size = len(buf)
    for i in range(n):
        t = i / RATE
        f = freq
        if sweep_to is not None:
            f = freq * (sweep_to / freq) ** min(1.0, t / max(seconds, 1e-6))
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vib_rate * t) * min(1.0, t / 0.15)
        phase += f / RATE
        s = osc(kind, phase, duty)
        if lowpass is not None:
            lp += lowpass * (s - lp)
            s = lp
        s *= vol * env_adsr(t, seconds, attack, decay, sustain, release)
        j = first + i
        if wrap:
            buf[j % size] += s
        elif j < size:
            buf[j] += s


def pluck(buf, start, seconds, freq, vol=0.3, damp=0.996, seed=1, wrap=False, bright=0.5):
    """Karplus-Strong plucked string (harp, guitar-like arpeggios)."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1, 1) for _ in range(period)]
    # soften the excitation so the pluck sounds round rather than scratchy
    for k in range(1, period):
        line[k] = bright * line[k] + (1 - bright) * line[k - 1]
    n = samples(seconds)
    first = samples(start)
    size = len(buf)
    idx = 0
    fade = samples(0.02)
    for i in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        line[idx] = damp * 0.5 * (cur + nxt)
        idx = (idx + 1) % period
        g = vol * min(1.0, i / 30.0)
        if i > n - fade:
            g *= (n - i) / fade
        j = first + i
        if wrap:
            buf[j % size] += cur * g
        elif j < size:
            buf[j] += cur * g


def noise_burst(buf, start, seconds, vol=0.3, seed=7, coeff=0.5, decay_pow=2.0,
                attack=0.002, wrap=False, band=None):
    """A decaying noise hit; `band` (low, high coefficient) makes it band-passed."""
    nz = Noise(seed)
    n = samples(seconds)
    first = samples(start)
    size = len(buf)
    lp2 = 0.0
    for i in range(n):
        t = i / RATE
        e = (1.0 - t / seconds) ** decay_pow
        if t < attack:
            e *= t / attack
        s = nz.low(coeff)
        if band is not None:
            lp2 += band * (s - lp2)
            s = s - lp2
        j = first + i
        v = s * vol * e
        if wrap:
            buf[j % size] += v
        elif j < size:
            buf[j] += v


def kick(buf, start, vol=0.6, wrap=False, length=0.18, f0=140.0, f1=45.0):
    n = samples(length)
    first = samples(start)
    size = len(buf)
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t * 30.0)
        phase += f / RATE
        e = (1.0 - t / length) ** 2
        s = math.sin(TAU * phase) * e * vol * min(1.0, i / 20.0)
        j = first + i
        if wrap:
            buf[j % size] += s
        elif j < size:
            buf[j] += s


def snare(buf, start, vol=0.35, wrap=False, seed=11):
    noise_burst(buf, start, 0.16, vol=vol, seed=seed, coeff=0.7, decay_pow=3.0, wrap=wrap)
    tone(buf, start, 0.04, 190.0, kind="tri", vol=vol * 0.6, attack=0.001, decay=0.04,
         sustain=0.0, release=0.03, wrap=wrap)


def hat(buf, start, vol=0.12, wrap=False, seed=23, length=0.05):
    noise_burst(buf, start, length, vol=vol, seed=seed, coeff=0.95, decay_pow=4.0,
                band=0.35, wrap=wrap)


# ---------------------------------------------------------------- output

def remove_dc(buf, circular):
    """Takes out any constant offset: the loop's mean for tunes, a gentle
    high-pass (about 20 Hz) for one-shot effects."""
    if circular:
        mean = sum(buf) / len(buf)
        return [x - mean for x in buf]
    out = []
    prev_x = 0.0
    prev_y = 0.0
    r = 1.0 - TAU * 20.0 / RATE
    for x in buf:
        prev_y = x - prev_x + r * prev_y
        prev_x = x
        out.append(prev_y)
    return out


def finish(buf, peak=0.85, circular=False):
    """Removes DC and normalises to a fixed peak."""
    buf = remove_dc(buf, circular)
    top = max(1e-9, max(abs(x) for x in buf))
    g = peak / top
    # a dense sound (a held square wave) normalised to the same peak as a
    # sparse one would sound far louder: cap the loudness at -12 dBFS RMS
    rms = math.sqrt(sum(x * x for x in buf) / len(buf)) * g
    limit = 10 ** (-12 / 20.0)
    if rms > limit:
        g *= limit / rms
    return [x * g for x in buf]


def fade_edges(buf, ms_in=2.0, ms_out=8.0):
    a = samples(ms_in / 1000.0)
    b = samples(ms_out / 1000.0)
    n = len(buf)
    for i in range(min(a, n)):
        buf[i] *= i / a
    for i in range(min(b, n)):
        buf[n - 1 - i] *= i / b
    buf[0] = 0.0
    buf[-1] = 0.0
    return buf


def write_wav(path, buf):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = bytearray()
    for x in buf:
        v = int(round(max(-1.0, min(1.0, x)) * 32767))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def blank(seconds):
    return [0.0] * samples(seconds)


# ---------------------------------------------------------------- effects

def se_select():
    b = blank(0.07)
    tone(b, 0.0, 0.035, 1318.5, "square", 0.3, duty=0.25, decay=0.02, sustain=0.5,
         release=0.03, lowpass=0.5)
    return b


def se_decide():
    b = blank(0.45)
    for k, (note, at) in enumerate(((76, 0.0), (83, 0.07))):
        tone(b, at, 0.05, midi_hz(note), "tri", 0.35, attack=0.002, decay=0.3,
             sustain=0.0, release=0.01)
        tone(b, at, 0.05, midi_hz(note + 12), "sine", 0.12, attack=0.002, decay=0.25,
             sustain=0.0, release=0.01)
    return b


def se_cancel():
    b = blank(0.18)
    tone(b, 0.0, 0.12, 660.0, "square", 0.28, duty=0.5, decay=0.1, sustain=0.6,
         release=0.04, sweep_to=300.0, lowpass=0.35)
    return b


def se_choice():
    b = blank(0.06)
    tone(b, 0.0, 0.02, 1046.5, "tri", 0.35, attack=0.001, decay=0.03, sustain=0.2,
         release=0.02)
    noise_burst(b, 0.0, 0.012, vol=0.08, seed=3, coeff=0.9)
    return b


def se_jump():
    b = blank(0.2)
    tone(b, 0.0, 0.15, 320.0, "square", 0.25, duty=0.25, attack=0.003, decay=0.1,
         sustain=0.5, release=0.04, sweep_to=960.0, lowpass=0.4)
    noise_burst(b, 0.0, 0.12, vol=0.06, seed=5, coeff=0.3, band=0.05)
    return b


def se_landing():
    b = blank(0.16)
    tone(b, 0.0, 0.08, 130.0, "sine", 0.6, attack=0.002, decay=0.08, sustain=0.2,
         release=0.06, sweep_to=55.0)
    noise_burst(b, 0.0, 0.1, vol=0.25, seed=9, coeff=0.12, decay_pow=3.0)
    return b


def se_drift():
    b = blank(0.3)
    nz = Noise(13)
    lp2 = 0.0
    n = len(b)
    for i in range(n):
        t = i / RATE
        c = 0.35 - 0.25 * (t / 0.3)
        s = nz.low(max(0.05, c))
        lp2 += 0.04 * (s - lp2)
        s -= lp2
        e = min(1.0, t / 0.03) * (1.0 - t / 0.3) ** 1.5
        b[i] += s * e * (0.7 + 0.3 * math.sin(TAU * 28.0 * t)) * 0.6
    tone(b, 0.0, 0.2, 700.0, "tri", 0.06, attack=0.02, decay=0.1, sustain=0.5,
         release=0.08, sweep_to=420.0)
    return b


def se_coin():
    b = blank(0.42)
    tone(b, 0.0, 0.05, midi_hz(83), "square", 0.22, duty=0.5, attack=0.001, decay=0.02,
         sustain=0.8, release=0.005, lowpass=0.6)
    tone(b, 0.055, 0.02, midi_hz(88), "square", 0.22, duty=0.5, attack=0.001, decay=0.33,
         sustain=0.0, release=0.01, lowpass=0.6)
    return b


def se_register():
    b = blank(0.6)
    noise_burst(b, 0.0, 0.05, vol=0.3, seed=17, coeff=0.8, decay_pow=2.0)
    kick(b, 0.0, vol=0.2, length=0.06, f0=600, f1=300)
    for note, at in ((84, 0.06), (88, 0.11), (91, 0.16)):
        tone(b, at, 0.02, midi_hz(note), "sine", 0.3, attack=0.001, decay=0.4,
             sustain=0.0, release=0.01)
        tone(b, at, 0.02, midi_hz(note) * 2.76, "sine", 0.06, attack=0.001, decay=0.15,
             sustain=0.0, release=0.01)
    return b


def se_itemget():
    b = blank(0.45)
    for k, note in enumerate((72, 76, 79, 84)):
        tone(b, k * 0.06, 0.05, midi_hz(note), "square", 0.18, duty=0.25, decay=0.04,
             sustain=0.6, release=0.03 if k < 3 else 0.22, lowpass=0.5)
        tone(b, k * 0.06, 0.05, midi_hz(note + 12), "tri", 0.12, decay=0.04,
             sustain=0.5, release=0.03 if k < 3 else 0.2)
    return b


def se_cure():
    b = blank(0.75)
    for k, note in enumerate((79, 83, 86, 91, 95)):
        tone(b, k * 0.07, 0.08, midi_hz(note), "sine", 0.22, attack=0.01, decay=0.2,
             sustain=0.3, release=0.3, vibrato=0.01, vib_rate=7.0)
    noise_burst(b, 0.0, 0.6, vol=0.03, seed=19, coeff=0.95, band=0.6, decay_pow=1.0,
                attack=0.1)
    return b


def se_hit():
    b = blank(0.16)
    noise_burst(b, 0.0, 0.12, vol=0.5, seed=29, coeff=0.6, decay_pow=2.5)
    tone(b, 0.0, 0.06, 220.0, "square", 0.3, attack=0.001, decay=0.05, sustain=0.3,
         release=0.04, sweep_to=70.0, lowpass=0.3)
    # coarse quantisation gives the hit its crunch
    for i, x in enumerate(b):
        b[i] = round(x * 6) / 6.0
    return b


def se_break_wood():
    b = blank(0.34)
    for k, at in enumerate((0.0, 0.05, 0.11)):
        vol = 0.5 - 0.12 * k
        noise_burst(b, at, 0.08, vol=vol, seed=31 + k, coeff=0.5, decay_pow=3.0,
                    band=0.1)
        tone(b, at, 0.03, 420.0 - 60 * k, "tri", vol * 0.8, attack=0.001, decay=0.06,
             sustain=0.0, release=0.02)
    noise_burst(b, 0.12, 0.2, vol=0.1, seed=41, coeff=0.3, decay_pow=2.0)
    return b


def se_break_stone():
    b = blank(0.48)
    kick(b, 0.0, vol=0.4, length=0.12, f0=260, f1=120)
    noise_burst(b, 0.0, 0.14, vol=0.45, seed=43, coeff=0.45, decay_pow=2.5)
    rng = random.Random(47)
    for k in range(7):
        at = 0.06 + k * 0.045 + rng.uniform(0, 0.02)
        noise_burst(b, at, 0.05, vol=0.18 * (1 - k / 8.0), seed=50 + k, coeff=0.7,
                    decay_pow=3.0, band=0.2)
    return b


def se_break_rock():
    b = blank(0.75)
    kick(b, 0.0, vol=0.7, length=0.35, f0=120, f1=38)
    noise_burst(b, 0.0, 0.7, vol=0.45, seed=61, coeff=0.08, decay_pow=1.8)
    noise_burst(b, 0.0, 0.12, vol=0.25, seed=62, coeff=0.5, decay_pow=3.0)
    rng = random.Random(63)
    for k in range(5):
        at = 0.1 + k * 0.09 + rng.uniform(0, 0.03)
        noise_burst(b, at, 0.08, vol=0.12, seed=70 + k, coeff=0.4, decay_pow=3.0)
    return b


def chord_hit(b, at, notes, length, kind="square", vol=0.12, duty=0.5, release=0.3):
    for note in notes:
        tone(b, at, length, midi_hz(note), kind, vol, duty=duty, decay=0.1, sustain=0.7,
             release=release, lowpass=0.45)


def stinger_levelup():
    b = blank(1.25)
    for k, note in enumerate((67, 71, 74, 79, 83, 86)):
        tone(b, k * 0.055, 0.05, midi_hz(note), "square", 0.15, duty=0.25, decay=0.03,
             sustain=0.6, release=0.03, lowpass=0.5)
    chord_hit(b, 0.36, (79, 83, 86, 91), 0.45, release=0.4)
    tone(b, 0.36, 0.45, midi_hz(55), "tri", 0.3, release=0.4)
    kick(b, 0.36, vol=0.35)
    return b


def prize_reward():
    b = blank(1.45)
    # a wheel ticking to a stop, then a bright reward chord
    at = 0.0
    gap = 0.035
    k = 0
    while at < 0.55:
        tone(b, at, 0.01, 1800.0, "tri", 0.18, attack=0.001, decay=0.02, sustain=0.0,
             release=0.01)
        noise_burst(b, at, 0.01, vol=0.05, seed=80 + k, coeff=0.9)
        at += gap
        gap *= 1.12
        k += 1
    for k, note in enumerate((72, 76, 79)):
        tone(b, 0.62 + k * 0.07, 0.06, midi_hz(note + 12), "square", 0.14, duty=0.25,
             decay=0.04, sustain=0.6, release=0.03, lowpass=0.5)
    chord_hit(b, 0.85, (72, 76, 79, 84), 0.3, vol=0.11, release=0.28)
    tone(b, 0.85, 0.3, midi_hz(48), "tri", 0.3, release=0.28)
    return b


def magical_harp():
    b = blank(1.45)
    scale = (60, 62, 64, 67, 69, 72, 74, 76, 79, 81, 84, 86, 88)
    for k, note in enumerate(scale):
        pluck(b, k * 0.05, 1.45 - k * 0.05, midi_hz(note), vol=0.25, damp=0.997,
              seed=100 + k)
    tone(b, 0.6, 0.4, midi_hz(96), "sine", 0.06, attack=0.05, decay=0.2, sustain=0.5,
         release=0.4, vibrato=0.01, vib_rate=6.0)
    return b


def fanfare(notes, total, bass, seed_shift=0):
    b = blank(total)
    at = 0.0
    for note, dur in notes:
        if note is not None:
            tone(b, at, dur * 0.9, midi_hz(note), "square", 0.16, duty=0.5, decay=0.05,
                 sustain=0.7, release=0.06, lowpass=0.5)
            tone(b, at, dur * 0.9, midi_hz(note - 12), "square", 0.08, duty=0.25,
                 decay=0.05, sustain=0.7, release=0.06, lowpass=0.4)
        at += dur
    bt = 0.0
    for note, dur in bass:
        tone(b, bt, dur * 0.95, midi_hz(note), "tri", 0.32, decay=0.05, sustain=0.8,
             release=0.08)
        bt += dur
    return b, at


def you_win_2():
    # stage clear: short and bright
    b, end = fanfare([(72, 0.09), (76, 0.09), (79, 0.09), (84, 0.27), (79, 0.09),
                      (84, 0.55)], 1.4, [(48, 0.27), (55, 0.27), (48, 0.7)])
    kick(b, 0.0, vol=0.3)
    snare(b, 0.27, vol=0.2)
    kick(b, 0.54, vol=0.3)
    chord_hit(b, 0.72, (72, 76, 79), 0.4, vol=0.07, release=0.25)
    return b


def you_win_5():
    # area clear: bigger, with a rising run and a full final chord
    b, end = fanfare([(67, 0.08), (72, 0.08), (76, 0.08), (79, 0.08), (84, 0.24),
                      (83, 0.12), (84, 0.12), (88, 0.62)], 1.5,
                     [(48, 0.32), (53, 0.24), (55, 0.24), (48, 0.65)])
    for at in (0.0, 0.32, 0.56, 0.8):
        kick(b, at, vol=0.3)
    snare(b, 0.56, vol=0.2)
    chord_hit(b, 0.8, (76, 79, 84), 0.45, vol=0.07, release=0.22)
    noise_burst(b, 0.8, 0.6, vol=0.08, seed=91, coeff=0.95, band=0.4, decay_pow=2.0)
    return b


def you_lose_6():
    b = blank(1.5)
    at = 0.0
    for note, dur in ((71, 0.2), (70, 0.2), (69, 0.2), (68, 0.7)):
        tone(b, at, dur * 0.9, midi_hz(note), "square", 0.16, duty=0.5, decay=0.05,
             sustain=0.7, release=0.08, lowpass=0.4,
             vibrato=0.012 if dur > 0.5 else 0.0, vib_rate=5.0)
        at += dur
    tone(b, 0.0, 0.6, midi_hz(47), "tri", 0.3, release=0.1)
    tone(b, 0.6, 0.7, midi_hz(40), "tri", 0.32, release=0.15)
    return b


EFFECTS = [
    ("SE/se_select", se_select),
    ("SE/se_decide", se_decide),
    ("SE/se_cancel", se_cancel),
    ("SE/se_choice", se_choice),
    ("SE/se_jump", se_jump),
    ("SE/se_landing", se_landing),
    ("SE/se_drift", se_drift),
    ("SE/se_coin", se_coin),
    ("SE/se_register", se_register),
    ("SE/se_itemget", se_itemget),
    ("SE/se_cure", se_cure),
    ("SE/se_hit", se_hit),
    ("SE/se_break_wood", se_break_wood),
    ("SE/se_break_stone", se_break_stone),
    ("SE/se_break_rock", se_break_rock),
    ("JINGLE/Stinger_01", stinger_levelup),
    ("JINGLE/Prize Wheel Spin 2 Reward", prize_reward),
    ("JINGLE/Magical Harp (7)", magical_harp),
    ("JINGLE/You Win (2)", you_win_2),
    ("JINGLE/You Win (5)", you_win_5),
    ("JINGLE/You Lose (6)", you_lose_6),
]


# ---------------------------------------------------------------- tunes

SCALES = {
    "major": (0, 2, 4, 5, 7, 9, 11),
    "minor": (0, 2, 3, 5, 7, 8, 10),
    "harmonic": (0, 2, 3, 5, 7, 8, 11),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
    "mixolydian": (0, 2, 4, 5, 7, 9, 10),
    "phrygian": (0, 1, 3, 5, 7, 8, 10),
    "lydian": (0, 2, 4, 6, 7, 9, 11),
}


class Tune:
    """A short looping piece: melody, bass, harmony and drums over whole bars."""

    def __init__(self, plan):
        self.s = plan
        self.beat = 60.0 / plan["bpm"]
        self.bar = self.beat * plan["meter"]
        self.length = self.bar * len(plan["chords"])
        self.buf = [0.0] * samples(self.length)
        self.rng = random.Random(plan["seed"])
        self.scale = SCALES[plan["scale"]]

    def degree(self, d, octave_base):
        """MIDI note of scale degree d (0-based, may exceed 7) above octave_base."""
        o, k = divmod(d, 7)
        return octave_base + 12 * o + self.scale[k]

    def chord_tones(self, root_deg):
        return [root_deg, root_deg + 2, root_deg + 4]

    def note(self, at, dur, midi, **kw):
        tone(self.buf, at, dur, midi_hz(midi), wrap=True, **kw)

    def render(self):
        s = self.s
        chords = s["chords"]
        meter = s["meter"]
        root = s["root"]
        # melody: a two-bar motif repeated with variation, answered in the second half
        motif = self.make_motif(2)
        answer = self.make_motif(2)
        phrases = [motif, self.vary(motif), answer, self.vary(motif)]
        for bar_i, chord in enumerate(chords):
            bar_t = bar_i * self.bar
            self.bass_bar(bar_t, chord)
            self.harmony_bar(bar_t, chord)
            self.drum_bar(bar_t, bar_i)
            phrase = phrases[(bar_i // 2) % len(phrases)]
            events = phrase[bar_i % 2]
            for beat_pos, dur, step in events:
                tones = self.chord_tones(chord)
                if step is None:
                    continue
                deg = tones[step % 3] + 7 * (step // 3) if isinstance(step, int) else chord
                midi = self.degree(deg, root + 12 * s["lead_oct"])
                self.note(bar_t + beat_pos * self.beat, dur * self.beat * 0.92, midi,
                          **s["lead"])
                if s.get("echo"):
                    self.note(bar_t + (beat_pos + 0.75) * self.beat, dur * self.beat * 0.8,
                              midi, **dict(s["lead"], vol=s["lead"]["vol"] * 0.3))
        return self.seamless()

    def make_motif(self, bars):
        rhythms = self.s["rhythms"]
        out = []
        for _ in range(bars):
            pattern = self.rng.choice(rhythms)
            ev = []
            pos = 0.0
            last = self.rng.randint(0, 3)
            for dur in pattern:
                if dur < 0:
                    pos += -dur
                    continue
                last = max(0, min(6, last + self.rng.choice((-1, 0, 1, 1, 2, -2))))
                ev.append((pos, dur, last))
                pos += dur
            out.append(ev)
        return out

    def vary(self, motif):
        out = []
        for ev in motif:
            new = []
            for k, (pos, dur, step) in enumerate(ev):
                if k == len(ev) - 1 and self.rng.random() < 0.7:
                    step = max(0, step - self.rng.choice((1, 2)))
                new.append((pos, dur, step))
            out.append(new)
        return out

    def bass_bar(self, bar_t, chord):
        s = self.s
        base = s["root"] + 12 * s["bass_oct"]
        r = self.degree(chord, base)
        fifth = self.degree(chord + 4, base)
        style = s["bass"]
        beats = s["meter"]
        kw = dict(kind="tri", vol=0.34, attack=0.004, decay=0.08, sustain=0.7, release=0.04)
        if style == "root":
            self.note(bar_t, self.bar * 0.95, r, **kw)
        elif style == "waltz":
            self.note(bar_t, self.beat * 0.9, r, **kw)
            for k in range(1, beats):
                self.note(bar_t + k * self.beat, self.beat * 0.5, fifth, **dict(kw, vol=0.22))
        elif style == "eighths":
            for k in range(beats * 2):
                n = r if k % 4 != 3 else fifth
                self.note(bar_t + k * self.beat / 2, self.beat * 0.42, n, **kw)
        elif style == "octave":
            for k in range(beats * 2):
                n = r if k % 2 == 0 else r + 12
                self.note(bar_t + k * self.beat / 2, self.beat * 0.4, n, **kw)
        elif style == "walk":
            steps = [chord, chord + 2, chord + 4, chord + 5]
            for k in range(beats):
                self.note(bar_t + k * self.beat, self.beat * 0.85,
                          self.degree(steps[k % 4], base), **kw)
        elif style == "pulse":
            for k in range(beats):
                self.note(bar_t + k * self.beat, self.beat * 0.6, r if k % 2 == 0 else fifth,
                          **kw)

    def harmony_bar(self, bar_t, chord):
        s = self.s
        style = s["harmony"]
        base = s["root"] + 12 * s["harm_oct"]
        notes = [self.degree(d, base) for d in self.chord_tones(chord)]
        beats = s["meter"]
        kw = dict(kind="square", duty=0.25, vol=0.05, attack=0.01, decay=0.1, sustain=0.6,
                  release=0.06, lowpass=0.25)
        if style == "arp":
            seq = notes + [notes[1]]
            for k in range(beats * 2):
                self.note(bar_t + k * self.beat / 2, self.beat * 0.45, seq[k % len(seq)], **kw)
        elif style == "arp16":
            seq = notes + [notes[0] + 12, notes[2], notes[1]]
            for k in range(beats * 4):
                self.note(bar_t + k * self.beat / 4, self.beat * 0.2, seq[k % len(seq)],
                          **dict(kw, vol=0.04))
        elif style == "pad":
            for n in notes:
                self.note(bar_t, self.bar * 0.97, n, **dict(kw, kind="tri", vol=0.045,
                                                            attack=0.2, release=0.1))
        elif style == "stabs":
            for k in range(beats):
                if k % 2 == 1:
                    for n in notes:
                        self.note(bar_t + k * self.beat, self.beat * 0.3, n, **kw)
        elif style == "pluck":
            seq = notes + [notes[0] + 12]
            for k in range(beats * 2):
                pluck(self.buf, bar_t + k * self.beat / 2, self.beat * 1.5,
                      midi_hz(seq[k % len(seq)]), vol=0.09, damp=0.995,
                      seed=self.rng.randint(0, 10 ** 6), wrap=True)

    def drum_bar(self, bar_t, bar_i):
        s = self.s
        style = s["drums"]
        beats = s["meter"]
        b = self.buf
        seed = 1000 + bar_i * 10
        if style == "soft":
            kick(b, bar_t, vol=0.3, wrap=True)
            for k in range(beats):
                hat(b, bar_t + k * self.beat, vol=0.05, wrap=True, seed=seed + k)
        elif style == "rock":
            for k in range(beats):
                if k % 2 == 0:
                    kick(b, bar_t + k * self.beat, vol=0.5, wrap=True)
                else:
                    snare(b, bar_t + k * self.beat, vol=0.28, wrap=True, seed=seed + k)
            for k in range(beats * 2):
                hat(b, bar_t + k * self.beat / 2, vol=0.07, wrap=True, seed=seed + 5 + k)
        elif style == "drive":
            for k in range(beats):
                kick(b, bar_t + k * self.beat, vol=0.5, wrap=True)
                if k % 2 == 1:
                    snare(b, bar_t + k * self.beat, vol=0.3, wrap=True, seed=seed + k)
            for k in range(beats * 4):
                hat(b, bar_t + k * self.beat / 4, vol=0.05 if k % 2 else 0.08, wrap=True,
                    seed=seed + 5 + k, length=0.03)
        elif style == "bounce":
            for k in range(beats):
                kick(b, bar_t + k * self.beat, vol=0.4 if k % 2 == 0 else 0.25, wrap=True)
                hat(b, bar_t + (k + 0.5) * self.beat, vol=0.08, wrap=True, seed=seed + k)
            snare(b, bar_t + (beats - 1) * self.beat, vol=0.22, wrap=True, seed=seed + 9)
        elif style == "sparse":
            kick(b, bar_t, vol=0.4, wrap=True, f0=110, f1=40, length=0.3)
            hat(b, bar_t + 2.5 * self.beat, vol=0.05, wrap=True, seed=seed)
            if bar_i % 2 == 1:
                snare(b, bar_t + 3 * self.beat, vol=0.15, wrap=True, seed=seed + 1)
        elif style == "march":
            for k in range(beats):
                kick(b, bar_t + k * self.beat, vol=0.35 if k == 0 else 0.2, wrap=True)
            snare(b, bar_t + (beats - 1) * self.beat, vol=0.18, wrap=True, seed=seed)
            snare(b, bar_t + (beats - 0.5) * self.beat, vol=0.12, wrap=True, seed=seed + 1)

    def seamless(self):
        """Normalises, then rotates the loop to start on a rising zero crossing.

        Notes were rendered into a circular buffer, so the end flows into the
        start with no jump; starting on a zero crossing makes the file's first
        and last samples both close to zero."""
        buf = finish(self.buf, peak=0.8, circular=True)
        n = len(buf)
        best = 0
        best_val = 2.0
        for i in range(min(n - 1, samples(0.02))):
            a, c = buf[i - 1], buf[i]
            if a <= 0.0 <= c:
                if abs(c) + abs(a) < best_val:
                    best_val = abs(c) + abs(a)
                    best = i
        return buf[best:] + buf[:best]


L = lambda kind, vol, **kw: dict(kind=kind, vol=vol, **kw)  # noqa: E731

TUNES = [
    ("BGM/bgm_tunewell_fantasy05", dict(  # home: calm waltz
        seed=5, bpm=96, meter=3, root=60, scale="major",
        chords=[0, 5, 3, 4, 0, 5, 3, 4], lead_oct=1, bass_oct=-2, harm_oct=0,
        rhythms=[[1, 1, 1], [2, 1], [1.5, 0.5, 1], [3]],
        lead=L("tri", 0.2, attack=0.03, decay=0.2, sustain=0.6, release=0.2,
               vibrato=0.006, vib_rate=5.0),
        bass="waltz", harmony="pluck", drums="soft", echo=True)),
    ("BGM/Emergency", dict(  # boss: urgent, fast minor
        seed=11, bpm=160, meter=4, root=57, scale="harmonic",
        chords=[0, 0, 5, 4, 0, 0, 5, 4], lead_oct=1, bass_oct=-2, harm_oct=0,
        rhythms=[[0.5] * 8, [1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1]],
        lead=L("saw", 0.13, attack=0.004, decay=0.05, sustain=0.7, release=0.03,
               lowpass=0.35),
        bass="octave", harmony="stabs", drums="drive")),
    ("BGM/bgm_tunewell_fantasy04", dict(  # play 1: cheerful adventure
        seed=4, bpm=132, meter=4, root=62, scale="major",
        chords=[0, 4, 5, 3, 0, 4, 3, 4], lead_oct=1, bass_oct=-2, harm_oct=0,
        rhythms=[[1, 0.5, 0.5, 1, 1], [0.5, 0.5, 1, 2], [1.5, 0.5, 1, 1]],
        lead=L("square", 0.12, duty=0.5, attack=0.005, decay=0.08, sustain=0.7,
               release=0.05, lowpass=0.4),
        bass="eighths", harmony="arp", drums="rock")),
    ("BGM/bgm_tunewell_fantasy15", dict(  # play 2: bouncy and playful
        seed=15, bpm=120, meter=4, root=65, scale="mixolydian",
        chords=[0, 6, 3, 0, 0, 6, 4, 4], lead_oct=1, bass_oct=-2, harm_oct=0,
        rhythms=[[0.5, 0.5, -0.5, 0.5, 1, 1], [0.75, 0.25, 0.5, 0.5, 2], [1, -0.5, 0.5, 1, 1]],
        lead=L("square", 0.12, duty=0.25, attack=0.003, decay=0.06, sustain=0.5,
               release=0.04, lowpass=0.45),
        bass="pulse", harmony="stabs", drums="bounce")),
    ("BGM/game_tunewell_6_dangeon08", dict(  # play 3: mysterious dungeon
        seed=8, bpm=100, meter=4, root=52, scale="harmonic",
        chords=[0, 0, 3, 4, 0, 5, 3, 4], lead_oct=1, bass_oct=-1, harm_oct=1,
        rhythms=[[2, 1, 1], [1, 1, 2], [3, 1], [-1, 1, 1, 1]],
        lead=L("tri", 0.22, attack=0.02, decay=0.2, sustain=0.5, release=0.15,
               vibrato=0.008, vib_rate=4.5),
        bass="root", harmony="arp16", drums="sparse", echo=True)),
    ("BGM/game_tunewell_6_dangeon22", dict(  # play 4: dark, heavy dungeon
        seed=22, bpm=112, meter=4, root=50, scale="phrygian",
        chords=[0, 1, 0, 6, 0, 1, 5, 6], lead_oct=1, bass_oct=-1, harm_oct=0,
        rhythms=[[1, 1, 0.5, 0.5, 1], [1.5, 0.5, 2], [0.5, 0.5, 0.5, 0.5, 2]],
        lead=L("square", 0.1, duty=0.5, attack=0.01, decay=0.1, sustain=0.6,
               release=0.06, lowpass=0.2),
        bass="eighths", harmony="pad", drums="march")),
    ("BGM/bgm_exploration", dict(  # play 5: flowing exploration
        seed=55, bpm=108, meter=4, root=62, scale="dorian",
        chords=[0, 3, 6, 0, 0, 3, 4, 6], lead_oct=1, bass_oct=-2, harm_oct=0,
        rhythms=[[1, 1, 1, 1], [1.5, 0.5, 1, 1], [2, 0.5, 0.5, 1]],
        lead=L("square", 0.1, duty=0.125, attack=0.01, decay=0.1, sustain=0.6,
               release=0.08, lowpass=0.35),
        bass="walk", harmony="pluck", drums="soft", echo=True)),
    ("BGM/bgm_in_farthest_land", dict(  # play 6: wide, hopeful far land
        seed=66, bpm=92, meter=3, root=63, scale="lydian",
        chords=[0, 1, 5, 4, 0, 1, 3, 4], lead_oct=1, bass_oct=-2, harm_oct=0,
        rhythms=[[2, 1], [1, 1, 1], [3], [1.5, 0.5, 1]],
        lead=L("tri", 0.2, attack=0.05, decay=0.2, sustain=0.7, release=0.25,
               vibrato=0.008, vib_rate=5.5),
        bass="waltz", harmony="pad", drums="march")),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "assets", "Sounds"))
    args = ap.parse_args()
    total = 0
    for name, make in EFFECTS:
        buf = fade_edges(finish(make()))
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, buf)
        total += os.path.getsize(path)
        print("%-40s %5.2f s" % (name, len(buf) / RATE))
    for name, plan in TUNES:
        buf = Tune(plan).render()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, buf)
        total += os.path.getsize(path)
        print("%-40s %5.2f s" % (name, len(buf) / RATE))
    print("total %.2f MB" % (total / 1e6))


if __name__ == "__main__":
    main()
