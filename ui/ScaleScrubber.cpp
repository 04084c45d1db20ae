#include "ui/ScaleScrubber.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "analysis/CommandHelpers.h"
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
bool previewAlways = false;

bool PreviewFirst(const CVarnel& stretch, double smoothing) {
    return previewAlways || varnel::LevelPreview::Pays(stretch, smoothing);
}

// Worker threads of scrubbers that are gone, still finishing (or stopping) a level:
// joined once they are done. When the program ends they are let go: a smoothing under
// way stops only at its next step, which at the widest levels may be minutes away, and
// a worker uses nothing but what it holds itself.
class Retired {
public:
    ~Retired() {
        for (auto& entry : threads_)
            if (entry.finished->load())
                entry.thread.join();
            else
                entry.thread.detach();
    }
    void add(std::thread thread, std::shared_ptr<std::atomic<bool>> finished) {
        std::erase_if(threads_, [](Entry& entry) {
            if (!entry.finished->load()) return false;
            entry.thread.join();
            return true;
        });
        threads_.push_back({std::move(thread), std::move(finished)});
    }

private:
    struct Entry {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Entry> threads_;
};

Retired& RetiredWorkers() {
    static Retired retired;
    return retired;
}

// Extrema are circled while there are at most one for this many columns.
constexpr int kColumnsPerMark = 4;

}  // namespace

ScaleScrubber::ScaleScrubber(CVarnelView* view) : QObject(view), view_(view), work_(std::make_shared<Work>()) {
    work_->owner = this;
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
    // The worker stops at the next step of its smoothing; nothing waits for it.
    {
        std::lock_guard lock(work_->mutex);
        work_->owner = nullptr;
        work_->stop = true;
        work_->pending.reset();
    }
    work_->wake.notify_all();
    if (worker_.joinable()) RetiredWorkers().add(std::move(worker_), std::move(workerDone_));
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
    for (ScaleScrubber* s : Registry()) s->updateSlider();
    if (!on) {
        if (ScaleScrubber* latest = Latest()) {
            latest->shown_.reset();
            latest->preview_.reset();
            if (ShownDocument* doc = latest->view_->GetDocument())
                for (CVarnelView* v : ViewLinks::ViewsOf(doc->links.source))
                    if (ViewLinks* links = ViewLinks::Of(v)) links->RefreshOverlay();
        }
        Latest() = nullptr;
    }
}

void ScaleScrubber::SetSynchronous(bool on) { synchronous = on; }

void ScaleScrubber::SetPreviewAlways(bool on) { previewAlways = on; }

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
    updateSlider();
    request(level);
}

void ScaleScrubber::request(int level) {
    const std::shared_ptr<const CVarnel> record = stretch();
    if (!record) return;
    attachToSourceViews();
    const Request job{++work_->generation, level, smoothingOf(level), record};
    if (synchronous) {
        if (PreviewFirst(*job.stretch, job.smoothing)) deliver(job.generation, Compute(job, false, {}));
        deliver(job.generation, Compute(job, true, {}));
        return;
    }
    // The preview on a thread of its own, so that it never waits for the exact worker
    // (which stops a level no longer wanted at the next step of its smoothing).
    if (PreviewFirst(*job.stretch, job.smoothing)) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        RetiredWorkers().add(std::thread([work = work_, job, done] {
                                 RunPreview(work, job);
                                 *done = true;
                             }),
                             done);
    }
    {
        std::lock_guard lock(work_->mutex);
        work_->pending = job;
    }
    if (!worker_.joinable()) {
        workerDone_ = std::make_shared<std::atomic<bool>>(false);
        worker_ = std::thread([work = work_, done = workerDone_] {
            RunExact(work);
            *done = true;
        });
    }
    work_->wake.notify_one();
}

std::unique_ptr<ScaleScrubber::Shown> ScaleScrubber::Compute(const Request& job, bool exact,
                                                             const std::function<bool()>& stop) {
    auto shown = std::make_unique<Shown>();
    shown->level = job.level;
    shown->exact = exact;
    if (!exact) {
        shown->preview = varnel::LevelPreview(*job.stretch, job.smoothing);
        return shown;
    }
    shown->values = varnel::SmoothLevelValues(*job.stretch, job.smoothing, stop);
    if (shown->values.empty()) return nullptr;
    // The extrema of the smoothing shown (the tree's own level lists come from its own
    // smoothing of the stretch, whose kernel may place them a sample or so apart).
    const std::uint32_t channels = std::max<std::uint32_t>(1, job.stretch->wavHeader.channels);
    const std::uint64_t n = shown->values.count / channels;
    const varnel::ScopedCommandHelpers helpers(job.stretch->settings);
    for (std::uint32_t c = 0; c < std::min<std::uint32_t>(channels, 2); ++c)
        shown->extrema.emplace_back(shown->values.values() + c * n, n);
    return shown;
}

// Hands a result to the scrubber's thread while the scrubber lives and the request is
// still the latest.
void ScaleScrubber::Post(Work& work, std::uint64_t generation, std::unique_ptr<Shown> shown) {
    std::lock_guard lock(work.mutex);
    if (!work.owner || !shown || work.stop || work.generation != generation) return;
    QMetaObject::invokeMethod(
        work.owner.data(),
        [owner = work.owner, generation, result = std::shared_ptr<Shown>(std::move(shown))] {
            if (owner) owner->deliver(generation, std::make_unique<Shown>(std::move(*result)));
        },
        Qt::QueuedConnection);
}

void ScaleScrubber::RunPreview(const std::shared_ptr<Work>& work, const Request& job) {
    if (work->stop || work->generation != job.generation) return;
    try {
        Post(*work, job.generation, Compute(job, false, {}));
    } catch (...) {
        // No memory for the preview: the exact level comes without one.
    }
}

// The exact worker: the latest request only; one that was replaced while it waited
// never runs, and one replaced while it runs stops at its smoothing's next step.
void ScaleScrubber::RunExact(const std::shared_ptr<Work>& work) {
    for (;;) {
        Request job;
        {
            std::unique_lock lock(work->mutex);
            work->wake.wait(lock, [&] { return work->stop || work->pending; });
            if (work->stop) return;
            job = std::move(*work->pending);
            work->pending.reset();
        }
        const auto wanted = [&] { return !work->stop && work->generation == job.generation; };
        try {
            Post(*work, job.generation, Compute(job, true, [&] { return !wanted(); }));
        } catch (...) {
            // Stopped, or no memory for this level: nothing is shown for it.
        }
    }
}

void ScaleScrubber::deliver(std::uint64_t generation, std::unique_ptr<Shown> shown) {
    if (generation != work_->generation) return;  // a later level is wanted
    if (!enabled || !shown || !stretch_) return;
    if (!shown->exact && exactShown_ == generation) return;  // its exact level came first
    const int level = shown->level;
    const bool exact = shown->exact;
    // A preview is drawn in place of the exact level shown before, which stays for
    // listening until the exact level replaces both.
    if (exact) {
        shown_ = std::move(shown);
        preview_.reset();
        exactShown_ = generation;
    } else {
        preview_ = std::move(shown);
    }
    Latest() = this;
    for (CVarnelView* v : ViewLinks::ViewsOf(view_->GetDocument()->links.source))
        if (ViewLinks* links = ViewLinks::Of(v)) links->RefreshOverlay();
    if (exact)
        emit levelShown(level);
    else
        emit previewShown(level);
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
    const Shown* drawn = preview_ ? preview_.get() : shown_.get();
    if (!drawn || !m || !stretch_) return;
    const varnel::Span span = sourceView.span();
    if (span.to <= span.from) return;
    const int width = sourceView.width(), height = sourceView.height();
    const int channels = std::max<int>(1, stretch_->wavHeader.channels);
    const std::uint64_t n = m->length;
    const double band = static_cast<double>(height / channels);
    auto columnOf = [&](double sample) {
        return (sample - static_cast<double>(span.from)) * width / static_cast<double>(span.to - span.from);
    };
    // The stretch positions the view shows.
    const std::uint64_t from = span.from > m->first ? (span.from - m->first) / m->interval : 0;
    const std::uint64_t to = span.to > m->first ? std::min(n, (span.to - m->first + m->interval - 1) / m->interval) : 0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int c = 0; c < channels; ++c) {
        const double* v = drawn->exact ? drawn->values.values() + static_cast<std::uint64_t>(c) * n : nullptr;
        const double middle = static_cast<double>(c) * height / channels + band / 2;
        auto yOf = [&](double value) { return middle - band * value / 4294967296.0; };
        // The level (or its preview) across the columns the stretch covers: the value
        // at the position each column shows.
        QPolygonF line;
        for (int x = 0; x < width; ++x) {
            const std::uint64_t s = sourceView.PositionAt(x);
            if (s < m->first) continue;
            const std::uint64_t k = (s - m->first) / m->interval;
            if (k >= n) break;
            line << QPointF(x + 0.5, yOf(v ? v[k] : drawn->preview.at(static_cast<std::uint32_t>(c), k)));
        }
        QPen pen(QColor(20, 90, 220), 1.5);
        if (!v) pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawPolyline(line);
        if (!v) {
            painter.drawText(QRectF(0, middle - band / 2, width - 4, band), Qt::AlignTop | Qt::AlignRight,
                             tr("Level preview"));
            continue;
        }
        // The level's extrema, while there are few enough in view to tell apart.
        const varnel::LevelExtrema& extrema = drawn->extrema[std::min<std::size_t>(c, drawn->extrema.size() - 1)];
        if (extrema.countIn(from, to) * kColumnsPerMark > static_cast<std::uint64_t>(width)) continue;
        painter.setPen(QPen(QColor(200, 0, 120), 1.0));
        for (std::uint64_t k : extrema.in(from, to)) {
            const double x = columnOf(static_cast<double>(m->first + k * m->interval) + 0.5);
            if (x < -3 || x > width + 3) continue;
            painter.drawEllipse(QPointF(x, yOf(v[k])), 3, 3);
        }
    }
}

QWidget* ScaleScrubber::MakeSlider(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    sliderText_ = new QLabel(box);
    sliderText_->setObjectName(QStringLiteral("levelText"));
    slider_ = new QSlider(Qt::Horizontal, box);
    slider_->setObjectName(QStringLiteral("levelSlider"));
    slider_->setToolTip(tr("Smoothing level shown on the source (Up and Down over the tree step it)"));
    slider_->setFixedWidth(90);
    layout->addWidget(sliderText_);
    layout->addWidget(slider_);
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { SetLevel(value); });
    if (ShownDocument* doc = view_->GetDocument())
        connect(&doc->links, &DocumentLinks::sourceChanged, this, &ScaleScrubber::updateSlider);
    sliderBox_ = box;
    updateSlider();
    return box;
}

// The slider follows the tree (its levels) and the level, without setting it again.
void ScaleScrubber::updateSlider() {
    if (!sliderBox_) return;
    const bool scrubs = enabled && map().has_value();
    sliderBox_->setVisible(scrubs);
    if (!scrubs) return;
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, std::max(0, levels() - 1));
    if (level_) slider_->setValue(*level_);
    sliderText_->setText(level_ ? tr("Level %1").arg(*level_) : tr("Level"));
    slider_->setToolTip(level_ ? tr("Level %1: smoothing %2 (Up and Down over the tree step it)")
                                     .arg(*level_)
                                     .arg(smoothingOf(*level_), 0, 'f', 3)
                               : tr("Smoothing level shown on the source (Up and Down over the tree step it)"));
}

bool ScaleScrubber::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_) return false;
    if (event->type() == QEvent::Show || event->type() == QEvent::Resize) updateSlider();
    if (!enabled) return false;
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
