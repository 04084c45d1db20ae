#pragma once
// Help > Varnel Help (F1): the user guide, a web page, opened in the desktop's browser.
#include <QString>

// The guide as installed with a program in `programDir` (PREFIX/bin ->
// PREFIX/share/doc/varnel/guide.html), else in the build tree this program was built
// in; empty when neither exists.
QString FindGuide(const QString& programDir);

// Opens the guide found beside this program; a message when it is not there or the
// desktop cannot open it.
void OpenGuide();
