#pragma once
// A sound card mixer from a table, for a machine without a sound card: cards, each with its
// elements and their values. Writes land in the table; Change and Unplug/Plug act as another
// program or the user would, and wake the descriptor the panel watches. Header-only; window
// thread only.

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/MixerBackend.h"

namespace cantalo::test {

class FakeMixer final : public MixerBackend
{
public:
    struct Element
    {
        MixerElement shape;
        long volume = 0;
        bool on = false;
        int item = 0;
    };
    struct FakeCard
    {
        Card card;
        std::vector<Element> elements;
        bool present = true;
    };

    explicit FakeMixer(std::vector<FakeCard> withCards = {})
        : cards(std::move(withCards)), wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {}
    ~FakeMixer() override { ::close(wake_); }
    FakeMixer(const FakeMixer&) = delete;
    FakeMixer& operator=(const FakeMixer&) = delete;

    // A card that records from a microphone, the line input or a CD input, chosen by a
    // selector, with one capture volume of 0 .. 255 and a microphone boost of four steps. It
    // starts as the panel's defaults: recording the CD input at level 0, no boost.
    static FakeCard TypicalCard(const std::string& id = "hw:0")
    {
        FakeCard c{{id, "Typical " + id, true}, {}};
        c.elements.push_back({{"Capture", true, 0, 255, true, {}}, 0, true});
        c.elements.push_back(
            {{"Capture Source", false, 0, 0, false, {"Mic", "Line", "CD"}}, 0, false, 2});
        c.elements.push_back({{"Mic Boost", true, 0, 3, false, {}}, 0});
        return c;
    }

    std::vector<FakeCard> cards;
    std::map<std::string, int> writes; // by element name
    int opens = 0;

    std::vector<Card> Cards() override
    {
        std::vector<Card> list;
        for (const FakeCard& c : cards)
            if (c.present)
                list.push_back(c.card);
        return list;
    }
    bool Open(const std::string& cardId, std::string& failedCall) override
    {
        open_ = nullptr;
        for (FakeCard& c : cards)
            if (c.card.id == cardId && c.present)
                open_ = &c;
        if (open_ == nullptr)
            failedCall = "snd_mixer_attach()";
        opens += open_ != nullptr;
        return open_ != nullptr;
    }
    void Close() override { open_ = nullptr; }
    std::vector<MixerElement> Elements() override
    {
        std::vector<MixerElement> list;
        if (open_ != nullptr)
            for (const Element& e : open_->elements)
                list.push_back(e.shape);
        return list;
    }
    bool ReadVolume(int element, long& value) override
    {
        Element* e = Find(element);
        if (e == nullptr || !e->shape.hasVolume)
            return false;
        value = e->volume;
        return true;
    }
    bool WriteVolume(int element, long value) override
    {
        Element* e = Find(element);
        if (e == nullptr || !e->shape.hasVolume)
            return false;
        e->volume = value;
        ++writes[e->shape.name];
        return true;
    }
    bool ReadSwitch(int element, bool& on) override
    {
        Element* e = Find(element);
        if (e == nullptr || !e->shape.hasSwitch)
            return false;
        on = e->on;
        return true;
    }
    bool WriteSwitch(int element, bool on) override
    {
        Element* e = Find(element);
        if (e == nullptr || !e->shape.hasSwitch)
            return false;
        e->on = on;
        ++writes[e->shape.name];
        return true;
    }
    bool ReadItem(int element, int& item) override
    {
        Element* e = Find(element);
        if (e == nullptr || e->shape.items.empty())
            return false;
        item = e->item;
        return true;
    }
    bool WriteItem(int element, int item) override
    {
        Element* e = Find(element);
        if (e == nullptr || e->shape.items.empty())
            return false;
        e->item = item;
        ++writes[e->shape.name];
        return true;
    }
    std::vector<int> Descriptors() override { return {wake_}; }
    bool HandleEvents(std::vector<int>& changed) override
    {
        std::uint64_t count = 0;
        (void)::read(wake_, &count, sizeof count);
        changed.swap(changed_);
        changed_.clear();
        return open_ != nullptr && open_->present;
    }

    // Another program changes an element of the open card: `change` edits it.
    template <typename Edit> void Change(const std::string& name, Edit change)
    {
        if (open_ == nullptr)
            return;
        for (std::size_t i = 0; i < open_->elements.size(); ++i) {
            if (open_->elements[i].shape.name == name) {
                change(open_->elements[i]);
                changed_.push_back(static_cast<int>(i));
            }
        }
        Wake();
    }
    // The card is unplugged, or plugged in again.
    void Unplug(const std::string& id)
    {
        for (FakeCard& c : cards)
            if (c.card.id == id)
                c.present = false;
        Wake();
    }
    void Plug(const std::string& id)
    {
        for (FakeCard& c : cards)
            if (c.card.id == id)
                c.present = true;
    }
    Element* Named(const std::string& name)
    {
        for (FakeCard& c : cards)
            for (Element& e : c.elements)
                if (e.shape.name == name)
                    return &e;
        return nullptr;
    }

private:
    Element* Find(int element)
    {
        if (open_ == nullptr || !open_->present || element < 0 ||
            element >= static_cast<int>(open_->elements.size()))
            return nullptr;
        return &open_->elements[static_cast<std::size_t>(element)];
    }
    void Wake()
    {
        const std::uint64_t one = 1;
        (void)::write(wake_, &one, sizeof one);
    }

    int wake_;
    FakeCard* open_ = nullptr;
    std::vector<int> changed_;
};

} // namespace cantalo::test
