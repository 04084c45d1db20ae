#pragma once
// Help > Varnel Help (F1): the user guide, shown inside the workbench in a help window
// of its own (no web browser needed). Links between its pages and to its pictures
// follow within the window; links to the web go to the desktop's browser.
#include <QString>

class QTextBrowser;
class QWidget;

// The guide as installed with a program in `programDir` (PREFIX/bin ->
// PREFIX/share/doc/varnel/guide.html), else in the build tree this program was built
// in; empty when neither exists.
QString FindGuide(const QString& programDir);

// Shows the guide found beside this program in the help window of `owner` (made on
// first use, raised afterwards); a message when it is not there. Returns the window's
// browser, null when the guide is missing.
QTextBrowser* OpenGuide(QWidget* owner);
