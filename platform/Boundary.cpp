/*
 * Turns a failure into a message box, or into nothing when the user cancelled.
 */
#include "platform/Boundary.h"

#include <string>

#include "platform/Services.h"

namespace varnel {

void ShowFailure(const Failure& failure) {
    if (failure.kind() == Failure::Kind::Cancelled) return;
    // The text counts besides the kind, so a Fatal failure worded kUnexpectedFileFormat also gets
    // the warning icon.
    const bool format = failure.kind() == Failure::Kind::FileFormat || failure.what() == std::string(kUnexpectedFileFormat);
    messages().show(failure.what(), Messages::Buttons::Ok, format ? Messages::Icon::Warning : Messages::Icon::Error);
}

}  // namespace varnel
