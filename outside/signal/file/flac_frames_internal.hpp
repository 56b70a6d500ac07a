// The bytes of a FLAC stream that the writer makes itself: the metadata
// blocks, and frames renumbered when pieces encoded apart are joined.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace velmsig::flac {

struct StreamInfo {
    int block_size = 0;
    uint32_t min_frame_bytes = 0, max_frame_bytes = 0;
    int rate = 0, channels = 0, bits = 0;
    uint64_t frames = 0;
    uint8_t md5[16] = {};
};

// "fLaC", the STREAMINFO block and a VORBIS_COMMENT block of the
// (name, value) comments, the last metadata block.
std::vector<uint8_t> stream_header(const StreamInfo &info, const std::string &vendor,
                                   const std::vector<std::pair<std::string, std::string>> &comments);
// The STREAMINFO block's place in the header and its bytes.
constexpr int64_t kStreamInfoOffset = 4;
std::vector<uint8_t> stream_info_block(const StreamInfo &info);

// Appends a frame of a fixed-block-size stream to out with its frame number
// set to number (its header and checksums made anew); false when the bytes
// are not such a frame.
bool append_renumbered(const uint8_t *frame, size_t size, uint32_t number, std::vector<uint8_t> *out);

}  // namespace velmsig::flac
