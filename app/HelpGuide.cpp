/*
 * Looks up the guide page on disk on each call and shows it in a help window that is kept per
 * owner.
 */
#include "app/HelpGuide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

#include "platform/Services.h"

QString FindGuide(const QString& programDir) {
    const QString candidates[] = {
        QDir(programDir).filePath(QStringLiteral("../share/doc/varnel/guide.html")),
        QStringLiteral(VARNEL_BUILD_DOCS "/guide.html"),
    };
    // Order matters: the build tree's page is used only when no regular file exists at the
    // installed place.
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return QFileInfo(candidate).canonicalFilePath();
    return {};
}

QTextBrowser* OpenGuide(QWidget* owner) {
    const QString guide = FindGuide(QCoreApplication::applicationDirPath());
    if (guide.isEmpty()) {
        varnel::messages().refuse("The user guide (share/doc/varnel/guide.html) is not installed.");
        return nullptr;
    }
    // The lookup matches the object name set below; without an owner there is nothing to search,
    // so each call makes a new browser.
    auto* browser = owner ? owner->findChild<QTextBrowser*>(QStringLiteral("guide")) : nullptr;
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setObjectName(QStringLiteral("guide"));
        // Without this flag a browser with a parent would be embedded in the owner's area.
        browser->setWindowFlag(Qt::Window);
        browser->setWindowTitle(QStringLiteral("Varnel Help"));
        browser->setOpenExternalLinks(true);  // web links: the desktop's browser
        browser->resize(760, 640);
    }
    browser->setSource(QUrl::fromLocalFile(guide));
    browser->show();
    browser->raise();
    browser->activateWindow();
    return browser;
}
