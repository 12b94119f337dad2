#include "ui/CommandMenus.h"

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app/Commands.h"
#include "app/GeneralMidi.h"
#include "app/MainPanel.h"

namespace cantalo::ui {

namespace {

QString Menus(const char* text)
{
    return QCoreApplication::translate("Menus", text);
}

} // namespace

CommandMenus::CommandMenus(QMainWindow& window, Run run)
    : QObject(&window), window_(window), run_(std::move(run))
{
    CreateMainMenu();
    CreateInstrumentMenu();
    CreateKeys();
}

QString CommandMenus::Label(const Item& item)
{
    // The accelerator after a tab is only shown; the keys are actions of their own.
    QString label = Menus(item.text);
    if (item.shown != nullptr)
        label += '\t' + QLatin1String(item.shown);
    return label;
}

QMenu* CommandMenus::Titled(QMenu* menu, const char* title)
{
    menu->setTitle(Menus(title));
    titles_.emplace_back(menu, title);
    return menu;
}

void CommandMenus::Translate()
{
    for (const auto& [menu, title] : titles_)
        menu->setTitle(Menus(title));
    for (const auto& [action, item] : texts_)
        action->setText(Label(item));
}

QAction* CommandMenus::AddItem(QMenu& menu, int command, const char* text, const char* shown,
                               bool checkable)
{
    const Item item{text, shown};
    QAction* action = menu.addAction(Label(item));
    texts_.emplace_back(action, item);
    action->setData(command);
    action->setCheckable(checkable);
    connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    items_[command] = action;
    return action;
}

void CommandMenus::CreateMainMenu()
{
    using namespace commands;
    QMenuBar* bar = window_.menuBar();
    QMenu* file = Titled(bar->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&File"));
    AddItem(*file, kExport, QT_TRANSLATE_NOOP("Menus", "&Export MIDI file..."), "Ctrl+E");
    file->addSeparator();
    AddItem(*file, kExit, QT_TRANSLATE_NOOP("Menus", "E&xit"));

    QMenu* control = Titled(bar->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&Control"));
    AddItem(*control, kMidiOut, QT_TRANSLATE_NOOP("Menus", "&MIDI Out"), "M", true);
    control->addSeparator();
    AddItem(*control, kTurnOn, QT_TRANSLATE_NOOP("Menus", "&On"), "O");
    AddItem(*control, kTurnOff, QT_TRANSLATE_NOOP("Menus", "O&ff"), "F");

    QMenu* view = Titled(bar->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&View"));
    AddItem(*view, kEnvelopeDisplay, QT_TRANSLATE_NOOP("Menus", "Volume &Envelope"), "W", true);
    AddItem(*view, kWaveformDisplay, QT_TRANSLATE_NOOP("Menus", "Sound &Waveform"), nullptr, true);
    AddItem(*view, kSpectrumDisplay, QT_TRANSLATE_NOOP("Menus", "Frequency &Spectrum"), nullptr,
            true);
    view->addSeparator();
    AddItem(*view, kZoomIn, QT_TRANSLATE_NOOP("Menus", "Zoom &In"), "+");
    AddItem(*view, kZoomOut, QT_TRANSLATE_NOOP("Menus", "Zoom &Out"), "-");
    AddItem(*view, kAutoZoom, QT_TRANSLATE_NOOP("Menus", "&Auto Scale"), "Z", true);

    QMenu* options = Titled(bar->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&Options"));
    QMenu* styles =
        Titled(options->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&Note Syllables Style"));
    const char* styleTexts[] = {
        QT_TRANSLATE_NOOP("Menus", "&Note Key (C D E F G A B)"),
        QT_TRANSLATE_NOOP("Menus", "&Deutsch Key (C D E F G A H)"),
        QT_TRANSLATE_NOOP("Menus", "&Solfeggio (Do Re Mi Fa Sol La Si)"),
        QT_TRANSLATE_NOOP("Menus", "Sol&fege (Do Re Mi Fa So La Ti)"),
        QT_TRANSLATE_NOOP("Menus", "&Japanese (Do Re Mi Fa Sol La Si)"),
        QT_TRANSLATE_NOOP("Menus", "Ja&panese (Ha Ni Ho He To I Ro)"),
        QT_TRANSLATE_NOOP("Menus", "&Korean (Do Re Mi Fa Sol La Si)"),
        QT_TRANSLATE_NOOP("Menus", "Ko&rean (Da La Ma Ba Sa Ga Na)"),
    };
    for (int i = 0; i < 8; ++i)
        AddItem(*styles, kFirstSyllableStyle + i, styleTexts[i], nullptr, true);
    QMenu* half = Titled(options->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&Half Note"));
    AddItem(*half, kAutoHalfNote, QT_TRANSLATE_NOOP("Menus", "&Auto Change"), "A", true);
    AddItem(*half, kFlatAlways, QT_TRANSLATE_NOOP("Menus", "Flat (&b) always"), "b", true);
    AddItem(*half, kSharpAlways, QT_TRANSLATE_NOOP("Menus", "Sharp (&#) always"), "#", true);
    options->addSeparator();
    AddItem(*options, kPitchBendEffect, QT_TRANSLATE_NOOP("Menus", "&Pitch Bend Effect"), "P",
            true);
    AddItem(*options, kVolumeEffect, QT_TRANSLATE_NOOP("Menus", "&Volume Change Effect"), "V",
            true);
    AddItem(*options, kBrightnessEffect, QT_TRANSLATE_NOOP("Menus", "B&rightness Effect"), "R",
            true);
    options->addSeparator();
    AddItem(*options, kPresetManagement, QT_TRANSLATE_NOOP("Menus", "Preset &Management..."));
    AddItem(*options, kPreference, QT_TRANSLATE_NOOP("Menus", "Pre&ference..."), "F7");

    QMenu* input = Titled(bar->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&Input"));
    AddItem(*input, kMicrophone, QT_TRANSLATE_NOOP("Menus", "&Microphone"), "Ctrl+M", true);
    AddItem(*input, kLineIn, QT_TRANSLATE_NOOP("Menus", "&Line-In"), "Ctrl+L", true);
    AddItem(*input, kVolumeControl, QT_TRANSLATE_NOOP("Menus", "&Volume Control..."), "Ctrl+V");
    AddItem(*input, kRecordControl, QT_TRANSLATE_NOOP("Menus", "&Record Control..."), "Ctrl+R");
    input->addSeparator();
    AddItem(*input, kMicBoost, QT_TRANSLATE_NOOP("Menus", "Microphone &Boost"), "Ctrl+B", true);
    input->addSeparator();
    AddItem(*input, kNoiseReduction, QT_TRANSLATE_NOOP("Menus", "&Noise Reduction"), "N", true);
    AddItem(*input, kCaptureNoisePrint, QT_TRANSLATE_NOOP("Menus", "&Capture Noise Print"),
            "Ctrl+N");
    AddItem(*input, kNoiseRobustMode, QT_TRANSLATE_NOOP("Menus", "Noise-&Robust Mode"), nullptr,
            true);

    QMenu* help = Titled(bar->addMenu(QString()), QT_TRANSLATE_NOOP("Menus", "&Help"));
    AddItem(*help, kHelp, QT_TRANSLATE_NOOP("Menus", "&Help..."), "F1");
    AddItem(*help, kTipOfTheDay, QT_TRANSLATE_NOOP("Menus", "&Tip of the Day..."));
    help->addSeparator();
    AddItem(*help, kOnlineInformation, QT_TRANSLATE_NOOP("Menus", "Online &Information..."));
    AddItem(*help, kOnlineFaq, QT_TRANSLATE_NOOP("Menus", "Online &FAQ..."));
    AddItem(*help, kOnlineForum, QT_TRANSLATE_NOOP("Menus", "Online &User's Forum..."));
    AddItem(*help, kOnlineUpdate, QT_TRANSLATE_NOOP("Menus", "Online &Check Update..."));
    help->addSeparator();
    AddItem(*help, kAbout, QT_TRANSLATE_NOOP("Menus", "&About Orvantis Cantalo..."));
}

void CommandMenus::CreateInstrumentMenu()
{
    instruments_ = new QMenu(&window_);
    for (int group = 0; group < gm::kGroups; ++group) {
        const std::string_view title = gm::GroupMenuText(group);
        QMenu* submenu = instruments_->addMenu(Menus(std::string(title).c_str()));
        for (int i = 0; i < gm::kProgramsPerGroup; ++i) {
            const int program = group * gm::kProgramsPerGroup + i;
            const int command = commands::kFirstInstrument + program;
            // Instrument names are kept in English, as in most music programs.
            QAction* action =
                submenu->addAction(QString::fromStdString(gm::ProgramMenuText(program)));
            action->setData(command);
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this, command] { run_(command); });
            items_[command] = action;
        }
    }
}

void CommandMenus::AddKey(int command, const QKeySequence& key)
{
    auto* action = new QAction(&window_);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    window_.addAction(action);
    keys_.emplace(command, action);
}

void CommandMenus::CreateKeys()
{
    using namespace commands;
    // "+", "-" and "#" are typed characters, whatever keys make them: the window takes them
    // from the text of its key events.
    for (int i = 0; i <= 6; ++i)
        AddKey(kZoom1 + i, QKeySequence(Qt::ALT | (Qt::Key_0 + i)));
    AddKey(kAutoHalfNote, QKeySequence(Qt::Key_A));
    AddKey(kFlatAlways, QKeySequence(Qt::Key_B));
    AddKey(kMicBoost, QKeySequence(Qt::CTRL | Qt::Key_B));
    AddKey(kExport, QKeySequence(Qt::CTRL | Qt::Key_E));
    AddKey(kTurnOff, QKeySequence(Qt::Key_F));
    AddKey(kLineIn, QKeySequence(Qt::CTRL | Qt::Key_L));
    AddKey(kMidiOut, QKeySequence(Qt::Key_M));
    AddKey(kMicrophone, QKeySequence(Qt::CTRL | Qt::Key_M));
    AddKey(kNoiseReduction, QKeySequence(Qt::Key_N));
    AddKey(kCaptureNoisePrint, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddKey(kTurnOn, QKeySequence(Qt::Key_O));
    AddKey(kPitchBendEffect, QKeySequence(Qt::Key_P));
    AddKey(kBrightnessEffect, QKeySequence(Qt::Key_R));
    AddKey(kRecordControl, QKeySequence(Qt::CTRL | Qt::Key_R));
    AddKey(kPresetManagement, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddKey(kManualOnset, QKeySequence(Qt::Key_T));
    AddKey(kVolumeEffect, QKeySequence(Qt::Key_V));
    AddKey(kVolumeControl, QKeySequence(Qt::CTRL | Qt::Key_V));
    AddKey(kLevelUp, QKeySequence(Qt::CTRL | Qt::Key_Up));
    AddKey(kLevelDown, QKeySequence(Qt::CTRL | Qt::Key_Down));
    AddKey(kHelp, QKeySequence(Qt::Key_F1));
    AddKey(kPreference, QKeySequence(Qt::Key_F7));
    AddKey(kRotateDisplay, QKeySequence(Qt::Key_W));
    AddKey(kAutoZoom, QKeySequence(Qt::Key_Z));
}

QAction* CommandMenus::MenuAction(int command) const
{
    const auto found = items_.find(command);
    return found != items_.end() ? found->second : nullptr;
}

std::vector<QAction*> CommandMenus::KeyActions(int command) const
{
    std::vector<QAction*> found;
    for (auto [it, end] = keys_.equal_range(command); it != end; ++it)
        found.push_back(it->second);
    return found;
}

QMenu* CommandMenus::PresetMenu(const MainPanel& panel)
{
    // The last one may still be closing, its click passed on to the text window: later.
    if (presets_ != nullptr)
        presets_->deleteLater();
    presets_ = new QMenu(&window_);
    const QStringList& names = panel.Presets();
    for (qsizetype i = 0; i < names.size() && i <= commands::kLastPreset - commands::kFirstPreset;
         ++i) {
        const int command = commands::kFirstPreset + static_cast<int>(i);
        // A name is shown as it is: an "&" in it marks no key.
        QAction* action = presets_->addAction(QString(names[i]).replace('&', "&&"));
        action->setData(command);
        action->setCheckable(true);
        action->setChecked(panel.IsCommandChecked(command));
        connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    }
    return presets_;
}

void CommandMenus::Refresh(const MainPanel& panel)
{
    for (const auto& [command, action] : items_) {
        action->setEnabled(panel.IsCommandEnabled(command));
        if (action->isCheckable())
            action->setChecked(panel.IsCommandChecked(command));
    }
    for (const auto& [command, action] : keys_)
        action->setEnabled(panel.IsCommandEnabled(command));
}

} // namespace cantalo::ui
