#pragma once
// The preset files of the panel: the preset folder and its names, the current preset (shown in
// its text window and kept in the program settings), loading one into the controls, saving the
// controls' values as one, and saving the current one automatically after every change when the
// user wants that. Failures of a file are shown through the deferred messages and reported as
// false; nothing here throws. Window thread only.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

namespace cantalo {

class AppSettings;
class ConverterSession;
class DeferredMessages;
class PanelControls;
class PanelView;

class PresetSession : public QObject
{
    Q_OBJECT

public:
    PresetSession(PanelView& view, PanelControls& controls, const ConverterSession& session,
                  AppSettings& programSettings, DeferredMessages& deferred);

    // The folder (`folder`, or the program's preset folder when empty), its names, the
    // automatic saving and the current preset as the program settings have them. A stored
    // preset is then loaded: false when there was none or it did not load; one that did not load
    // shows why and is no longer current, so that no automatic save overwrites it.
    bool Start(const QString& folder);
    // Writes "Settings" / "Preset" and "Settings" / "AutoSave" into the program settings now.
    void StoreSettings();
    // Closing: a delayed save still pending is made.
    void Shutdown();

    // The names in the preset folder, read at start-up and again when the caller knows names
    // were added or removed.
    void List();
    const QStringList& Names() const { return names_; }
    const QString& Folder() const { return folder_; }
    const QString& CurrentName() const { return current_; }

    // Reads the preset file of that name and applies it, which makes it the current preset.
    // Nothing is applied when the file cannot be read or is no preset; a field out of range or
    // a broken relation between fields keeps the current value of those fields. A load writes
    // no preset file. False, after a message, when nothing was applied.
    bool Load(const QString& name);
    // Writes the controls' values as the preset of that name; an existing file is replaced only
    // by a complete one. False, after a message, for a name IsValidPresetName refuses or a file
    // that could not be written.
    bool Save(const QString& name);
    // The current preset; an empty name for none. False, and nothing changes, for a name that is
    // neither empty nor one IsValidPresetName accepts.
    bool SetCurrent(const QString& name);
    // Removes a preset's file; false when it could not (nothing is shown).
    bool Delete(const QString& name);
    // Gives a preset's file the new name in one step, replacing a preset of that name; false,
    // with both files as they were, when it could not.
    bool Rename(const QString& from, const QString& to);
    bool Exists(const QString& name) const;

    void SetAutoSave(bool on) { autoSave_ = on; }
    bool AutoSaveOn() const { return autoSave_; }
    // Saves the current preset when automatic saving is on, a preset is current and no preset
    // is being loaded.
    void SaveIfAutomatic();
    // The recording input changed by itself (the sound card's mixer): the current preset is
    // saved once, a second after the first of a burst of such changes, if automatic saving
    // still applies then. A preset load schedules nothing.
    void SaveSoon();
    bool DelayedSavePending() const { return delayedSave_.isActive(); }
    // How often a change asked for the automatic save (whether or not it then saved).
    int AutomaticSaves() const { return automaticSaves_; }

private:
    bool Automatic() const;
    void SaveDelayed();
    std::string ErrorPrefix(const QString& name) const;

    PanelView& view_;
    PanelControls& controls_;
    const ConverterSession& session_;
    AppSettings& programSettings_;
    DeferredMessages& deferred_;
    QString folder_;
    QStringList names_;
    QString current_;
    bool autoSave_ = false;
    bool loading_ = false; // a preset is being loaded: no automatic save
    QTimer delayedSave_;   // the one-second delayed save after recording input changes
    int automaticSaves_ = 0;
};

} // namespace cantalo
