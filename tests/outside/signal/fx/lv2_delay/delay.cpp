// A mono LV2 delay of "frames" frames that reports the delay as its latency:
// the tests' plug-in with a latency port (the packaged ones have none).
#include <lv2/core/lv2.h>

#include <algorithm>
#include <vector>

namespace {

// Port indices as connect receives them; kPorts both sizes the pointer table and bounds the index
// connect accepts.
enum Port { kIn, kOut, kFrames, kLatency, kPorts };
constexpr size_t kLongest = 4096;

struct Delay {
    // One slot more than the longest delay, so that a delay of 4096 reads the slot written 4096
    // samples earlier rather than the one just written: with size 4097 it reads (at + 1) % 4097.
    std::vector<float> line = std::vector<float>(kLongest + 1, 0.0f);
    size_t at = 0;
    float *ports[kPorts] = {};
};

LV2_Handle instantiate(const LV2_Descriptor *, double, const char *, const LV2_Feature *const *)
{
    return new Delay;
}

void connect(LV2_Handle handle, uint32_t port, void *data)
{
    if (port < kPorts) static_cast<Delay *>(handle)->ports[port] = static_cast<float *>(data);
}

void activate(LV2_Handle handle)
{
    auto *d = static_cast<Delay *>(handle);
    std::fill(d->line.begin(), d->line.end(), 0.0f);
    d->at = 0;
}

void run(LV2_Handle handle, uint32_t count)
{
    auto *d = static_cast<Delay *>(handle);
    const size_t size = d->line.size();
    // The control is truncated and clamped, so 300.7 gives 300 and 10000 gives 4096.
    const size_t delay = std::min(kLongest, static_cast<size_t>(*d->ports[kFrames]));
    // The latency output is optional and is written only when the host connected it.
    if (d->ports[kLatency]) *d->ports[kLatency] = static_cast<float>(delay);
    for (uint32_t i = 0; i < count; ++i) {
        // Writing before reading makes a delay of 0 pass each sample straight through; a delay of
        // 300 reads zeros from activate until 300 samples have gone in.
        d->line[d->at] = d->ports[kIn][i];
        d->ports[kOut][i] = d->line[(d->at + size - delay) % size];
        d->at = (d->at + 1) % size;
    }
}

void cleanup(LV2_Handle handle)
{
    delete static_cast<Delay *>(handle);
}

const LV2_Descriptor descriptor = {"urn:velm:test:delay", instantiate, connect, activate, run, nullptr, cleanup,
                                   nullptr};

} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor *lv2_descriptor(uint32_t index)
{
    return index == 0 ? &descriptor : nullptr;
}
