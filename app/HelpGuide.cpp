#include "app/HelpGuide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/Services.h"

QString FindGuide(const QString& programDir) {
    const QString candidates[] = {
        QDir(programDir).filePath(QStringLiteral("../share/doc/varnel/guide.html")),
        QStringLiteral(VARNEL_BUILD_DOCS "/guide.html"),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    return {};
}

void OpenGuide() {
    const QString guide = FindGuide(QCoreApplication::applicationDirPath());
    if (guide.isEmpty()) {
        varnel::messages().refuse("The user guide (share/doc/varnel/guide.html) is not installed.");
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        varnel::messages().refuse("No web browser could open " + guide.toStdString());
}
