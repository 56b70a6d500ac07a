/*
 * Supplies the process and drain behaviour shared by frame-by-frame and whole-stream stages, and
 * maps a stage name to its builder.
 */
#include "outside/signal/fx/fx_stage.hpp"

#include <string_view>

namespace velmsig::fx {

std::span<const float> FrameStage::process(std::span<const float> in)
{
    // buffer_ only grows, so the returned span has as many samples as in.
    if (buffer_.size() < in.size())
        buffer_.resize(in.size());
    apply(in.data(), buffer_.data(), static_cast<int64_t>(in.size()) / input_.numChannels);
    return {buffer_.data(), in.size()};
}

std::span<const float> FrameStage::drain()
{
    restart();
    return {};
}

void FrameStage::reserve(int64_t frames)
{
    buffer_.reserve(static_cast<size_t>(frames) * input_.numChannels);
}

std::span<const float> WholeStreamStage::process(std::span<const float> in)
{
    // Nothing comes out until drain; made_ is cleared because the span drain returned lasts only
    // until this call.
    made_ = {};
    held_.insert(held_.end(), in.begin(), in.end());
    return {};
}

std::span<const float> WholeStreamStage::drain()
{
    transform(held_);
    // The result moves to made_ so the returned span outlives the call, and held_ starts empty for
    // the next stream.
    made_ = std::move(held_);
    held_ = {};
    return made_;
}

void require_whole_stream(StageParams &params, const StageContext &context)
{
    if (context.length < 0)
        params.fail("stage", "needs the whole stream (offline only), not a stream of unknown length");
}

std::unique_ptr<Stage> build_stage(const StageText &text, const StageContext &context)
{
    using Builder = std::unique_ptr<Stage> (*)(StageParams &, const StageContext &);
    static constexpr struct {
        std::string_view name;
        Builder build;
    } builders[] = {
        {"fmtconv", build_fmtconv}, {"quantizer", build_quantizer}, {"gain", build_gain},
        {"amplify", build_amplify}, {"invert", build_invert},       {"normalize", build_normalize},
        {"fadein", build_fadein},   {"fadeout", build_fadeout},     {"loudness", build_loudness},
        {"lv2", build_lv2},         {"tempo", build_tempo},         {"pitch", build_pitch},
    };
    for (const auto &entry : builders) {
        if (entry.name == text.name) {
            StageParams params(text);
            std::unique_ptr<Stage> stage = entry.build(params, context);
            // finish() runs after the builder so keys it never read are rejected.
            params.finish();
            return stage;
        }
    }
    // The name is cut from text, whose case is kept, since name is lower case.
    throw ScriptError("unknown stage \"" + text.text.substr(0, text.name.size()) + "\"");
}

}  // namespace velmsig::fx
