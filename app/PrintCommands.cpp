#include "app/PrintCommands.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "platform/qt/ImageSurface.h"
#include "ui/CVarnelView.h"

void PaintViewOnPrinter(CVarnelView& view, QPrinter& printer) {
    QImage picture(view.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    varnel::ImageSurface surface(picture);
    view.OnDraw(surface);
    QPainter painter(&printer);
    painter.drawImage(0, 0, picture);
}

void PrintView(CVarnelView& view, QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    PaintViewOnPrinter(view, printer);
}

void PrintPreviewView(CVarnelView& view, QPrinter& printer, QWidget* parent) {
    QPrintPreviewDialog dialog(&printer, parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&view](QPrinter* target) { PaintViewOnPrinter(view, *target); });
    dialog.exec();
}
