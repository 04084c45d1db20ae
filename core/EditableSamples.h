#pragma once
// The samples an in-place edit may touch: the header's data size, clamped to what the
// record's buffer holds from its sample view on, so that a header claiming more data
// than was read never leads an edit outside the buffer.
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/Varnel.h"

namespace varnel {

inline std::size_t EditableBytes(const CVarnel& record) {
    const auto begin = reinterpret_cast<std::uintptr_t>(record.pBuffer.data());
    const auto view = reinterpret_cast<std::uintptr_t>(record.pSamples8);
    const std::size_t size = record.pBuffer.size();
    if (!begin || view < begin || view > begin + size) return 0;
    const std::size_t held = begin + size - view;
    return record.wavHeader.dataSize < held ? record.wavHeader.dataSize : held;
}

// 8-bit samples: every byte of all channels together.
inline std::size_t EditableBytes8(const CVarnel& record) { return EditableBytes(record); }
// 16-bit samples: data size / 2 words of all channels together.
inline std::size_t EditableWords16(const CVarnel& record) { return EditableBytes(record) / 2; }

// The same samples as spans, for the edits that take them.
inline std::span<std::uint8_t> EditableSpan8(CVarnel& record) { return {record.pSamples8, EditableBytes8(record)}; }
inline std::span<std::int16_t> EditableSpan16(CVarnel& record) {
    return {record.pSamples16, EditableWords16(record)};
}

}  // namespace varnel
