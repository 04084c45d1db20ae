#pragma once
// The buffered text and byte output the export writers share: numbers in their
// shortest exact decimal form, written to a file in large blocks.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::io {

class ExportOutput {
public:
    explicit ExportOutput(std::FILE* file);
    explicit ExportOutput(std::string* text);  // appends to the text instead
    ~ExportOutput();
    ExportOutput(const ExportOutput&) = delete;
    ExportOutput& operator=(const ExportOutput&) = delete;

    void text(std::string_view s);
    void byte(char c);
    void bytes(const void* data, std::size_t size);
    // Whole numbers without a fraction; others in the shortest text that reads back as
    // the same double. Values that are not finite come as `nonFinite` gives them (JSON
    // has no NaN): nullptr spells them nan, inf and -inf.
    void number(double value, bool integer, const char* nonFinite = nullptr);
    // A JSON string with its quotes and escapes.
    void jsonString(std::string_view s);
    // Writes what is buffered; false when the file refused any of it.
    bool finish();

private:
    void flush();
    std::FILE* file_ = nullptr;
    std::string* sink_ = nullptr;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

}  // namespace varnel::io
