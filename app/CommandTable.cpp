/*
 * Binds command numbers to the functions that run them and to the tests for their menu state.
 * Single commands are rows of a fixed table, while instruments, presets and recent files are
 * ranges whose functions receive a zero-based index. Run and IsChecked try the ranges first and
 * then search the table; IsEnabled looks at the table alone. The small templates turn a constant,
 * such as a zoom scale or a display mode, into a plain function with the signature a row needs. No
 * state is kept here: the tests ask the panel anew at each call.
 */
#include "app/CommandTable.h"

#include <QtGlobal>

#include <algorithm>

#include "app/Commands.h"
#include "app/GeneralMidi.h"
#include "app/MainPanel.h"

namespace cantalo::commands {

namespace {

using Effect = PanelControls::Effect;

// A row that lists one key, or an empty pair of braces, gets the same default-constructed value in
// the places left over, so unused places never need to be written out.
constexpr QKeyCombination kNoKey;

// Row makers: the menu item, or none, and what runs the command.
constexpr Command Item(int number, Menu menu, const char* text, const char* shown,
                       void (*run)(MainPanel&, WindowCommands*),
                       std::array<QKeyCombination, 2> keys = {kNoKey, kNoKey},
                       bool (*checked)(const MainPanel&) = nullptr,
                       bool (*enabled)(const MainPanel&) = nullptr, bool separatorBefore = false,
                       char typed = 0)
{
    // The values follow the order of the fields in Command, where enabled comes before checked,
    // although this function takes checked first. Both have the same function type, so the
    // compiler would accept them swapped, and an item would then be greyed by its check mark's
    // test. The last 0 means no tooltip until WithButton sets one.
    return {number, menu, text, shown, separatorBefore, keys, typed, run, enabled, checked, 0};
}

constexpr Command KeysOnly(int number, void (*run)(MainPanel&, WindowCommands*),
                           std::array<QKeyCombination, 2> keys = {kNoKey, kNoKey})
{
    // With no menu and no text there is nothing to grey or tick, so both tests stay null:
    // IsEnabled then answers true for these commands and IsChecked false.
    return {number, Menu::kNone, nullptr, nullptr, false, keys, 0, run, nullptr, nullptr, 0};
}

// The command has a panel button, which shows the string of its number as its tooltip.
constexpr Command WithButton(Command command)
{
    command.tooltip = command.number;
    return command;
}

// A window command runs only where a window is there.
template <void (WindowCommands::*Operation)()> void InWindow(MainPanel&, WindowCommands* window)
{
    // Without a window the command does nothing, yet Run still returns true for it, since its
    // number is known. The operation is a template argument because a row holds a plain function
    // pointer, which cannot carry a bound member function.
    if (window != nullptr)
        (window->*Operation)();
}

template <int Number> void OnlinePage(MainPanel&, WindowCommands* window)
{
    // The window is handed the command's own number and tells the pages apart by it, so the number
    // in a row and the one in its template argument must be the same.
    if (window != nullptr)
        window->OpenOnlinePage(Number);
}

// Scale 0 selects automatic scaling, which is why the Auto Scale row tests zoomSetting against 0.
// The fixed scales are powers of two, and the digit of the shortcut is the exponent: Alt+0 gives
// 1, Alt+3 gives 8 and Alt+6 gives 64. The command numbers run the same way, so kZoom1 + 3 is
// scale 8.
template <int Scale> void Zoom(MainPanel& p, WindowCommands*)
{
    p.Controls().SetZoom(Scale);
}

template <DisplayMode Mode> void Display(MainPanel& p, WindowCommands*)
{
    p.Controls().SelectDisplayMode(Mode);
}
// The companion test of Display. It compares the current setting with one mode, so choosing
// another mode moves the check mark without any row having to clear its own. The half note,
// syllable and pitch method pairs below work in the same way.
template <DisplayMode Mode> bool Displaying(const MainPanel& p)
{
    return p.Controls().Current().displayMode == Mode;
}

template <HalfNoteMode Mode> void HalfNotes(MainPanel& p, WindowCommands*)
{
    p.Controls().SetHalfNoteMode(Mode);
}
template <HalfNoteMode Mode> bool HalfNotesAre(const MainPanel& p)
{
    return p.Controls().Current().halfNoteMode == Mode;
}

// The style is named in the row itself, so the offset from kFirstSyllableStyle in a row's number
// plays no part in which style is set. A row that is moved or renumbered must keep the same style
// in Syllables and in SyllablesAre, or its check mark would show for a different choice.
template <SyllableStyle Style> void Syllables(MainPanel& p, WindowCommands*)
{
    p.Controls().SetSyllableStyle(Style);
}
template <SyllableStyle Style> bool SyllablesAre(const MainPanel& p)
{
    return p.Controls().Current().syllableStyle == Style;
}

// Only flips the effect. The check mark comes from IsOn with the matching Preset flag, and each
// row has to name the two as a pair, such as Effect::kVolume with volumeEffect.
template <Effect Which> void ToggleEffect(MainPanel& p, WindowCommands*)
{
    p.Controls().ToggleEffect(Which);
}

// The template argument is a pointer to a member, so one function serves any bool field of Preset:
// IsOn<&Preset::micBoost> reads micBoost from the current settings.
template <bool Preset::*Flag> bool IsOn(const MainPanel& p)
{
    return p.Controls().Current().*Flag;
}

// Set through the panel itself and read back from the session, unlike the display and note
// choices, which go through Controls() and are read from its current settings.
template <int Method> void PitchMethod(MainPanel& p, WindowCommands*)
{
    p.SetPitchMethod(Method);
}
template <int Method> bool PitchMethodIs(const MainPanel& p)
{
    return p.Session().PitchMethod() == Method;
}

// On is enabled by the negation of this test and Off by the test itself, so at any moment exactly
// one of the two can be chosen.
bool Running(const MainPanel& p)
{
    return p.Session().Running();
}

// Joining one of these modifiers to a Qt::Key with | gives a QKeyCombination, the type that a
// row's key array holds.
constexpr auto kCtrl = Qt::CTRL;
constexpr auto kAlt = Qt::ALT;

// clang-format off
constexpr MenuTitle kMenus[] = {
    {Menu::kFile, Menu::kNone, QT_TRANSLATE_NOOP("Menus", "&File")},
    {Menu::kControl, Menu::kNone, QT_TRANSLATE_NOOP("Menus", "&Control")},
    {Menu::kView, Menu::kNone, QT_TRANSLATE_NOOP("Menus", "&View")},
    {Menu::kOptions, Menu::kNone, QT_TRANSLATE_NOOP("Menus", "&Options")},
    {Menu::kNoteSyllables, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "&Note Syllables Style")},
    {Menu::kHalfNote, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "&Half Note")},
    {Menu::kPitchMethod, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "P&itch Method")},
    {Menu::kInput, Menu::kNone, QT_TRANSLATE_NOOP("Menus", "&Input")},
    {Menu::kHelp, Menu::kNone, QT_TRANSLATE_NOOP("Menus", "&Help")},
};

// The accelerator text is for display only and is not derived from the keys, so a change to one
// has to be made to the other by hand. They differ on purpose in places: Volume Envelope shows "W"
// but has no key, because W belongs to the kRotateDisplay row near the end, and the zoom steps and
// the sharp sign use a typed character instead of a key. Preset Management has Ctrl+S but shows no
// accelerator. Lambdas can stand in the rows because they capture nothing and so convert to
// function pointers.
const Command kCommands[] = {
    // File
    Item(kOpenAudioFile, Menu::kFile, QT_TRANSLATE_NOOP("Menus", "&Open Audio File..."), "Ctrl+O",
         &InWindow<&WindowCommands::OpenAudioFile>, {kCtrl | Qt::Key_O}),
    Item(kExport, Menu::kFile, QT_TRANSLATE_NOOP("Menus", "&Export MIDI file..."), "Ctrl+E",
         &InWindow<&WindowCommands::Export>, {kCtrl | Qt::Key_E}, nullptr,
         [](const MainPanel& p) { return p.Session().CanExport(); }),
    Item(kExit, Menu::kFile, QT_TRANSLATE_NOOP("Menus", "E&xit"), nullptr,
         &InWindow<&WindowCommands::Exit>, {}, nullptr, nullptr, true),
    // Control
    WithButton(Item(kMidiOut, Menu::kControl, QT_TRANSLATE_NOOP("Menus", "&MIDI Out"), "M",
         [](MainPanel& p, WindowCommands*) { p.Controls().ToggleMidiOut(); }, {Qt::Key_M},
         &IsOn<&Preset::midiOutEnabled>)),
    WithButton(Item(kTurnOn, Menu::kControl, QT_TRANSLATE_NOOP("Menus", "&On"), "O",
         [](MainPanel& p, WindowCommands*) { p.TurnOn(); }, {Qt::Key_O}, nullptr,
         [](const MainPanel& p) { return !Running(p); }, true)),
    WithButton(Item(kTurnOff, Menu::kControl, QT_TRANSLATE_NOOP("Menus", "O&ff"), "F",
         [](MainPanel& p, WindowCommands*) { p.TurnOff(); }, {Qt::Key_F}, nullptr, &Running)),
    // View
    WithButton(Item(kEnvelopeDisplay, Menu::kView, QT_TRANSLATE_NOOP("Menus", "Volume &Envelope"), "W",
         &Display<DisplayMode::kEnvelope>, {}, &Displaying<DisplayMode::kEnvelope>)),
    WithButton(Item(kWaveformDisplay, Menu::kView, QT_TRANSLATE_NOOP("Menus", "Sound &Waveform"), nullptr,
         &Display<DisplayMode::kWaveform>, {}, &Displaying<DisplayMode::kWaveform>)),
    WithButton(Item(kSpectrumDisplay, Menu::kView, QT_TRANSLATE_NOOP("Menus", "Frequency &Spectrum"), nullptr,
         &Display<DisplayMode::kSpectrum>, {}, &Displaying<DisplayMode::kSpectrum>)),
    Item(kZoomIn, Menu::kView, QT_TRANSLATE_NOOP("Menus", "Zoom &In"), "+",
         [](MainPanel& p, WindowCommands*) { p.Controls().StepZoom(+1); }, {}, nullptr, nullptr,
         true, '+'),
    Item(kZoomOut, Menu::kView, QT_TRANSLATE_NOOP("Menus", "Zoom &Out"), "-",
         [](MainPanel& p, WindowCommands*) { p.Controls().StepZoom(-1); }, {}, nullptr, nullptr,
         false, '-'),
    WithButton(Item(kAutoZoom, Menu::kView, QT_TRANSLATE_NOOP("Menus", "&Auto Scale"), "Z", &Zoom<0>,
         {Qt::Key_Z}, [](const MainPanel& p) { return p.Controls().Current().zoomSetting == 0; })),
    // Options > Note Syllables Style
    Item(kFirstSyllableStyle, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "&Note Key (C D E F G A B)"), nullptr,
         &Syllables<SyllableStyle::kNoteKey>, {}, &SyllablesAre<SyllableStyle::kNoteKey>),
    Item(kFirstSyllableStyle + 1, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "&Deutsch Key (C D E F G A H)"), nullptr,
         &Syllables<SyllableStyle::kDeutschKey>, {}, &SyllablesAre<SyllableStyle::kDeutschKey>),
    Item(kFirstSyllableStyle + 2, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "&Solfeggio (Do Re Mi Fa Sol La Si)"), nullptr,
         &Syllables<SyllableStyle::kSolfeggio>, {}, &SyllablesAre<SyllableStyle::kSolfeggio>),
    Item(kFirstSyllableStyle + 3, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "Sol&fege (Do Re Mi Fa So La Ti)"), nullptr,
         &Syllables<SyllableStyle::kSolfege>, {}, &SyllablesAre<SyllableStyle::kSolfege>),
    Item(kFirstSyllableStyle + 4, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "&Japanese (Do Re Mi Fa Sol La Si)"), nullptr,
         &Syllables<SyllableStyle::kJapaneseDoReMi>, {},
         &SyllablesAre<SyllableStyle::kJapaneseDoReMi>),
    Item(kFirstSyllableStyle + 5, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "Ja&panese (Ha Ni Ho He To I Ro)"), nullptr,
         &Syllables<SyllableStyle::kJapaneseIroha>, {},
         &SyllablesAre<SyllableStyle::kJapaneseIroha>),
    Item(kFirstSyllableStyle + 6, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "&Korean (Do Re Mi Fa Sol La Si)"), nullptr,
         &Syllables<SyllableStyle::kKoreanDoReMi>, {},
         &SyllablesAre<SyllableStyle::kKoreanDoReMi>),
    Item(kLastSyllableStyle, Menu::kNoteSyllables,
         QT_TRANSLATE_NOOP("Menus", "Ko&rean (Da La Ma Ba Sa Ga Na)"), nullptr,
         &Syllables<SyllableStyle::kKoreanGanada>, {},
         &SyllablesAre<SyllableStyle::kKoreanGanada>),
    // Options > Half Note
    Item(kAutoHalfNote, Menu::kHalfNote, QT_TRANSLATE_NOOP("Menus", "&Auto Change"), "A",
         &HalfNotes<HalfNoteMode::kAutomatic>, {Qt::Key_A},
         &HalfNotesAre<HalfNoteMode::kAutomatic>),
    Item(kFlatAlways, Menu::kHalfNote, QT_TRANSLATE_NOOP("Menus", "Flat (&b) always"), "b",
         &HalfNotes<HalfNoteMode::kFlat>, {Qt::Key_B}, &HalfNotesAre<HalfNoteMode::kFlat>),
    Item(kSharpAlways, Menu::kHalfNote, QT_TRANSLATE_NOOP("Menus", "Sharp (&#) always"), "#",
         &HalfNotes<HalfNoteMode::kSharp>, {}, &HalfNotesAre<HalfNoteMode::kSharp>, nullptr, false,
         '#'),
    // Options > Pitch Method
    Item(kFirstPitchMethod, Menu::kPitchMethod,
         QT_TRANSLATE_NOOP("Menus", "&Voice and Most Instruments"), nullptr, &PitchMethod<0>, {},
         &PitchMethodIs<0>),
    Item(kFirstPitchMethod + 1, Menu::kPitchMethod,
         QT_TRANSLATE_NOOP("Menus", "&Attacks (Plucked, Struck, Short Notes)"), nullptr,
         &PitchMethod<1>, {}, &PitchMethodIs<1>),
    Item(kLastPitchMethod, Menu::kPitchMethod,
         QT_TRANSLATE_NOOP("Menus", "&Stiff Strings (Piano, Guitar)"), nullptr, &PitchMethod<2>, {},
         &PitchMethodIs<2>),
    // Options
    Item(kPlayFilesInRealTime, Menu::kOptions,
         QT_TRANSLATE_NOOP("Menus", "Play Audio Files in Real &Time"), nullptr,
         [](MainPanel& p, WindowCommands*) { p.TogglePlayFilesInRealTime(); }, {},
         [](const MainPanel& p) { return p.PlayFilesInRealTime(); }),
    WithButton(Item(kPitchBendEffect, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "&Pitch Bend Effect"), "P",
         &ToggleEffect<Effect::kPitchBend>, {Qt::Key_P}, &IsOn<&Preset::pitchBendEffect>, nullptr,
         true)),
    WithButton(Item(kVolumeEffect, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "&Volume Change Effect"), "V",
         &ToggleEffect<Effect::kVolume>, {Qt::Key_V}, &IsOn<&Preset::volumeEffect>)),
    WithButton(Item(kBrightnessEffect, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "B&rightness Effect"), "R",
         &ToggleEffect<Effect::kBrightness>, {Qt::Key_R}, &IsOn<&Preset::brightnessEffect>)),
    WithButton(Item(kPresetManagement, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "Preset &Management..."),
         nullptr, &InWindow<&WindowCommands::ShowPresetManagement>, {kCtrl | Qt::Key_S}, nullptr,
         nullptr, true)),
    Item(kPreference, Menu::kOptions, QT_TRANSLATE_NOOP("Menus", "Pre&ference..."), "F7",
         &InWindow<&WindowCommands::ShowPreference>, {Qt::Key_F7}),
    // Input
    WithButton(Item(kMicrophone, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "&Microphone"), "Ctrl+M",
         [](MainPanel& p, WindowCommands*) { p.Controls().SelectMicrophone(); },
         {kCtrl | Qt::Key_M}, &IsOn<&Preset::micSelected>,
         [](const MainPanel& p) { return p.Controls().Input().MicrophoneFound(); })),
    WithButton(Item(kLineIn, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "&Line-In"), "Ctrl+L",
         [](MainPanel& p, WindowCommands*) { p.Controls().SelectLineIn(); }, {kCtrl | Qt::Key_L},
         &IsOn<&Preset::lineInSelected>,
         [](const MainPanel& p) { return p.Controls().Input().LineFound(); })),
    Item(kVolumeControl, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "&Volume Control..."),
         "Ctrl+V", [](MainPanel& p, WindowCommands*) { p.StartMixer(false); },
         {kCtrl | Qt::Key_V}),
    Item(kRecordControl, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "&Record Control..."),
         "Ctrl+R", [](MainPanel& p, WindowCommands*) { p.StartMixer(true); },
         {kCtrl | Qt::Key_R}),
    WithButton(Item(kMicBoost, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "Microphone &Boost"), "Ctrl+B",
         [](MainPanel& p, WindowCommands*) { p.Controls().ToggleMicBoost(); },
         {kCtrl | Qt::Key_B}, &IsOn<&Preset::micBoost>, nullptr, true)),
    WithButton(Item(kNoiseReduction, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "&Noise Reduction"), "N",
         [](MainPanel& p, WindowCommands*) { p.Controls().ToggleNoiseReduction(); }, {Qt::Key_N},
         &IsOn<&Preset::noiseReduction>, nullptr, true)),
    WithButton(Item(kCaptureNoisePrint, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "&Capture Noise Print"),
         "Ctrl+N", [](MainPanel& p, WindowCommands*) { p.Controls().CaptureNoisePrint(); },
         {kCtrl | Qt::Key_N})),
    Item(kNoiseRobustMode, Menu::kInput, QT_TRANSLATE_NOOP("Menus", "Noise-&Robust Mode"), nullptr,
         [](MainPanel& p, WindowCommands*) { p.Controls().ToggleNoiseRobust(); }, {},
         [](const MainPanel& p) { return p.Controls().NoiseRobust(); }),
    // Help
    Item(kHelp, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "&Help..."), "F1",
         &InWindow<&WindowCommands::OpenHelp>, {Qt::Key_F1}),
    Item(kTipOfTheDay, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "&Tip of the Day..."), nullptr,
         &InWindow<&WindowCommands::ShowTip>),
    Item(kOnlineInformation, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "Online &Information..."),
         nullptr, &OnlinePage<kOnlineInformation>, {}, nullptr, nullptr, true),
    Item(kOnlineFaq, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "Online &FAQ..."), nullptr,
         &OnlinePage<kOnlineFaq>),
    Item(kOnlineForum, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "Online &User's Forum..."),
         nullptr, &OnlinePage<kOnlineForum>),
    Item(kOnlineUpdate, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "Online &Check Update..."),
         nullptr, &OnlinePage<kOnlineUpdate>),
    Item(kAbout, Menu::kHelp, QT_TRANSLATE_NOOP("Menus", "&About Orvantis Cantalo..."), nullptr,
         &InWindow<&WindowCommands::ShowAbout>, {}, nullptr, nullptr, true),
    // Keys and panel controls only.
    WithButton(KeysOnly(kRotateDisplay, [](MainPanel& p, WindowCommands*) { p.Controls().RotateDisplay(); },
             {Qt::Key_W})),
    WithButton(KeysOnly(kZoom1, &Zoom<1>, {kAlt | Qt::Key_0})),
    WithButton(KeysOnly(kZoom1 + 1, &Zoom<2>, {kAlt | Qt::Key_1})),
    WithButton(KeysOnly(kZoom1 + 2, &Zoom<4>, {kAlt | Qt::Key_2})),
    WithButton(KeysOnly(kZoom1 + 3, &Zoom<8>, {kAlt | Qt::Key_3})),
    WithButton(KeysOnly(kZoom1 + 4, &Zoom<16>, {kAlt | Qt::Key_4})),
    WithButton(KeysOnly(kZoom1 + 5, &Zoom<32>, {kAlt | Qt::Key_5})),
    WithButton(KeysOnly(kZoom64, &Zoom<64>, {kAlt | Qt::Key_6})),
    WithButton(KeysOnly(kManualOnset, [](MainPanel& p, WindowCommands*) { p.TriggerOnset(); }, {Qt::Key_T})),
    KeysOnly(kLevelUp, [](MainPanel& p, WindowCommands*) { p.Controls().StepInputLevel(+1); },
             {kCtrl | Qt::Key_Up}),
    KeysOnly(kLevelDown, [](MainPanel& p, WindowCommands*) { p.Controls().StepInputLevel(-1); },
             {kCtrl | Qt::Key_Down}),
    WithButton(KeysOnly(kOctaveUp, [](MainPanel& p, WindowCommands*) { p.Controls().StepOctave(+1); })),
    WithButton(KeysOnly(kOctaveDown, [](MainPanel& p, WindowCommands*) { p.Controls().StepOctave(-1); })),
};
// clang-format on

const CommandRange kInstruments = {
    kFirstInstrument,
    kFirstInstrument + gm::kPrograms - 1,
    [](MainPanel& p, WindowCommands*, int program) { p.Controls().ChooseInstrument(program); },
    [](const MainPanel& p, int program) { return p.Controls().Current().program == program; },
};

// The numbers are fixed while the list of names varies in length, so both functions must check the
// index against the list each time.
const CommandRange kPresetMenu = {
    kFirstPreset,
    kLastPreset,
    [](MainPanel& p, WindowCommands*, int index) {
        const QStringList& names = p.PresetFiles().Names();
        // With three names the valid indexes are 0 to 2; a command for index 3 does nothing,
        // though Run still reports it as handled.
        if (index < names.size())
            p.PresetFiles().Load(names[index]);
    },
    [](const MainPanel& p, int index) {
        const QStringList& names = p.PresetFiles().Names();
        // Compared by name rather than by a remembered position, so the mark stays with the
        // current preset when the list changes around it. If the current name is not in the list,
        // no item is marked.
        return index < names.size() && names[index] == p.PresetFiles().CurrentName();
    },
};

// These entries open something rather than select a state, so their test for a check mark is false
// throughout.
const CommandRange kRecentFiles = {
    kFirstRecentFile,
    kLastRecentFile,
    [](MainPanel& p, WindowCommands* window, int index) {
        // Index 0 is the file opened last, so the file behind a given number changes as the list
        // is reordered. The list is read when the command runs, not when a menu was built.
        const QStringList files = p.RecentFiles();
        if (window != nullptr && index < files.size())
            window->OpenAudioFileAt(files[index].toStdString());
    },
    [](const MainPanel&, int) { return false; },
};

// Run and IsChecked know only the ranges listed here, so a new range needs an entry. The first
// range holding a number wins, and ranges come before the table: numbers must not overlap between
// ranges, nor between a range and a row, or the later one could not be reached.
constexpr const CommandRange* kRanges[] = {&kInstruments, &kPresetMenu, &kRecentFiles};

} // namespace

// The titles are still the source texts, since QT_TRANSLATE_NOOP only marks a literal for the
// translation tools. Whoever shows them must translate them in the context "Menus". The span
// points into a static array and stays valid while the program runs.
std::span<const MenuTitle> MenuTitles()
{
    return kMenus;
}

std::span<const Command> Table()
{
    return kCommands;
}

// A linear search that stops at the first match, so of two rows with the same number the second
// would never be found. Numbers of the instrument, preset and recent file ranges have no row here
// and give null.
const Command* Find(int number)
{
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [number](const Command& c) { return c.number == number; });
    return found != std::end(kCommands) ? found : nullptr;
}

// The index in this range is the program number itself: kFirstInstrument + 40 chooses program 40,
// and the last number is the first plus gm::kPrograms less one.
const CommandRange& Instruments()
{
    return kInstruments;
}

const CommandRange& Presets()
{
    return kPresetMenu;
}

const CommandRange& RecentFiles()
{
    return kRecentFiles;
}

// The result tells whether the number is known, not whether anything happened. The enabled test is
// not consulted here, so a caller that wants a greyed command left alone has to ask IsEnabled
// first.
bool Run(int number, MainPanel& panel, WindowCommands* window)
{
    for (const CommandRange* range : kRanges) {
        if (range->Holds(number)) {
            // The function gets the distance from the start of the range: kFirstPreset + 2 arrives
            // as index 2 and loads the third name.
            range->run(panel, window, number - range->first);
            return true;
        }
    }
    const Command* command = Find(number);
    if (command == nullptr)
        return false;
    // Called without a null test, so every row must have a function to run; Item and KeysOnly both
    // require one.
    command->run(panel, window);
    return true;
}

bool IsEnabled(int number, const MainPanel& panel)
{
    const Command* command = Find(number);
    // The order of the tests matters, as each guards the next from a null pointer. A number
    // without a row counts as enabled, and that includes all the numbers of the ranges, which have
    // no enabled test of their own.
    return command == nullptr || command->enabled == nullptr || command->enabled(panel);
}

bool IsChecked(int number, const MainPanel& panel)
{
    // A number inside a range is settled here, whatever the answer, and the table is not searched
    // for it.
    for (const CommandRange* range : kRanges)
        if (range->Holds(number))
            return range->checked(panel, number - range->first);
    const Command* command = Find(number);
    // The default is the reverse of the one in IsEnabled: an unknown number, or a row without a
    // test, is not checked.
    return command != nullptr && command->checked != nullptr && command->checked(panel);
}

} // namespace cantalo::commands
