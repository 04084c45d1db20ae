#include "app/ExportCommands.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "app/CVarnelDoc.h"
#include "io/ExportDocument.h"
#include "io/ExportFormats.h"
#include "io/Picture.h"
#include "platform/Failure.h"
#include "platform/VectorState.h"
#include "render/DrawSpan.h"
#include "ui/CVarnelView.h"
#include "ui/FileDialogRunner.h"

namespace {

// A save dialog over `filters` ("Name (*.ext)"); a name typed without a suffix gets
// the chosen filter's, added by the dialog so that its question before replacing a
// file is about the name written. Empty when cancelled.
QString AskPath(QWidget* parent, const QString& caption, const QString& proposed, const QStringList& filters) {
    QString chosen;
    {
        QFileDialog dialog(parent, caption, proposed, filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        auto suffixFor = [&dialog](const QString& filter) {
            const qsizetype dot = filter.lastIndexOf(QStringLiteral("*."));
            dialog.setDefaultSuffix(dot < 0 ? QString() : filter.mid(dot + 2).chopped(1));
        };
        suffixFor(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, suffixFor);
        chosen = varnel::ui::RunFileDialog(dialog);
    }
    // The export that follows is engine work: what the dialog's painting and closing
    // left in the vector registers is cleared (platform/VectorState.h).
    varnel::ClearUpperVectorState();
    return chosen;
}

QString Stem(const CVarnelDoc& document) { return QFileInfo(document.GetTitle()).completeBaseName(); }

std::string Local(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

std::unique_ptr<varnel::io::ExportTable> ExportTableOf(const CVarnelDoc& document) {
    const ResultNotes& notes = document.notes;
    const bool current = !notes.command.empty() && notes.fingerprint == Fingerprint(document.record().pBuffer);
    varnel::io::ExportOrigin origin{
        document.GetTitle().toStdString(), "Export", {}, document.record().settings.ditherSeed};
    if (!current) return varnel::io::DocumentTable(document.record(), {}, origin);
    origin.source = notes.source;
    origin.command = notes.command;
    for (const auto& [key, value] : notes.parameters)
        origin.parameters.push_back(varnel::io::MetaItem::Number(key, value));
    if (!notes.numbers.empty()) return varnel::io::NumbersTable(notes.numbers, notes.sourceHeader, origin);
    return varnel::io::DocumentTable(document.record(), {notes.first, notes.interval}, origin);
}

void ExportDocument(CVarnelDoc& document, QWidget* parent) {
    // The table first: a document with nothing to export says so before any dialog.
    const auto table = ExportTableOf(document);
    const QString path = AskPath(parent, QStringLiteral("Export"), Stem(document) + QStringLiteral(".csv"),
                                 {QStringLiteral("CSV (*.csv)"), QStringLiteral("JSON (*.json)"),
                                  QStringLiteral("NumPy (*.npy)")});
    if (path.isEmpty()) return;
    const auto format = varnel::io::FormatOfPath(Local(path));
    if (!format)
        throw varnel::Failure("Cannot export to " + path.toStdString() + ": the formats are " +
                              varnel::io::kExportFormatList);
    varnel::io::WriteExport(*table, *format, Local(path));
}

void ExportPicture(CVarnelView& view, QWidget* parent) {
    ShownDocument* document = view.GetDocument();
    if (!document) return;
    const QString path = AskPath(parent, QStringLiteral("Export Picture"),
                                 QFileInfo(document->GetTitle()).completeBaseName() + QStringLiteral(".png"),
                                 {QStringLiteral("PNG Picture (*.png)"), QStringLiteral("SVG Picture (*.svg)")});
    if (path.isEmpty()) return;
    const std::string local = Local(path);
    if (!varnel::io::IsSvgPath(local) && !path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        throw varnel::Failure("Cannot write a picture to " + path.toStdString() + ": the formats are .png or .svg");
    CVarnel& record = document->operand();
    const varnel::Span span = view.span();
    const varnel::io::PictureLayout layout{view.width(), view.height(), false, document->GetTitle().toStdString(),
                                           span};
    // The view's drawing (CVarnelView::OnDraw) at its size, zoom and envelope; the
    // envelope read from the samples draws what their summary draws.
    varnel::io::WritePicture(local, record, layout, [&](varnel::Surface& surface, int left, int top, int right,
                                                        int bottom) {
        varnel::DrawSpan(record, surface, left, top, right, bottom, span, view.envelope());
    });
}
