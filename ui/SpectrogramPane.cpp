/*
 * Draws a spectrogram of the view's visible span, with a colour bar at the right, and reads out
 * the values under the pointer. Painting and readout both go through current, which rebuilds the
 * spectrogram when the document's sample generation has moved on. A background thread then builds
 * a summary and hands it to the pane's own thread, which redraws with it. That thread reads the
 * spectrogram through a plain pointer, so StopSummary must come before the spectrogram is
 * released.
 */
#include "ui/SpectrogramPane.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include <thread>

#include "platform/qt/ImageSurface.h"
#include "render/DrawSpectrogram.h"
#include "render/SpectrogramSummary.h"
#include "ui/CVarnelView.h"

namespace {
constexpr double kRange = 100;  // dB shown below the top of the scale
constexpr int kLegend = 8;      // width of the colour bar at the right

unsigned ThreadsOf(const varnel::EngineSettings& settings) {
    // A setting of 0 means as many threads as the hardware reports; that report may itself be 0,
    // hence at least 1.
    return settings.threads ? settings.threads : std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

SpectrogramPane::SpectrogramPane(CVarnelView* view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("spectrogram"));
    // Without tracking, moves would arrive only while a button is held, and the readout would not
    // follow the pointer.
    setMouseTracking(true);
    setMinimumHeight(60);
    connect(view, &CVarnelView::spanChanged, this, [this] {
        // Only the picture depends on the span, so the spectrogram and its summary are kept.
        stale_ = true;
        update();
    });
    // New or edited samples: a spectrogram of them at the next paint.
    if (ShownDocument* doc = view->GetDocument()) {
        connect(doc, &ShownDocument::changed, this, [this](int what) {
            if (what & ShownDocument::Samples) update();
        });
        // The spectrogram reads the samples in place: it goes before they change.
        connect(doc, &ShownDocument::samplesChanging, this, [this] {
            StopSummary();
            summary_.reset();
            frames_.reset();
            spectrogram_.reset();
            stale_ = true;
        });
    }
}

SpectrogramPane::~SpectrogramPane() { StopSummary(); }

void SpectrogramPane::StopSummary() {
    // The flag asks the build to end early and join waits until it has. It is cleared afterwards,
    // or the next build would be cancelled from the start.
    cancel_ = true;
    if (builder_.joinable()) builder_.join();
    cancel_ = false;
}

void SpectrogramPane::SetParameters(const varnel::SpectrogramParameters& parameters) {
    // The same parameters keep the existing spectrogram; without one, the call goes on and asks
    // for a repaint.
    if (parameters == parameters_ && spectrogram_) return;
    parameters_ = parameters;
    StopSummary();
    summary_.reset();
    frames_.reset();
    spectrogram_.reset();
    stale_ = true;
    update();
}

bool SpectrogramPane::current() {
    ShownDocument* doc = view_->GetDocument();
    if (!doc) return false;
    if (spectrogram_ && generation_ == doc->sampleGeneration()) return true;
    // The order matters: first the thread that reads the spectrogram, then the summary and the
    // frames made from it, and the spectrogram last. The join also leaves builder_ free, since
    // assigning to a thread that is still joinable would end the program.
    StopSummary();
    summary_.reset();
    frames_.reset();
    spectrogram_.reset();
    stale_ = true;
    const auto values = varnel::PcmValuesOf(doc->record());
    if (!values) return false;
    spectrogram_ = std::make_unique<varnel::Spectrogram>(*values, parameters_);
    frames_ = std::make_unique<varnel::CachedSpectrogramFrames>(*spectrogram_);
    generation_ = doc->sampleGeneration();
    // The summary in the background; the pane draws from the frames until it is there.
    builder_ = std::thread([this, s = spectrogram_.get(), threads = ThreadsOf(doc->record().settings)] {
        std::optional<varnel::SpectrogramSummary> built;
        try {
            built = varnel::SpectrogramSummary::Build(*s, threads, &cancel_);
        } catch (const std::bad_alloc&) {
            return;  // no memory for it: the columns keep showing their frames
        }
        if (!built) return;
        // Held by a shared pointer so that the call queued below can be copied, whether or not the
        // summary itself can.
        auto summary = std::make_shared<varnel::SpectrogramSummary>(std::move(*built));
        // Queued, so summary_ and stale_ are touched only on the pane's thread; Qt drops the call
        // if the pane is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, s, summary] {
                if (spectrogram_.get() != s) return;  // made for a spectrogram since replaced
                summary_ = std::make_unique<varnel::SpectrogramSummary>(std::move(*summary));
                stale_ = true;
                update();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void SpectrogramPane::redraw() {
    picture_ = QImage(size(), QImage::Format_RGB32);
    picture_.fill(Qt::white);
    stale_ = false;
    if (!current() || width() <= kLegend) return;
    const int w = width() - kLegend;
    const varnel::Span span = view_->span();
    // The frames this span needs at this width are prepared first, as both the search for the top
    // level and the drawing read them.
    frames_->prepare(varnel::FramesOfDrawing(*spectrogram_, span, w),
                     ThreadsOf(view_->GetDocument()->record().settings));
    // Kept in a member because paintEvent labels the scale with it.
    top_ = varnel::TopDecibels(*spectrogram_, *frames_, span, w, summary_.get());
    varnel::ImageSurface surface(picture_);
    varnel::DrawSpectrogram(*spectrogram_, *frames_, surface, 0, 0, w, height(), span, {top_, kRange}, summary_.get());
    for (int y = 0; y < height(); ++y) {
        // The top row gets 1 and the bottom row 0: at height 101, row 50 gets 0.5. The max avoids
        // dividing by zero at a height of one pixel.
        const varnel::Rgb c = varnel::SpectrogramColour(1.0 - static_cast<double>(y) / std::max(1, height() - 1));
        for (int x = w; x < width(); ++x) picture_.setPixel(x, y, qRgb(c.r, c.g, c.b));
    }
}

const QImage& SpectrogramPane::picture() {
    // The call to current comes last and catches samples that changed while the picture still
    // looked valid.
    if (stale_ || picture_.size() != size() || !current()) redraw();
    return picture_;
}

void SpectrogramPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Must precede the test below, since picture may create the spectrogram.
    painter.drawImage(0, 0, picture());
    if (!spectrogram_) return;
    // Frequency at the left of each band, the dB scale beside the colour bar.
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(7);
    painter.setFont(font);
    const int channels = static_cast<int>(spectrogram_->channels());
    const double nyquist = spectrogram_->frequencyOf(spectrogram_->bins() - 1);
    for (int c = 0; c < channels; ++c) {
        // Each band ends where the next begins, so rounding leaves no gap: two channels at height
        // 101 take rows 0 to 49 and 50 to 100.
        const int top = c * height() / channels, bottom = (c + 1) * height() / channels;
        painter.drawText(2, top + 10, QString::number(nyquist, 'f', 0) + QStringLiteral(" Hz"));
        painter.drawText(2, (top + bottom) / 2 + 4, QString::number(nyquist / 2, 'f', 0));
        painter.drawText(2, bottom - 2, QStringLiteral("0"));
    }
    // The scale is labelled only when its top is a finite number; a top of -10 puts -110 at the
    // bottom.
    if (std::isfinite(top_)) {
        const int right = width() - kLegend - 2;
        painter.drawText(QRect(0, 0, right, 12), Qt::AlignRight, QString::number(top_, 'f', 0) + QStringLiteral(" dB"));
        painter.drawText(QRect(0, height() - 12, right, 12), Qt::AlignRight,
                         QString::number(top_ - kRange, 'f', 0) + QStringLiteral(" dB"));
    }
}

void SpectrogramPane::resizeEvent(QResizeEvent* event) {
    stale_ = true;
    QWidget::resizeEvent(event);
}

QString SpectrogramPane::ReadoutAt(int x, int y) {
    // Calling current first ensures that the spectrogram and frames used below exist and match the
    // samples. The colour bar has no readout.
    if (!current() || x < 0 || y < 0 || x >= width() - kLegend || y >= height()) return {};
    const int w = width() - kLegend;
    const varnel::Span span = view_->span();
    std::vector<double> buffer;
    const std::uint32_t channels = spectrogram_->channels();
    // With two channels at height 100, y = 75 falls in channel 1, whose band starts at row 50, so
    // the bin is looked up for row 25 of 50.
    const std::uint32_t c = std::min<std::uint32_t>(channels - 1, static_cast<std::uint32_t>(y * channels / height()));
    const int top = static_cast<int>(c * height() / channels);
    const int rows = static_cast<int>((c + 1) * height() / channels) - top;
    const std::uint32_t bin = varnel::BinOfRow(*spectrogram_, y - top, rows);
    const double* powers = varnel::ColumnPower(*spectrogram_, *frames_, summary_.get(), c, span, x, w, buffer);
    if (!powers) return {};
    const double power = powers[bin];
    // A rate of 0 counts as 1, which avoids a division by zero and shows the sample position in
    // place of seconds.
    const double rate = spectrogram_->source().rate ? spectrogram_->source().rate : 1;
    const double seconds = varnel::SampleOfColumn(span, x, w) / rate;
    // A power of 0.001 reads as -30.0 dB; zero has no logarithm and is given as minus infinity.
    return QStringLiteral("%1 s  %2 Hz  %3 dB")
        .arg(seconds, 0, 'f', 3)
        .arg(spectrogram_->frequencyOf(bin), 0, 'f', 1)
        .arg(power > 0 ? 10 * std::log10(power) : -INFINITY, 0, 'f', 1);
}

void SpectrogramPane::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit readoutChanged(ReadoutAt(at.x(), at.y()));
    // Tested after ReadoutAt, which may just have built the spectrogram. The pointer is shared as
    // a sample position, so linked views need not have this pane's width or span.
    if (ShownDocument* doc = view_->GetDocument(); doc && spectrogram_ && at.x() < width() - kLegend)
        doc->links.SetPointer(static_cast<std::uint64_t>(varnel::SampleOfColumn(view_->span(), at.x(), width() - kLegend)));
}

void SpectrogramPane::leaveEvent(QEvent* event) {
    // An empty text clears the readout, and the linked pointer is withdrawn with it.
    emit readoutChanged(QString());
    if (ShownDocument* doc = view_->GetDocument()) doc->links.SetPointer(std::nullopt);
    QWidget::leaveEvent(event);
}
