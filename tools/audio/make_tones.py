#!/usr/bin/env python3
"""Writes the game's programmer sounds into content/audio: short synthesised effects and a music loop.

Run it from the repository root after changing a sound; the WAV files it writes are kept in the repository.
"""
import math
import random
import struct
import wave
from pathlib import Path

RATE = 11025
OUT = Path(__file__).resolve().parents[2] / "content" / "audio"


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def tone(freq, seconds, volume=0.5, decay=6.0, shape=math.sin):
    n = int(RATE * seconds)
    return [volume * shape(2 * math.pi * freq * i / RATE) * math.exp(-decay * i / RATE) for i in range(n)]


def notes(seq, **kw):
    out = []
    for freq, seconds in seq:
        out += tone(freq, seconds, **kw) if freq else [0.0] * int(RATE * seconds)
    return out


def strike(pitch, seed):
    rnd = random.Random(seed)
    n = int(RATE * 0.18)
    return [0.3 * math.exp(-30 * i / RATE) * (rnd.uniform(-1, 1) * 0.6 + math.sin(2 * math.pi * pitch * i / RATE))
            for i in range(n)]


def music():
    # A calm eight-bar loop in C major: a melody over a walking bass.
    beat = 0.3
    melody = [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587]
    bass = [131, 131, 175, 175, 147, 147, 196, 196]
    out = []
    for bar, b in enumerate(bass):
        for k in range(4):
            m = melody[(bar * 2 + k // 2) % len(melody)]
            a = tone(m, beat, volume=0.25, decay=3.0)
            low = tone(b, beat, volume=0.2, decay=1.5)
            out += [x + y for x, y in zip(a, low)]
    return out


write("se_upgrade.wav", notes([(660, 0.08), (990, 0.17)], volume=0.45, decay=8.0))
write("se_coin.wav", notes([(1318, 0.05), (1760, 0.15)], volume=0.4, decay=12.0))
write("se_gem.wav", notes([(1568, 0.07), (2093, 0.07), (2637, 0.16)], volume=0.35, decay=10.0))
write("se_forge1.wav", strike(220, 1))
write("se_forge2.wav", strike(262, 2))
write("se_forge3.wav", strike(196, 3))
write("bgm_main.wav", music())
