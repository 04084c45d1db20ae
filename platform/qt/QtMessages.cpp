#include "platform/qt/QtMessages.h"

#include <QApplication>
#include <QMessageBox>

namespace varnel {

namespace {

QMessageBox::Icon iconOf(Messages::Icon icon) {
    switch (icon) {
        case Messages::Icon::Information: return QMessageBox::Information;
        case Messages::Icon::Warning: return QMessageBox::Warning;
        case Messages::Icon::Error: return QMessageBox::Critical;
        case Messages::Icon::Question: return QMessageBox::Question;
        case Messages::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(Messages::Buttons buttons) {
    switch (buttons) {
        case Messages::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case Messages::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Messages::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Messages::Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

// The window the box stands over: the active one, unless it is a start-up picture,
// which goes by itself after a while and would take the box along.
QWidget* ownerWindow() {
    QWidget* active = QApplication::activeWindow();
    if (active && active->windowType() == Qt::SplashScreen) return nullptr;
    return active;
}

}  // namespace

Messages::Answer QtMessages::show(const std::string& text, Buttons buttons, Icon icon) {
    QMessageBox box(iconOf(icon), QString::fromLatin1(kMessageCaption), QString::fromStdString(text),
                    buttonsOf(buttons), ownerWindow());
    switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: break;
    }
    // Closing the box without a button answers as Escape would.
    if (buttons == Buttons::OkCancel || buttons == Buttons::YesNoCancel) {
        if (box.clickedButton() == nullptr) return Answer::Cancel;
    }
    return Answer::Ok;
}

}  // namespace varnel
