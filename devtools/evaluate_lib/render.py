"""Sound for the evaluation: a melody played by the `fluidsynth` command on one General MIDI
voice, mixed to mono at 44100 Hz and brought to a peak of -6 dBFS: dry (no reverb, no chorus),
with the synthesizer's own reverb and chorus, or dry and then in a large hall by `sox`; and the
noise added for the noisy conditions."""

import os
import subprocess
import warnings

import mido
import numpy as np
import scipy.io.wavfile

from . import catalogue
from . import melodies
from . import midi_track

RATE = 44100
PEAK = 0.5
NOISE_ALONE_SECONDS = 2.0  # the stretch before the music that the noise print is taken from
# sox's reverb effect: reverberance %, high-frequency damping %, room scale %. About a concert
# hall's two seconds of decay; the dry sound stays in the mix as in a room.
HALL_REVERB = ("60", "50", "100")
ROOMS = (None, "synth", "hall")


def melody_file_info(path):
    """(name, fixed register?, notes) of a melody file."""
    midi = mido.MidiFile(path)
    fixed = any(m.type == "text" and m.text == melodies.FIXED_REGISTER for m in midi.tracks[0])
    notes = [m.note for t in midi.tracks for m in t if m.type == "note_on" and m.velocity > 0]
    return os.path.splitext(os.path.basename(path))[0], fixed, notes


def voiced_file(melody_path, instrument, folder):
    """The melody moved to the instrument's register, with its program: a new MIDI file."""
    name, fixed, notes = melody_file_info(melody_path)
    shift = catalogue.octave_shift(instrument, notes, fixed)
    midi = mido.MidiFile(melody_path)
    for track in midi.tracks:
        for i, message in enumerate(track):
            if message.type in ("note_on", "note_off"):
                track[i] = message.copy(note=message.note + shift)
    first = midi.tracks[0]
    position = next((i for i, m in enumerate(first) if not m.is_meta), len(first))
    first.insert(position, mido.Message("program_change", program=instrument.program, time=0))
    path = os.path.join(folder, "%s-%d.mid" % (name, instrument.program))
    midi.save(path)
    return path, shift


def render(midi_path, soundfont, folder, room=None):
    """Mono samples (float, peak PEAK) of the file played by fluidsynth, in the room (one of
    ROOMS): as long as the dry sound, so that every room has the same blocks."""
    if room not in ROOMS:
        raise ValueError("unknown room %r" % room)
    wav = os.path.splitext(midi_path)[0] + ".render.wav"
    effects = ["-R", "1", "-C", "1"] if room == "synth" else ["-R", "0", "-C", "0"]
    command = ["fluidsynth", "-ni", "-q"] + effects + ["-g", "0.5", "-r", str(RATE),
               "-o", "audio.file.format=float", "-F", wav, soundfont, midi_path]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, timeout=600)
    if done.returncode != 0 or not os.path.exists(wav):
        raise RuntimeError("fluidsynth failed on %s: %s" % (midi_path, done.stdout.decode()[-500:]))
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", scipy.io.wavfile.WavFileWarning)  # fluidsynth's chunks
        rate, samples = scipy.io.wavfile.read(wav)
    os.remove(wav)
    if rate != RATE:
        raise RuntimeError("fluidsynth wrote %d Hz instead of %d" % (rate, RATE))
    mono = samples.astype(np.float64)
    if mono.ndim == 2:
        mono = mono.mean(axis=1)
    if room == "hall":
        mono = in_hall(mono, os.path.splitext(midi_path)[0])
    peak = np.max(np.abs(mono))
    return mono * (PEAK / peak) if peak > 0 else mono


def in_hall(samples, stem):
    """The samples played into a large hall by sox's reverb (dry and reverberant sound mixed),
    cut to their own length."""
    dry, wet = stem + ".dry.wav", stem + ".hall.wav"
    scipy.io.wavfile.write(dry, RATE, samples.astype(np.float32))
    # -G: sox lowers the gain where the mix would clip.
    command = ["sox", "-G", dry, "-e", "floating-point", wet, "reverb"] + list(HALL_REVERB)
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          stdin=subprocess.DEVNULL, timeout=600)
    os.remove(dry)
    if done.returncode != 0 or not os.path.exists(wet):
        raise RuntimeError("sox reverb failed: %s" % done.stdout.decode()[-500:])
    _, out = scipy.io.wavfile.read(wet)
    os.remove(wet)
    out = out.astype(np.float64)
    if out.ndim == 2:
        out = out.mean(axis=1)
    return np.pad(out, (0, max(0, len(samples) - len(out))))[:len(samples)]


def write_wav(path, samples):
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype(np.int16)
    scipy.io.wavfile.write(path, RATE, pcm)


def noise(kind, count, seed):
    """`count` samples of unit-power noise: white, or a hum-like low tone (50 Hz mains hum with
    its harmonics up to 400 Hz, falling as 1/k, slightly wavering in level)."""
    rng = np.random.default_rng(seed)
    if kind == "white":
        return rng.standard_normal(count)
    t = np.arange(count) / RATE
    hum = np.zeros(count)
    for k in range(1, 9):
        hum += np.sin(2 * np.pi * 50.0 * k * t + rng.uniform(0, 2 * np.pi)) / k
    hum *= 1.0 + 0.1 * np.sin(2 * np.pi * 0.3 * t + rng.uniform(0, 2 * np.pi))
    return hum / np.sqrt(np.mean(hum ** 2))


def sounding_power(samples, track):
    """Mean power of the samples while the score has a note: the signal of the SNR."""
    t = np.arange(len(samples)) / RATE
    mask = ~np.isnan(track.at(t))
    return float(np.mean(samples[mask] ** 2)) if mask.any() else float(np.mean(samples ** 2))


def with_noise(samples, track, kind, snr_db, seed):
    """(noisy samples, the noise alone for NOISE_ALONE_SECONDS): the noise is one stretch that
    runs on from the part heard alone into the music, at snr_db below the sounding power."""
    lead = int(NOISE_ALONE_SECONDS * RATE)
    n = noise(kind, lead + len(samples), seed)
    gain = np.sqrt(sounding_power(samples, track) / 10.0 ** (snr_db / 10.0))
    n *= gain
    return samples + n[lead:], n[:lead]


def load_truth(midi_path):
    track = midi_track.read_pitch_track(midi_path)
    return track, midi_track.truth_notes(track)
