/*
 * Opens one card's simple mixer and keeps a list of its active elements that can capture or whose
 * name marks them as a boost. An element's position in that list is the number which the reads,
 * writes and change notices use, so numbers hold only until the next Open or Close. Open also ties
 * alsa's element callback to the shared State. HandleEvents runs that callback, which collects the
 * changed numbers, and then hands them to the caller.
 */
#include "audio/AlsaMixerBackend.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cstdlib>

namespace cantalo {
namespace {

// Reads take this one channel for the whole element, so when another program sets left and right
// apart, only the left value is seen.
constexpr snd_mixer_selem_channel_id_t kFirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

struct ElementInfo
{
    // Belongs to the mixer and dangles once that is closed, so the list must be emptied with it.
    snd_mixer_elem_t* element = nullptr;
    bool captureVolume = false; // else playback volume, if any
    bool captureSwitch = false; // else playback switch, if any
};

// One of the three is enough: a source selector without volume or switch counts too. Cards and
// Open share this test, so a card is listed as able to record by the same measure that picks its
// elements.
bool HasCaptureSide(snd_mixer_elem_t* e)
{
    return snd_mixer_selem_has_capture_volume(e) || snd_mixer_selem_has_capture_switch(e) ||
           snd_mixer_selem_is_enum_capture(e);
}

// A boost element may live on the playback side.
bool IsBoost(const char* name)
{
    // The space is part of the match and case counts: "Mic Boost" is found, a plain "Boost" is
    // not.
    return std::string(name).find(" Boost") != std::string::npos;
}

} // namespace

// Alsa holds this object's address as callback data, so it must stay in place while a mixer is
// open.
struct AlsaMixerBackend::State
{
    snd_mixer_t* mixer = nullptr;
    std::vector<ElementInfo> elements;
    // Positions in `elements`, gathered until HandleEvents takes them. One number can appear more
    // than once.
    std::vector<int> changed;
    // Set when a watched element is removed, and kept until the next successful Open.
    bool gone = false;

    // Runs inside snd_mixer_handle_events, on the thread that called HandleEvents.
    static int OnElement(snd_mixer_elem_t* element, unsigned int mask)
    {
        auto* state = static_cast<State*>(snd_mixer_elem_get_callback_private(element));
        if (state == nullptr)
            return 0;
        // The remove mask has all bits set, so it is compared whole and before the value bit.
        // Tested the other way round, a removal would pass for a value change.
        if (mask == SND_CTL_EVENT_MASK_REMOVE) {
            state->gone = true;
            return 0;
        }
        if (mask & SND_CTL_EVENT_MASK_VALUE) {
            // Alsa reports the element's pointer while callers know only positions, hence the
            // search.
            for (std::size_t i = 0; i < state->elements.size(); ++i)
                if (state->elements[i].element == element)
                    state->changed.push_back(static_cast<int>(i));
        }
        return 0;
    }
};

AlsaMixerBackend::AlsaMixerBackend() : state_(std::make_unique<State>()) {}

AlsaMixerBackend::~AlsaMixerBackend()
{
    // The mixer is a plain alsa handle that State does not close by itself, and it must go while
    // the callback data still exists.
    Close();
}

// Opens each card's mixer for a moment through a handle of its own, so a mixer held by Open is
// left alone.
std::vector<MixerBackend::Card> AlsaMixerBackend::Cards()
{
    std::vector<Card> cards;
    int number = -1;
    // Starting from -1 gives the first card, and alsa sets -1 again after the last. Numbers may
    // have gaps: cards 0 and 2 become "hw:0" and "hw:2".
    while (snd_card_next(&number) == 0 && number >= 0) {
        Card card;
        card.id = "hw:" + std::to_string(number);
        char* name = nullptr;
        if (snd_card_get_name(number, &name) == 0 && name != nullptr) {
            card.name = name;
            // Alsa allocates the name with malloc and leaves it to the caller to free.
            std::free(name);
        }
        // A card can record when its mixer has a capture control.
        snd_mixer_t* mixer = nullptr;
        if (snd_mixer_open(&mixer, 0) == 0) {
            if (snd_mixer_attach(mixer, card.id.c_str()) == 0 &&
                snd_mixer_selem_register(mixer, nullptr, nullptr) == 0 &&
                snd_mixer_load(mixer) == 0) {
                for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e != nullptr;
                     e = snd_mixer_elem_next(e))
                    card.canCapture = card.canCapture || HasCaptureSide(e);
            }
            snd_mixer_close(mixer);
        }
        // A card whose mixer cannot be opened or loaded is listed all the same, just not marked as
        // able to capture.
        cards.push_back(std::move(card));
    }
    return cards;
}

// The earlier mixer is closed first, so after a failure none is open. `failedCall` is written only
// on failure.
bool AlsaMixerBackend::Open(const std::string& cardId, std::string& failedCall)
{
    Close();
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) != 0) {
        failedCall = "snd_mixer_open()";
        return false;
    }
    // Attach, register and load must run in this order, as elements exist only after the load. A
    // failed register is reported under the attach call's name.
    if (snd_mixer_attach(mixer, cardId.c_str()) != 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) != 0) {
        failedCall = "snd_mixer_attach()";
        snd_mixer_close(mixer);
        return false;
    }
    if (snd_mixer_load(mixer) != 0) {
        failedCall = "snd_mixer_load()";
        snd_mixer_close(mixer);
        return false;
    }
    // Stored only once all calls have succeeded; until then the error paths close the local
    // handle.
    state_->mixer = mixer;
    state_->gone = false;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer); e != nullptr;
         e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e))
            continue;
        const bool boost = IsBoost(snd_mixer_selem_get_name(e));
        if (!HasCaptureSide(e) && !boost)
            continue;
        ElementInfo info;
        info.element = e;
        // These two flags fix which side later reads and writes use. A boost without a capture
        // volume falls to its playback volume.
        info.captureVolume = snd_mixer_selem_has_capture_volume(e);
        info.captureSwitch = snd_mixer_selem_has_capture_switch(e);
        snd_mixer_elem_set_callback(e, &State::OnElement);
        snd_mixer_elem_set_callback_private(e, state_.get());
        state_->elements.push_back(info);
    }
    return true;
}

// Can be called with nothing open. Pending change numbers are dropped too, since they would point
// into the next mixer's list.
void AlsaMixerBackend::Close()
{
    if (state_->mixer != nullptr)
        snd_mixer_close(state_->mixer);
    state_->mixer = nullptr;
    state_->elements.clear();
    state_->changed.clear();
}

// Keeps the order of the internal list, so an index into the result is the element number for the
// other methods.
std::vector<MixerElement> AlsaMixerBackend::Elements()
{
    std::vector<MixerElement> elements;
    for (const ElementInfo& info : state_->elements) {
        snd_mixer_elem_t* e = info.element;
        MixerElement element;
        element.name = snd_mixer_selem_get_name(e);
        // Elements of one name differ by index: the second "Capture" has index 1 and becomes
        // "Capture 1".
        if (const unsigned index = snd_mixer_selem_get_index(e); index > 0)
            element.name += " " + std::to_string(index);
        if (info.captureVolume) {
            // A range that cannot be read counts as no volume, so no unset limits are offered as
            // usable.
            element.hasVolume = snd_mixer_selem_get_capture_volume_range(e, &element.minimum,
                                                                         &element.maximum) == 0;
        } else if (snd_mixer_selem_has_playback_volume(e)) {
            element.hasVolume = snd_mixer_selem_get_playback_volume_range(e, &element.minimum,
                                                                          &element.maximum) == 0;
        }
        element.hasSwitch = info.captureSwitch || snd_mixer_selem_has_playback_switch(e);
        if (snd_mixer_selem_is_enum_capture(e)) {
            const int count = snd_mixer_selem_get_enum_items(e);
            for (int i = 0; i < count; ++i) {
                // The zeroed buffer turns an unreadable name into an empty one. The entry is still
                // added, because positions here are the item numbers of ReadItem and WriteItem.
                char name[64] = {};
                snd_mixer_selem_get_enum_item_name(e, static_cast<unsigned>(i), sizeof name, name);
                element.items.emplace_back(name);
            }
        }
        elements.push_back(std::move(element));
    }
    return elements;
}

// The value is on the card's own scale, between the limits Elements gave. A number outside the
// list, such as -1 or one kept past Close, gives false and leaves `value` alone.
bool AlsaMixerBackend::ReadVolume(int element, long& value)
{
    if (element < 0 || element >= static_cast<int>(state_->elements.size()))
        return false;
    const ElementInfo& info = state_->elements[static_cast<std::size_t>(element)];
    return (info.captureVolume
                ? snd_mixer_selem_get_capture_volume(info.element, kFirstChannel, &value)
                : snd_mixer_selem_get_playback_volume(info.element, kFirstChannel, &value)) == 0;
}

// Sets all channels alike, so a left-right difference is lost. The value is passed on without
// clamping.
bool AlsaMixerBackend::WriteVolume(int element, long value)
{
    if (element < 0 || element >= static_cast<int>(state_->elements.size()))
        return false;
    const ElementInfo& info = state_->elements[static_cast<std::size_t>(element)];
    return (info.captureVolume ? snd_mixer_selem_set_capture_volume_all(info.element, value)
                               : snd_mixer_selem_set_playback_volume_all(info.element, value)) == 0;
}

bool AlsaMixerBackend::ReadSwitch(int element, bool& on)
{
    if (element < 0 || element >= static_cast<int>(state_->elements.size()))
        return false;
    const ElementInfo& info = state_->elements[static_cast<std::size_t>(element)];
    int value = 0;
    const int result =
        info.captureSwitch
            ? snd_mixer_selem_get_capture_switch(info.element, kFirstChannel, &value)
            : snd_mixer_selem_get_playback_switch(info.element, kFirstChannel, &value);
    // Written even when the read fails, so the result must be checked before `on` is used.
    on = value != 0;
    return result == 0;
}

bool AlsaMixerBackend::WriteSwitch(int element, bool on)
{
    if (element < 0 || element >= static_cast<int>(state_->elements.size()))
        return false;
    const ElementInfo& info = state_->elements[static_cast<std::size_t>(element)];
    return (info.captureSwitch ? snd_mixer_selem_set_capture_switch_all(info.element, on)
                               : snd_mixer_selem_set_playback_switch_all(info.element, on)) == 0;
}

bool AlsaMixerBackend::ReadItem(int element, int& item)
{
    if (element < 0 || element >= static_cast<int>(state_->elements.size()))
        return false;
    unsigned value = 0;
    const int result = snd_mixer_selem_get_enum_item(
        state_->elements[static_cast<std::size_t>(element)].element, kFirstChannel, &value);
    item = static_cast<int>(value);
    return result == 0;
}

bool AlsaMixerBackend::WriteItem(int element, int item)
{
    // A negative item would turn into a huge unsigned number in the cast below.
    if (element < 0 || element >= static_cast<int>(state_->elements.size()) || item < 0)
        return false;
    snd_mixer_elem_t* e = state_->elements[static_cast<std::size_t>(element)].element;
    bool ok = false;
    for (int channel = 0; channel <= SND_MIXER_SCHN_LAST; ++channel) {
        const auto id = static_cast<snd_mixer_selem_channel_id_t>(channel);
        // The first channel is tried even if it is not reported as a capture channel. The call
        // stands before `|| ok` so that it runs for each chosen channel, and one success is
        // enough.
        if (snd_mixer_selem_has_capture_channel(e, id) || channel == kFirstChannel)
            ok = snd_mixer_selem_set_enum_item(e, id, static_cast<unsigned>(item)) == 0 || ok;
    }
    return ok;
}

// Descriptors to watch for readiness, after which HandleEvents must run. They belong to the open
// mixer, so watching has to end before Close.
std::vector<int> AlsaMixerBackend::Descriptors()
{
    std::vector<int> descriptors;
    if (state_->mixer == nullptr)
        return descriptors;
    const int count = snd_mixer_poll_descriptors_count(state_->mixer);
    if (count <= 0)
        return descriptors;
    std::vector<pollfd> polls(static_cast<std::size_t>(count));
    const int filled =
        snd_mixer_poll_descriptors(state_->mixer, polls.data(), static_cast<unsigned>(count));
    for (int i = 0; i < filled; ++i)
        descriptors.push_back(polls[static_cast<std::size_t>(i)].fd);
    return descriptors;
}

// False means the mixer is lost or none is open. With a mixer open, `changed` is replaced even
// when the result is false.
bool AlsaMixerBackend::HandleEvents(std::vector<int>& changed)
{
    if (state_->mixer == nullptr)
        return false;
    const int result = snd_mixer_handle_events(state_->mixer);
    // The swap brings the caller's old numbers in here, and the clear keeps them from being
    // reported next time.
    changed.swap(state_->changed);
    state_->changed.clear();
    return result >= 0 && !state_->gone;
}

} // namespace cantalo
