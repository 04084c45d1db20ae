#include "app/CSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <utility>

namespace {

bool g_splashEnabled = false;
CSplashWnd* g_activeSplash = nullptr;
// Set while the key press that dismissed the splash is still being handled: a
// shortcut that the same press matches is dropped too. Cleared (and the filter
// removed) once control is back in the event loop.
bool g_keyDismissal = false;

// How long the splash stays.
constexpr int kSplashMilliseconds = 2002;

CSplashWnd::Timer& timer() {
    static CSplashWnd::Timer instance;
    return instance;
}

// The application-wide pre-filter: gives the splash the first look at every event.
class SplashFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return CSplashWnd::FilterSplashMessage(event); }
};

SplashFilter* filter() {
    static SplashFilter* instance = new SplashFilter;
    return instance;
}

}  // namespace

void CSplashWnd::EnableSplash(bool enable) { g_splashEnabled = enable; }

CSplashWnd::Timer CSplashWnd::SetTimer(Timer next) { return std::exchange(timer(), std::move(next)); }

CSplashWnd* CSplashWnd::activeSplash() { return g_activeSplash; }

CSplashWnd::CSplashWnd(QWidget* owner)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), owner_(owner) {
    setAttribute(Qt::WA_DeleteOnClose);
}

CSplashWnd::~CSplashWnd() {
    if (g_activeSplash == this) g_activeSplash = nullptr;
}

void CSplashWnd::ShowSplash(QWidget* owner) {
    if (!g_splashEnabled || g_activeSplash) return;
    auto* splash = new CSplashWnd(owner);
    g_activeSplash = splash;
    if (!splash->create()) {
        g_activeSplash = nullptr;
        delete splash;
        return;
    }
    qApp->installEventFilter(filter());
    splash->repaint();
}

bool CSplashWnd::create() {
    if (!splashBitmap_.load(QStringLiteral(":/splash.png"))) return false;
    setFixedSize(splashBitmap_.size());
    QScreen* screen = owner_ && owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Ends this splash only: one dismissed earlier has gone with its timer.
    auto expire = [self = QPointer<CSplashWnd>(this)] {
        if (self && g_activeSplash == self) HideSplash();
    };
    if (timer())
        timer()(*this, kSplashMilliseconds, expire);
    else
        QTimer::singleShot(kSplashMilliseconds, Qt::PreciseTimer, this, expire);
    return true;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, splashBitmap_);
}

bool CSplashWnd::FilterSplashMessage(QEvent* event) {
    if (g_keyDismissal && event->type() == QEvent::Shortcut) return true;
    if (!g_activeSplash) return false;
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Claimed, so that no shortcut fires; the key press that follows hides the
            // splash and is dropped.
            event->accept();
            return true;
        case QEvent::KeyPress:
            // The shortcut map may still match this press after it has been
            // dropped here; that match must not run its command either.
            g_keyDismissal = true;
            QTimer::singleShot(0, qApp, [] {
                g_keyDismissal = false;
                if (!g_activeSplash) qApp->removeEventFilter(filter());
            });
            HideSplash();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            HideSplash();
            return true;
        default:
            return false;
    }
}

void CSplashWnd::HideSplash() {
    CSplashWnd* splash = g_activeSplash;
    if (!splash) return;
    g_activeSplash = nullptr;
    if (!g_keyDismissal) qApp->removeEventFilter(filter());
    QWidget* owner = splash->owner_;
    splash->hide();
    splash->deleteLater();
    if (owner) {
        owner->repaint();
        owner->activateWindow();
    }
}
