"""devtools/evaluate: how well and how fast orcantalo-convert transcribes melodies played on real
instrument samples, beside aubio, as a Markdown report; --quick is the regression check."""

import argparse
import glob
import os
import pickle
import shutil
import subprocess
import sys
import tempfile
import time

from . import catalogue
from . import melodies
from . import pipeline
from . import recordings
from . import report
from . import scoring

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"


def parse_args(argv):
    p = argparse.ArgumentParser(
        prog="devtools/evaluate",
        description="Transcription accuracy and speed of orcantalo-convert beside aubio, on "
                    "melodies rendered with fluidsynth, written as a Markdown report.")
    p.add_argument("--converter", default=os.path.join(ROOT, "build", "cli", "orcantalo-convert"),
                   help="the orcantalo-convert program (default: build/cli/orcantalo-convert)")
    p.add_argument("--report", default="evaluation-report.md", help="Markdown file to write")
    p.add_argument("--melodies", default=os.path.join(ROOT, "tests", "data", "melodies"),
                   help="folder of the melody MIDI files")
    p.add_argument("--soundfont", default=SOUNDFONT)
    p.add_argument("--only-melodies", help="comma-separated melody names")
    p.add_argument("--only-instruments", help="comma-separated instrument names")
    p.add_argument("--conditions",
                   help="comma-separated of: " + ", ".join(catalogue.CONDITION_KEYS))
    p.add_argument("--methods", default="0,1,2", help="converter methods (default 0,1,2)")
    p.add_argument("--onsets", default="%d,%d" % (catalogue.DEFAULT_ONSET, catalogue.MAX_ONSET),
                   help="onset sensitivities (default: the default and the maximum)")
    p.add_argument("--no-aubio", action="store_true", help="leave aubio out")
    p.add_argument("--no-robust", dest="robust", action="store_false",
                   help="leave out the columns of method 0 in the noise-robust mode")
    p.add_argument("--no-score", action="store_true",
                   help="leave out the converter's score file (--score at method %d, onset %d)" %
                        pipeline.SCORE_SETTINGS)
    p.add_argument("--jobs", type=int, default=2, help="pieces converted at once (default 2)")
    p.add_argument("--work", help="folder for the rendered sound (default: a temporary folder)")
    p.add_argument("--recordings", help="folder of real recordings with truth (melodies/NAME.wav "
                   "with NAME.notes*.csv and/or NAME.f0.csv): an extra table, clean only")
    p.add_argument("--quick", action="store_true",
                   help="the regression check: %s on %s, clean, method 0, no aubio" % (
                       ", ".join(catalogue.QUICK_MELODIES), ", ".join(catalogue.QUICK_INSTRUMENTS)))
    p.add_argument("--floor", action="append", default=[], metavar="METRIC=VALUE",
                   help="fail (exit 1) when method 0's overall score falls below VALUE (0..1); "
                        "METRIC is frame or notes (at the default onset sensitivity) or "
                        "notes-max (at the maximum), or score (the score file's note "
                        "F-measure); the first condition is checked")
    p.add_argument("--save-raw", metavar="FILE",
                   help="keep every transcription of the run in FILE (Python pickle)")
    p.add_argument("--from-raw", metavar="FILE",
                   help="score and report the transcriptions kept by --save-raw instead of "
                        "running the tools")
    p.add_argument("--write-melodies", metavar="FOLDER",
                   help="write the melody MIDI files into FOLDER and exit")
    return p.parse_args(argv)


def numbers(text):
    return [int(v) for v in text.split(",") if v.strip()]


def fail(message):
    print("ERROR: " + message, file=sys.stderr)
    return 2


def check_commands(names):
    missing = [n for n in names if shutil.which(n) is None]
    return "missing commands: %s (Debian packages fluidsynth, aubio-tools, sox)" % ", ".join(
        missing) if missing else None


def select(all_items, wanted, what, name=lambda x: x):
    if not wanted:
        return list(all_items)
    names = [w.strip() for w in wanted.split(",") if w.strip()]
    chosen = [item for item in all_items if name(item) in names]
    unknown = set(names) - {name(item) for item in chosen}
    if unknown:
        raise ValueError("unknown %s: %s (known: %s)" % (what, ", ".join(sorted(unknown)),
                                                         ", ".join(name(i) for i in all_items)))
    return chosen


def parse_floors(items):
    floors = {}
    for item in items:
        metric, _, value = item.partition("=")
        if metric not in ("frame", "notes", "notes-max", "score"):
            raise ValueError("unknown floor metric %r (frame, notes, notes-max, score)" % metric)
        floors[metric] = float(value)
    return floors


def git_revision():
    try:
        return subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"],
                              capture_output=True, text=True, timeout=10).stdout.strip()
    except OSError:
        return ""


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    if args.write_melodies:
        for path in melodies.write_all(args.write_melodies):
            print(path)
        return 0

    try:
        if args.quick:
            args.only_melodies = args.only_melodies or ",".join(catalogue.QUICK_MELODIES)
            args.only_instruments = args.only_instruments or ",".join(catalogue.QUICK_INSTRUMENTS)
            args.conditions = args.conditions or "clean"
            args.methods = "0"
            args.no_aubio = True
            args.robust = False
        melody_files = sorted(glob.glob(os.path.join(args.melodies, "*.mid")))
        if not melody_files:
            return fail("no melody files (*.mid) in " + args.melodies)
        melody_files = select(melody_files, args.only_melodies, "melodies",
                              lambda p: os.path.splitext(os.path.basename(p))[0])
        instruments = select(catalogue.INSTRUMENTS, args.only_instruments, "instruments",
                             lambda i: i.name)
        conditions = [c for c in catalogue.CONDITIONS if not args.conditions or c.name in [
            catalogue.CONDITION_KEYS.get(k.strip(), "?") for k in args.conditions.split(",")]]
        if args.conditions and len(conditions) != len(args.conditions.split(",")):
            return fail("unknown condition in %r (known: %s)" % (
                args.conditions, ", ".join(catalogue.CONDITION_KEYS)))
        methods, onsets = numbers(args.methods), numbers(args.onsets)
        floors = parse_floors(args.floor)
    except ValueError as e:
        return fail(str(e))
    if args.from_raw:
        with open(args.from_raw, "rb") as f:
            saved = pickle.load(f)
        # Transcriptions kept without the noise-robust columns are reported without them.
        first = saved["records"][0]["outputs"] if saved["records"] else {}
        args.robust = args.robust and all(
            pipeline.converter_key(pipeline.ROBUST_METHOD, o, True) in outputs
            for outputs in first.values() for o in onsets)
        return finish(args, saved["records"], saved["extra"], conditions, methods, onsets,
                      floors, saved["seconds"])
    if not os.access(args.converter, os.X_OK):
        return fail("no converter at %s (build it, or give --converter)" % args.converter)
    if not os.path.exists(args.soundfont):
        return fail("no SoundFont at %s (Debian package fluid-soundfont-gm)" % args.soundfont)
    problem = check_commands(["fluidsynth"] +
                             ([] if args.no_aubio else ["aubionotes", "aubiopitch"]) +
                             (["sox"] if any(c.room == "hall" for c in conditions) else []))
    if problem:
        return fail(problem)

    work = args.work or tempfile.mkdtemp(prefix="orc-evaluate-")
    os.makedirs(work, exist_ok=True)
    started = time.perf_counter()
    try:
        jobs = [pipeline.Job(m, i, conditions, methods, onsets, not args.no_aubio,
                             os.path.abspath(args.converter), args.soundfont, work, args.robust,
                             not args.no_score)
                for i in instruments for m in melody_files]
        records = pipeline.run_all(jobs, max(1, args.jobs))
        if args.recordings:
            extra_records = recordings.run(args.recordings, os.path.abspath(args.converter),
                                           methods, onsets, not args.no_aubio, work,
                                           args.robust, not args.no_score)
        else:
            extra_records = None
    finally:
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)

    if args.save_raw:
        with open(args.save_raw, "wb") as f:
            pickle.dump(dict(records=records, extra=extra_records,
                             seconds=time.perf_counter() - started), f)
    return finish(args, records, extra_records, conditions, methods, onsets, floors,
                  time.perf_counter() - started)


def finish(args, records, extra_records, conditions, methods, onsets, floors, run_seconds):
    """Delays, scores, the report and the floors."""
    extra = None
    keys = pipeline.converter_keys(methods, onsets, getattr(args, "robust", False))
    for score in (pipeline.SCORE, pipeline.SCORE_ROBUST):
        if not args.no_score and all(score in r["outputs"][conditions[0].name]
                                     for r in records):
            keys.append(score)
    if not args.no_aubio:
        keys.append(pipeline.AUBIO)
    names = [c.name for c in conditions]
    first = names[0]

    # The fixed delay of each transcriber (each method and onset sensitivity of the converter
    # on its own), over the whole set in the first condition.
    reference = pipeline.converter_key(methods[0], onsets[0])
    lags, lag_of = {}, {}
    for key in keys:
        outs = [(r["outputs"][first][key], r) for r in records]
        lag_of[key] = (scoring.best_frame_lag([(o.frames, r["track"]) for o, r in outs]),
                       scoring.best_note_lag([(o.notes, r["truth"]) for o, r in outs]))
        lags[report.label(key)] = lag_of[key]

    table = report.score_records(records, names, keys, lag_of)
    plain = report.score_records(records, [first], keys, {k: (0.0, 0.0) for k in keys})[first]
    unaligned = {report.label(k, True): "%s / %s" % (report.pct(report.mean(plain[k], "frame")),
                                                     report.pct(report.mean(plain[k], "F")))
                 for k in keys}

    speed = []
    seconds = sum(r["seconds"] for r in records)
    if not args.no_aubio:
        conv = report.wall(records, first, reference)
        notes = report.wall(records, first, pipeline.AUBIO)
        pitch = report.wall(records, first, pipeline.AUBIO_PITCH)
        speed = ["Whole set, %s, %.1f minutes of sound, %d pieces at once:" % (
                     first, seconds / 60.0, args.jobs), "",
                 "| command | wall s | CPU s | times real time |", "|---|---|---|---|",
                 "| orcantalo-convert (%s) | %.1f | %.1f | %.0f |" % (
                     report.label(reference), conv, report.cpu(records, first, reference),
                     seconds / conv),
                 "| aubionotes | %.1f | %.1f | %.0f |" % (
                     notes, report.cpu(records, first, pipeline.AUBIO), seconds / notes),
                 "| aubiopitch | %.1f | %.1f | %.0f |" % (
                     pitch, report.cpu(records, first, pipeline.AUBIO_PITCH), seconds / pitch),
                 "", "orcantalo-convert takes %.2f times the wall time of aubionotes." % (
                     conv / notes)]
    def same_sound(c, d):
        return (d.room, d.noise, d.snr) == (c.room, c.noise, c.snr) and not d.reduction

    reused = {c.name: next(d.name for d in conditions if same_sound(c, d))
              for c in conditions if c.reduction and any(same_sound(c, d) for d in conditions)}

    if extra_records:
        extra = recordings.section(extra_records, keys, lag_of)
    setup = ["Converter: `%s`%s; SoundFont `%s`; tools: fluidsynth, aubionotes and aubiopitch "
             "with their defaults. Run took %.0f s." % (
                 args.converter, " at commit %s" % git_revision() if git_revision() else "",
                 args.soundfont, run_seconds)]
    text = report.markdown("Transcription accuracy and speed" + (" (quick check)" if args.quick
                                                                 else ""),
                           setup, records, names, keys, lags, table, unaligned, speed, reused,
                           extra)
    with open(args.report, "w") as f:
        f.write(text)
    print("report written to " + args.report, file=sys.stderr)

    # Method 0's floors, in the first condition.
    status = 0
    checks = {"frame": (pipeline.converter_key(0, catalogue.DEFAULT_ONSET), "frame",
                        "frame accuracy"),
              "notes": (pipeline.converter_key(0, catalogue.DEFAULT_ONSET), "F", "note F-measure"),
              "notes-max": (pipeline.converter_key(0, catalogue.MAX_ONSET), "F",
                            "note F-measure"),
              "score": (pipeline.SCORE, "F", "note F-measure")}
    for metric, floor in floors.items():
        key, field, what = checks[metric]
        if key not in table[first]:
            print("ERROR: floor %s needs %s" % (metric, report.label(key)), file=sys.stderr)
            status = 1
            continue
        value = report.mean(table[first][key], field)
        verdict = "ok" if value >= floor else "BELOW FLOOR"
        print("%s, %s: %s %.3f (floor %.3f) %s" % (first, report.label(key), what, value, floor,
                                                   verdict))
        if value < floor:
            status = 1
    if not floors:
        for key in keys:
            print("%s, %s: frame accuracy %.3f, note F %.3f" % (
                first, report.label(key), report.mean(table[first][key], "frame"),
                report.mean(table[first][key], "F")))
    return status
