// Each run function calls the record's operation and takes what it left: the result
// buffer (pvdData) moves into the Output, so the record holds no result afterwards.
#include "ops/Runs.h"

#include <utility>

#include "analysis/CompleteFullTree.h"
#include "analysis/ExtractLevel.h"
#include "core/TreeFormat.h"
#include "core/Varnel.h"

namespace varnel::ops {

namespace {

bool EightBit(const CVarnel& record) { return record.wavHeader.bitsPerSample == 8; }

// Runs `operation` with the record's result cleared first, so that only this run's
// result is handed over.
template <class Operation>
Output Taken(CVarnel& record, Operation operation) {
    record.pvdData.release();
    operation();
    Output output;
    output.block = std::move(record.pvdData);
    output.kind = output.block.empty() ? Output::Kind::Nothing : Output::Kind::Result;
    return output;
}

}  // namespace

Output Normalize(CVarnel& record) {
    if (EightBit(record))
        record.Normalize8();
    else
        record.Normalize16();
    return {};
}

Output AdjustZero(CVarnel& record) {
    if (EightBit(record))
        record.AdjustZero8();
    else
        record.AdjustZero16();
    return {};
}

Output Derivative(CVarnel& record) {
    if (EightBit(record)) {
        record.Derivative8();
        record.Normalize8();
    } else {
        record.Derivative16();
        record.Normalize16();
    }
    return {};
}

Output SmoothLevel(CVarnel& record, const Smoothing& p) {
    return Taken(record, [&] {
        std::uint32_t count1 = 0, count2 = 0;
        record.SmoothLevel(p.level, &count1, &count2, p.derivative ? 1 : 0);
    });
}

Output SmoothFft(CVarnel& record, const Smoothing& p) {
    return Taken(record, [&] {
        std::uint32_t count1 = 0, count2 = 0;
        record.SmoothFFT(p.level, &count1, &count2, p.derivative ? 1 : 0);
    });
}

Output Spectrum(CVarnel& record) {
    return Taken(record, [&] {
        std::uint32_t count1 = 0, count2 = 0;
        record.Spectrum(0.5, &count1, &count2);
    });
}

Output Resample2n(CVarnel& record) {
    return Taken(record, [&] { record.Resample2n(); });
}

Output ChannelCorrelation(CVarnel& record) {
    return Taken(record, [&] { record.ChannelCorrelation(1); });
}

Output Histogram(CVarnel& record, bool differences, bool logScale) {
    return Taken(record, [&] { record.Histogram(differences ? 0 : 1, logScale ? 1 : 0); });
}

// Straight into the signal the result becomes: ExtractLevel's own result holds eight
// bytes for every sample, and a head may claim an extent of gigabytes.
Output ExtractLevel(CVarnel& record, const LevelChoice& choice) {
    record.pvdData.release();
    CVarnel signal(record.settings);
    Output output;
    if (ExtractLevelSignal(record, choice.level, choice.linear ? 1 : 0, signal)) {
        output.kind = Output::Kind::Signal;
        output.block = std::move(signal.pBuffer);
    }
    return output;
}

Output MaximaTree(CVarnel& record, const Interval& p) {
    return Taken(record, [&] {
        record.MaximaTree(p.first, p.length, p.interval, p.levels, p.logScale, true, TREE_MAXIMA);
    });
}

Output MaximaSkeleton(CVarnel& record, const Interval& p) {
    return Taken(record, [&] {
        record.MaximaTree(p.first, p.length, p.interval, p.levels, p.logScale, true, TREE_SKELETON);
    });
}

Output TreeHistogram(CVarnel& record, const Interval& p) {
    return Taken(record, [&] { record.TreeHistogram(p.first, p.length, p.interval, p.levels, p.logScale, true); });
}

Output FullHistogram(CVarnel& record, const Interval& p) {
    return Taken(record,
                 [&] { record.FullHistogram(p.first, p.length, p.interval, p.levels, p.logScale, true, 0); });
}

Output FullTree(CVarnel& record, const Interval& p, bool complete) {
    return Taken(record, [&] {
        if (complete)
            CompleteFullTree(record, p.first, p.length, p.interval, true);
        else
            record.FullTree(p.first, p.length, p.interval, p.levels, p.logScale, true, 0);
    });
}

}  // namespace varnel::ops
