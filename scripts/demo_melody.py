#!/usr/bin/env python3
"""Writes a short demo melody (a harmonic voice-like tone, 44100 Hz mono 16-bit WAV) for the
run script: the opening of "Twinkle, Twinkle, Little Star", with a little vibrato and a rest
after every note, so that each note is heard as a new one.

Usage: demo_melody.py OUT.wav
"""
import array
import math
import sys
import wave

RATE = 44100
NOTES = [(60, 0.5), (60, 0.5), (67, 0.5), (67, 0.5), (69, 0.5), (69, 0.5), (67, 1.0),
         (65, 0.5), (65, 0.5), (64, 0.5), (64, 0.5), (62, 0.5), (62, 0.5), (60, 1.0)]
PARTIALS = [1.0, 0.6, 0.4, 0.25, 0.15]

samples = array.array("h")
phase = 0.0
for note, seconds in NOTES:
    frequency = 440.0 * 2 ** ((note - 69) / 12)
    count = int(seconds * RATE)
    for n in range(count):
        t = n / RATE
        envelope = min(1.0, t / 0.02, (seconds - t) / 0.05)  # short rise, a gap before the next
        phase += 2 * math.pi * frequency * (1 + 0.003 * math.sin(2 * math.pi * 5.5 * t)) / RATE
        x = sum(a * math.sin((h + 1) * phase) for h, a in enumerate(PARTIALS))
        samples.append(int(12000 * max(0.0, envelope) * x / sum(PARTIALS)))
    samples.extend([0] * int(0.25 * RATE))

with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(RATE)
    out.writeframes(samples.tobytes())
