#pragma once
// A fatal condition: an input file with a structural fault, a failed allocation or a
// failed consistency check inside an analysis. It carries the message text, unchanged,
// from the failing point to the command boundary (document open, command dispatch,
// CLI main), which shows it and abandons the operation. Owning block types release
// their memory while the exception travels.
#include <stdexcept>
#include <string>
#include <utility>

namespace varnel {

class Failure : public std::runtime_error {
public:
    enum class Kind {
        Fatal,      // shown in an OK box; the operation leaves no result
        FileFormat,  // a file ended inside a fixed-size field: shown with a warning icon
        Cancelled    // the user cancelled the operation: abandoned like a failure, shown nowhere
    };

    explicit Failure(const std::string& text, Kind kind = Kind::Fatal)
        : std::runtime_error(text), kind_(kind) {}
    // With the cause of a file failure ("PATH: reason"), which varnel-cli prints on a
    // line of its own after the text; message boxes show the text alone.
    Failure(const std::string& text, Kind kind, std::string detail)
        : std::runtime_error(text), kind_(kind), detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }

private:
    Kind kind_;
    std::string detail_;
};

// The framework's texts for a file that ends inside a fixed-size field and for a
// file that cannot be opened at all.
inline constexpr const char* kUnexpectedFileFormat = "Unexpected file format.";
inline constexpr const char* kFailedToOpenDocument = "Failed to open document.";
// The text of a cancelled operation (printed by varnel-cli; the workbench shows nothing).
inline constexpr const char* kCancelled = "Cancelled.";

}  // namespace varnel
