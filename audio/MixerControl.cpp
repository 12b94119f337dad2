/*
 * Turns a card's flat list of elements into two lines, playback and recording, and reads and
 * changes the recording inputs through them. Build makes the lines with their controls and fills
 * the controls' cached values through Read. The getters answer from that cache; the setters change
 * it and pass the control to Write. HandleChanges reads the controls of a reported element again
 * and then calls the change function. When the card goes, the lines are dropped and present_ turns
 * false until Reopen builds them again.
 */
#include "audio/MixerControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Messages.h"

namespace cantalo {
namespace {

constexpr char kMasterCapture[] = "Capture";
// The leading space belongs to the match: it is appended directly to a source's name, so "Mic"
// gives "Mic Boost".
constexpr char kBoostSuffix[] = " Boost";

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// "Mic" is tested first, so a name holding both words, such as "Mic/Line", counts as a microphone.
// The test is case-sensitive.
int SourceType(const std::string& name)
{
    if (Contains(name, "Mic"))
        return MixerControl::kMicrophoneSource;
    if (Contains(name, "Line"))
        return MixerControl::kLineSource;
    return MixerControl::kAnalogSource;
}

bool IsSelector(const MixerElement& e)
{
    return !e.items.empty();
}

} // namespace

// Items and values stay empty here. Build adds the items where a control has them, and Read sizes
// the values, so a control must be read once before its values are indexed.
MixerControl::Control MixerControl::MakeControl(Kind kind, std::vector<int> elements, long minimum,
                                                long maximum, bool isSwitch)
{
    Control control;
    control.kind = kind;
    control.elements = std::move(elements);
    control.minimum = minimum;
    control.maximum = maximum;
    control.isSwitch = isSwitch;
    return control;
}

namespace {} // namespace

// Each null return destroys the half-made mixer, whose destructor closes the backend. Close is
// therefore also called when no card was ever opened, and a backend must accept that.
std::unique_ptr<MixerControl> MixerControl::Create(MixerBackend& backend,
                                                   MessagePresenter* messages,
                                                   const ChooseCard& choose, ChangeCallback changed)
{
    std::vector<MixerBackend::Card> cards = backend.Cards();
    std::erase_if(cards, [](const MixerBackend::Card& c) { return !c.canCapture; });
    std::unique_ptr<MixerControl> mixer(new MixerControl(backend, messages, std::move(changed)));
    if (cards.empty()) {
        if (messages != nullptr)
            messages->ShowText(StringText(strings::kNoMixer), kMessageError);
        return nullptr;
    }
    int chosen = 0;
    // With a single card the function is not asked. Its answer is forced into range: with three
    // cards, -1 opens the first and 5 the last.
    if (cards.size() > 1 && choose)
        chosen = std::clamp(choose(cards), 0, static_cast<int>(cards.size()) - 1);
    mixer->cardId_ = cards[static_cast<std::size_t>(chosen)].id;
    if (!mixer->Build())
        return nullptr;
    return mixer;
}

MixerControl::MixerControl(MixerBackend& backend, MessagePresenter* messages,
                           ChangeCallback changed)
    : backend_(backend), messages_(messages), changed_(std::move(changed))
{}

MixerControl::~MixerControl()
{
    backend_.Close();
}

void MixerControl::ShowError(const std::string& call) const
{
    if (messages_ != nullptr)
        messages_->ShowText("ERROR: " + call + "   ", kMessageError);
}

// Builds everything anew from the card stored in cardId_, for Create and Reopen alike. present_
// stays false until the lines are complete, so a failed Open leaves an empty mixer.
bool MixerControl::Build()
{
    destinations_.clear();
    present_ = false;
    std::string failed;
    if (!backend_.Open(cardId_, failed)) {
        ShowError(failed);
        return false;
    }
    const std::vector<MixerElement> elements = backend_.Elements();
    // Answers the first element of that name, or -1, so elements with equal names all resolve to
    // the same one.
    const auto find = [&elements](const std::string& name) {
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (elements[i].name == name)
                return static_cast<int>(i);
        return -1;
    };

    Line playback;
    playback.type = kSpeakers;
    playback.name = "Playback";
    Line recording;
    recording.type = kWaveIn;
    recording.name = kMasterCapture;

    // The sources and how one of them is chosen.
    const auto selector = std::find_if(elements.begin(), elements.end(), IsSelector);
    std::vector<std::string> sourceNames;
    if (selector != elements.end()) {
        // The control keeps the element's index in the backend's list, which is what the read and
        // write calls take and what change notices report.
        Control mux = MakeControl(Kind::kMux, {static_cast<int>(selector - elements.begin())});
        mux.items = selector->items;
        sourceNames = selector->items;
        recording.controls.push_back(mux);
    } else {
        Control switches = MakeControl(Kind::kMixer, {});
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const MixerElement& e = elements[i];
            // The master switch and boost switches are not inputs of their own. Left in, they
            // would show up as sources, and choosing another source would switch them off.
            if (e.hasSwitch && e.name != kMasterCapture && !Contains(e.name, kBoostSuffix)) {
                switches.elements.push_back(static_cast<int>(i));
                switches.items.push_back(e.name);
                sourceNames.push_back(e.name);
            }
        }
        if (!switches.elements.empty())
            recording.controls.push_back(switches);
    }

    const int master = find(kMasterCapture);
    for (const std::string& name : sourceNames) {
        Line source;
        source.type = SourceType(name);
        source.name = name;
        const int own = find(name);
        // For a source "Line" without an element of that name, or with one that has no volume, the
        // "Capture" element is used if it has one. Several sources can so hold separate controls
        // for the same element. With -1 the source gets no volume control.
        const int volume = own >= 0 && elements[static_cast<std::size_t>(own)].hasVolume ? own
                           : master >= 0 && elements[static_cast<std::size_t>(master)].hasVolume
                               ? master
                               : -1;
        if (volume >= 0) {
            const MixerElement& e = elements[static_cast<std::size_t>(volume)];
            source.controls.push_back(MakeControl(Kind::kVolume, {volume}, e.minimum, e.maximum));
        }
        const std::string boost = name + kBoostSuffix;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const MixerElement& e = elements[i];
            // rfind with position 0 matches only at the start: "Mic Boost (+20dB)" belongs to
            // "Mic", while "Front Mic Boost" does not. An element with a switch takes the range 0
            // to 1, even if it also has a volume.
            if (e.name.rfind(boost, 0) == 0 && (e.hasSwitch || e.hasVolume))
                source.controls.push_back(MakeControl(Kind::kOnOff, {static_cast<int>(i)},
                                                      e.hasSwitch ? 0 : e.minimum,
                                                      e.hasSwitch ? 1 : e.maximum, e.hasSwitch));
        }
        recording.sources.push_back(std::move(source));
    }

    // The order is fixed: playback is destination 0 and recording is destination 1, the index that
    // GetRecordingSource and SetRecordingSource use.
    destinations_.push_back(std::move(playback));
    destinations_.push_back(std::move(recording));
    present_ = true;
    // The first reading gives every control its values; the getters index values[0] without
    // checking the size.
    for (Line& d : destinations_) {
        for (Control& c : d.controls)
            Read(c);
        for (Line& s : d.sources)
            for (Control& c : s.controls)
                Read(c);
    }
    return true;
}

void MixerControl::Read(Control& control)
{
    bool ok = true;
    // One slot per item for the two choosing kinds, otherwise a single one. All slots start at 0,
    // so the earlier choice does not linger.
    control.values.assign(
        control.kind == Kind::kMux || control.kind == Kind::kMixer ? control.items.size() : 1, 0);
    const auto element = [&control](std::size_t i) { return control.elements[i]; };
    switch (control.kind) {
    case Kind::kVolume:
        ok = backend_.ReadVolume(element(0), control.values[0]);
        break;
    case Kind::kOnOff:
        if (control.isSwitch) {
            bool on = false;
            ok = backend_.ReadSwitch(element(0), on);
            control.values[0] = on ? 1 : 0;
        } else {
            ok = backend_.ReadVolume(element(0), control.values[0]);
        }
        break;
    case Kind::kMux: {
        int item = -1;
        ok = backend_.ReadItem(element(0), item);
        // An item outside the list sets no slot, and GetRecordingSource then answers -1. With
        // three items, item 1 gives the values 0, 1, 0.
        if (ok && item >= 0 && item < static_cast<int>(control.values.size()))
            control.values[static_cast<std::size_t>(item)] = 1;
        break;
    }
    case Kind::kMixer:
        for (std::size_t i = 0; i < control.elements.size(); ++i) {
            bool on = false;
            // The read stands before "&& ok", so the remaining switches are still read after one
            // has failed, and a single message covers them all.
            ok = backend_.ReadSwitch(element(i), on) && ok;
            control.values[i] = on ? 1 : 0;
        }
        break;
    }
    if (!ok)
        ShowError("snd_mixer_selem_get()");
}

// Sends the cached values to the card, so callers change the cache first. Nothing is read back
// here; the card's own view arrives through HandleChanges.
void MixerControl::Write(const Control& control)
{
    bool ok = true;
    switch (control.kind) {
    case Kind::kVolume:
        ok = backend_.WriteVolume(control.elements[0], control.values[0]);
        break;
    case Kind::kOnOff:
        ok = control.isSwitch ? backend_.WriteSwitch(control.elements[0], control.values[0] != 0)
                              : backend_.WriteVolume(control.elements[0], control.values[0]);
        break;
    case Kind::kMux: {
        // The slot holding 1 gives the item's index. If no slot is set, nothing is written and no
        // error is shown.
        const auto chosen = std::find(control.values.begin(), control.values.end(), 1);
        if (chosen != control.values.end())
            ok = backend_.WriteItem(control.elements[0],
                                    static_cast<int>(chosen - control.values.begin()));
        break;
    }
    case Kind::kMixer:
        for (std::size_t i = 0; i < control.elements.size(); ++i)
            ok = backend_.WriteSwitch(control.elements[i], control.values[i] != 0) && ok;
        break;
    }
    if (!ok)
        ShowError("snd_mixer_selem_set()");
}

int MixerControl::GetDestinationCount() const
{
    return present_ ? static_cast<int>(destinations_.size()) : -1;
}

int MixerControl::GetSourceCount(int destination) const
{
    if (!present_ || destination < 0 || destination >= static_cast<int>(destinations_.size()))
        return -1;
    return static_cast<int>(destinations_[static_cast<std::size_t>(destination)].sources.size());
}

int MixerControl::GetDestinationType(int destination) const
{
    if (!present_ || destination < 0 || destination >= static_cast<int>(destinations_.size()))
        return -1;
    return destinations_[static_cast<std::size_t>(destination)].type;
}

const MixerControl::Line* MixerControl::Source(int destination, int source) const
{
    // GetSourceCount answers -1 for a bad destination or a missing card, so this one comparison
    // refuses those cases as well as a source past the end.
    if (source < 0 || source >= GetSourceCount(destination))
        return nullptr;
    return &destinations_[static_cast<std::size_t>(destination)]
                .sources[static_cast<std::size_t>(source)];
}

MixerControl::Line* MixerControl::Source(int destination, int source)
{
    // Casting const away is allowed because this overload runs on a non-const object; the checks
    // stay in one place.
    return const_cast<Line*>(std::as_const(*this).Source(destination, source));
}

int MixerControl::GetSourceType(int destination, int source) const
{
    const Line* line = Source(destination, source);
    return line != nullptr ? line->type : -1;
}

std::string MixerControl::GetSourceName(int destination, int source) const
{
    const Line* line = Source(destination, source);
    return line != nullptr ? line->name : std::string();
}

int MixerControl::GetSourceBoost(int destination, int source) const
{
    const Line* line = Source(destination, source);
    if (line == nullptr)
        return 0;
    // Walks backwards so that the last boost control decides, as in SetSourceBoost. For a boost of
    // steps 0 to 3, a value of 1 already counts as on.
    for (auto c = line->controls.rbegin(); c != line->controls.rend(); ++c)
        if (c->kind == Kind::kOnOff)
            return c->values[0] > c->minimum ? 1 : 2;
    return 0;
}

void MixerControl::SetSourceBoost(int destination, int source, bool on)
{
    Line* line = Source(destination, source);
    if (line == nullptr)
        return;
    for (auto c = line->controls.rbegin(); c != line->controls.rend(); ++c) {
        if (c->kind == Kind::kOnOff) {
            // Switching on takes the highest step: for steps 0 to 3 it writes 3, and switching off
            // writes 0.
            c->values[0] = on ? c->maximum : c->minimum;
            Write(*c);
            return;
        }
    }
}

double MixerControl::GetSourceVolume(int destination, int source) const
{
    const Line* line = Source(destination, source);
    if (line == nullptr)
        return -1.0;
    for (const Control& c : line->controls) {
        if (c.kind != Kind::kVolume)
            continue;
        // A control without a range is at its only value: full.
        if (c.maximum <= c.minimum)
            return 1.0;
        // The fraction is the place within the range: with a range of 0 to 31, the value 15 gives
        // about 0.484. The clamp covers values the card reports outside its own range.
        return std::clamp(static_cast<double>(c.values[0] - c.minimum) /
                              static_cast<double>(c.maximum - c.minimum),
                          0.0, 1.0);
    }
    return -1.0;
}

void MixerControl::SetSourceVolume(int destination, int source, double fraction)
{
    Line* line = Source(destination, source);
    if (line == nullptr)
        return;
    // NaN has to be caught first: clamp would let it through, and converting it to long is
    // undefined.
    fraction = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    for (Control& c : line->controls) {
        if (c.kind != Kind::kVolume)
            continue;
        const long range = std::max(c.maximum - c.minimum, 0L);
        // Rounds down to a step: for a range of 0 to 31, the fraction 0.5 gives 15.5 and so 15,
        // which reads back as about 0.484. Only 1.0 reaches the maximum.
        c.values[0] =
            c.minimum + static_cast<long>(std::floor(static_cast<double>(range) * fraction));
        Write(c);
        return;
    }
}

void MixerControl::StepSourceVolume(int destination, int source, int direction)
{
    Line* line = Source(destination, source);
    if (line == nullptr || direction == 0)
        return;
    for (Control& c : line->controls) {
        if (c.kind != Kind::kVolume)
            continue;
        // Starts from the cached value and stops at the ends: on a scale of 0 to 3, a step up from
        // 2 gives 3, and a further one stays at 3.
        c.values[0] = std::clamp(c.values[0] + (direction > 0 ? 1 : -1), c.minimum, c.maximum);
        Write(c);
        return;
    }
}

// Answers the control that chooses among the inputs, a selector before a set of switches. Build
// adds at most one of them, and none for a card with neither, hence the null.
const MixerControl::Control* MixerControl::RecordingControl() const
{
    if (!present_)
        return nullptr;
    for (const Line& d : destinations_) {
        if (d.type != kWaveIn)
            continue;
        for (Kind kind : {Kind::kMux, Kind::kMixer})
            for (const Control& c : d.controls)
                if (c.kind == kind)
                    return &c;
    }
    return nullptr;
}

int MixerControl::GetRecordingSource() const
{
    const Control* control = RecordingControl();
    if (control == nullptr)
        return -1;
    // Several switches may be on at once on a card that records from more than one input; the
    // first in item order is answered.
    const auto on =
        std::find_if(control->values.begin(), control->values.end(), [](long v) { return v != 0; });
    if (on == control->values.end())
        return -1;
    const std::string& item =
        control->items[static_cast<std::size_t>(on - control->values.begin())];
    // The item by its name among the sources (never past the last source).
    for (int s = 0; s < GetSourceCount(1); ++s)
        if (GetSourceName(1, s) == item)
            return s;
    return -1;
}

void MixerControl::SetRecordingSource(int source)
{
    // The const comes only from RecordingControl's signature; the control itself lies in this
    // non-const object's destinations_.
    auto* control = const_cast<Control*>(RecordingControl());
    if (control == nullptr || source < 0 || source >= static_cast<int>(control->values.size()))
        return;
    const std::string name = GetSourceName(1, source);
    const auto item = std::find(control->items.begin(), control->items.end(), name);
    // A source no item names changes nothing: the cached choice stays what the card has.
    if (item == control->items.end())
        return;
    // All slots are cleared before one is set, since Write expects a single choice for a selector.
    // With a set of switches, the zeros also turn the other inputs off.
    std::fill(control->values.begin(), control->values.end(), 0);
    control->values[static_cast<std::size_t>(item - control->items.begin())] = 1;
    Write(*control);
}

std::vector<int> MixerControl::Descriptors() const
{
    return present_ ? backend_.Descriptors() : std::vector<int>{};
}

// Meant to run when one of the descriptors is readable. The cache is brought up to date before the
// change function runs, so the function can ask the getters for the new state.
void MixerControl::HandleChanges()
{
    if (!present_)
        return;
    std::vector<int> changed;
    if (!backend_.HandleEvents(changed)) {
        // The card has gone: nothing of it is kept.
        destinations_.clear();
        // The state is cleared before the call, so the change function already finds no mixer. The
        // argument -1 stands for the mixer as a whole, not for an element.
        present_ = false;
        backend_.Close();
        if (changed_)
            changed_(-1);
        return;
    }
    for (int element : changed) {
        // Every control made of the element: the master capture volume serves several sources.
        bool found = false;
        // Controls sharing an element keep separate cached values. A setter changes only its own
        // source's copy, and the others catch up here when the card reports the element.
        const auto update = [&](Control& c) {
            if (std::find(c.elements.begin(), c.elements.end(), element) == c.elements.end())
                return;
            found = true;
            Read(c);
        };
        for (Line& d : destinations_) {
            for (Control& c : d.controls)
                update(c);
            for (Line& s : d.sources)
                for (Control& c : s.controls)
                    update(c);
        }
        // Called once per reported element, however many controls use it, and not at all for an
        // element that no control uses.
        if (found && changed_)
            changed_(element);
    }
}

// Answers true at once while the card is present. Otherwise the card is looked for by the id it
// was opened with, and no other card takes its place.
bool MixerControl::Reopen()
{
    if (present_)
        return true;
    const std::vector<MixerBackend::Card> cards = backend_.Cards();
    const bool back = std::any_of(cards.begin(), cards.end(),
                                  [this](const MixerBackend::Card& c) { return c.id == cardId_; });
    if (!back)
        return false;
    // Quietly: a card coming back is no news.
    MessagePresenter* messages = std::exchange(messages_, nullptr);
    // Build shows its errors through messages_, so the null pointer keeps a failed attempt silent.
    // The presenter is put back afterwards whether or not the build succeeded.
    const bool built = Build();
    messages_ = messages;
    if (built && changed_)
        changed_(-1);
    return built;
}

} // namespace cantalo
