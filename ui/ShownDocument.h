#pragma once
// ShownDocument: what the views and dialogs know of a document. It holds the signal
// record for its whole life, its title and modified flag, the capture state that the
// view's Record update shows, and signals what changed so that frames, the caption
// and the status line follow. The workbench's document (app/CVarnelDoc) is one.
#include <QObject>
#include <QString>
#include <cstdint>

#include "core/Varnel.h"
#include "ui/ResultNotes.h"

class ShownDocument : public QObject {
    Q_OBJECT

public:
    // What changed, as the bits of changed()'s argument.
    enum Change { Samples = 1, Title = 2, Modified = 4 };

    ShownDocument();
    ~ShownDocument() override;

    CVarnel record;
    std::int32_t recording = 0;      // 1 while a capture started by Record runs
    std::int32_t recordPending = 0;  // 1 from a Record command until the view showed it
    ResultNotes notes;               // of the command that made the document's result, if one did

    const QString& GetTitle() const { return title_; }
    void SetTitle(const QString& title);
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);
    // Tells the followers that the record's samples were replaced or edited.
    void SamplesChanged() { emit changed(Samples); }

signals:
    void changed(int what);

private:
    QString title_;
    bool modified_ = false;
};
