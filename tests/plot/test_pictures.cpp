/*
 * Turns a list of drawing surfaces either into one 64-bit number, for comparing a picture with a
 * known one, or into a PNG file that a person can look at. WritePng builds the whole file in
 * memory: it lays the surfaces out as raw rows, wraps these in a zlib stream, and PutChunk frames
 * that stream with lengths and checksums. The disk is touched only at the end. Both functions only
 * read the surfaces, and the pointers must not be null.
 */
#include "test_pictures.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>

uint64_t PictureHash(const std::vector<const DrawingSurface *> &surfaces)
{
    // The FNV starting value, which is also the result for an empty list. Each later byte is mixed
    // into the running hash, so the order of the surfaces matters as well as their pixels.
    uint64_t hash = 0xcbf29ce484222325u;
    for (const DrawingSurface *surface : surfaces) {
        for (int y = 0; y < surface->height(); ++y) {
            for (int x = 0; x < surface->width(); ++x) {
                const uint32_t rgb = surface->pixel(x, y);
                for (int byte = 0; byte < 4; ++byte) {
                    hash ^= (rgb >> (8 * byte)) & 0xFFu;
                    hash *= 0x100000001b3u;
                }
            }
        }
    }
    return hash;
}

namespace {

// A PNG needs no compression: zlib's "stored" blocks carry the bytes as they are, so the
// writer gets by with the two checksums below.

uint32_t Crc32(const std::vector<uint8_t> &bytes, std::size_t from)
{
    // Built on the first call and kept for later ones. Entry n is the remainder left by the byte n
    // after eight shifts, which lets the loop below take a whole byte per step.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> result {};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            result[n] = c;
        }
        return result;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const std::vector<uint8_t> &bytes)
{
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : bytes) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16-bit half of the
        // result. The single byte 1 gives a = 2 and b = 2, hence 0x00020002.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

void PutBigEndian(std::vector<uint8_t> &out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so its start is noted after
    // the length is written.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out, typeStart));
}

} // namespace

bool WritePng(const std::string &path, const std::vector<const DrawingSurface *> &surfaces, int gap)
{
    int width = 0;
    int height = 0;
    for (const DrawingSurface *surface : surfaces) {
        width = std::max(width, surface->width());
        height += surface->height();
    }
    // Bands lie only between surfaces: three of 10 rows with a gap of 4 give 30 + 8 = 38 rows. The
    // max keeps an empty list at 0 instead of -gap.
    height += gap * std::max(0, static_cast<int>(surfaces.size()) - 1);

    // Raw scanlines: filter type 0, then R, G, B per pixel.
    std::vector<uint8_t> raw;
    // Every row must come out exactly `width` pixels long, as the header promises, so colourAt is
    // asked for all x and has to supply grey beyond a narrower surface.
    auto putRow = [&](auto colourAt) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t rgb = colourAt(x);
            raw.push_back(static_cast<uint8_t>(rgb >> 16));
            raw.push_back(static_cast<uint8_t>(rgb >> 8));
            raw.push_back(static_cast<uint8_t>(rgb));
        }
    };
    for (std::size_t index = 0; index < surfaces.size(); ++index) {
        const DrawingSurface &surface = *surfaces[index];
        if (index > 0) {
            for (int row = 0; row < gap; ++row)
                putRow([](int) { return 0x808080u; });
        }
        for (int y = 0; y < surface.height(); ++y)
            putRow([&](int x) { return x < surface.width() ? surface.pixel(x, y) : 0x808080u; });
    }

    std::vector<uint8_t> zlib = { 0x78, 0x01 };
    std::size_t offset = 0;
    // A stored block holds at most 65535 bytes because its length field has 16 bits. The body runs
    // at least once, so even empty data gets the final block that ends the stream.
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + length == raw.size();
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<uint8_t>(length));
        zlib.push_back(static_cast<uint8_t>(length >> 8));
        // The length is repeated with its bits inverted, low byte first: 65535 is written as FF FF
        // 00 00.
        zlib.push_back(static_cast<uint8_t>(~length));
        zlib.push_back(static_cast<uint8_t>(~length >> 8));
        zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
            raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    // The checksum is taken over the raw rows, not over the block headers put between them.
    PutBigEndian(zlib, Adler32(raw));

    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8 bits, RGB, deflate, no filter, no interlace

    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(
        reinterpret_cast<const char *>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}
