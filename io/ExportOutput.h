#pragma once
// The buffered text and byte output the export writers share: numbers in their
// shortest exact decimal form, written to a file in large blocks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {
class SafeOutput;
}

namespace varnel::io {

class ExportOutput {
public:
    explicit ExportOutput(SafeOutput& file);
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
    // Writes what is buffered (a file that refuses it throws Failure).
    void finish();

private:
    void flush();
    SafeOutput* file_ = nullptr;
    std::string* sink_ = nullptr;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
};

}  // namespace varnel::io
