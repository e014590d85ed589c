#!/usr/bin/env python3
"""Writes sound/iPhone.wav, the short chime played when new announcements arrive.

Two soft bell tones (E6 then C6) with a quick attack and an exponential decay, 16-bit mono at
22050 Hz, about 0.7 s. Deterministic, so the committed file can be rebuilt identically.

    python3 scripts/make_sound.py
"""
import math
import pathlib
import struct
import wave

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "sound" / "iPhone.wav"


def tone(freq, start, length, total):
    for i in range(total):
        t = i / RATE - start
        if t < 0 or t > length:
            yield 0.0
            continue
        attack = min(1.0, t / 0.005)
        decay = math.exp(-t * 6.0)
        # A bell: the fundamental with a quieter octave partial.
        yield attack * decay * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))


def main():
    total = int(RATE * 0.75)
    a = list(tone(1318.5, 0.0, 0.45, total))
    b = list(tone(1046.5, 0.18, 0.55, total))
    frames = bytearray()
    for x, y in zip(a, b):
        v = max(-1.0, min(1.0, 0.35 * (x + y)))
        frames += struct.pack("<h", int(v * 32767))
    OUT.parent.mkdir(exist_ok=True)
    with wave.open(str(OUT), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print(f"wrote {OUT.relative_to(OUT.parent.parent)}")


if __name__ == "__main__":
    main()
