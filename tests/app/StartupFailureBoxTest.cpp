// A file named at start-up that cannot be read shows its failure while the start-up
// picture is still up. The box belongs to no window that goes away by itself: it
// stays open after the picture has gone and ends by the user's answer.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include "AppTestSupport.h"
#include "app/CSplashWnd.h"

using namespace apptest;

namespace {
using StartupFailureBoxTest = AppFixture;
}

TEST_F(StartupFailureBoxTest, TheFailureBoxOutlivesTheStartupPicture) {
    const QString path = Write("short.wav", {1, 2, 3, 4, 5});
    bool openAfterSplash = false;
    QString text;
    // Answers the box once the picture's two seconds are over.
    QTimer::singleShot(2600, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        openAfterSplash = box->isVisible() && CSplashWnd::activeSplash() == nullptr;
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    app_ = std::make_unique<CVarnelApp>();
    ASSERT_TRUE(app_->InitInstance({path}));
    EXPECT_TRUE(openAfterSplash);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(app_->workbench().documents().empty());
}
