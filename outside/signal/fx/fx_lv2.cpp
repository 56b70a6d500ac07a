// A stage that runs an LV2 plug-in: mono or stereo, in blocks, with the
// plug-in's latency taken out so that the output lines up with the input.
#include "outside/signal/fx/fx_stage.hpp"
#include "outside/signal/fx/lv2_catalog.hpp"

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <immintrin.h>
#endif
#include <string>
#include <unordered_map>

namespace velmsig::fx {
namespace {

// Frames per run of the plug-in: large, so that the host's work per run
// (deinterleaving, the plug-in's own set-up) is spread thin.
constexpr int64_t kBlock = 2048;
constexpr int64_t kMostLatencySeconds = 10;  // beyond this a reported latency is taken as nonsense
constexpr uint32_t kNoPort = UINT32_MAX;

// The URID map some plug-ins require: one table per stage.
class UridMap {
public:
    UridMap() : map_{this, &UridMap::map}, feature_{LV2_URID__map, &map_} {}
    const LV2_Feature *feature() const { return &feature_; }

private:
    static LV2_URID map(LV2_URID_Map_Handle handle, const char *uri)
    {
        auto &ids = static_cast<UridMap *>(handle)->ids_;
        return ids.emplace(uri, LV2_URID(ids.size() + 1)).first->second;
    }
    std::unordered_map<std::string, LV2_URID> ids_;
    LV2_URID_Map map_;
    LV2_Feature feature_;
};

struct Ports {
    std::vector<uint32_t> audio_in, audio_out;
    std::vector<PortKind> kinds;
    bool in_place = true;  // output ports may share the input ports' buffers
};

// Splits interleaved frames into one buffer per channel; stereo, the common
// case, four frames at a time.
void deinterleave(const float *in, int64_t frames, const std::vector<float *> &planes)
{
    const size_t channels = planes.size();
    if (channels == 2) {
        float *__restrict left = planes[0];
        float *__restrict right = planes[1];
        int64_t f = 0;
#ifdef __SSE2__
        for (; f + 4 <= frames; f += 4) {
            const __m128 a = _mm_loadu_ps(in + 2 * f), b = _mm_loadu_ps(in + 2 * f + 4);
            _mm_storeu_ps(left + f, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_storeu_ps(right + f, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        }
#endif
        for (; f < frames; ++f) {
            left[f] = in[2 * f];
            right[f] = in[2 * f + 1];
        }
        return;
    }
    for (size_t c = 0; c < channels; ++c)
        for (int64_t f = 0; f < frames; ++f)
            planes[c][f] = in[size_t(f) * channels + c];
}

// Weaves frames first .. end of one buffer per channel into interleaved frames;
// stereo four frames at a time.
void interleave(const std::vector<const float *> &planes, int64_t first, int64_t end, float *out)
{
    const size_t channels = planes.size();
    if (channels == 2) {
        const float *__restrict left = planes[0] + first;
        const float *__restrict right = planes[1] + first;
        int64_t f = 0;
#ifdef __SSE2__
        for (; f + 4 <= end - first; f += 4) {
            const __m128 l = _mm_loadu_ps(left + f), r = _mm_loadu_ps(right + f);
            _mm_storeu_ps(out + 2 * f, _mm_unpacklo_ps(l, r));
            _mm_storeu_ps(out + 2 * f + 4, _mm_unpackhi_ps(l, r));
        }
#endif
        for (; f < end - first; ++f) {
            out[2 * f] = left[f];
            out[2 * f + 1] = right[f];
        }
        return;
    }
    for (size_t c = 0; c < channels; ++c)
        for (int64_t f = first; f < end; ++f)
            out[size_t(f - first) * channels + c] = planes[c][f];
}

// The plug-ins run in blocks over buffers of their own, connected once; the
// output is made in a buffer that only grows, so a run allocates nothing.
class Lv2Stage final : public Stage {
public:
    Lv2Stage(const _audio_format &input, const LilvPlugin *plugin, Ports ports, std::vector<float> controls,
             int64_t fixed_latency, uint32_t latency_port)
        : Stage(input), ports_(std::move(ports)), fixed_latency_(fixed_latency), latency_port_(latency_port)
    {
        const size_t width = ports_.audio_in.size();
        const int channels = input.numChannels;
        const size_t count = width == 1 ? size_t(channels) : 1;
        const LV2_Feature *features[] = {urids_.feature(), nullptr};
        Lv2Catalog &catalog = Lv2Catalog::get();
        for (size_t i = 0; i < count; ++i) {
            Instance one;
            {
                std::lock_guard guard(catalog.lock());
                one.handle = lilv_plugin_instantiate(plugin, input.sampleRate, features);
            }
            if (!one.handle) {
                release();
                throw ScriptError("the plug-in could not be started");
            }
            one.controls = controls;
            one.in.assign(width, std::vector<float>(kBlock));
            if (!ports_.in_place)
                one.out.assign(width, std::vector<float>(kBlock));
            for (uint32_t p = 0; p < ports_.kinds.size(); ++p)
                if (ports_.kinds[p] == PortKind::ControlInput || ports_.kinds[p] == PortKind::ControlOutput)
                    lilv_instance_connect_port(one.handle, p, &one.controls[p]);
                else if (ports_.kinds[p] == PortKind::Other)
                    lilv_instance_connect_port(one.handle, p, nullptr);
            for (size_t k = 0; k < width; ++k) {
                lilv_instance_connect_port(one.handle, ports_.audio_in[k], one.in[k].data());
                lilv_instance_connect_port(one.handle, ports_.audio_out[k], one.output(k));
            }
            lilv_instance_activate(one.handle);
            instances_.push_back(std::move(one));
        }
        // A mono plug-in per channel; a stereo one takes both (mono input on both sides).
        for (int c = 0; c < channels; ++c) {
            Instance &one = instances_[count > 1 ? size_t(c) : 0];
            const size_t k = count > 1 ? 0 : size_t(c);
            in_planes_.push_back(one.in[k].data());
            out_planes_.push_back(one.output(k));
        }
    }

    ~Lv2Stage() override { release(); }

    std::span<const float> process(std::span<const float> in) override
    {
        made_frames_ = 0;
        run(in.data(), static_cast<int64_t>(in.size()) / input_.numChannels);
        return {made_.data(), size_t(made_frames_) * size_t(input_.numChannels)};
    }

    // Pushes silence through for the latency, so the end of the stream comes out too.
    std::span<const float> drain() override
    {
        made_frames_ = 0;
        if (started_) {
            const std::vector<float> silence(size_t(kBlock * input_.numChannels), 0.0f);
            for (int64_t left = latency_; left > 0; left -= kBlock)
                run(silence.data(), std::min(left, kBlock));
        }
        for (Instance &one : instances_) {
            lilv_instance_deactivate(one.handle);
            lilv_instance_activate(one.handle);
        }
        started_ = false;
        return {made_.data(), size_t(made_frames_) * size_t(input_.numChannels)};
    }

    void reserve(int64_t frames) override { grow(frames); }

private:
    struct Instance {
        LilvInstance *handle = nullptr;
        std::vector<float> controls;
        std::vector<std::vector<float>> in, out;  // out is empty when the plug-in works in place
        float *output(size_t k) { return out.empty() ? in[k].data() : out[k].data(); }
    };

    void release()
    {
        for (Instance &one : instances_) {
            lilv_instance_deactivate(one.handle);
            lilv_instance_free(one.handle);
        }
        instances_.clear();
    }

    // Room for frames more output frames than made so far.
    void grow(int64_t frames)
    {
        const size_t needed = size_t(made_frames_ + frames) * size_t(input_.numChannels);
        if (made_.size() < needed)
            made_.resize(needed);
    }

    void run(const float *in, int64_t frames)
    {
        const int channels = input_.numChannels;
        grow(frames);
        for (int64_t done = 0; done < frames; done += kBlock) {
            const int64_t n = std::min(kBlock, frames - done);
            deinterleave(in + done * channels, n, in_planes_);
            if (channels == 1 && instances_[0].in.size() == 2)
                std::copy_n(in_planes_[0], n, instances_[0].in[1].data());
            for (Instance &one : instances_)
                lilv_instance_run(one.handle, uint32_t(n));
            if (!started_)
                start();
            keep(n);
        }
    }

    // The latency is known once the plug-in has run.
    void start()
    {
        started_ = true;
        latency_ = fixed_latency_;
        if (latency_ < 0 && latency_port_ != kNoPort) {
            const float reported = instances_.front().controls[latency_port_];
            const bool sane = std::isfinite(reported) && reported >= 0 &&
                              reported <= float(kMostLatencySeconds * input_.sampleRate);
            latency_ = sane ? int64_t(std::lround(reported)) : 0;
        }
        latency_ = std::max<int64_t>(latency_, 0);
        to_drop_ = latency_;
    }

    // Interleaves the plug-ins' output behind what is made, less the frames still to drop.
    void keep(int64_t n)
    {
        const int64_t skip = std::min(n, to_drop_);
        to_drop_ -= skip;
        float *to = made_.data() + size_t(made_frames_) * size_t(input_.numChannels);
        made_frames_ += n - skip;
        if (input_.numChannels == 1 && instances_[0].in.size() == 2) {  // a stereo plug-in on mono input
            const float *left = instances_[0].output(0), *right = instances_[0].output(1);
            for (int64_t f = skip; f < n; ++f)
                *to++ = 0.5f * (left[f] + right[f]);
            return;
        }
        interleave(out_planes_, skip, n, to);
    }

    UridMap urids_;
    Ports ports_;
    int64_t fixed_latency_;  // -1: as the plug-in reports
    uint32_t latency_port_;
    std::vector<Instance> instances_;
    std::vector<float *> in_planes_;         // per input channel, the buffer it goes to
    std::vector<const float *> out_planes_;  // per output channel, the buffer it comes from
    std::vector<float> made_;                // only grows; made_frames_ of it are the output
    int64_t made_frames_ = 0;
    bool started_ = false;
    int64_t latency_ = 0;
    int64_t to_drop_ = 0;
};

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The audio ports, checked against the stage's channels.
Ports audio_ports(StageParams &params, const Lv2Catalog &catalog, const LilvPlugin *plugin, int channels)
{
    Ports ports;
    bool other_mandatory = false;
    for (uint32_t p = 0; p < lilv_plugin_get_num_ports(plugin); ++p) {
        const PortKind kind = catalog.kind(plugin, p);
        ports.kinds.push_back(kind);
        if (kind == PortKind::AudioInput)
            ports.audio_in.push_back(p);
        else if (kind == PortKind::AudioOutput)
            ports.audio_out.push_back(p);
        else if (kind == PortKind::Other && !catalog.optional(plugin, p))
            other_mandatory = true;
    }
    const size_t ins = ports.audio_in.size(), outs = ports.audio_out.size();
    if (ins == 0 || outs == 0)
        params.fail("uri", "names a plug-in without audio " + std::string(ins == 0 ? "inputs" : "outputs"));
    if (ins != outs || ins > 2)
        params.fail("uri", "names a plug-in with " + std::to_string(ins) + " audio inputs and " +
                               std::to_string(outs) + " outputs (mono or stereo ones only)");
    if (ins == 2 && channels > 2)
        params.fail("uri", "names a stereo plug-in, for " + std::to_string(channels) + " channels");
    if (other_mandatory)
        params.fail("uri", "names a plug-in with ports other than audio and controls");
    return ports;
}

// Defaults, then the values given by port symbol, inside the plug-in's ranges.
std::vector<float> control_values(StageParams &params, const LilvPlugin *plugin, const Ports &ports)
{
    const size_t count = ports.kinds.size();
    std::vector<float> low(count), high(count), values(count);
    lilv_plugin_get_port_ranges_float(plugin, low.data(), high.data(), values.data());
    for (uint32_t p = 0; p < count; ++p) {
        if (ports.kinds[p] != PortKind::ControlInput)
            continue;
        const std::string symbol = lower(lilv_node_as_string(lilv_port_get_symbol(plugin, lilv_plugin_get_port_by_index(plugin, p))));
        if (std::isnan(values[p]))
            values[p] = std::isnan(low[p]) ? 0.0f : low[p];
        if (auto given = params.number(symbol)) {
            if ((!std::isnan(low[p]) && *given < low[p]) || (!std::isnan(high[p]) && *given > high[p]))
                params.fail(symbol, "must lie in " + std::to_string(low[p]) + " .. " + std::to_string(high[p]));
            values[p] = float(*given);
        }
    }
    return values;
}

}  // namespace

std::unique_ptr<Stage> build_lv2(StageParams &params, const StageContext &context)
{
    const auto uri = params.text("uri");
    if (!uri)
        params.fail("uri", "needed (the plug-in's URI)");
    const auto latency = params.integer("latency", 0, kMostLatencySeconds * context.input.sampleRate);
    Lv2Catalog &catalog = Lv2Catalog::get();
    const LilvPlugin *plugin;
    Ports ports;
    std::vector<float> controls;
    uint32_t latency_port = kNoPort;
    {
        std::lock_guard guard(catalog.lock());
        plugin = catalog.find(*uri);
        if (!plugin)
            params.fail("uri", "names no installed LV2 plug-in");
        LilvNodes *required = lilv_plugin_get_required_features(plugin);
        LILV_FOREACH (nodes, i, required) {
            const std::string feature = lilv_node_as_uri(lilv_nodes_get(required, i));
            if (feature != LV2_URID__map) {
                lilv_nodes_free(required);
                params.fail("uri", "names a plug-in that needs the host feature " + feature);
            }
        }
        lilv_nodes_free(required);
        ports = audio_ports(params, catalog, plugin, context.input.numChannels);
        controls = control_values(params, plugin, ports);
        if (lilv_plugin_has_latency(plugin))
            latency_port = lilv_plugin_get_latency_port_index(plugin);
        LilvNode *in_place_broken = lilv_new_uri(catalog.world(), LV2_CORE__inPlaceBroken);
        ports.in_place = !lilv_plugin_has_feature(plugin, in_place_broken);
        lilv_node_free(in_place_broken);
    }
    return std::make_unique<Lv2Stage>(context.input, plugin, std::move(ports), std::move(controls),
                                      latency.value_or(-1), latency_port);
}

}  // namespace velmsig::fx
