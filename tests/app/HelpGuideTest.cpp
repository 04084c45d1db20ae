// Help > Varnel Help and F1: the user guide is found beside an installed program before
// the build tree, and the command hands its web page to the desktop's browser.
#include <QDesktopServices>
#include <QShortcut>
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

TEST_F(HelpGuideTest, TheMenuItemAndF1OpenTheGuideInTheBrowser) {
    Start();
    Browser browser;
    frame().action(cmd::HelpGuide)->trigger();
    for (QShortcut* shortcut : frame().findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_F1)) emit shortcut->activated();
    ASSERT_EQ(browser.opened.size(), 2);
    for (const QUrl& url : browser.opened) {
        EXPECT_TRUE(url.isLocalFile());
        EXPECT_TRUE(url.toLocalFile().endsWith(QStringLiteral("guide.html")));
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << url.toString().toStdString();
    }
    EXPECT_TRUE(messages_.shown().empty());
}

}  // namespace

#include "HelpGuideTest.moc"
