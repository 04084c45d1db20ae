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
#include "ui/CVarnelView.h"
#include "render/DrawAxes.h"
#include "render/DrawSpan.h"
#include "render/ResultOrigin.h"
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

// The export's source: the file the source document was read from, else the source
// as its caption names it.
std::string SourceName(const varnel::ResultOrigin& from) {
    if (!from.sourceFile.empty()) return QFileInfo(QString::fromStdString(from.sourceFile)).fileName().toStdString();
    return from.sourceCaption.empty() ? from.source : from.source + " - " + from.sourceCaption;
}

}  // namespace

std::unique_ptr<varnel::io::ExportTable> ExportTableOf(const CVarnelDoc& document) {
    const ResultNotes& notes = document.notes;
    const varnel::ResultOrigin& from = notes.origin;
    const bool current = !from.empty() && notes.fingerprint == Fingerprint(document.record().pBuffer);
    varnel::io::ExportOrigin origin{document.GetTitle().toStdString(), "Export", {},
                                    document.record().settings.ditherSeed};
    if (!current) return varnel::io::DocumentTable(document.record(), {}, origin);
    origin.source = SourceName(from);
    origin.command = from.command;
    for (const auto& [key, value] : from.parameters)
        origin.parameters.push_back(varnel::io::MetaItem::Number(key, value));
    auto table = !notes.numbers.empty()
                     ? varnel::io::NumbersTable(notes.numbers, notes.sourceHeader, origin)
                     : varnel::io::DocumentTable(document.record(),
                                                 {static_cast<std::uint32_t>(from.first),
                                                  static_cast<std::uint32_t>(from.interval)},
                                                 origin);
    // After the source: what the result holds, as its caption says.
    auto after = table->meta.begin();
    while (after != table->meta.end() && after->key != "source") ++after;
    table->meta.insert(after == table->meta.end() ? after : after + 1,
                       varnel::io::MetaItem::Text("description", varnel::Description(from)));
    return table;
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
    // The drawing at the view's size inside the frame and rulers that varnel-cli
    // render --axes draws, in the units of the view's rulers, titled as the window is.
    int width = 0, height = 0;
    varnel::AxesPictureSize(view.width(), view.height(), width, height);
    const std::string description = varnel::Description(document->notes.origin);
    varnel::io::PictureLayout layout{width, height, true,
                                     document->GetTitle().toStdString() + (description.empty() ? "" : " - " + description),
                                     span};
    layout.origin = &document->notes.origin;
    layout.decibels = view.decibels();
    // The view's drawing (CVarnelView::OnDraw) at its size, zoom and envelope; the
    // envelope read from the samples draws what their summary draws.
    varnel::io::WritePicture(local, record, layout, [&](varnel::Surface& surface, int left, int top, int right,
                                                        int bottom) {
        varnel::DrawSpan(record, surface, left, top, right, bottom, span, view.envelope());
    });
}
