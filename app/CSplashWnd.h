#pragma once
// CSplashWnd: the start-up picture. A borderless window of the picture's size in the
// middle of the screen, shown when the main frame has been built, gone after 2002 ms
// or at the first key or mouse-button press anywhere in the program, which it takes
// for itself (the press does nothing else).
#include <QPixmap>
#include <QWidget>
#include <functional>

class CSplashWnd : public QWidget {
    Q_OBJECT

public:
    // Whether a splash may be shown; set once at start-up.
    static void EnableSplash(bool enable);
    // Shows the splash over owner unless disabled or already shown.
    static void ShowSplash(QWidget* owner);
    // Called for every event before it is delivered: hides the splash and returns
    // true (the event is dropped) for key and mouse-button presses while it is shown.
    static bool FilterSplashMessage(QEvent* event);
    // Removes the splash (if any) and repaints the main window at once.
    static void HideSplash();
    // The splash on screen, or null.
    static CSplashWnd* activeSplash();
    // What measures the splash's time: called once per splash with its lifetime and
    // the call that ends it. The default is a precise timer on the splash; tests
    // install one that keeps `expire` and call it when they say the time has passed.
    // An empty one restores the default; returns the previous one.
    using Timer = std::function<void(CSplashWnd& splash, int milliseconds, std::function<void()> expire)>;
    static Timer SetTimer(Timer timer);

    ~CSplashWnd() override;
    const QPixmap& splashBitmap() const { return splashBitmap_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CSplashWnd(QWidget* owner);
    bool create();

    QPixmap splashBitmap_;
    QWidget* owner_;
};
