#pragma once
// Small WAV and tree-document images built byte by byte, an in-memory archive, and
// scratch files for the reading and writing tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/Archive.h"
#include "platform/Failure.h"
#include "platform/MemoryArchive.h"
#include "support/ScratchFiles.h"
#include "support/TreeDocument.h"

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(id[i]));
}
inline void PutBytes(Bytes& b, const Bytes& more) {
    for (std::uint8_t byte : more) b.push_back(byte);
}
inline void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void Set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint32_t Get32(const Bytes& b, std::size_t at) {
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 11025;
    std::uint16_t bits = 16;
};

// The 16 format bytes of a "fmt " chunk.
inline Bytes FormatFields(const Format& f) {
    Bytes b;
    const std::uint32_t align = f.channels * (f.bits / 8u);
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    return b;
}

// One chunk: id, size (the payload's size unless given) and payload.
inline Bytes Chunk(const char* id, const Bytes& payload, long long declared = -1) {
    Bytes b;
    PutId(b, id);
    Put32(b, declared < 0 ? static_cast<std::uint32_t>(payload.size()) : static_cast<std::uint32_t>(declared));
    PutBytes(b, payload);
    return b;
}

// "RIFF", the size of everything after it (unless given), "WAVE", the chunks.
inline Bytes Riff(std::initializer_list<Bytes> chunks, long long riffSize = -1) {
    Bytes body;
    PutId(body, "WAVE");
    for (const Bytes& c : chunks) PutBytes(body, c);
    Bytes b;
    PutId(b, "RIFF");
    Put32(b, riffSize < 0 ? static_cast<std::uint32_t>(body.size()) : static_cast<std::uint32_t>(riffSize));
    PutBytes(b, body);
    return b;
}

inline Bytes Samples16(std::initializer_list<int> values) {
    Bytes b;
    for (int v : values) Put16(b, static_cast<std::uint16_t>(v));
    return b;
}

// The canonical 44-byte-header PCM file.
inline Bytes CanonicalPcm(const Format& f, const Bytes& samples) {
    return Riff({Chunk("fmt ", FormatFields(f)), Chunk("data", samples)});
}

// ---- tree documents ----

using varnel::MakeTreeHead;

// A tree-document file: header image (RIFF size as given, "xxxx" of size 0), head,
// payload.
inline Bytes TreeFile(const Format& f, const varnel::TreeHead& head, const Bytes& payload,
                      std::uint32_t riffSize) {
    Bytes b;
    PutId(b, "RIFF");
    Put32(b, riffSize);
    PutId(b, "WAVE");
    PutBytes(b, Chunk("fmt ", FormatFields(f)));
    PutId(b, "xxxx");
    Put32(b, 0);
    const auto* h = reinterpret_cast<const std::uint8_t*>(&head);
    b.insert(b.end(), h, h + sizeof head);
    PutBytes(b, payload);
    return b;
}

inline void PutRec(Bytes& b, std::uint32_t pos, std::uint32_t mid, double diff) {
    varnel::TreeRec r{pos, mid, diff};
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    b.insert(b.end(), p, p + sizeof r);
}

// Stereo maxima tree over 8 samples, 2 levels: channel 1 has 4 + 2 records, channel 2
// has 2 + 2.
inline Bytes StereoMaximaTree(std::uint16_t kind = varnel::TREE_MAXIMA) {
    Bytes payload;
    for (std::uint32_t e : {0u, 4u}) Put32(payload, e);  // level table, channel 1
    for (std::uint32_t e : {0u, 2u}) Put32(payload, e);  // level table, channel 2
    PutRec(payload, 1, 2, -2.0);
    PutRec(payload, 3, 4, 2.0);
    PutRec(payload, 5, 6, -1.5);
    PutRec(payload, 7, 0, 1.5);
    PutRec(payload, 1, 3, -3.0);
    PutRec(payload, 5, 7, 3.0);
    for (std::uint32_t p : {2u, 6u}) PutRec(payload, p, p + 2, 1.0);
    for (std::uint32_t p : {0u, 4u}) PutRec(payload, p, p + 2, -1.0);
    const std::uint32_t dataSize = (2 * 2 + 4 * (6 + 4)) * 4;
    EXPECT_EQ(payload.size(), dataSize);
    return TreeFile({varnel::WAVE_FORMAT_VARNEL, 2, 8000, 16}, MakeTreeHead(kind, 8, 2, 6, 4, 0, 0, dataSize), payload,
                    8 * 2 * 2 + 36);
}

// Mono maxima tree with a single level of 3 records.
inline Bytes MonoOneLevelTree() {
    Bytes payload;
    Put32(payload, 0);
    PutRec(payload, 0, 1, 1.0);
    PutRec(payload, 2, 3, -2.0);
    PutRec(payload, 4, 4, 1.0);
    const std::uint32_t dataSize = (1 * 1 + 4 * 3) * 4;
    return TreeFile({varnel::WAVE_FORMAT_VARNEL, 1, 11025, 8}, MakeTreeHead(varnel::TREE_MAXIMA, 6, 1, 3, 0, 0, 0, dataSize),
                    payload, 6 + 36);
}

inline void PutNode(Bytes& b, std::int32_t c0, std::int32_t c1, std::int32_t c2, double scale = 0.5) {
    varnel::TreeNode n{};
    n.scaleCoarse = scale;
    n.scaleFine = scale / 2;
    n.mid2Coarse = 3;
    n.mid2Fine = 5;
    n.child[0] = c0;
    n.child[1] = c1;
    n.child[2] = c2;
    const auto* p = reinterpret_cast<const std::uint8_t*>(&n);
    b.insert(b.end(), p, p + sizeof n);
}

// Stereo full tree: channel 1 has N1 = 4 extrema (5 nodes, node 0 splits into 2, 3,
// 4), channel 2 has N2 = 2 (just the two top nodes).
inline Bytes StereoFullTree() {
    Bytes payload;
    PutNode(payload, 2, 3, 4, 1.0);
    PutNode(payload, -1, -1, -1, 1.0);
    for (int i = 0; i < 3; ++i) PutNode(payload, -1, -1, -1);
    PutNode(payload, -1, -1, -1, 1.0);
    PutNode(payload, -1, -1, -1, 1.0);
    const std::uint32_t dataSize = 7 * 88;
    return TreeFile({varnel::WAVE_FORMAT_VARNEL, 2, 22050, 16}, MakeTreeHead(varnel::TREE_FULL, 32, 0, 4, 2, 2, 2, dataSize),
                    payload, 16 * 2 * 2 + 36);
}

// ---- an archive over bytes in memory ----

using varnel::MemoryArchive;

// ---- files ----

using testfx::ReadBytes;
using testfx::TestScratchPath;
using testfx::WriteBytes;

}  // namespace fixtures
