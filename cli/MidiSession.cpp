/*
 * Joins the capture store, the file exporter and the MIDI output under one lock: a report goes
 * through the output, which holds the store, and the exporter builds the take from that store.
 */
#include "cli/MidiSession.h"

namespace cantalo::convert {

MidiSession::MidiSession(MidiDevice* device, MessagePresenter& messages)
    : capture_(&messages), exporter_(capture_, &messages), output_(device, &capture_, &messages)
{}

void MidiSession::Start(const MidiOutput::Settings& settings)
{
    std::lock_guard lock(mutex_);
    settings_ = settings;
    output_.TakeSettings(settings);
    capture_.Start();
    exporter_.BuildPrefix(settings.program);
    if (settings.midiOutEnabled)
        output_.OpenDevice();
}

void MidiSession::Play(const NoteEvent& report)
{
    std::lock_guard lock(mutex_);
    output_.ApplyEvent(report);
}

void MidiSession::Silence()
{
    std::lock_guard lock(mutex_);
    // With MIDI output off, Start opened no device, so there is nothing to silence.
    if (settings_.midiOutEnabled)
        output_.Silence();
}

std::vector<std::uint8_t> MidiSession::BuildFile()
{
    std::lock_guard lock(mutex_);
    return exporter_.BuildFile();
}

} // namespace cantalo::convert
