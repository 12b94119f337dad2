"""What the evaluation plays and how: the instruments (General MIDI programs of the SoundFont,
with the range a player would use them in), the listening conditions (noise and rooms) and the
reduced set of the regression check."""

from collections import namedtuple

Instrument = namedtuple("Instrument", "name program low high")

# Programs are 0-based General MIDI numbers.
INSTRUMENTS = [
    Instrument("voice (Voice Oohs)", 53, 48, 79),
    Instrument("whistle", 78, 72, 96),
    Instrument("flute", 73, 60, 96),
    Instrument("violin", 40, 55, 100),
    Instrument("trumpet", 56, 54, 82),
    Instrument("alto sax", 65, 49, 81),
    Instrument("clarinet", 71, 50, 91),
    Instrument("ocarina", 79, 60, 84),
    Instrument("nylon guitar (plucked)", 24, 40, 83),
    Instrument("cello (bowed)", 42, 36, 72),
    # Ensembles: several players or singers on one line, each a little apart in pitch and time.
    Instrument("choir (Choir Aahs)", 52, 48, 79),
    Instrument("strings (String Ensemble 1)", 48, 48, 88),
]

# room: None is the dry sound; "synth" the synthesizer's own reverb and chorus at their defaults;
# "hall" the dry sound in a large hall (sox reverb: reverberance 60 %, damping 50 %, room 100 %).
Condition = namedtuple("Condition", "name noise snr reduction room", defaults=(None,))

CONDITIONS = [
    Condition("clean", None, None, False),
    Condition("white noise 20 dB", "white", 20, False),
    Condition("white noise 10 dB", "white", 10, False),
    Condition("white noise 10 dB, noise reduction", "white", 10, True),
    Condition("hum 20 dB", "hum", 20, False),
    Condition("hum 10 dB", "hum", 10, False),
    Condition("hum 10 dB, noise reduction", "hum", 10, True),
    Condition("synthesizer reverb and chorus", None, None, False, "synth"),
    Condition("hall", None, None, False, "hall"),
]

CONDITION_KEYS = {
    "clean": "clean",
    "white20": "white noise 20 dB",
    "white10": "white noise 10 dB",
    "white10nr": "white noise 10 dB, noise reduction",
    "hum20": "hum 20 dB",
    "hum10": "hum 10 dB",
    "hum10nr": "hum 10 dB, noise reduction",
    "reverb": "synthesizer reverb and chorus",
    "hall": "hall",
}

DEFAULT_ONSET = 13
MAX_ONSET = 26
METHODS = (0, 1, 2)

# The regression check: a few melodies on a few voices, clean, method 0 only.
QUICK_MELODIES = ("ode_to_joy", "greensleeves", "fast_runs", "vibrato_holds")
QUICK_INSTRUMENTS = ("flute", "violin", "voice (Voice Oohs)")


def octave_shift(instrument, notes, fixed):
    """The octave transposition that puts most of the notes in the instrument's range (then the
    middle of the melody nearest the middle of the range); none for a fixed-register melody."""
    if fixed or not notes:
        return 0
    middle = (min(notes) + max(notes)) / 2.0
    centre = (instrument.low + instrument.high) / 2.0

    def cost(shift):
        outside = sum(1 for n in notes if not instrument.low <= n + shift <= instrument.high)
        return (outside, abs(middle + shift - centre))

    return min((-24, -12, 0, 12, 24), key=cost)
