// Taking in the parts of a file decoded after its signal was opened.
#include <algorithm>
#include <cstring>

#include "outside/signal/store/background_decode.hpp"
#include "outside/signal/store/signal_internal.hpp"

using namespace velmsig;

namespace {

// current with the frames from at replaced by part, cut to current's length:
// what lies beyond waits for the whole decode.  Null when nothing changes.
SegmentsPtr spliced(const Segments &current, int64_t at, const Segments &part)
{
    const int64_t length = current.length(), n = std::min(part.length(), length - at);
    if (n <= 0) return nullptr;
    SegmentsBuilder builder;
    builder.append_range(current, 0, at);
    builder.append_range(part, 0, n);
    builder.append_range(current, at + n, length);
    return builder.build();
}

// Swaps one part into the signal, which the caller holds exclusively.
void take_part(_audio_signal &signal, BackgroundDecode &decode, const BackgroundDecode::Part &part,
               AUDIOSIGNAL_DECODE &status)
{
    if (part.channels.empty()) {  // decoding again: nothing but the start is known exact
        decode.exact_end = 0;
        return;
    }
    const int64_t length = part.channels[0]->length();
    if (part.from_start && part.at == decode.exact_end) decode.exact_end += length;
    const std::vector<SegmentsPtr> current = all_segments(signal);
    std::vector<SegmentsPtr> next;
    for (size_t c = 0; c < current.size(); ++c) next.push_back(spliced(*current[c], part.at, *part.channels[c]));
    if (next[0]) install_segments(signal, next);
    const int64_t first = std::min(part.at, current[0]->length()), end = std::min(part.at + length, current[0]->length());
    status.first = status.parts ? std::min(status.first, first) : first;
    status.end = std::max(status.end, end);
    ++status.parts;
}

// The signal cut to its first frames.
void cut_to(_audio_signal &signal, int64_t frames)
{
    std::vector<SegmentsPtr> cut;
    for (const SegmentsPtr &channel : all_segments(signal)) {
        SegmentsBuilder builder;
        builder.append_range(*channel, 0, frames);
        cut.push_back(builder.build());
    }
    install_segments(signal, cut);
}

// Ends the decode the way it went; the decode is gone afterwards.
int end_decode(_audio_signal &signal, BackgroundDecode::Outcome outcome, const std::vector<SegmentsPtr> &whole)
{
    if (outcome == BackgroundDecode::Outcome::Whole) {
        install_segments(signal, whole);
    } else {
        cut_to(signal, signal.decode->exact_end);
        set_last_error(outcome == BackgroundDecode::Outcome::Stopped ? AUDIO_ERROR_CANCELLED : AUDIO_ERROR_READ);
    }
    signal.decode.reset();
    return outcome == BackgroundDecode::Outcome::Whole ? AUDIOSIGNAL_DECODE_WHOLE : AUDIOSIGNAL_DECODE_FAILED;
}

int take_parts(_audio_signal &signal, int most, AUDIOSIGNAL_DECODE &status)
{
    std::memset(&status, 0, sizeof status);
    BackgroundDecode *decode = signal.decode.get();
    status.state = AUDIOSIGNAL_DECODE_NONE;
    if (decode) status.decoded = decode->decoded();
    std::unique_lock<std::shared_mutex> writer(signal.access);
    if (decode && decode->taken_stamp != AUDIOSIGNAL_GetTimeStamp(&signal, AUDIOSIGNAL_STAMP_SAMPLES)) {
        signal.decode.reset();  // edited meanwhile: the edit stays, the decode goes
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        status.state = AUDIOSIGNAL_DECODE_FAILED;
    } else if (decode) {
        const bool unchanged = AUDIOSIGNAL_HasChanges(&signal) == 0;
        BackgroundDecode::Part part;
        while ((most <= 0 || status.parts < most) && decode->next_part(part)) take_part(signal, *decode, part, status);
        std::vector<SegmentsPtr> whole;
        const BackgroundDecode::Outcome outcome = decode->outcome(whole);
        status.state = outcome == BackgroundDecode::Outcome::Running ? AUDIOSIGNAL_DECODE_RUNNING
                                                                      : end_decode(signal, outcome, whole);
        if (unchanged && status.state != AUDIOSIGNAL_DECODE_FAILED) AUDIOSIGNAL_ResetChanges(&signal);
        if (signal.decode) signal.decode->taken_stamp = AUDIOSIGNAL_GetTimeStamp(&signal, AUDIOSIGNAL_STAMP_SAMPLES);
    }
    status.frames = signal_length(signal);
    if (status.state != AUDIOSIGNAL_DECODE_RUNNING) status.decoded = status.frames;
    return status.state;
}

}  // namespace

extern "C" {

int AUDIOSIGNAL_TakeDecodedParts(AUDIOSIGNAL *signal, int most, AUDIOSIGNAL_DECODE *status)
{
    if (!signal) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return -1;
    }
    AUDIOSIGNAL_DECODE ignored;
    return take_parts(*signal, most, status ? *status : ignored);
}

int AUDIOSIGNAL_StopDecode(AUDIOSIGNAL *signal)
{
    if (!signal) {
        set_last_error(AUDIO_ERROR_BAD_ARGUMENT);
        return 0;
    }
    if (signal->decode) signal->decode->stop();
    return 1;
}

}  // extern "C"
