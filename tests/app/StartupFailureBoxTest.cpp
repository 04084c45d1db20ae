// A file named at start-up that cannot be read shows its failure while the start-up
// picture is still up. The box belongs to no window that goes away by itself: it
// stays open after the picture has gone and ends by the user's answer.
#include <QAbstractButton>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <utility>

#include "app/CSplashWnd.h"

#include "AppTestSupport.h"

using namespace apptest;

namespace {
using StartupFailureBoxTest = AppFixture;

// Calls `answer` with every message box that is shown while it lives, from the box's
// own event loop (its first turn), so that the box is answered where the user would.
class BoxOpened : public QObject {
public:
    explicit BoxOpened(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer)) {
        qApp->installEventFilter(this);
    }
    ~BoxOpened() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                QPointer<QMessageBox> shown(box);
                QTimer::singleShot(0, box, [this, shown] {
                    if (shown) answer_(*shown);
                });
            }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QMessageBox&)> answer_;
};
}

TEST_F(StartupFailureBoxTest, TheFailureBoxOutlivesTheStartupPicture) {
    const QString path = Write("short.wav", {1, 2, 3, 4, 5});
    bool openAfterSplash = false;
    QString text;
    // Answers the box from its own event loop, once the picture's time is over.
    SplashClock clock;
    BoxOpened answer([&](QMessageBox& box) {
        clock.pass();
        openAfterSplash = box.isVisible() && CSplashWnd::activeSplash() == nullptr;
        text = box.text();
        box.button(QMessageBox::Ok)->click();
    });
    app_ = std::make_unique<CVarnelApp>();
    ASSERT_TRUE(app_->InitInstance({path}));
    EXPECT_TRUE(openAfterSplash);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(app_->workbench().documents().empty());
}
