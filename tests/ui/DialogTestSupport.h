#pragma once
// What the dialog and view tests share: one QApplication on the offscreen platform,
// message boxes collected instead of shown, and typing into a dialog's controls.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/headless/ConsoleMessages.h"
#include "ui/ExchangeDialog.h"

namespace uitest {

// The application lives until the process ends and is never destroyed: destroying it
// among the other static objects at exit crashes inside Qt.
inline QApplication& App() {
    if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return *existing;
    static int argc = 1;
    static char name[] = "varnel-tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Collects every message box of a test; questions are answered from a script.
class CollectedMessages {
public:
    CollectedMessages() : previous_(varnel::installServices(varnel::Services{&messages_, nullptr, nullptr, nullptr})) {}
    ~CollectedMessages() { varnel::installServices(previous_); }
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;

    varnel::ConsoleMessages& console() { return messages_; }
    const std::vector<std::string>& shown() const { return messages_.shown(); }
    void clear() { messages_.clear(); }

private:
    varnel::ConsoleMessages messages_{nullptr, nullptr};
    varnel::Services previous_;
};

template <class Widget>
Widget* ControlOf(const varnel::ui::ExchangeDialog& dialog, int id) {
    auto* widget = qobject_cast<Widget*>(dialog.Control(id));
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

// Replaces the text of an edit field as a user would: select all, then type.
inline void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Clicks a control as a user would; check boxes and radio buttons on their indicator,
// since their box reaches past the end of their text.
inline void Click(QWidget* widget) {
    QPoint at = widget->rect().center();
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) at.setX(std::min(8, at.x()));
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// Installs a dialog runner for the lifetime of the object.
class ScopedRunner {
public:
    explicit ScopedRunner(varnel::ui::DialogRunner runner)
        : previous_(varnel::ui::SetDialogRunner(std::move(runner))) {}
    ~ScopedRunner() { varnel::ui::SetDialogRunner(std::move(previous_)); }
    ScopedRunner(const ScopedRunner&) = delete;
    ScopedRunner& operator=(const ScopedRunner&) = delete;

private:
    varnel::ui::DialogRunner previous_;
};

}  // namespace uitest
