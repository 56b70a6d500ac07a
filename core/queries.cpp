// What a document answers about its file and signal.
#include "core/velmqueries.h"

#include "core/document_internal.hpp"

namespace {

// Only a signal is needed here; the state is checked separately where it is read.
bool loaded(VELMAUDIO doc)
{
    return doc && doc->signal;
}

bool has_status(VELMAUDIO doc, uint32_t bit)
{
    return doc && doc->state && (doc->state->status & bit);
}

_audio_format format_of(VELMAUDIO doc)
{
    // Starts as the null format, which is returned as is when nothing is loaded.
    _audio_format f = AUDIO_NullFormat();
    if (loaded(doc)) AUDIOSIGNAL_GetFormat(doc->signal, &f);
    return f;
}

} // namespace

int VELMAUDIO_IsUnresolvedLink(VELMAUDIO doc)
{
    return has_status(doc, STATUS_UNRESOLVED_LINK) ? 1 : 0;
}

int VELMAUDIO_HasFileName(VELMAUDIO doc)
{
    return has_status(doc, STATUS_HAS_FILE) ? 1 : 0;
}

int VELMAUDIO_ClearChangedState(VELMAUDIO doc)
{
    return VELMSTATE_ResetChanges(doc);
}

const char *VELMAUDIO_GetFileFormatLabel(VELMAUDIO doc)
{
    if (!loaded(doc)) return nullptr;
    const _audio_format f = format_of(doc);
    // The label is built in the document's own buffer, so the pointer holds only until the next
    // call rewrites it. The result is null when no label can be built.
    return AUDIODEF_FormatLabel(&f, doc->formatLabel, int(sizeof doc->formatLabel)) ? doc->formatLabel : nullptr;
}

int64_t VELMAUDIO_GetFileSize(VELMAUDIO doc)
{
    // -1 when nothing is loaded.
    return loaded(doc) ? AUDIOSIGNAL_SizeInDisk(doc->signal) : -1;
}

int64_t VELMAUDIO_GetFileId(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->fileId : -1;
}

uint64_t VELMAUDIO_GetFileTime(VELMAUDIO doc)
{
    return doc ? doc->fileStamp : 0;
}

uint64_t VELMAUDIO_GetChangeTime(VELMAUDIO doc)
{
    return doc && doc->state ? doc->state->changeStamp : 0;
}

int VELMAUDIO_ResetAudioFileStamp(VELMAUDIO doc)
{
    if (!has_status(doc, STATUS_HAS_FILE)) return 0;
    // Taking the file's current time makes a change made outside count as known, so the next
    // external check reports unchanged.
    doc->fileStamp = BLUTIL_GetFileTime(doc->fileName, 2);
    return 1;
}

int VELMAUDIO_GetExternalChangeStatus(VELMAUDIO doc)
{
    if (!doc || !doc->state) return 0;
    // Only a named file of kind 1 is compared by time. In any other case, a named file that has
    // vanished reports missing, using the modified variant when there are unsaved edits, and
    // everything else reports unchanged.
    if (!has_status(doc, STATUS_HAS_FILE) || BLIO_GetHFileKind(doc->fileName) != 1) {
        if (has_status(doc, STATUS_HAS_FILE) && !BLIO_FileExists(doc->fileName))
            return has_status(doc, STATUS_MODIFIED) ? VELM_FILE_MISSING_MODIFIED : VELM_FILE_MISSING;
        return VELM_FILE_UNCHANGED;
    }
    // Any difference from the stored stamp counts, whether the file is older or newer.
    if (BLUTIL_GetFileTime(doc->fileName, 2) != doc->fileStamp)
        return has_status(doc, STATUS_MODIFIED) ? VELM_FILE_CHANGED_MODIFIED : VELM_FILE_CHANGED;
    return VELM_FILE_UNCHANGED;
}

int64_t VELMAUDIO_NumSamples(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_NumSamples(doc->signal) : 0;
}

int VELMAUDIO_SampleRate(VELMAUDIO doc)
{
    return loaded(doc) ? format_of(doc).sampleRate : 0;
}

int VELMAUDIO_NumChannels(VELMAUDIO doc)
{
    return loaded(doc) ? format_of(doc).numChannels : 0;
}

int VELMAUDIO_NumActiveChannels(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_NumActiveChannels(doc->signal) : 0;
}

uint32_t VELMAUDIO_ActiveChannelsMask(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_GetActiveChannelMask(doc->signal) : 0;
}

int VELMAUDIO_GetAudioProperty(VELMAUDIO doc, int kind, void *out)
{
    // out must point to an int32_t for kinds 0 to 3 and to an AUDIOSIGNAL pointer for kind 4.
    // Unknown kinds write nothing and give 0.
    if (!loaded(doc) || !out) return 0;
    const _audio_format f = format_of(doc);
    switch (kind) {
    case 0: *static_cast<int32_t *>(out) = f.sampleRate; return 1;
    case 1: *static_cast<int32_t *>(out) = f.numChannels; return 1;
    case 2: *static_cast<int32_t *>(out) = AUDIOSIGNAL_NumActiveChannels(doc->signal); return 1;
    case 3: *static_cast<int32_t *>(out) = f.bitsPerSample; return 1;
    // Kind 4 hands out the document's own signal pointer.
    case 4: *static_cast<AUDIOSIGNAL **>(out) = doc->signal; return 1;
    default: return 0;
    }
}

_audio_format *VELMAUDIO_GetSignalFormat(_audio_format *out, VELMAUDIO doc)
{
    if (!out) return nullptr;
    // With no signal or a failed read, out gets the format built from three zeros rather than the
    // null format the other queries use; out is returned either way.
    if (!loaded(doc) || !AUDIOSIGNAL_GetFormat(doc->signal, out)) *out = AUDIO_InitFormat(0, 0, 0);
    return out;
}

int VELMAUDIO_GetFormatString(VELMAUDIO doc, char *buffer, int size)
{
    // 0 without a signal; otherwise the signal library's result.
    return loaded(doc) ? AUDIOSIGNAL_GetFormatString(doc->signal, buffer, size) : 0;
}

uint32_t VELMAUDIO_FormatFilterMask(VELMAUDIO doc)
{
    if (!loaded(doc)) return 0;
    const _audio_format f = format_of(doc);
    return AUDIO_FormatFilterMaskFromAudioFormat(&f);
}

int VELMAUDIO_ReadOnly(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_ReadOnly(doc->signal) : 0;
}

int VELMAUDIO_HasValidHash(VELMAUDIO doc)
{
    return loaded(doc) ? AUDIOSIGNAL_HasValidHash(doc->signal) : 0;
}

AUDIOSIGNAL_HASH *VELMAUDIO_GetSignalHash(VELMAUDIO doc, AUDIOSIGNAL_HASH *out)
{
    // Null when nothing is loaded or out is null.
    return loaded(doc) && out ? AUDIOSIGNAL_GetSignalHash(out, doc->signal) : nullptr;
}
