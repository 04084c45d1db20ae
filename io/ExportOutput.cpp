/*
 * Gathers text, raw bytes and numbers in a 64 KiB buffer and hands it on in blocks, to a
 * SafeOutput or to the end of a string, whichever the constructor was given. A full buffer is
 * emptied before more is added, and number formats straight into the free part. A caller has to
 * end with finish, since the destructor writes nothing.
 */
#include "io/ExportOutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/SafeOutput.h"

namespace varnel::io {

namespace {
constexpr std::size_t kBlock = 1 << 16;
}

ExportOutput::ExportOutput(SafeOutput& file) : file_(&file), buffer_(kBlock) {}

ExportOutput::ExportOutput(std::string* text) : sink_(text), buffer_(kBlock) {}

ExportOutput::~ExportOutput() = default;

void ExportOutput::flush() {
    if (sink_)
        sink_->append(buffer_.data(), used_);
    else if (used_)
        file_->write(buffer_.data(), used_);
    used_ = 0;
}

void ExportOutput::bytes(const void* data, std::size_t size) {
    const char* from = static_cast<const char*>(data);
    while (size) {
        if (used_ == kBlock) flush();
        const std::size_t n = std::min(size, kBlock - used_);
        std::memcpy(buffer_.data() + used_, from, n);
        used_ += n;
        from += n;
        size -= n;
    }
}

void ExportOutput::text(std::string_view s) { bytes(s.data(), s.size()); }

void ExportOutput::byte(char c) {
    if (used_ == kBlock) flush();
    buffer_[used_++] = c;
}

void ExportOutput::number(double value, bool integer, const char* nonFinite) {
    if (!std::isfinite(value)) {
        if (nonFinite)
            text(nonFinite);
        else
            text(std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf");
        return;
    }
    // A double takes up to 24 characters and an int64 up to 20, so with 32 bytes free to_chars
    // cannot run out of room.
    if (kBlock - used_ < 32) flush();
    char* first = buffer_.data() + used_;
    char* last = buffer_.data() + kBlock;
    std::to_chars_result done;
    // 9.2e18 lies just under 2^63, so the cast cannot overflow; larger whole numbers take the
    // double form.
    if (integer && std::fabs(value) < 9.2e18)
        done = std::to_chars(first, last, static_cast<std::int64_t>(value));
    else
        done = std::to_chars(first, last, value);
    used_ = static_cast<std::size_t>(done.ptr - buffer_.data());
}

void ExportOutput::jsonString(std::string_view s) {
    byte('"');
    for (const char c : s) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            byte('\\');
            byte(c);
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            text(escaped);
        } else {
            byte(c);
        }
    }
    byte('"');
}

void ExportOutput::finish() { flush(); }

}  // namespace varnel::io
