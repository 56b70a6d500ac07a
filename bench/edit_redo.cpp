// Redo of a one-second cut in the middle of a document: the time should not
// grow with the document's length (six minutes against one hour).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/hour_source.hpp"
#include "core/velmaudio.h"
#include "edit/velmedit.h"
#include "edit/velmselection.h"
#include "edit/velmundo.h"

namespace {

using velmbench::kFrames;
using velmbench::kRate;

// The hour file, or its first `minutes` as a document of their own.
VELMAUDIO open_document(int64_t minutes)
{
    VELMAUDIO hour = VELMAUDIO_Open(velmbench::hour_source().c_str(), "AUTO");
    if (!hour || minutes * 60 * kRate >= kFrames) return hour;
    VELMAUDIO_SelectAudio(hour, 0, minutes * 60 * kRate);
    VELMAUDIO part = VELMAUDIO_NewFromSignal(VELMAUDIO_Copy(hour), 0);
    VELMAUDIO_Close(hour);
    return part;
}

void BM_RedoCut(benchmark::State &state)
{
    VELMAUDIO doc = open_document(state.range(0));
    const int64_t middle = state.range(0) * 30 * kRate;
    if (!doc || !VELMAUDIO_SelectAudio(doc, middle, middle + kRate)) {
        state.SkipWithError("no document");
        return;
    }
    AUDIOSIGNAL_Destroy(VELMAUDIO_Cut(doc, nullptr));
    VELMAUDIO_Undo(doc);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int ok = VELMAUDIO_Redo(doc);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!ok || !VELMAUDIO_Undo(doc)) state.SkipWithError("redo failed");
    }
    VELMAUDIO_Close(doc);
}
BENCHMARK(BM_RedoCut)->Arg(6)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
