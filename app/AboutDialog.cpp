/*
 * Builds the fixed About box in its constructor: icon and text in a row, the OK button below, with
 * Qt's parent links owning the widgets.
 */
#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/Icons.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Varnel"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(AppIcon().pixmap(32, 32));
    auto* text = new QLabel(QStringLiteral("Varnel Audio Version 1.0"), this);
    text->setObjectName(QStringLiteral("text"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The button box only signals; this connection closes the dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Holds the dialog at its layout's preferred size, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
