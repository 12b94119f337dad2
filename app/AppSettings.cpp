/*
 * Reads each setting from one QSettings store on demand, caching nothing. Numbers and switches go
 * through Int and SetInt, a switch being stored as 0 or 1, while texts and the recent files go to
 * the store directly. A default is supplied while reading and is not written back, so a changed
 * default reaches users who never set that value.
 */
#include "app/AppSettings.h"

#include "app/InterfaceLanguage.h"

namespace cantalo {

namespace {

// QSettings takes the slash as the border between group and name, so this is the entry Preset in
// the group Settings. Renaming a key makes values already kept under the old name read as their
// defaults.
constexpr const char* kPresetKey = "Settings/Preset";
constexpr const char* kAutoSaveKey = "Settings/AutoSave";
constexpr const char* kLocaleKey = "Locale/LCID";
constexpr const char* kShowTipsKey = "Tips/ShowTips";
constexpr const char* kTipNumberKey = "Tips/Number";
constexpr const char* kNoiseRobustKey = "Settings/NoiseRobust";
constexpr const char* kPitchMethodKey = "Settings/PitchMethod";
constexpr const char* kRealTimeFilesKey = "Settings/PlayFilesInRealTime";
constexpr const char* kRecentFilesKey = "Files/Recent";

} // namespace

AppSettings::AppSettings()
    : store_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kCompany,
                                         kApplication))
{}

AppSettings::AppSettings(const QString& path)
    : store_(std::make_unique<QSettings>(path, QSettings::IniFormat))
{}

int AppSettings::Int(const char* key, int fallback) const
{
    bool ok = false;
    // An INI file gives its values back as text, so an entry may be no number at all: "12" yields
    // 12, while "abc" leaves ok false and yields the fallback.
    const int value = store_->value(key, fallback).toInt(&ok);
    return ok ? value : fallback;
}

void AppSettings::SetInt(const char* key, int value)
{
    store_->setValue(key, value);
}

QString AppSettings::Preset() const
{
    return store_->value(kPresetKey, QString()).toString();
}

void AppSettings::SetPreset(const QString& name)
{
    store_->setValue(kPresetKey, name);
}

bool AppSettings::AutoSave() const
{
    return Int(kAutoSaveKey, 0) != 0;
}

void AppSettings::SetAutoSave(bool on)
{
    SetInt(kAutoSaveKey, on ? 1 : 0);
}

int AppSettings::Locale() const
{
    return Int(kLocaleKey, InterfaceLanguage::kKorean);
}

void AppSettings::SetLocale(int lcid)
{
    SetInt(kLocaleKey, lcid);
}

bool AppSettings::ShowTips() const
{
    return Int(kShowTipsKey, 1) != 0;
}

void AppSettings::SetShowTips(bool on)
{
    SetInt(kShowTipsKey, on ? 1 : 0);
}

int AppSettings::TipNumber() const
{
    return Int(kTipNumberKey, 0);
}

void AppSettings::SetTipNumber(int number)
{
    SetInt(kTipNumberKey, number);
}

bool AppSettings::NoiseRobust() const
{
    return Int(kNoiseRobustKey, 0) != 0;
}

void AppSettings::SetNoiseRobust(bool on)
{
    SetInt(kNoiseRobustKey, on ? 1 : 0);
}

int AppSettings::PitchMethod() const
{
    const int method = Int(kPitchMethodKey, 0);
    // Checked on reading because SetPitchMethod stores whatever it is given: 2 stays 2, but 3 or
    // -1 becomes 0.
    return method >= 0 && method <= 2 ? method : 0;
}

void AppSettings::SetPitchMethod(int method)
{
    SetInt(kPitchMethodKey, method);
}

bool AppSettings::PlayFilesInRealTime() const
{
    return Int(kRealTimeFilesKey, 0) != 0;
}

void AppSettings::SetPlayFilesInRealTime(bool on)
{
    SetInt(kRealTimeFilesKey, on ? 1 : 0);
}

QStringList AppSettings::RecentFiles() const
{
    QStringList files = store_->value(kRecentFilesKey).toStringList();
    // Blank entries go before the cut, so that they take none of the places.
    files.removeAll(QString());
    return files.mid(0, kRecentFiles);
}

void AppSettings::AddRecentFile(const QString& path)
{
    QStringList files = RecentFiles();
    // Removing the path first moves a reopened file to the front instead of listing it twice. A
    // new path in front of eight others makes nine, and the cut drops the oldest.
    files.removeAll(path);
    files.prepend(path);
    store_->setValue(kRecentFilesKey, files.mid(0, kRecentFiles));
}

QString AppSettings::PlaybackMixer() const
{
    return store_->value(kPlaybackMixerKey, "pavucontrol --tab=1").toString();
}

QString AppSettings::RecordMixer() const
{
    return store_->value(kRecordMixerKey, "pavucontrol --tab=2").toString();
}

QString AppSettings::FileName() const
{
    return store_->fileName();
}

QString AppSettings::Site() const
{
    return store_->value("Help/Site", "https://orvantis.example/cantalo/").toString();
}

QString AppSettings::Manual() const
{
    return store_->value("Help/Manual").toString();
}

QString AppSettings::MixerCard() const
{
    return store_->value("Mixer/Card").toString();
}

void AppSettings::SetMixerCard(const QString& card)
{
    store_->setValue("Mixer/Card", card);
}

void AppSettings::Sync()
{
    // QSettings also takes in changes that another process has made to the same store here.
    store_->sync();
}

} // namespace cantalo
