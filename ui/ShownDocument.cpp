#include "ui/ShownDocument.h"

std::uint64_t Fingerprint(const varnel::HeapBlock& buffer) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < buffer.size(); ++i) hash = (hash ^ buffer.data()[i]) * 1099511628211ull;
    return hash;
}

ShownDocument::ShownDocument() = default;

ShownDocument::~ShownDocument() = default;

void ShownDocument::SetTitle(const QString& title) {
    if (title == title_) return;
    title_ = title;
    emit changed(Title);
}

void ShownDocument::SetModifiedFlag(bool modified) {
    if (modified == modified_) return;
    modified_ = modified;
    emit changed(Modified);
}
