#include "ui/ScaleScrubber.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/TreeFormat.h"
#include "ui/CVarnelView.h"
#include "ui/ViewLinks.h"

namespace {

std::vector<ScaleScrubber*>& Registry() {
    static std::vector<ScaleScrubber*> all;
    return all;
}
QPointer<ScaleScrubber>& Latest() {
    static QPointer<ScaleScrubber> latest;
    return latest;
}
bool enabled = true;
bool synchronous = false;

}  // namespace

ScaleScrubber::ScaleScrubber(CVarnelView* view) : QObject(view), view_(view) {
    Registry().push_back(this);
    view->installEventFilter(this);
}

ScaleScrubber::~ScaleScrubber() {
    std::erase(Registry(), this);
    // The level this tree showed on its source goes with it.
    if (Latest() == this) {
        Latest() = nullptr;
        for (CVarnelView* v : ViewLinks::ViewsOf(stretchSource_))
            if (ViewLinks* links = ViewLinks::Of(v)) links->RefreshOverlay();
    }
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        pending_.reset();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

ScaleScrubber* ScaleScrubber::Of(const CVarnelView* view) {
    for (ScaleScrubber* s : Registry())
        if (s->view_ == view) return s;
    return nullptr;
}

ScaleScrubber* ScaleScrubber::LatestOn(const ShownDocument* document) {
    ScaleScrubber* latest = Latest();
    if (!latest || !document || !latest->view_->GetDocument()) return nullptr;
    return latest->view_->GetDocument()->links.source == document ? latest : nullptr;
}

bool ScaleScrubber::Enabled() { return enabled; }

void ScaleScrubber::SetEnabled(bool on) {
    enabled = on;
    if (!on) {
        if (ScaleScrubber* latest = Latest()) {
            latest->shown_.reset();
            if (ShownDocument* doc = latest->view_->GetDocument())
                for (CVarnelView* v : ViewLinks::ViewsOf(doc->links.source))
                    if (ViewLinks* links = ViewLinks::Of(v)) links->RefreshOverlay();
        }
        Latest() = nullptr;
    }
}

void ScaleScrubber::SetSynchronous(bool on) { synchronous = on; }

std::optional<StretchMap> ScaleScrubber::map() const {
    ShownDocument* doc = view_->GetDocument();
    if (!doc || doc->record().wavHeader.formatTag != varnel::WAVE_FORMAT_VARNEL) return std::nullopt;
    return MapToSource(*doc);
}

ShownDocument* ScaleScrubber::source() const {
    ShownDocument* doc = view_->GetDocument();
    return doc ? doc->links.source.data() : nullptr;
}

int ScaleScrubber::levels() const {
    ShownDocument* doc = view_->GetDocument();
    if (!doc) return 0;
    const CVarnel& r = doc->record();
    if (r.treeHead.kind == varnel::TREE_FULL) {
        const int channels = std::max<int>(1, r.wavHeader.channels);
        return std::max(1, view_->height() / channels);
    }
    return static_cast<int>(r.treeHead.levels);
}

double ScaleScrubber::smoothingOf(int level) const {
    const CVarnel& r = view_->GetDocument()->record();
    if (r.treeHead.kind == varnel::TREE_FULL) return std::log2(1.0 + (level + 0.5) / levels());
    return static_cast<double>(level) / (r.treeHead.levels + 1.0);
}

std::shared_ptr<const CVarnel> ScaleScrubber::stretch() {
    ShownDocument* doc = view_->GetDocument();
    const auto m = map();
    if (!doc || !m) return nullptr;
    ShownDocument* source = doc->links.source;
    if (stretch_ && stretchSource_ == source && stretchGeneration_ == source->sampleGeneration()) return stretch_;
    auto record = std::make_shared<CVarnel>(source->record().settings);
    const varnel::StretchPlaceOf place{static_cast<std::uint32_t>(m->first), static_cast<std::uint32_t>(m->length),
                                       static_cast<std::uint32_t>(m->interval)};
    if (!varnel::LoadStretch(source->record(), place, *record)) return nullptr;
    stretch_ = std::move(record);
    stretchSource_ = source;
    stretchGeneration_ = source->sampleGeneration();
    return stretch_;
}

void ScaleScrubber::SetLevel(int level) {
    if (!enabled || !map()) return;
    level = std::clamp(level, 0, std::max(0, levels() - 1));
    if (level_ == level) return;
    level_ = level;
    request(level);
}

void ScaleScrubber::request(int level) {
    const std::shared_ptr<const CVarnel> record = stretch();
    if (!record) return;
    attachToSourceViews();
    const double smoothing = smoothingOf(level);
    std::uint64_t generation;
    {
        std::lock_guard lock(mutex_);
        generation = ++generation_;
        pending_ = Request{generation, level, smoothing, record};
    }
    if (synchronous) {
        std::optional<Request> job;
        {
            std::lock_guard lock(mutex_);
            job.swap(pending_);
        }
        deliver(job->generation, job->level, varnel::SmoothLevelValues(*job->stretch, job->smoothing));
        return;
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_one();
}

// The worker: the latest request only; one that was replaced while it waited never runs.
void ScaleScrubber::work() {
    for (;;) {
        Request job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || pending_; });
            if (stop_) return;
            job = std::move(*pending_);
            pending_.reset();
        }
        varnel::SmoothedStretch values;
        try {
            values = varnel::SmoothLevelValues(*job.stretch, job.smoothing);
        } catch (...) {
            continue;  // no memory for this level: nothing is shown for it
        }
        auto result = std::make_shared<varnel::SmoothedStretch>(std::move(values));
        QMetaObject::invokeMethod(
            this, [this, generation = job.generation, level = job.level, result] {
                deliver(generation, level, std::move(*result));
            },
            Qt::QueuedConnection);
    }
}

void ScaleScrubber::deliver(std::uint64_t generation, int level, varnel::SmoothedStretch values) {
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) return;  // a later level is wanted
    }
    if (!enabled || values.empty()) return;
    auto shown = std::make_unique<Shown>();
    shown->level = level;
    shown->values = std::move(values);
    const std::uint32_t channels = std::min<std::uint32_t>(stretch_->wavHeader.channels, 2);
    const std::uint64_t n = shown->values.count / std::max<std::uint32_t>(1, stretch_->wavHeader.channels);
    // The extrema of the smoothing shown (the tree's own level lists come from its own
    // smoothing of the stretch, whose kernel may place them a sample or so apart).
    for (std::uint32_t c = 0; c < channels; ++c) {
        const double* v = shown->values.values() + c * n;
        for (std::uint64_t k = 0; k < n && n > 2; ++k) {
            const double a = v[(k + n - 1) % n], b = v[k], d = v[(k + 1) % n];
            if ((b > a && b >= d) || (b < a && b <= d)) shown->extrema[c].push_back(k);
        }
    }
    shown_ = std::move(shown);
    Latest() = this;
    for (CVarnelView* v : ViewLinks::ViewsOf(view_->GetDocument()->links.source))
        if (ViewLinks* links = ViewLinks::Of(v)) links->RefreshOverlay();
    emit levelShown(level);
}

void ScaleScrubber::attachToSourceViews() {
    ShownDocument* source = view_->GetDocument()->links.source;
    for (CVarnelView* v : ViewLinks::ViewsOf(source)) {
        ViewLinks* links = ViewLinks::Of(v);
        if (!links) continue;
        QPointer<CVarnelView> guarded(v);
        links->SetExtraPainting([guarded](QPainter& painter) {
            if (!guarded) return;
            if (ScaleScrubber* s = ScaleScrubber::LatestOn(guarded->GetDocument())) s->paintOnSource(painter, *guarded);
        });
    }
}

void ScaleScrubber::paintOnSource(QPainter& painter, const CVarnelView& sourceView) const {
    const auto m = map();
    if (!shown_ || !m || !stretch_) return;
    const varnel::Span span = sourceView.span();
    if (span.to <= span.from) return;
    const int width = sourceView.width(), height = sourceView.height();
    const int channels = std::max<int>(1, stretch_->wavHeader.channels);
    const std::uint64_t n = m->length;
    const double band = static_cast<double>(height / channels);
    auto columnOf = [&](double sample) {
        return (sample - static_cast<double>(span.from)) * width / static_cast<double>(span.to - span.from);
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int c = 0; c < channels; ++c) {
        const double* v = shown_->values.values() + static_cast<std::uint64_t>(c) * n;
        const double middle = static_cast<double>(c) * height / channels + band / 2;
        auto yOf = [&](double value) { return middle - band * value / 4294967296.0; };
        // The level across the columns the stretch covers.
        QPolygonF line;
        for (int x = 0; x < width; ++x) {
            const std::uint64_t s = sourceView.PositionAt(x);
            if (s < m->first) continue;
            const std::uint64_t k = (s - m->first) / m->interval;
            if (k >= n) break;
            line << QPointF(x + 0.5, yOf(v[k]));
        }
        painter.setPen(QPen(QColor(20, 90, 220), 1.5));
        painter.drawPolyline(line);
        // The level's extrema.
        painter.setPen(QPen(QColor(200, 0, 120), 1.0));
        for (std::uint64_t k : shown_->extrema[std::min(c, 1)]) {
            if (k >= n) continue;
            const double x = columnOf(static_cast<double>(m->first + k * m->interval) + 0.5);
            if (x < -3 || x > width + 3) continue;
            painter.drawEllipse(QPointF(x, yOf(v[k])), 3, 3);
        }
    }
}

bool ScaleScrubber::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || !enabled) return false;
    if (event->type() == QEvent::MouseMove) {
        ShownDocument* doc = view_->GetDocument();
        if (!doc || !map()) return false;
        const int y = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        const int channels = std::max<int>(1, doc->record().wavHeader.channels);
        const int band = view_->height() / channels;
        if (band <= 0 || y < 0 || y >= band * channels) return false;
        const int row = y % band;
        const bool full = doc->record().treeHead.kind == varnel::TREE_FULL;
        // The drawing's row-to-level rule (a full tree: the row itself).
        SetLevel(full ? row
                      : static_cast<int>(static_cast<std::uint64_t>(channels) * doc->record().treeHead.levels * row /
                                         static_cast<std::uint64_t>(view_->height())));
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && map()) {
            SetLevel(level_.value_or(0) + (key->key() == Qt::Key_Up ? -1 : 1));
            return true;
        }
    }
    return false;
}
