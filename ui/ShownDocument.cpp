#include "ui/ShownDocument.h"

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
