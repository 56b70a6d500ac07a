// The MD5 digest (RFC 1321), fed in pieces: what a FLAC stream records of
// its samples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velmsig {

class Md5 {
public:
    void add(const uint8_t *bytes, size_t count);
    // The digest of everything added; the object is spent afterwards.
    void finish(uint8_t digest[16]);

private:
    void block(const uint8_t *bytes);

    uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint8_t pending_[64] = {};
    size_t pending_count_ = 0;
    uint64_t total_ = 0;
};

}  // namespace velmsig
