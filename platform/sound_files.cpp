// WAV sink and file source shared by the file-backed sound devices.
#include "platform/sound_files.hpp"

#include "outside/base/blbase.h"

#include <algorithm>
#include <cstdio>

namespace velmsound {

namespace {

// Conversion runs in pieces of this many frames, so the float buffer stays fixed at 4096 times the
// channel count.
constexpr int64_t kChunkFrames = 4096;

} // namespace

WavSink::WavSink(const std::string &path, const _audio_format &format) : channels_(format.numChannels)
{
    // Without a path no file is made and the buffer stays empty; Write then does nothing, since
    // file_ stays null.
    if (path.empty()) return;
    // The file is always written as 16-bit PCM with the stream's rate and channels.
    const _audio_format pcm = AUDIO_InitFormat(format.sampleRate, format.numChannels, 16);
    file_ = AUDIO_CreateFileEx(path.c_str(), &pcm, "WAVPCM");
    if (!file_) BLDEBUG_Error(-1, "(VELMSOUND)_WavSink: Unable to create %s!", path.c_str());
    floats_.resize(static_cast<size_t>(kChunkFrames * channels_));
}

WavSink::~WavSink()
{
    if (file_) AUDIO_CloseFile(file_);
}

void WavSink::Write(const int16_t *samples, int64_t frames)
{
    while (file_ && frames > 0) {
        const int64_t n = std::min(frames, kChunkFrames);
        AUDIO_Word16ToFloatIEEE(samples, floats_.data(), static_cast<int>(n * channels_));
        // A short write closes the file and marks it failed; the rest of this call and all later
        // writes are dropped.
        if (AUDIO_WriteIEEEFloat(file_, floats_.data(), n) != n) {
            AUDIO_CloseFile(file_);
            file_ = nullptr;
            failed_ = true;
            return;
        }
        // Frames advance in chunks, e.g. 10000 frames are written as 4096, 4096 and 1808.
        samples += n * channels_;
        frames -= n;
    }
}

FileSource::FileSource(const std::string &path, const _audio_format &format) : channels_(format.numChannels)
{
    if (path.empty()) return;
    char conversion[96];
    // Asks the loader to convert the file to the stream's rate, channel count and 16-bit samples.
    std::snprintf(conversion, sizeof conversion, "AUTO:FMTCONV[sr=%d,nc=%d,nbits=16]", format.sampleRate,
                  format.numChannels);
    file_ = AUDIO_LoadFile(path.c_str(), conversion);
    const _audio_format got = file_ ? AUDIO_GetAudioFileFormat(file_) : AUDIO_NullFormat();
    // A file whose converted format still differs from the stream's is closed, so it yields
    // silence instead of the wrong layout.
    if (file_ && (got.numChannels != format.numChannels || got.sampleRate != format.sampleRate)) {
        AUDIO_CloseFile(file_);
        file_ = nullptr;
    }
    if (!file_) BLDEBUG_Error(-1, "(VELMSOUND)_FileSource: Unable to read %s as %s!", path.c_str(), conversion);
    floats_.resize(static_cast<size_t>(kChunkFrames * channels_));
}

FileSource::~FileSource()
{
    if (file_) AUDIO_CloseFile(file_);
}

void FileSource::Read(int16_t *samples, int64_t frames)
{
    while (file_ && frames > 0) {
        const int64_t got = AUDIO_ReadIEEEFloat(file_, floats_.data(), std::min(frames, kChunkFrames));
        // Zero or fewer frames means the file ended or failed; it is closed so later reads go
        // straight to silence.
        if (got <= 0) {
            AUDIO_CloseFile(file_);
            file_ = nullptr;
            break;
        }
        AUDIO_IEEEFloatToWord16(floats_.data(), samples, static_cast<int>(got * channels_));
        samples += got * channels_;
        frames -= got;
    }
    // Whatever the file did not supply is zeroed, e.g. 100 frames asked with 60 left give 60 read
    // and 40 silent; a negative count fills nothing.
    std::fill(samples, samples + std::max<int64_t>(frames, 0) * channels_, int16_t{0});
}

std::string SettingText(const char *key_with_default)
{
    const char *text = BLSETTINGS_GetStringEx(nullptr, "%s", key_with_default);
    // A missing setting gives an empty string.
    return text ? text : "";
}

} // namespace velmsound
