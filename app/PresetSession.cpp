#include "app/PresetSession.h"

#include <QDir>

#include <filesystem>

#include "app/AppSettings.h"
#include "app/ConverterSession.h"
#include "app/DeferredMessages.h"
#include "app/PanelControls.h"
#include "app/PanelView.h"
#include "app/Preset.h"
#include "app/PresetFolder.h"
#include "app/PresetSettings.h"

namespace cantalo {

namespace {

// A burst of changes to the recording input is saved once, this long after the first.
constexpr int kDelayedSaveMs = 1000;

std::optional<std::filesystem::path> PathOf(const QString& folder, const QString& name)
{
    return PresetFilePath(folder.toStdString(), name.toStdString());
}

} // namespace

PresetSession::PresetSession(PanelView& view, PanelControls& controls,
                             const ConverterSession& session, AppSettings& programSettings,
                             DeferredMessages& deferred)
    : view_(view), controls_(controls), session_(session), programSettings_(programSettings),
      deferred_(deferred)
{
    delayedSave_.setSingleShot(true);
    delayedSave_.setInterval(kDelayedSaveMs);
    connect(&delayedSave_, &QTimer::timeout, this, &PresetSession::SaveDelayed);
}

bool PresetSession::Start(const QString& folder)
{
    folder_ = folder.isEmpty() ? PreparePresetFolder(QDir::currentPath()) : folder;
    List();
    autoSave_ = programSettings_.AutoSave();
    current_ = programSettings_.Preset();
    view_.SetPresetName(current_);
    if (current_.isEmpty())
        return false;
    // A successful load has applied everything itself.
    if (Load(current_))
        return true;
    // The defaults stay; the file that did not load is no longer current, so that no automatic
    // save replaces the user's preset with them.
    SetCurrent({});
    return false;
}

void PresetSession::StoreSettings()
{
    programSettings_.SetPreset(current_);
    programSettings_.SetAutoSave(autoSave_);
    programSettings_.Sync();
}

void PresetSession::Shutdown()
{
    // A change of the recording input in the last second is not lost.
    if (delayedSave_.isActive())
        SaveDelayed();
}

void PresetSession::List()
{
    names_ = PresetNames(folder_);
}

std::string PresetSession::ErrorPrefix(const QString& name) const
{
    const QString file =
        folder_ + '/' + name +
        QString::fromUtf8(kPresetExtension.data(), qsizetype(kPresetExtension.size()));
    return StringText(strings::kPresetPrefix) + file.toStdString() + "\n";
}

bool PresetSession::Load(const QString& name)
{
    // A change of the recording input not saved yet belongs to the preset current until now.
    if (delayedSave_.isActive())
        SaveDelayed();
    const auto path = PathOf(folder_, name);
    if (!path) {
        deferred_.ShowFileError(filecause::kBadPath, ErrorPrefix(name));
        return false;
    }
    Preset loaded = controls_.Current();
    if (!ReadPresetFile(*path, loaded, session_.DeviceCount(), &deferred_))
        return false;
    presets::CheckPresetRelations(loaded, controls_.Current(), *path, &deferred_);

    // Nothing from here on saves a preset, whatever it changes.
    loading_ = true;
    controls_.ApplyLoaded(loaded);
    SetCurrent(name);
    loading_ = false;
    return true;
}

bool PresetSession::Save(const QString& name)
{
    const auto path = PathOf(folder_, name);
    if (!path) {
        deferred_.ShowFileError(filecause::kBadPath, ErrorPrefix(name));
        return false;
    }
    return WritePresetFile(*path, controls_.Current(), &deferred_);
}

bool PresetSession::SetCurrent(const QString& name)
{
    if (!name.isEmpty() && !IsValidPresetName(name.toStdString()))
        return false;
    current_ = name;
    view_.SetPresetName(current_);
    return true;
}

bool PresetSession::Delete(const QString& name)
{
    const auto path = PathOf(folder_, name);
    std::error_code error;
    return path && std::filesystem::remove(*path, error) && !error;
}

bool PresetSession::Rename(const QString& from, const QString& to)
{
    const auto source = PathOf(folder_, from);
    const auto target = PathOf(folder_, to);
    if (!source || !target)
        return false;
    // One rename within the folder: either both names are as before or the file has its new
    // name; a preset it replaces is never lost half way.
    std::error_code error;
    std::filesystem::rename(*source, *target, error);
    return !error;
}

bool PresetSession::Exists(const QString& name) const
{
    const auto path = PathOf(folder_, name);
    std::error_code error;
    return path && std::filesystem::is_regular_file(*path, error);
}

bool PresetSession::Automatic() const
{
    return autoSave_ && !current_.isEmpty() && !loading_;
}

void PresetSession::SaveIfAutomatic()
{
    ++automaticSaves_;
    if (Automatic())
        Save(current_);
}

void PresetSession::SaveSoon()
{
    if (!delayedSave_.isActive() && Automatic())
        delayedSave_.start();
}

void PresetSession::SaveDelayed()
{
    // The preset may have been deleted, or automatic saving switched off, since the change:
    // SaveIfAutomatic asks again.
    delayedSave_.stop();
    SaveIfAutomatic();
}

} // namespace cantalo
