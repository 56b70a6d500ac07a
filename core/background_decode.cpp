// The decode of a document's file after its open: the signal library's
// threads decode it, and each tick brings their finished parts into the
// document on its own thread.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/background_internal.hpp"
#include "core/document_internal.hpp"
#include "core/velmnavigation.h"
#include "outside/signal/audiosignal.h"

namespace {

// The view follows a length that changed at the end of the decode: a view of
// the whole file stays whole, a window past the new end moves back inside.
void follow_length(VELMAUDIO doc, int64_t before, int64_t after)
{
    const VELMSTATE *s = doc->state;
    if (s->viewBegin == 0 && s->viewEnd == before)
        VELMAUDIO_ZoomReset(doc);
    else if (s->viewEnd > after)
        VELMAUDIO_Zoom(doc, std::max<int64_t>(0, after - (s->viewEnd - s->viewBegin)), after);
    if (VELMAUDIO_GetCursorPosition(doc) > after) VELMAUDIO_SetCursorPosition(doc, after);
}

class DecodeWatch final : public velm::background::Polled {
public:
    bool poll(VELMAUDIO doc, int &permille, bool &succeeded) override
    {
        AUDIOSIGNAL *signal = doc->signal;
        const int64_t length = AUDIOSIGNAL_NumSamples(signal);
        std::vector<std::pair<int64_t, int64_t>> parts;
        AUDIOSIGNAL_DECODE status{};
        int state;
        do {
            state = AUDIOSIGNAL_TakeDecodedParts(signal, 1, &status);
            if (status.parts) parts.emplace_back(status.first, status.end);
        } while (state == AUDIOSIGNAL_DECODE_RUNNING && status.parts);
        // The file's own audio, brought in, leaves the document unmodified;
        // a decode cut short leaves it modified.
        if (state != AUDIOSIGNAL_DECODE_FAILED && !(doc->state->status & STATUS_MODIFIED))
            doc->savedStamp = doc->state->changeStamp = AUDIOSIGNAL_GetTimeStamp(signal, AUDIOSIGNAL_STAMP_CHANGES);
        const bool resized = status.frames != length;
        if (resized) follow_length(doc, length, status.frames);
        if (!parts.empty() || resized || state == AUDIOSIGNAL_DECODE_FAILED)
            VELMSTATE_NotifyChanges(doc, resized ? VELMSTATE_CHANGE_EVERYTHING : 0);
        for (auto &[first, end] : parts)
            BLNOTIFY_SendEvent(doc->dispatcher, nullptr, 0, VELMEVENT_DECODED_PART, &first, &end);
        if (state == AUDIOSIGNAL_DECODE_RUNNING) {
            permille = int(std::min<int64_t>(999, status.decoded * 1000 / std::max<int64_t>(1, status.frames)));
            return true;
        }
        doc->state->status &= ~STATUS_DECODING;
        succeeded = state != AUDIOSIGNAL_DECODE_FAILED;
        return false;
    }

    void stop(VELMAUDIO doc) override { AUDIOSIGNAL_StopDecode(doc->signal); }
};

} // namespace

namespace velm::background {

bool start_decode(VELMAUDIO doc)
{
    auto watch = std::make_unique<DecodeWatch>();
    int permille = 0;
    bool succeeded = false;
    if (!watch->poll(doc, permille, succeeded)) return succeeded;
    doc->state->status |= STATUS_DECODING;
    if (start(doc, std::move(watch))) return true;
    // Nobody would bring the parts in: the document keeps what is decoded.
    AUDIOSIGNAL_StopDecode(doc->signal);
    DecodeWatch().poll(doc, permille, succeeded);
    return false;
}

} // namespace velm::background
