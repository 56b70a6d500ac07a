#include "outside/signal/file/flac_frames_internal.hpp"

namespace velmsig::flac {
namespace {

uint8_t crc8(const uint8_t *bytes, size_t count)
{
    uint8_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = uint8_t(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
    }
    return crc;
}

// CRC-16 of FLAC frames: polynomial 0x8005, nothing reflected, start 0.
constexpr uint16_t kCrc16 = 0x8005;

uint16_t crc16(const uint8_t *bytes, size_t count)
{
    uint16_t crc = 0;
    for (size_t i = 0; i < count; ++i) {
        crc ^= uint16_t(bytes[i] << 8);
        for (int bit = 0; bit < 8; ++bit) crc = uint16_t(crc & 0x8000 ? (crc << 1) ^ kCrc16 : crc << 1);
    }
    return crc;
}

// a * b modulo the CRC polynomial, both as polynomials over GF(2).
uint16_t multiply(uint16_t a, uint16_t b)
{
    uint16_t product = 0;
    for (int bit = 15; bit >= 0; --bit) {
        product = uint16_t(product & 0x8000 ? (product << 1) ^ kCrc16 : product << 1);
        if (b >> bit & 1) product ^= a;
    }
    return product;
}

// x^(8 * bytes) modulo the polynomial: what following a message with that
// many bytes does to its CRC.
uint16_t shift_of(size_t bytes)
{
    uint16_t result = 1, square = 0x0100;  // x^8
    for (; bytes > 0; bytes >>= 1) {
        if (bytes & 1) result = multiply(result, square);
        square = multiply(square, square);
    }
    return result;
}

void put(std::vector<uint8_t> *out, uint64_t value, int bytes)  // big-endian
{
    for (int i = bytes - 1; i >= 0; --i) out->push_back(uint8_t(value >> (8 * i)));
}

void put_le32(std::vector<uint8_t> *out, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out->push_back(uint8_t(value >> (8 * i)));
}

// The frame number as FLAC codes it: UTF-8 style, up to 31 bits in 6 bytes.
void put_number(std::vector<uint8_t> *out, uint32_t n)
{
    if (n < 0x80) {
        out->push_back(uint8_t(n));
        return;
    }
    int tail = n < 0x800 ? 1 : n < 0x10000 ? 2 : n < 0x200000 ? 3 : n < 0x4000000 ? 4 : 5;
    out->push_back(uint8_t((0xFF00 >> (tail + 1)) | (n >> (6 * tail))));
    for (int i = tail - 1; i >= 0; --i) out->push_back(uint8_t(0x80 | ((n >> (6 * i)) & 0x3F)));
}

}  // namespace

std::vector<uint8_t> stream_info_block(const StreamInfo &info)
{
    std::vector<uint8_t> out;
    put(&out, 0x00, 1);  // STREAMINFO, not the last block
    put(&out, 34, 3);
    put(&out, uint64_t(info.block_size), 2);
    put(&out, uint64_t(info.block_size), 2);
    put(&out, info.min_frame_bytes, 3);
    put(&out, info.max_frame_bytes, 3);
    put(&out, uint64_t(info.rate) << 44 | uint64_t(info.channels - 1) << 41 | uint64_t(info.bits - 1) << 36 |
                  (info.frames & 0xFFFFFFFFFull),
        8);
    out.insert(out.end(), info.md5, info.md5 + 16);
    return out;
}

std::vector<uint8_t> stream_header(const StreamInfo &info, const std::string &vendor,
                                   const std::vector<std::pair<std::string, std::string>> &comments)
{
    std::vector<uint8_t> out = {'f', 'L', 'a', 'C'};
    const std::vector<uint8_t> streaminfo = stream_info_block(info);
    out.insert(out.end(), streaminfo.begin(), streaminfo.end());
    std::vector<uint8_t> body;
    put_le32(&body, uint32_t(vendor.size()));
    body.insert(body.end(), vendor.begin(), vendor.end());
    put_le32(&body, uint32_t(comments.size()));
    for (const auto &[name, value] : comments) {
        const std::string entry = name + "=" + value;
        put_le32(&body, uint32_t(entry.size()));
        body.insert(body.end(), entry.begin(), entry.end());
    }
    put(&out, 0x80 | 0x04, 1);  // VORBIS_COMMENT, the last block
    put(&out, body.size(), 3);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool append_renumbered(const uint8_t *frame, size_t size, uint32_t number, std::vector<uint8_t> *out)
{
    // Sync code with the fixed-block-size mark, two code bytes, the number.
    if (size < 8 || frame[0] != 0xFF || frame[1] != 0xF8) return false;
    size_t at = 4;
    int tail = 0;
    while (tail < 7 && (frame[at] << tail & 0x80)) ++tail;
    if (tail == 1 || tail > 6) return false;
    at += tail == 0 ? 1 : size_t(tail);
    const int size_code = frame[2] >> 4, rate_code = frame[2] & 0x0F;
    const size_t extra = (size_code == 6 ? 1 : size_code == 7 ? 2 : 0) + (rate_code == 12 ? 1 : rate_code >= 13 && rate_code <= 14 ? 2 : 0);
    const size_t body = at + extra + 1;  // past the header's CRC-8
    if (body + 2 > size) return false;
    const size_t start = out->size();
    out->insert(out->end(), frame, frame + 4);
    put_number(out, number);
    out->insert(out->end(), frame + at, frame + at + extra);
    out->push_back(crc8(out->data() + start, out->size() - start));
    const size_t header = out->size() - start;
    out->insert(out->end(), frame + body, frame + size - 2);
    // The CRC is linear: crc(header + rest) = crc(header) * x^(8 * rest) +
    // crc(rest), so swapping the header needs no pass over the rest.
    const uint16_t old_crc = uint16_t(frame[size - 2] << 8 | frame[size - 1]);
    const uint16_t headers = crc16(frame, body) ^ crc16(out->data() + start, header);
    put(out, old_crc ^ multiply(headers, shift_of(size - 2 - body)), 2);
    return true;
}

}  // namespace velmsig::flac
