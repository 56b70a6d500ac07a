#include "outside/signal/file/wave_header_internal.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace velmsig {

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagExtensible = 0xFFFE;
// The PCM sub-format GUID after its first two bytes (which hold the tag, 1).
constexpr unsigned char kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The header region examined: the chunks a writer puts before the samples.
constexpr size_t kRegionMax = 512;

uint16_t u16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t u32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
void put16(unsigned char *p, uint32_t v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
}
void put32(unsigned char *p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

}  // namespace

bool plain_wave_header(int fd) {
    unsigned char h[kRegionMax];
    ssize_t got = pread(fd, h, sizeof h, 0);
    if (got < 0) return false;
    if (got < 12 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return true;
    // The leading run of padding, format and fact chunks is rewritten as a
    // whole; it ends at the first other chunk (the samples or metadata).
    size_t at = 12, fmt = 0;
    while (at + 8 <= static_cast<size_t>(got)) {
        bool known = !std::memcmp(h + at, "JUNK", 4) || !std::memcmp(h + at, "fmt ", 4) || !std::memcmp(h + at, "fact", 4);
        if (!known) break;
        if (!std::memcmp(h + at, "fmt ", 4)) fmt = at;
        at += 8 + ((u32(h + at + 4) + 1) & ~1u);
    }
    if (!fmt || at > static_cast<size_t>(got) || u32(h + fmt + 4) < 40) return true;
    const unsigned char *f = h + fmt + 8;
    uint16_t channels = u16(f + 2), bits = u16(f + 14), valid = u16(f + 18);
    bool plain_enough = u16(f) == kTagExtensible && u16(f + 24) == kTagPcm &&
                        !std::memcmp(f + 26, kPcmGuidTail, sizeof kPcmGuidTail) && channels >= 1 && channels <= 2 &&
                        (bits == 8 || bits == 16) && valid == bits;
    size_t region = at - 12;
    if (!plain_enough || region < 24 + 8) return true;

    unsigned char out[kRegionMax] = {};
    std::memcpy(out, "fmt ", 4);
    put32(out + 4, 16);
    put16(out + 8, kTagPcm);
    std::memcpy(out + 10, f + 2, 14);  // channels, rate, byte rate, block size, bits: the same
    std::memcpy(out + 24, "JUNK", 4);
    put32(out + 28, static_cast<uint32_t>(region - 32));
    return pwrite(fd, out, region, 12) == static_cast<ssize_t>(region);
}

}  // namespace velmsig
