// Files dropped on the main window open; the Window menu lists the open windows with
// their full paths as tooltips; the recent-file list tells apart files that share a
// name by the end of their paths.
#include <gtest/gtest.h>

#include <QDir>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "AppTestSupport.h"
#include "app/CommandIds.h"
#include "app/RecentNames.h"

using apptest::Pcm16;
using apptest::WavBytes;

namespace {

class WindowsTest : public apptest::AppFixture {
protected:
    // Creates the folder below the test's own directory first, so that files of the same name can
    // lie side by side in different folders. The result is the path of the written file.
    QString Signal(const QString& folder, const std::string& name) {
        QDir(dir_.path()).mkpath(folder);
        return Write((folder + "/").toStdString() + name, WavBytes(1, 16, 8000, Pcm16({1, -2, 3, -4, 5})));
    }
    // The drop is sent even when the enter event was refused, so the drop handler has to turn away
    // unsuitable data by itself. Only the first URL decides whether the enter event is accepted.
    // `data` can live on the stack because sendEvent returns after the event has been handled.
    void Drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(frame().width() / 2, frame().height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame(), &enter);
        EXPECT_EQ(enter.isAccepted(), !urls.isEmpty() && urls.front().isLocalFile());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame(), &drop);
        Idle();
    }
    // Null while no document is open, as the menu bar then has no Window menu; call it after a
    // file has opened.
    QMenu* WindowMenu() {
        for (QAction* popup : frame().menuBar()->actions())
            if (popup->text() == "&Window") return popup->menu();
        return nullptr;
    }
};

}  // namespace

TEST(ShownFileNames, NamesThatClashShowTheEndOfTheirPaths) {
    struct Case {
        QStringList paths, shown;
    };
    // Folders are added from the right until the names differ: "q/demo.wav" still clashes in the
    // third case, so p and r are shown too. A path shown whole has no leading dots, and equal
    // paths, which no folder could tell apart, keep the bare name.
    const Case cases[] = {
        {{"/d/a.wav", "/d/b.wav"}, {"a.wav", "b.wav"}},
        {{"/x/one/demo.wav", "/x/two/demo.wav", "/x/one/b.wav"}, {".../one/demo.wav", ".../two/demo.wav", "b.wav"}},
        {{"/p/q/demo.wav", "/r/q/demo.wav"}, {".../p/q/demo.wav", ".../r/q/demo.wav"}},
        {{"/q/demo.wav", "/r/q/demo.wav"}, {"/q/demo.wav", ".../r/q/demo.wav"}},
        {{"/x/demo.wav", "/x/demo.wav"}, {"demo.wav", "demo.wav"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownFileNames(c.paths), c.shown) << c.paths.join(", ").toStdString();
}

TEST_F(WindowsTest, DroppedFilesOpenAsDocumentsAndTheWindowMenuListsThem) {
    Start();
    const QString one = Signal("one", "demo.wav"), two = Signal("two", "demo.wav");
    Drop({});
    Drop({QUrl("https://example.org/x.wav")});
    EXPECT_TRUE(frame().mdiArea()->subWindowList().isEmpty());
    Drop({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
    ASSERT_EQ(frame().mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(active()->GetPathName(), two);

    QMenu& menu = *WindowMenu();
    // Counted before the first aboutToShow, so that mid() below leaves just the added entries: one
    // separator and two windows. If the second signal added to the list instead of replacing it,
    // there would be more than three.
    const int commands = static_cast<int>(menu.actions().size());
    for (int shown = 0; shown < 2; ++shown) emit menu.aboutToShow();  // listed afresh each time
    const QList<QAction*> items = menu.actions().mid(commands);
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isSeparator());
    EXPECT_EQ(items[1]->text(), "&1 demo.wav");
    EXPECT_EQ(items[1]->toolTip(), one);
    EXPECT_EQ(items[2]->toolTip(), two);
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[2]->isChecked());
    items[1]->trigger();
    EXPECT_EQ(active()->GetPathName(), one);

    // The recent files share a name: their entries show the folders that differ.
    EXPECT_EQ(frame().action(cmd::FileMru1)->text(), "&1 .../two/demo.wav");
    // The file opened last comes first, and choosing the other window from the menu has not
    // changed that order.
    EXPECT_EQ(frame().action(cmd::FileMru1 + 1)->text(), "&2 .../one/demo.wav");
}
