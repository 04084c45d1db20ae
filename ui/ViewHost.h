#pragma once
// ViewHost: what a view needs of the workbench it lives in, declared here so that the
// views depend on no part of the workbench. The workbench (app/Workbench) implements
// it. Failures are shown through the command boundary (platform/Boundary.h).
#include "platform/HeapBlock.h"
#include "ui/ResultNotes.h"

class ShownDocument;

class ViewHost {
public:
    // Hands the result that the last operation left in the source's record (its
    // pvdData) to a new document, which adopts it, and the notes of its run, at the
    // next idle pass.
    virtual void PublishResult(ShownDocument& source, ResultNotes notes) = 0;
    // The same for a signal that an operation built ready in its stored form (header
    // image, then PCM payload): the new document takes the buffer over as it stands,
    // so that the signal is never held twice.
    virtual void PublishSignal(ShownDocument& source, varnel::HeapBlock signal, ResultNotes notes) = 0;

protected:
    ~ViewHost() = default;
};
