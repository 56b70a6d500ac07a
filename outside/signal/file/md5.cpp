/*
 * Computes an MD5 digest incrementally. add gathers bytes into 64-byte blocks and hands each full
 * block to block, which mixes it into the four state words. finish then pads the data, appends the
 * bit length and reads the digest out of the state. All three share state_, the pending_ buffer
 * and the running byte count total_. Call add any number of times, then finish once.
 */
#include "outside/signal/file/md5_internal.hpp"

#include <algorithm>
#include <cstring>

namespace velmsig {
namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// n comes only from kShift, which holds values from 4 to 23, so neither shift here ever reaches
// 32.
uint32_t rotate(uint32_t x, int n) { return x << n | x >> (32 - n); }

}  // namespace

void Md5::block(const uint8_t *bytes)
{
    uint32_t m[16];
    // Words are read little-endian: the bytes 01 02 03 04 become 0x04030201.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t{bytes[4 * i]} | uint32_t{bytes[4 * i + 1]} << 8 | uint32_t{bytes[4 * i + 2]} << 16 |
               uint32_t{bytes[4 * i + 3]} << 24;
    // The block works on a copy; the four additions at the end fold the result back into the
    // state.
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // One step: the round's function f of b, c, d, the word g, the shift.
    const auto step = [&](uint32_t f, int i, int g) {
        // Steps 0–3 of each round of sixteen use that round's four shifts: step 17 gives 1*4+1 =
        // 5, a shift of 9.
        const uint32_t next = b + rotate(a + f + kSine[i] + m[g], kShift[i / 16 * 4 + i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    };
    for (int i = 0; i < 16; ++i) step((b & c) | (~b & d), i, i);
    // Picks the message word for each step: step 16 uses (81)%16 = 1, and step 17 uses 86%16 = 6.
    for (int i = 16; i < 32; ++i) step((d & b) | (~d & c), i, (5 * i + 1) % 16);
    for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) % 16);
    for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) % 16);
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::add(const uint8_t *bytes, size_t count)
{
    total_ += count;
    // A partial block is topped up first; if the new bytes still do not fill it, they stay
    // buffered.
    if (pending_count_ > 0) {
        const size_t take = std::min(count, sizeof pending_ - pending_count_);
        std::memcpy(pending_ + pending_count_, bytes, take);
        pending_count_ += take;
        bytes += take;
        count -= take;
        if (pending_count_ < sizeof pending_) return;
        block(pending_);
        pending_count_ = 0;
    }
    // Whole blocks are hashed straight from the caller's memory without copying.
    for (; count >= 64; bytes += 64, count -= 64) block(bytes);
    std::memcpy(pending_, bytes, count);
    pending_count_ = count;
}

void Md5::finish(uint8_t digest[16])
{
    // The length is taken before padding, because the padding's own add calls also raise total_;
    // the multiplication wraps modulo 2^64.
    const uint64_t bits = total_ * 8;
    const uint8_t one = 0x80, zero = 0;
    add(&one, 1);
    while (pending_count_ != 56) add(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (8 * i));
    // These 8 bytes complete exactly one block.
    add(length, 8);
    // Each state word is written low byte first: byte 5 is state_[1] >> 8.
    for (int i = 0; i < 16; ++i) digest[i] = uint8_t(state_[i / 4] >> (8 * (i % 4)));
}

}  // namespace velmsig
