// How long orcantalo-live takes from sound to MIDI, and what it costs, measured from outside:
// under a JACK server of its own with the dummy driver (256 frames a period at 44100 Hz), a JACK
// client of this program plays tone bursts of varied pitch into orcantalo-live's input and
// reads its virtual MIDI port, both on JACK's frame clock.
//
// For each burst the latency is the frame time at which its note on arrives minus the frame time
// at which the block that decided the note was complete. Which block that is comes from
// converting the same sound offline with orcantalo-convert --trace: the engine is deterministic,
// so once the offline blocks are laid on the live program's block grid (found as the offset at
// which every pitch bend the live program sent equals the offline one, block for block), the
// offline trace names the live program's blocks. The delay from a burst's start to its deciding
// block is the algorithmic delay, reported apart. Over 60 s of the run the program's processor
// time is read from /proc, thread by thread, and at its end its peak resident memory.
//
// A loaded machine makes JACK skip periods: the live program then loses a period of input, or
// hears one of silence, and from there its blocks lie on another offline trace's grid. The bends
// are laid again after each such break, stretch by stretch; where none can be laid unambiguously
// the program says why and reports the processor and memory figures alone.
//
// Usage: orc_live_latency [--bursts N] [--period FRAMES] [--report FILE] [--live PATH]
//                         [--convert PATH]
// (--live and --convert measure other builds of the two programs.)
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/JackServer.h"
#include "tests/support/SoundFile.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kBlock = 2048;
constexpr unsigned kDefaultPeriod = 256;
constexpr int kLeadSamples = kRate;             // silence before the first burst
constexpr int kBurstSamples = kRate * 35 / 100; // 0.35 s of tone
constexpr int kGapSamples = kRate * 35 / 100;   // 0.35 s of silence after it
constexpr double kCpuWindowSeconds = 60.0;
// Bends that must agree, in a row, to lay the offline blocks on the live ones again, and how long
// after its block ended a bend may come then.
constexpr std::size_t kConfirmBends = 6;
constexpr double kMaxLatencyFrames = 2.0 * kBlock;

double Ms(double frames)
{
    return 1000.0 * frames / kRate;
}

// The sound: silence, then bursts of harmonic tones at random notes, each fading in and out
// over 5 ms, with silence between them.
struct Signal
{
    // 16-bit values, played as value / 32768, which the live input turns back into the same
    // values: the live program and the offline converter hear the same samples.
    std::vector<short> samples;
    std::vector<int> burstStarts; // sample index of each burst
    std::vector<int> burstNotes;
};

Signal MakeSignal(int bursts)
{
    Signal s;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> note(48, 84);
    s.samples.assign(kLeadSamples, 0);
    const int fade = kRate / 200;
    for (int b = 0; b < bursts; ++b) {
        const int n = note(rng);
        s.burstStarts.push_back(static_cast<int>(s.samples.size()));
        s.burstNotes.push_back(n);
        const double f = 440.0 * std::pow(2.0, (n - 69) / 12.0);
        for (int i = 0; i < kBurstSamples; ++i) {
            const double envelope = std::min({1.0, static_cast<double>(i) / fade,
                                              static_cast<double>(kBurstSamples - i) / fade});
            double x = 0.0;
            for (int h = 1; h <= 5; ++h)
                x += 0.3 / h * std::sin(2.0 * M_PI * f * h * i / kRate);
            s.samples.push_back(static_cast<short>(std::lround(32767.0 * 0.6 * envelope * x)));
        }
        s.samples.insert(s.samples.end(), kGapSamples, 0);
    }
    return s;
}

// The JACK client of the measurement: plays the signal once it is armed, from the start of a
// period, and keeps every MIDI event it receives with its frame time.
class Probe
{
public:
    struct Event
    {
        jack_nframes_t frame;
        std::uint8_t bytes[3];
        std::uint8_t size;
    };

    // One period this client played: the frame time of its start and the signal's sample index
    // at that frame. A period the server skipped for this client shows as a gap between them.
    struct Played
    {
        jack_nframes_t frame;
        std::size_t sample;
    };

    Probe(const Signal& signal, unsigned period) : signal_(signal), period_(period)
    {
        played_.resize(signal.samples.size() / period + 2);
        client_ = jack_client_open("orc-latency", JackNoStartServer, nullptr);
        if (!client_)
            return;
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        in_ = jack_port_register(client_, "midi_in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        events_ = jack_ringbuffer_create(sizeof(Event) * 65536);
        jack_set_process_callback(client_, &Probe::Process, this);
        jack_set_xrun_callback(client_, &Probe::Xrun, this);
        ok_ = out_ && in_ && events_ && jack_activate(client_) == 0;
    }
    ~Probe()
    {
        if (client_) {
            jack_deactivate(client_);
            jack_client_close(client_);
        }
        if (events_)
            jack_ringbuffer_free(events_);
    }

    bool Ok() const { return ok_; }
    bool Connect(const std::string& from, const std::string& to)
    {
        const int result = jack_connect(client_, from.c_str(), to.c_str());
        return result == 0 || result == EEXIST;
    }
    std::string Out() const { return jack_port_name(out_); }
    std::string MidiIn() const { return jack_port_name(in_); }
    std::vector<std::string> Ports(const char* pattern, const char* type, unsigned long flags)
    {
        std::vector<std::string> names;
        if (const char** ports = jack_get_ports(client_, pattern, type, flags)) {
            for (const char** p = ports; *p; ++p)
                names.emplace_back(*p);
            jack_free(ports);
        }
        return names;
    }

    void Arm() { armed_ = true; }
    bool Done() const { return done_; }
    // The frame time of the signal's first sample; valid once playing began.
    jack_nframes_t StartFrame() const { return startFrame_; }
    // The frame time at which sample `index` of the signal was played (or would have been, for
    // the index just after its end); valid once Done.
    double FrameOfSample(std::size_t index) const
    {
        const std::size_t count = std::max<std::size_t>(playedCount_.load(), 1);
        // The last period that started at or before the sample.
        const auto after =
            std::upper_bound(played_.begin() + 1, played_.begin() + count, index,
                             [](std::size_t i, const Played& p) { return i < p.sample; });
        const Played& p = *(after - 1);
        return static_cast<double>(p.frame) + static_cast<double>(index) -
               static_cast<double>(p.sample);
    }
    // Periods in which the server ran this client late or not at all while it played.
    int MissedPeriods() const
    {
        int missed = 0;
        for (std::size_t i = 1; i < playedCount_.load(); ++i)
            missed += static_cast<int>((played_[i].frame - played_[i - 1].frame) / period_) - 1;
        return missed;
    }
    // Overruns the server reported while this client was open.
    int Xruns() const { return xruns_.load(); }
    std::vector<Event> TakeEvents()
    {
        std::vector<Event> events;
        Event e;
        while (jack_ringbuffer_read_space(events_) >= sizeof e) {
            jack_ringbuffer_read(events_, reinterpret_cast<char*>(&e), sizeof e);
            events.push_back(e);
        }
        return events;
    }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        static_cast<Probe*>(self)->Cycle(frames);
        return 0;
    }
    static int Xrun(void* self)
    {
        ++static_cast<Probe*>(self)->xruns_;
        return 0;
    }

    void Cycle(jack_nframes_t frames)
    {
        const jack_nframes_t cycleStart = jack_last_frame_time(client_);
        auto* out = static_cast<float*>(jack_port_get_buffer(out_, frames));
        std::fill(out, out + frames, 0.0f);
        if (armed_ && !done_) {
            if (!playing_) {
                playing_ = true;
                startFrame_ = cycleStart;
            }
            const std::size_t index = playedCount_.load(std::memory_order_relaxed);
            if (index < played_.size()) {
                played_[index] = {cycleStart, position_};
                playedCount_.store(index + 1, std::memory_order_release);
            }
            const std::size_t left = signal_.samples.size() - position_;
            const std::size_t take = std::min<std::size_t>(frames, left);
            for (std::size_t i = 0; i < take; ++i)
                out[i] = signal_.samples[position_ + i] / 32768.0f;
            position_ += take;
            if (position_ == signal_.samples.size())
                done_ = true;
        }
        void* midi = jack_port_get_buffer(in_, frames);
        const jack_nframes_t count = jack_midi_get_event_count(midi);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, midi, i) != 0)
                continue;
            Event e{cycleStart + event.time,
                    {0, 0, 0},
                    static_cast<std::uint8_t>(std::min<std::size_t>(event.size, 3))};
            std::memcpy(e.bytes, event.buffer, e.size);
            if (jack_ringbuffer_write_space(events_) >= sizeof e)
                jack_ringbuffer_write(events_, reinterpret_cast<const char*>(&e), sizeof e);
        }
    }

    const Signal& signal_;
    unsigned period_;
    jack_client_t* client_ = nullptr;
    jack_port_t* out_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_ringbuffer_t* events_ = nullptr;
    bool ok_ = false;
    std::atomic<bool> armed_{false};
    std::atomic<bool> done_{false};
    std::atomic<jack_nframes_t> startFrame_{0};
    std::vector<Played> played_; // filled by the process thread while it plays
    std::atomic<std::size_t> playedCount_{0};
    std::atomic<int> xruns_{0};
    bool playing_ = false;     // the process thread's
    std::size_t position_ = 0; // the process thread's
};

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& errors)
{
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Processor seconds of each thread of a process, as the scheduler counts them to the nanosecond
// (schedstat; the tick counts of stat miss most of a thread that wakes briefly and often), and
// whether the thread runs under a real-time policy (JACK's client threads do).
struct ThreadTime
{
    double seconds = 0.0;
    bool realtime = false;
};

std::map<int, ThreadTime> ThreadTimes(pid_t pid)
{
    std::map<int, ThreadTime> threads;
    std::error_code error;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        // Fields from the third (state) on: 14 and 15 are the user and system ticks, 41 the
        // scheduling policy.
        std::istringstream fields(text.substr(close + 2));
        std::vector<std::string> field(3);
        for (std::string f; fields >> f;)
            field.push_back(f);
        if (field.size() <= 41)
            continue;
        ThreadTime& t = threads[std::stoi(task.path().filename().string())];
        unsigned long long nanoseconds = 0;
        if (std::ifstream schedstat(task.path() / "schedstat"); schedstat >> nanoseconds)
            t.seconds = 1e-9 * static_cast<double>(nanoseconds);
        else
            t.seconds = static_cast<double>(std::stoull(field[14]) + std::stoull(field[15])) /
                        static_cast<double>(sysconf(_SC_CLK_TCK));
        const int policy = std::stoi(field[41]);
        t.realtime = policy == SCHED_FIFO || policy == SCHED_RR;
    }
    return threads;
}

// A process's resident memory in megabytes: its peak (VmHWM) and, now, how much of it is
// shared memory (JACK's segment, which every JACK client maps) and how much its own.
struct Memory
{
    double peak = 0.0;
    double shared = 0.0;
    double own = 0.0; // anonymous and file-backed
};

Memory MemoryOf(pid_t pid)
{
    Memory m;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        const auto value = [&line] { return std::stod(line.substr(line.find(':') + 1)) / 1024.0; };
        if (line.rfind("VmHWM:", 0) == 0)
            m.peak = value();
        else if (line.rfind("RssShmem:", 0) == 0)
            m.shared = value();
        else if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssFile:", 0) == 0)
            m.own += value();
    }
    return m;
}

struct TraceBlock
{
    int kind, note, volume, bendLsb, bendMsb;
};

std::vector<TraceBlock> ReadTrace(const fs::path& path)
{
    std::vector<TraceBlock> blocks;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        TraceBlock b{};
        long long index = 0;
        if (std::sscanf(line.c_str(), "%lld,%d,%d,%d,%d,%d", &index, &b.kind, &b.note, &b.volume,
                        &b.bendLsb, &b.bendMsb) == 6)
            blocks.push_back(b);
    }
    return blocks;
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const double at = p * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(std::floor(at));
    const auto high = static_cast<std::size_t>(std::ceil(at));
    return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
}

std::string Row(const char* what, const std::vector<double>& ms)
{
    char line[200];
    std::snprintf(line, sizeof line, "| %s | %zu | %.2f | %.2f | %.2f | %.2f |", what, ms.size(),
                  Percentile(ms, 0.0), Percentile(ms, 0.5), Percentile(ms, 0.95),
                  ms.empty() ? NAN : *std::max_element(ms.begin(), ms.end()));
    return line;
}

int Fail(const std::string& text)
{
    std::fprintf(stderr, "orc_live_latency: %s\n", text.c_str());
    return 1;
}

} // namespace

// Where a live pitch bend lies on the offline traces: which trace (lead) and which block.
struct Placed
{
    int trace = -1; // -1: not laid
    int block = 0;
};

bool SameBend(const Probe::Event& bend, const TraceBlock& block)
{
    return bend.bytes[1] == block.bendLsb && bend.bytes[2] == block.bendMsb;
}

// Lays the live bends on the offline traces' sounding blocks. Without lost periods one trace
// takes every bend, one for one. After a break the next kConfirmBends bends must match one
// trace's run of sounding blocks, ended shortly before the first of them came, and no other; a
// bend that cannot be laid so stays unlaid. Returns the number of stretches.
int PlaceBends(const std::vector<const Probe::Event*>& bends,
               const std::vector<std::vector<TraceBlock>>& traces,
               const std::vector<std::vector<int>>& soundingOf,
               const std::function<double(int, int)>& blockEnd, std::vector<Placed>& placed)
{
    placed.assign(bends.size(), Placed{});
    int stretches = 0;
    int trace = -1;
    std::size_t next = 0; // the place in the trace's sounding blocks of the next bend
    for (std::size_t b = 0; b < bends.size(); ++b) {
        if (trace >= 0 && next < soundingOf[trace].size() &&
            SameBend(*bends[b], traces[trace][soundingOf[trace][next]])) {
            placed[b] = {trace, soundingOf[trace][next++]};
            continue;
        }
        int found = 0;
        for (int i = 0; i < static_cast<int>(traces.size()); ++i) {
            const std::vector<int>& sounding = soundingOf[i];
            for (std::size_t p = 0; p < sounding.size(); ++p) {
                const double latency = bends[b]->frame - blockEnd(i, sounding[p]);
                if (latency < 0.0 || latency > kMaxLatencyFrames)
                    continue;
                bool agree = true;
                for (std::size_t c = 0; c < kConfirmBends && agree; ++c)
                    agree = b + c < bends.size() && p + c < sounding.size() &&
                            SameBend(*bends[b + c], traces[i][sounding[p + c]]);
                if (agree && found++ == 0) {
                    trace = i;
                    next = p;
                }
            }
        }
        if (found != 1) {
            trace = -1;
            continue;
        }
        ++stretches;
        placed[b] = {trace, soundingOf[trace][next++]};
    }
    return stretches;
}

int main(int argc, char** argv)
{
    int bursts = 200;
    unsigned period = kDefaultPeriod;
    std::string reportPath;
    std::string livePath = ORC_LIVE_PATH;
    std::string convertPath = ORC_CONVERT_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--bursts") == 0)
            bursts = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--period") == 0)
            period = static_cast<unsigned>(std::clamp(std::atoi(argv[i + 1]), 16, 8192));
        else if (std::strcmp(argv[i], "--report") == 0)
            reportPath = argv[i + 1];
        else if (std::strcmp(argv[i], "--live") == 0)
            livePath = argv[i + 1];
        else if (std::strcmp(argv[i], "--convert") == 0)
            convertPath = argv[i + 1];
    }
    const fs::path work =
        fs::temp_directory_path() / ("orc-live-latency-" + std::to_string(getpid()));
    fs::create_directories(work);

    // Real-time scheduling, as a studio runs JACK: without it a client that misses a period
    // loses its samples of it, and the live program hears a sound the offline one does not.
    cantalo::test::JackServer server({.sampleRate = kRate, .period = period, .realtime = true});
    if (!server.IsRunning())
        return Fail("jackd did not start: " + server.Error());
    const Signal signal = MakeSignal(bursts);
    Probe probe(signal, period);
    if (!probe.Ok())
        return Fail("the probe's JACK client did not open");

    // orcantalo-live, playing on its virtual port.
    const std::string errors = (work / "live-errors.txt").string();
    const pid_t live = Spawn({livePath, "--quiet", "--input", "jack"}, errors);
    if (live <= 0)
        return Fail("cannot start orcantalo-live");
    std::vector<std::string> midiPorts;
    std::vector<std::string> audioPorts;
    for (int tries = 0; tries < 500 && (midiPorts.empty() || audioPorts.empty()); ++tries) {
        std::this_thread::sleep_for(20ms);
        midiPorts = probe.Ports("^Orvantis Cantalo:", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput);
        audioPorts = probe.Ports("^orcantalo:", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput);
    }
    if (midiPorts.empty() || audioPorts.empty())
        return Fail("orcantalo-live's ports did not appear");
    // The ports show before their clients are active; connecting may take a few tries.
    bool connected = false;
    for (int tries = 0; tries < 100 && !connected; ++tries) {
        connected = probe.Connect(probe.Out(), audioPorts[0]) &&
                    probe.Connect(midiPorts[0], probe.MidiIn());
        if (!connected)
            std::this_thread::sleep_for(50ms);
    }
    if (!connected)
        return Fail("cannot connect to orcantalo-live");
    std::this_thread::sleep_for(1s);
    probe.TakeEvents(); // the set-up

    probe.Arm();
    // Processor time over a window of the run, thread by thread, and the peak memory before it
    // ends.
    const auto armed = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(5s);
    const auto threadsBefore = ThreadTimes(live);
    const auto cpuStart = std::chrono::steady_clock::now();
    const double signalSeconds = static_cast<double>(signal.samples.size()) / kRate;
    const double window = std::min(kCpuWindowSeconds, signalSeconds - 6.0);
    std::this_thread::sleep_for(std::chrono::duration<double>(std::max(1.0, window)));
    const auto threadsAfter = ThreadTimes(live);
    const double cpuSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - cpuStart).count();
    double cpuUsed = 0.0;
    double cpuRealtime = 0.0;
    std::vector<double> others; // the other threads' seconds, largest first
    for (const auto& [tid, after] : threadsAfter) {
        const auto before = threadsBefore.find(tid);
        const double used =
            after.seconds - (before == threadsBefore.end() ? 0.0 : before->second.seconds);
        cpuUsed += used;
        if (after.realtime)
            cpuRealtime += used;
        else
            others.push_back(used);
    }
    std::sort(others.rbegin(), others.rend());
    while (!probe.Done() && std::chrono::steady_clock::now() - armed <
                                std::chrono::duration<double>(signalSeconds + 30.0))
        std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(1s);
    const Memory memory = MemoryOf(live);
    kill(live, SIGINT);
    int status = 0;
    waitpid(live, &status, 0);
    const std::vector<Probe::Event> events = probe.TakeEvents();
    const jack_nframes_t start = probe.StartFrame();

    // The same sound offline, with 0 to 7 periods of silence in front (fewer for periods above
    // 256 frames): one of them lays the offline blocks on the live program's block grid.
    const unsigned step = std::min<unsigned>(period, kBlock);
    std::vector<std::vector<TraceBlock>> traces;
    std::vector<unsigned> leads;
    for (unsigned lead = 0; lead < kBlock; lead += step) {
        std::vector<short> samples(lead, 0);
        samples.insert(samples.end(), signal.samples.begin(), signal.samples.end());
        const fs::path wav = work / ("signal-" + std::to_string(lead) + ".wav");
        const fs::path trace = work / ("trace-" + std::to_string(lead) + ".csv");
        cantalo::test::WriteSoundFile(wav, samples, kRate);
        int convertStatus = 0;
        const pid_t convert =
            Spawn({convertPath, wav.string(), "--trace", trace.string(), "--quiet"},
                  (work / "convert-errors.txt").string());
        waitpid(convert, &convertStatus, 0);
        traces.push_back(ReadTrace(trace));
        leads.push_back(lead);
    }

    // The live program's bends after the start, laid on the offline traces' sounding blocks.
    std::vector<const Probe::Event*> bends;
    for (const Probe::Event& e : events)
        if (e.size == 3 && (e.bytes[0] & 0xF0) == 0xE0 && e.frame >= start)
            bends.push_back(&e);
    std::vector<std::vector<int>> soundingOf(traces.size());
    for (std::size_t i = 0; i < traces.size(); ++i)
        for (int k = 0; k < static_cast<int>(traces[i].size()); ++k)
            if (traces[i][k].volume > 0 && traces[i][k].note > 0)
                soundingOf[i].push_back(k);
    // The end of block k of trace i is the frame at which the sample after it was played.
    const auto blockEnd = [&](int i, int k) {
        const long long sample = static_cast<long long>(kBlock) * (k + 1) - leads[i];
        return sample < 0 ? static_cast<double>(start) + static_cast<double>(sample)
                          : probe.FrameOfSample(static_cast<std::size_t>(sample));
    };
    std::vector<Placed> placed;
    const int stretches = PlaceBends(bends, traces, soundingOf, blockEnd, placed);
    const auto laid = static_cast<std::size_t>(
        std::count_if(placed.begin(), placed.end(), [](const Placed& p) { return p.trace >= 0; }));

    // Each bend goes out with its block's other messages: the note on of a new note comes just
    // before it, in the same period.
    std::vector<double> noteOnLatency, blockLatency, algorithmic;
    std::size_t bend = 0;
    std::size_t burst = 0;
    for (const Probe::Event& e : events) {
        if (e.frame < start || e.size != 3)
            continue;
        if ((e.bytes[0] & 0xF0) == 0xE0) {
            if (placed[bend].trace >= 0)
                blockLatency.push_back(
                    Ms(e.frame - blockEnd(placed[bend].trace, placed[bend].block)));
            ++bend;
        } else if ((e.bytes[0] & 0xF0) == 0x90 && e.bytes[2] > 0 && bend < bends.size() &&
                   placed[bend].trace >= 0) {
            const int i = placed[bend].trace;
            const int k = placed[bend].block;
            noteOnLatency.push_back(Ms(e.frame - blockEnd(i, k)));
            // The burst this note belongs to: the last one started before its block ended.
            const double end = static_cast<double>(kBlock) * (k + 1) - leads[i];
            while (burst + 1 < signal.burstStarts.size() && signal.burstStarts[burst + 1] < end)
                ++burst;
            if (traces[i][k].kind == 1 && (k == 0 || traces[i][k - 1].volume == 0))
                algorithmic.push_back(Ms(end - signal.burstStarts[burst]));
        }
    }

    std::ostringstream report;
    report << "# orcantalo-live: latency and load\n\n"
           << "JACK dummy server, " << period << " frames a period at " << kRate << " Hz ("
           << Ms(period) << " ms); " << bursts << " tone bursts of 0.35 s with 0.35 s between. "
           << "Periods the server ran the playing client late or not at all: "
           << probe.MissedPeriods() << " (sample times follow them); overruns reported by the "
           << "server: " << probe.Xruns() << ". ";
    if (laid == bends.size() && stretches == 1)
        report << "Every one of " << bends.size()
               << " pitch bends equal to the offline trace's, laid with " << leads[placed[0].trace]
               << " frames of lead.\n\n";
    else
        report << laid << " of " << bends.size() << " pitch bends laid on the offline traces in "
               << stretches << (stretches == 1 ? " stretch" : " stretches")
               << " (the live program lost or gained periods of input around the others); the "
               << "figures come from the bends laid.\n\n";
    if (laid > 0)
        report << "| measure (ms) | count | min | p50 | p95 | max |\n|---|---|---|---|---|---|\n"
               << Row("note on after its deciding block was complete", noteOnLatency) << "\n"
               << Row("every block's messages after the block was complete", blockLatency) << "\n"
               << Row("algorithmic: burst start to the end of its deciding block", algorithmic)
               << "\n\n";
    char load[640];
    std::snprintf(
        load, sizeof load,
        "Processor: %.3f s over %.1f s of live input, %.2f %% of one core: JACK's "
        "real-time client threads %.2f %%, the busiest other thread (the engine's "
        "capture thread) %.2f %%, the rest %.2f %%.\n\n"
        "Resident memory: peak %.1f MB (VmHWM); at the end %.1f MB of JACK's shared "
        "segment, which every JACK client maps, and %.1f MB of the program's own.\n",
        cpuUsed, cpuSeconds, 100.0 * cpuUsed / cpuSeconds, 100.0 * cpuRealtime / cpuSeconds,
        others.empty() ? 0.0 : 100.0 * others.front() / cpuSeconds,
        100.0 * (cpuUsed - cpuRealtime - (others.empty() ? 0.0 : others.front())) / cpuSeconds,
        memory.peak, memory.shared, memory.own);
    report << load;
    std::fputs(report.str().c_str(), stdout);
    if (!reportPath.empty())
        std::ofstream(reportPath) << report.str();
    fs::remove_all(work);
    if (laid == 0) {
        // The one line that says why there are no latency figures, and how to get them.
        std::fprintf(stderr,
                     "orc_live_latency: no latency figures: none of the %zu bends could be laid "
                     "on the offline traces (%d periods missed, %d overruns): the machine was too "
                     "busy for JACK to keep its periods; run it on an idle machine with "
                     "real-time scheduling allowed (ulimit -r), or with a longer --period\n",
                     bends.size(), probe.MissedPeriods(), probe.Xruns());
        return 1;
    }
    return 0;
}
