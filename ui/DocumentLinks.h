#pragma once
// What links a document with the documents made from it, for views that follow each
// other: the document a result was made from and where its stretch lay there, the
// stretch of this document's samples that a linked view points at (its mark), the
// sample under the pointer in one of its views, and whether its views lock their zoom
// and scroll to the source's (Link Views).
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <optional>

#include "render/DrawSpan.h"

class ShownDocument;

// Where a result's axis lies in its source: axis position p stands for source sample
// first + (p / perSample) x interval (a full tree's positions are doubled).
struct StretchMap {
    std::uint64_t first = 0, interval = 1, perSample = 1;
    std::uint64_t length = 0;  // samples of the stretch

    std::uint64_t sourceOf(std::uint64_t axisPosition) const { return first + axisPosition / perSample * interval; }
    // The source samples of stretch positions [from, to), cut at the stretch's end.
    varnel::Span sourceSpan(std::uint64_t from, std::uint64_t to) const;
    // The axis span that shows source samples [from, to), within the stretch (empty when
    // they lie outside it).
    varnel::Span axisSpan(varnel::Span source) const;
};

class DocumentLinks : public QObject {
    Q_OBJECT

public:
    // The document this one's result was made from (null when none, or once it closed).
    QPointer<ShownDocument> source;
    // Views of this document lock their zoom and scroll to the source's.
    bool linkViews = false;

    // Called when `self` adopted a result of `from`: trees made from a stretch link at once.
    void Adopted(ShownDocument& self, ShownDocument* from);

    // The mark of a linked view on this document's samples (nothing: none).
    void SetMark(std::optional<varnel::Span> samples);
    const std::optional<varnel::Span>& mark() const { return mark_; }
    // This document's sample under the pointer in one of its views.
    void SetPointer(std::optional<std::uint64_t> sample);
    const std::optional<std::uint64_t>& pointer() const { return pointer_; }

signals:
    void marksChanged();
    void sourceChanged();

private:
    std::optional<varnel::Span> mark_;
    std::optional<std::uint64_t> pointer_;
};

// How the document's axis lies in its source; nothing without a known source, or for a
// result whose positions are not source samples (only trees, and signals as long as
// their source, have a map).
std::optional<StretchMap> MapToSource(const ShownDocument& result);
