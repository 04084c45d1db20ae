#pragma once
// A ruler beside a view: the position ruler under the drawing (seconds, or samples
// after a click on it; a result's own unit: hertz, classes, levels, lags) or the
// amplitude ruler at its left (sample values or their physical units, dB of a
// spectrum, tree levels or smoothing values). It follows the view's span and its
// document's samples and notes.
#include <QPointer>
#include <QWidget>

class CVarnelView;

class ViewRuler : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Time, Amplitude };
    ViewRuler(CVarnelView* view, Kind kind, QWidget* parent = nullptr);

    // The time ruler counts seconds where the record has a sample rate; a click on it
    // switches to positions (sample indices) and back.
    bool seconds() const { return seconds_; }
    void SetSeconds(bool seconds);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPointer<CVarnelView> view_;
    Kind kind_;
    bool seconds_ = true;
};
