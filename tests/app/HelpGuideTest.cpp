// Help > Varnel Help and F1: the user guide is found beside an installed program before
// the build tree, and the command shows it in a help window of the workbench.
#include <QDesktopServices>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/HelpGuide.h"

using namespace apptest;

namespace {

// Stands in for the desktop's browser: collects what it is asked to open.
class Browser : public QObject {
    Q_OBJECT
public:
    Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

using HelpGuideTest = AppFixture;

TEST_F(HelpGuideTest, AnInstalledGuideComesBeforeTheBuildTree) {
    QDir prefix(dir_.path());
    ASSERT_TRUE(prefix.mkpath(QStringLiteral("bin")) && prefix.mkpath(QStringLiteral("share/doc/varnel")));
    const QString programDir = prefix.filePath(QStringLiteral("bin"));
    const QString built = FindGuide(programDir);  // nothing installed yet: the build tree's page
    EXPECT_TRUE(built.endsWith(QStringLiteral("/docs/guide.html"))) << built.toStdString();
    Write("share/doc/varnel/guide.html", {'<', 'p', '>'});
    EXPECT_EQ(FindGuide(programDir), QFileInfo(prefix.filePath(QStringLiteral("share/doc/varnel/guide.html"))).canonicalFilePath());
}

TEST_F(HelpGuideTest, TheMenuItemAndF1ShowTheGuideInsideTheWorkbench) {
    Start();
    Browser browser;
    frame().action(cmd::HelpGuide)->trigger();
    auto* guide = frame().findChild<QTextBrowser*>(QStringLiteral("guide"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(guide->source().toLocalFile().endsWith(QStringLiteral("guide.html")));
    EXPECT_TRUE(guide->toPlainText().contains(QStringLiteral("Varnel user guide")));
    guide->close();
    for (QShortcut* shortcut : frame().findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_F1)) emit shortcut->activated();
    // The same window again, shown; no web browser was asked.
    EXPECT_EQ(frame().findChildren<QTextBrowser*>().size(), 1);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(browser.opened.empty());
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace

#include "HelpGuideTest.moc"
