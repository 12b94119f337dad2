"""Scores of every piece, their means per instrument and overall, and the Markdown report."""

import math

import numpy as np

from . import pipeline
from . import render
from . import scoring


def label(key, short=False):
    if key == pipeline.AUBIO:
        return "aubio"
    if key == pipeline.SCORE:
        return "score" if short else "score file (method %d, onset %d)" % pipeline.SCORE_SETTINGS
    if key == pipeline.SCORE_ROBUST:
        return "scoreR" if short else (
            "score file (method %d noise-robust, onset %d)" % pipeline.SCORE_SETTINGS)
    method, onset = key[1], key[2]
    if pipeline.is_robust(key):
        return ("m%dR/%d" % (method, onset)) if short else (
            "method %d noise-robust, onset %d" % (method, onset))
    return ("m%d/%d" % (method, onset)) if short else ("method %d, onset %d" % (method, onset))


def score_records(records, conditions, keys, lags):
    """{condition: {key: [(instrument, scores)]}}; lags maps a key to (frame lag, note lag)."""
    table = {}
    for condition in conditions:
        per_key = {}
        for key in keys:
            frame_lag, note_lag = lags[key]
            per_key[key] = [(r["instrument"],
                             scoring.score(r["outputs"][condition][key], r["track"], r["truth"],
                                           frame_lag, note_lag))
                            for r in records]
        table[condition] = per_key
    return table


def mean(scores, metric, instrument=None):
    values = [s[metric] for i, s in scores if instrument is None or i == instrument]
    values = [v for v in values if not (isinstance(v, float) and math.isnan(v))]
    return float(np.mean(values)) if values else math.nan


def wall(records, condition, key):
    return sum(r["outputs"][condition][key].wall for r in records)


def cpu(records, condition, key):
    return sum(r["outputs"][condition][key].cpu for r in records)


def pct(value, digits=0):
    return "-" if value is None or math.isnan(value) else "%.*f" % (digits, 100.0 * value)


def cell(scores, instrument=None):
    return " / ".join(pct(mean(scores, m, instrument)) for m in ("frame", "F", "Fo", "silent"))


def condition_table(condition, per_key, instruments, keys):
    lines = ["| instrument | " + " | ".join(label(k, True) for k in keys) + " |",
             "|---|" + "---|" * len(keys)]
    for instrument in instruments:
        lines.append("| %s | " % instrument +
                     " | ".join(cell(per_key[k], instrument) for k in keys) + " |")
    lines.append("| **overall** | " + " | ".join("**%s**" % cell(per_key[k]) for k in keys) + " |")
    return lines


def detail_table(condition, per_key, keys, records, reused):
    lines = ["| transcriber | frame | sound in silence | note P | note R | note F | "
             "P with offsets | R with offsets | F with offsets | wall s | CPU s |",
             "|---|" + "---|" * 10]
    for key in keys:
        s = per_key[key]
        timing = "%.1f | %.1f" % (wall(records, condition, key), cpu(records, condition, key))
        if key == pipeline.AUBIO:
            timing = "%.1f + %.1f | %.1f + %.1f" % (
                wall(records, condition, key), wall(records, condition, pipeline.AUBIO_PITCH),
                cpu(records, condition, key), cpu(records, condition, pipeline.AUBIO_PITCH))
            if reused:
                timing = "(same sound as %s) | " % reused
        elif key == pipeline.SCORE:
            timing = "(in the run of %s) | " % label(
                pipeline.converter_key(*pipeline.SCORE_SETTINGS))
        elif key == pipeline.SCORE_ROBUST:
            timing = "(in the run of %s) | " % label(
                pipeline.converter_key(*pipeline.SCORE_SETTINGS, True))
        lines.append("| %s | " % label(key) +
                     " | ".join(pct(mean(s, m), 1) for m in scoring.METRICS) +
                     " | " + timing + " |")
    return lines


def melody_table(per_key, records, keys):
    melodies = []
    for r in records:
        if r["melody"] not in melodies:
            melodies.append(r["melody"])
    lines = ["| melody | " + " | ".join(label(k, True) for k in keys) + " |",
             "|---|" + "---|" * len(keys)]
    for melody in melodies:
        rows = [i for i, r in enumerate(records) if r["melody"] == melody]
        cells = []
        for k in keys:
            scores = [per_key[k][i] for i in rows]
            cells.append("%s / %s" % (pct(mean(scores, "frame")), pct(mean(scores, "F"))))
        lines.append("| %s | " % melody + " | ".join(cells) + " |")
    return lines


def summary_table(table, conditions, keys):
    lines = ["| condition | " + " | ".join(label(k, True) for k in keys) + " |",
             "|---|" + "---|" * len(keys)]
    for condition in conditions:
        lines.append("| %s | " % condition + " | ".join(
            "%s / %s" % (pct(mean(table[condition][k], "frame")),
                         pct(mean(table[condition][k], "F")))
            for k in keys) + " |")
    return lines


def markdown(title, setup_lines, records, conditions, keys, lags, table, unaligned, speed,
             reused, extra=None):
    instruments = []
    for r in records:
        if r["instrument"] not in instruments:
            instruments.append(r["instrument"])
    melodies = sorted({r["melody"] for r in records})
    seconds = sum(r["seconds"] for r in records)
    out = ["# " + title, ""]
    out += setup_lines
    out += ["",
            "Set: %d melodies on %d voices, %d pieces, %.1f minutes of sound per condition." % (
                len(melodies), len(instruments), len(records), seconds / 60.0),
            "Melodies: " + ", ".join(melodies) + ".", ""]

    out += ["## Overall means per condition", "",
            "Each cell: frame accuracy / note F-measure (onsets within 50 ms, pitch within 50 "
            "cents), in %%. Columns: `mK/N` is the converter's MIDI file (as played) with method K "
            "at onset sensitivity N, `mKR/N` the same in the noise-robust mode; score is its "
            "score file (`--score`) at method %d, onset %d, scoreR the same in the noise-robust "
            "mode; aubio is `aubionotes` for notes and `aubiopitch` for frames." %
            pipeline.SCORE_SETTINGS, ""]
    out += summary_table(table, conditions, keys)

    out += ["", "## Fixed delay", "",
            "The lag that best aligns each transcriber's output with the truth over the whole "
            "set (%s), measured for each column on its own and taken out of every score below: "
            "the frame lag maximises the share of in-tune blocks (how late the sounding pitch "
            "follows), the note lag the mean note F-measure (how late notes start)." %
            conditions[0], "",
            "| transcriber | frame lag ms | note lag ms |", "|---|---|---|"]
    for name, (frame_lag, note_lag) in lags.items():
        out.append("| %s | %.0f | %.0f |" % (name, 1000 * frame_lag, 1000 * note_lag))
    if unaligned:
        out += ["", "Without taking the delay out (%s, overall frame accuracy / note F in %%): " %
                conditions[0] + ", ".join("%s %s" % (k, v) for k, v in unaligned.items()) + "."]

    if speed:
        out += ["", "## Speed", ""] + speed

    for n, condition in enumerate(conditions):
        out += ["", "## " + condition[0].upper() + condition[1:], "",
                "Each cell: frame accuracy / note F (onsets) / note F (with offsets) / sound in "
                "truth silence, in %, means over the pieces.", ""]
        out += condition_table(condition, table[condition], instruments, keys)
        out += [""]
        out += detail_table(condition, table[condition], keys, records, reused.get(condition))
        if n == 0:
            out += ["", "By melody, means over the voices (frame accuracy / note F, in %):", ""]
            out += melody_table(table[condition], records, keys)

    if extra:
        out += [""] + extra

    out += ["", "## How it is measured", "",
            "- Truth: the MIDI file played. A block (2048 samples, 46.4 ms) counts as sounding "
            "when a note sounds at its centre; its pitch is the note plus the pitch bend. A "
            "note that pitch bend carries to another semitone and holds there (a glide) counts "
            "as one note per held pitch; the slide between them belongs to no note.",
            "- Frame accuracy: share of truth-sounding blocks whose sounding output pitch (the "
            "MIDI note plus the pitch bend at the file's bend range; for aubio the median "
            "aubiopitch value in the block when most of its hops are voiced) is within 50 cents.",
            "- Sound in silence: share of blocks that overlap no truth note in which the output "
            "sounds. Release tails of the instruments fall into this.",
            "- Notes: mir_eval transcription scores, onset tolerance 50 ms, pitch tolerance 50 "
            "cents, offsets within 20% of the note or 50 ms. The converter's notes are the MIDI "
            "note numbers of its file; by design a legato line at the default onset "
            "sensitivity becomes few notes carried by pitch bend, which the frame accuracy "
            "hears and the note score does not.",
            "- Noise: added at the stated ratio to the mean power of the sound while a note "
            "sounds; hum is 50 Hz with harmonics to 400 Hz. With noise reduction, the converter "
            "takes its noise print from %.0f s of the same noise alone (`--noise-print`)." %
            2.0,
            "- Rooms: the synthesizer's reverb and chorus at fluidsynth's defaults, or the dry "
            "sound in a large hall by `sox reverb %s`. The truth stays the notes played; the "
            "reverberation that rings on after a note counts as sound in silence." %
            " ".join(render.HALL_REVERB),
            "- Times are wall-clock and processor seconds of each command summed over the set."]
    return "\n".join(out) + "\n"
