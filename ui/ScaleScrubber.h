#pragma once
// ScaleScrubber: the smoothing level of a tree window shown on its source. The level
// under the pointer (or stepped with Up and Down, or set with the level slider of the
// tree window's status line) is the level of the rows of the tree's picture: level l of
// a maxima tree or skeleton of L levels smooths at l / (L + 1), the scale s of a full
// tree at log2(1 + s). The stretch of the source is smoothed at that level as Smooth
// Level smooths a signal, on a worker thread with all the engine's threads; when the
// result arrives and is still wanted, the source's views draw it over their waveform
// with the level's extrema marked. A long stretch first gets a preview (LevelPreview.h:
// an approximation, drawn dashed and captioned as such, without extrema) that the exact
// overlay replaces when it is ready. Work for a level that is no longer wanted is
// dropped, and a smoothing under way for it stops at its next step; the interface never
// waits for it, nor does closing the tree. The level's signal and its residual can be
// played (Play Level, Play Residual).
#include <QObject>
#include <QPointer>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/LevelExtrema.h"
#include "analysis/LevelPreview.h"
#include "analysis/LevelStretch.h"
#include "ui/DocumentLinks.h"

class CVarnelView;
class QLabel;
class QPainter;
class QSlider;
class QWidget;
class ShownDocument;

class ScaleScrubber : public QObject {
    Q_OBJECT

public:
    explicit ScaleScrubber(CVarnelView* view);
    ~ScaleScrubber() override;

    static ScaleScrubber* Of(const CVarnelView* view);
    // The scrubber whose level was shown last on the source `document` (null: none).
    static ScaleScrubber* LatestOn(const ShownDocument* document);
    // View > Scale Scrubbing (on at first).
    static bool Enabled();
    static void SetEnabled(bool on);
    // Tests: each level is smoothed at once, on the calling thread (its preview first
    // where one is made).
    static void SetSynchronous(bool on);
    // Tests: every level gets its preview first, however short the stretch.
    static void SetPreviewAlways(bool on);

    // The level index (rows of a maxima tree's levels; for a full tree the pixel row of
    // its band) and the smoothing value it stands for.
    std::optional<int> level() const { return level_; }
    double smoothingOf(int level) const;
    int levels() const;  // the number of level indexes
    void SetLevel(int level);

    // The level slider with its caption, for the tree window's status line (owned by
    // `parent`); shown while the tree has a source to scrub.
    QWidget* MakeSlider(QWidget* parent);
    QSlider* slider() const { return slider_; }

    // The exact smoothing of the stretch at the level last shown exactly, and that level
    // (kept while a newer level's preview is drawn in its place).
    const varnel::SmoothedStretch* shown() const { return shown_ ? &shown_->values : nullptr; }
    std::optional<int> shownLevel() const { return shown_ ? std::optional(shown_->level) : std::nullopt; }
    // The level whose preview is drawn (none once its exact overlay is).
    std::optional<int> previewLevel() const { return preview_ ? std::optional(preview_->level) : std::nullopt; }
    // The stretch of the source as a record of its own; null without a source.
    std::shared_ptr<const CVarnel> stretch();
    std::optional<StretchMap> map() const;
    // The tree's source document (null when it has none).
    ShownDocument* source() const;

signals:
    void levelShown(int level);
    void previewShown(int level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        int level = 0;
        bool exact = false;
        varnel::SmoothedStretch values;             // exact
        varnel::LevelPreview preview;               // otherwise
        std::vector<varnel::LevelExtrema> extrema;  // of each channel drawn (exact)
    };
    struct Request {
        std::uint64_t generation;
        int level;
        double smoothing;
        std::shared_ptr<const CVarnel> stretch;
    };
    // What the scrubber shares with its threads: the worker that smooths the latest
    // request exactly (one at a time, so that levels no longer wanted never pile up
    // their memory) and the short thread of each request's preview. Each thread keeps
    // it, and is let go of, not waited for, when the scrubber goes.
    struct Work {
        std::mutex mutex;
        std::condition_variable wake;
        std::optional<Request> pending;            // for the exact worker
        std::atomic<std::uint64_t> generation{0};  // of the latest request
        std::atomic<bool> stop{false};
        QPointer<ScaleScrubber> owner;  // under mutex; null once the scrubber is gone
    };
    void request(int level);
    static void RunExact(const std::shared_ptr<Work>& work);
    static void RunPreview(const std::shared_ptr<Work>& work, const Request& job);
    static void Post(Work& work, std::uint64_t generation, std::unique_ptr<Shown> shown);
    static std::unique_ptr<Shown> Compute(const Request& job, bool exact, const std::function<bool()>& stop);
    void deliver(std::uint64_t generation, std::unique_ptr<Shown> shown);
    void paintOnSource(QPainter& painter, const CVarnelView& sourceView) const;
    void attachToSourceViews();
    void updateSlider();

    CVarnelView* view_;
    std::optional<int> level_;
    std::shared_ptr<const CVarnel> stretch_;
    std::uint64_t stretchGeneration_ = 0;
    QPointer<ShownDocument> stretchSource_;
    std::unique_ptr<Shown> shown_;    // exact
    std::unique_ptr<Shown> preview_;  // of a later level, drawn instead
    QPointer<QWidget> sliderBox_;
    QSlider* slider_ = nullptr;
    QLabel* sliderText_ = nullptr;

    std::shared_ptr<Work> work_;
    std::thread worker_;  // the exact worker
    std::shared_ptr<std::atomic<bool>> workerDone_;
    std::uint64_t exactShown_ = 0;  // the request whose exact level is shown
};
