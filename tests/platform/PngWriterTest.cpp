// The PNG writer of the headless platform, read back by a small independent decoder:
// signature, chunk layout and CRC-32 (our own), the zlib stream inflated by zlib with
// its Adler-32 checked by our own sum, and the pixels row by row after their filter
// byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <zlib.h>

#include "core/DocumentFile.h"
#include "core/Varnel.h"
#include "platform/Failure.h"
#include "platform/headless/RasterSurface.h"
#include "support/ScratchFiles.h"

#include <csignal>
#include <sys/resource.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const Bytes& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 | std::uint32_t{b.at(at + 2)} << 8 |
           std::uint32_t{b.at(at + 3)};
}

// CRC-32 of the PNG chunks, bit by bit (polynomial 0xEDB88320, reflected).
std::uint32_t BitwiseCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::uint32_t Adler(const Bytes& data) {
    std::uint64_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return static_cast<std::uint32_t>(b << 16 | a);
}

struct Chunk {
    std::string type;
    Bytes body;
};

struct Decoded {
    std::uint32_t width = 0, height = 0;
    Bytes ihdrTail;      // bit depth, colour type, compression, filter, interlace
    std::size_t compressed = 0;  // bytes of the zlib stream
    Bytes rgb;
};

// Decodes what the writer produces; every check that fails is reported.
Decoded Decode(const Bytes& png) {
    Decoded out;
    const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && Bytes(png.begin(), png.begin() + 8) == signature);
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = U32(png, at);
        EXPECT_LE(at + 12 + length, png.size());
        if (at + 12 + length > png.size()) return out;
        Chunk chunk{std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                png.begin() + static_cast<std::ptrdiff_t>(at + 8)),
                    Bytes(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                          png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length))};
        EXPECT_EQ(U32(png, at + 8 + length), BitwiseCrc(png.data() + at + 4, length + 4)) << chunk.type;
        chunks.push_back(chunk);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(chunks.size(), 3u);
    if (chunks.size() != 3) return out;
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].body.empty());
    EXPECT_EQ(chunks[0].body.size(), 13u);
    out.width = U32(chunks[0].body, 0);
    out.height = U32(chunks[0].body, 4);
    out.ihdrTail.assign(chunks[0].body.begin() + 8, chunks[0].body.end());

    // zlib: header, the deflate data (inflated by zlib into exactly the expected
    // size), the Adler-32 of the raw data.
    const Bytes& z = chunks[1].body;
    out.compressed = z.size();
    EXPECT_GE(z.size(), 6u);
    if (z.size() < 6) return out;
    EXPECT_EQ(z[0] & 0x0F, 8);                // deflate
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);   // header check
    EXPECT_EQ(z[1] & 0x20, 0);                // no preset dictionary
    const std::size_t row = 1 + 3 * std::size_t{out.width};
    Bytes raw(row * out.height + 1);          // one byte more shows a stream that is too long
    z_stream stream{};
    EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);  // raw deflate: the zlib wrapper is ours to check
    stream.next_in = const_cast<Bytef*>(z.data() + 2);
    stream.avail_in = static_cast<uInt>(z.size() - 6);
    stream.next_out = raw.data();
    stream.avail_out = static_cast<uInt>(raw.size());
    EXPECT_EQ(inflate(&stream, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u) << "bytes after the deflate data";
    raw.resize(stream.total_out);
    inflateEnd(&stream);
    EXPECT_EQ(U32(z, z.size() - 4), Adler(raw));

    // Rows: filter byte 0, then width RGB triples.
    EXPECT_EQ(raw.size(), row * out.height);
    for (std::size_t y = 0; y < out.height && (y + 1) * row <= raw.size(); ++y) {
        EXPECT_EQ(raw[y * row], 0) << "filter of row " << y;
        out.rgb.insert(out.rgb.end(), raw.begin() + static_cast<std::ptrdiff_t>(y * row + 1),
                       raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * row));
    }
    return out;
}

Bytes Pattern(int width, int height) {
    Bytes rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13),
                                   static_cast<std::uint8_t>(x ^ y)});
    return rgb;
}

// Bytes that do not compress, so the file is as large as the raster.
Bytes Noise(std::size_t size) {
    Bytes bytes(size);
    std::uint32_t state = 1;
    for (auto& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    return bytes;
}

}  // namespace

TEST(PngWriter, ImagesOfEverySizeDecodeToTheirPixels) {
    struct Case {
        int width, height;
    };
    // 1 x 1 and 3 x 2: tiny; 200 x 120 and 21845 x 1: beyond one 64 KiB deflate window
    // of raw data; 28 x 771: rows whose filter bytes fall at every phase of it.
    for (const Case& c : {Case{3, 2}, Case{1, 1}, Case{200, 120}, Case{28, 771}, Case{21845, 1}}) {
        const Bytes rgb = Pattern(c.width, c.height);
        const Decoded d = Decode(varnel::EncodePng(c.width, c.height, rgb));
        EXPECT_EQ(d.width, static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(d.height, static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(d.ihdrTail, (Bytes{8, 2, 0, 0, 0}));  // 8-bit RGB, deflate, no filter, no interlace
        EXPECT_EQ(d.rgb, rgb) << c.width << "x" << c.height;
    }
}

// The demo drawn at the default 640 x 480: the file holds exactly the drawn pixels and
// is a small fraction of the 922 KB the raw scan lines take.
TEST(PngWriter, TheDemoPictureIsCompressedAndExact) {
    CVarnel record;
    varnel::ReadDocument(record, std::string(VARNEL_EXAMPLES) + "/demo.wav");
    varnel::RasterSurface surface(640, 480);
    record.Draw(surface, 0, 0, 640, 480);
    const Bytes png = varnel::EncodePng(640, 480, surface.rgb());
    const Decoded d = Decode(png);
    EXPECT_TRUE(d.rgb == surface.rgb());
    EXPECT_LT(png.size(), 50u * 1024u);
}

TEST(PngWriter, DrawnSurfaceIsWrittenToAFileAsDrawn) {
    varnel::RasterSurface surface(5, 4);
    surface.moveTo(0, 1);
    surface.lineTo(4, 1);  // row 1, columns 0..3 (the end point is not painted)
    surface.setPixel(2, 3, varnel::Rgb{0, 0, 0});
    const std::string path = testfx::TestScratchPath("drawn.png");
    varnel::WritePng(path, surface.width(), surface.height(), surface.rgb());
    std::ifstream in(path, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    const Decoded d = Decode(file);
    ASSERT_EQ(d.rgb.size(), 5u * 4u * 3u);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool black = (y == 1 && x < 4) || (y == 3 && x == 2);
            const std::size_t at = static_cast<std::size_t>((y * 5 + x) * 3);
            EXPECT_EQ(d.rgb[at], black ? 0 : 255) << x << "," << y;
            EXPECT_EQ(d.rgb[at + 1], d.rgb[at]);
            EXPECT_EQ(d.rgb[at + 2], d.rgb[at]);
        }
    }
}

TEST(PngWriter, AFileThatCannotBeWrittenIsAFailure) {
    const std::string path = "/nonexistent-varnel-folder/out.png";
    try {
        varnel::WritePng(path, 1, 1, Bytes{0, 0, 0});
        FAIL() << "no failure";
    } catch (const varnel::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()), "Failed to write " + path);
    }
}

// A write that stops half-way (here the file size limit) leaves the file that was
// there untouched, and no partial image beside it.
TEST(PngWriter, AWriteThatStopsHalfWayLeavesThePreviousFile) {
    const std::string path = testfx::TestScratchPath("kept.png");
    {
        std::ofstream out(path, std::ios::binary);
        out << "previous";
    }
    bool failed = false;
    {
        testfx::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        try {
            varnel::WritePng(path, 100, 100, Noise(100 * 100 * 3));
        } catch (const varnel::Failure& failure) {
            failed = true;
            EXPECT_EQ(std::string(failure.what()), "Failed to write " + path);
            EXPECT_EQ(failure.detail(), path + ": File too large");
        }
    }
    EXPECT_TRUE(failed);
    std::ifstream in(path, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == "previous") << "the file now holds " << kept.size() << " bytes";
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".varnel-"), std::string::npos) << entry.path();
}
