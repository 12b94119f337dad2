#pragma once
// The handful of values the program keeps between runs, in the user's settings store under the
// company "Orvantis" and the application "Orvantis Cantalo 1.1" (on Linux an INI file in the
// user's configuration folder): which preset is current, whether it is saved automatically, the
// interface language, the Tip of the Day's state and the converter's noise-robust mode. A value
// that cannot be read gives its default; a failed write is ignored.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

namespace cantalo {

class AppSettings
{
public:
    static constexpr const char* kCompany = "Orvantis";
    static constexpr const char* kApplication = "Orvantis Cantalo 1.1";

    // The user's store.
    AppSettings();
    // A store in the INI file at path (tests).
    explicit AppSettings(const QString& path);

    QString Preset() const; // "Settings" / "Preset", empty by default
    void SetPreset(const QString& name);
    bool AutoSave() const; // "Settings" / "AutoSave", off by default
    void SetAutoSave(bool on);
    int Locale() const; // "Locale" / "LCID", 1042 by default
    void SetLocale(int lcid);
    bool ShowTips() const; // "Tips" / "ShowTips", on by default
    void SetShowTips(bool on);
    int TipNumber() const; // "Tips" / "Number", 0 by default
    void SetTipNumber(int number);
    bool NoiseRobust() const; // "Settings" / "NoiseRobust", off by default
    void SetNoiseRobust(bool on);
    // The converter's pitch method, 0..2, for live input and files alike ("Settings" /
    // "PitchMethod", 0 by default; a stored value out of range reads as 0).
    int PitchMethod() const;
    void SetPitchMethod(int method);
    // Audio files opened in the window are played in real time rather than converted as fast as
    // they go ("Settings" / "PlayFilesInRealTime", off by default).
    bool PlayFilesInRealTime() const;
    void SetPlayFilesInRealTime(bool on);
    // The audio files opened last, the latest first, at most kRecentFiles ("Files" / "Recent").
    static constexpr int kRecentFiles = 8;
    QStringList RecentFiles() const;
    void AddRecentFile(const QString& path);

    // The desktop's mixer program on its playback and its recording side, as command lines
    // ("Mixer" / "Playback", "Mixer" / "Record"; pavucontrol's tabs by default).
    QString PlaybackMixer() const;
    QString RecordMixer() const;
    // The product's web site, in front of the online pages' queries ("Help" / "Site"), and
    // the manual's file ("Help" / "Manual"; empty: the manual installed with the program).
    QString Site() const;
    QString Manual() const;
    // The sound card whose mixer the panel uses when several can record ("Mixer" / "Card").
    QString MixerCard() const;
    void SetMixerCard(const QString& card);

    // Where the settings are kept, for messages that name a setting to change.
    QString FileName() const;
    // The settings' names of the two mixer command lines.
    static constexpr const char* kPlaybackMixerKey = "Mixer/Playback";
    static constexpr const char* kRecordMixerKey = "Mixer/Record";

    // Writes what is pending to the store now.
    void Sync();

private:
    int Int(const char* key, int fallback) const;
    void SetInt(const char* key, int value);

    std::unique_ptr<QSettings> store_;
};

} // namespace cantalo
