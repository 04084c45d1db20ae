#pragma once
// SpectrogramPane: the short-time power spectrum of a view's signal, under the view and
// showing the same stretch of it (it follows the view's zoom and scroll): 0 Hz at the
// bottom of each channel's band, the power in dB as colour over the 100 dB below the
// highest power shown, the frequency labelled at the left and the dB scale at the
// right. The pointer over it tells the time, frequency and level (readoutChanged) and
// points at that sample as the view's pointer does. Each column's frame is computed
// once and kept, so a redraw at any zoom costs at most a transform per column; in the
// background the summary of all frames is built, and once it is there a column that
// spans many frames shows the largest power among them.
#include <QImage>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "dsp/Spectrogram.h"

class CVarnelView;
namespace varnel {
class CachedSpectrogramFrames;
class SpectrogramSummary;
}

class SpectrogramPane : public QWidget {
    Q_OBJECT

public:
    SpectrogramPane(CVarnelView* view, QWidget* parent = nullptr);
    ~SpectrogramPane() override;

    const varnel::SpectrogramParameters& parameters() const { return parameters_; }
    void SetParameters(const varnel::SpectrogramParameters& parameters);
    // The readout of (x, y): time, frequency and level; empty outside the picture.
    QString ReadoutAt(int x, int y);
    // The picture as last drawn (drawn first when out of date).
    const QImage& picture();
    // True once the summary of all frames is there (tests wait for it).
    bool summarised() const { return summary_ != nullptr; }

signals:
    void readoutChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool current();  // the spectrogram is of the document's present samples
    void redraw();
    void StopSummary();  // the summary being built is abandoned

    CVarnelView* view_;
    varnel::SpectrogramParameters parameters_;
    std::unique_ptr<varnel::Spectrogram> spectrogram_;
    std::unique_ptr<varnel::CachedSpectrogramFrames> frames_;
    std::unique_ptr<varnel::SpectrogramSummary> summary_;
    std::thread builder_;
    std::atomic<bool> cancel_{false};
    std::uint64_t generation_ = 0;
    QImage picture_;
    bool stale_ = true;
    double top_ = 0;
};
