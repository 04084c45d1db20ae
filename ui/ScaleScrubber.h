#pragma once
// ScaleScrubber: the smoothing level of a tree window shown on its source. The level
// under the pointer (or stepped with Up and Down) is the level of the rows of the
// tree's picture: level l of a maxima tree or skeleton of L levels smooths at l / (L + 1),
// the scale s of a full tree at log2(1 + s). The stretch of the source is smoothed at
// that level as Smooth Level smooths a signal, on a worker thread; when the result
// arrives and is still wanted, the source's views draw it over their waveform with the
// level's extrema marked. Work for a level that is no longer wanted is dropped; the
// interface never waits for it. The level's signal and its residual can be played
// (Play Level, Play Residual).
#include <QObject>
#include <QPointer>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/LevelStretch.h"
#include "ui/DocumentLinks.h"

class CVarnelView;
class QPainter;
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
    // Tests: each level is smoothed at once, on the calling thread.
    static void SetSynchronous(bool on);

    // The level index (rows of a maxima tree's levels; for a full tree the pixel row of
    // its band) and the smoothing value it stands for.
    std::optional<int> level() const { return level_; }
    double smoothingOf(int level) const;
    int levels() const;  // the number of level indexes
    void SetLevel(int level);

    // The smoothing of the stretch at the level last shown, and that level.
    const varnel::SmoothedStretch* shown() const { return shown_ ? &shown_->values : nullptr; }
    std::optional<int> shownLevel() const { return shown_ ? std::optional(shown_->level) : std::nullopt; }
    // The stretch of the source as a record of its own; null without a source.
    std::shared_ptr<const CVarnel> stretch();
    std::optional<StretchMap> map() const;
    // The tree's source document (null when it has none).
    ShownDocument* source() const;

signals:
    void levelShown(int level);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Shown {
        int level;
        varnel::SmoothedStretch values;
        std::vector<std::uint64_t> extrema[2];  // stretch positions of the smoothing's extrema
    };
    struct Request {
        std::uint64_t generation;
        int level;
        double smoothing;
        std::shared_ptr<const CVarnel> stretch;
    };
    void request(int level);
    void work();
    void deliver(std::uint64_t generation, int level, varnel::SmoothedStretch values);
    void paintOnSource(QPainter& painter, const CVarnelView& sourceView) const;
    void attachToSourceViews();

    CVarnelView* view_;
    std::optional<int> level_;
    std::shared_ptr<const CVarnel> stretch_;
    std::uint64_t stretchGeneration_ = 0;
    QPointer<ShownDocument> stretchSource_;
    std::unique_ptr<Shown> shown_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Request> pending_;
    std::uint64_t generation_ = 0;  // of the latest request
    bool stop_ = false;
    std::thread worker_;
};
