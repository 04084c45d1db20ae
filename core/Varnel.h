#pragma once
// CVarnel: the signal record. It holds one signal or one analysis result in memory in
// the form a WAV file stores it (header image, then payload), and it is the engine on
// which every operation runs. Each operation is defined in the engine layer it belongs
// to: reading and writing, recording, the in-place Normalize and Adjust Zero and the
// conversions between stored samples and doubles in core/; numerics and signal
// operations in dsp/; extremum counting and the tree analyses in analysis/, which also
// defines the constructors and so holds the table of the virtual operations; the
// drawing in render/. A layer names only the operations of its own layer and of those
// below; the one call that goes up is made through the table: the smoothings of dsp/
// count the extrema of their result with CountMax.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ReadModes.h"
#include "core/SoundIn.h"
#include "core/TreeFormat.h"
#include "core/WaveHeader.h"
#include "platform/EngineSettings.h"
#include "platform/HeapBlock.h"

namespace varnel {
class Archive;
class Surface;
}  // namespace varnel

// Header of the EEG file last imported into a record: three 40-byte texts, channel
// count, rate, and the names of up to 20 channels plus "tim" and "con".
struct EegHead {
    char name[40];
    char birth[40];
    char comment[40];
    std::uint8_t channels;
    std::uint8_t rate;
    char channelNames[22][4];
};
static_assert(sizeof(EegHead) == 210, "the EEG head image is 210 bytes");

// A knot of the level extraction: position and height.
struct Knot {
    std::uint32_t pos;
    double height;
};

struct DrawPoint {
    std::int32_t x, y;
};

class CVarnel {
public:
    // A record with the program's start-up settings, or with the given ones.
    CVarnel();
    explicit CVarnel(const varnel::EngineSettings& engine);
    virtual ~CVarnel();
    CVarnel(const CVarnel&) = delete;
    CVarnel& operator=(const CVarnel&) = delete;

    // ---- virtual operations, in their fixed slot order ----
    virtual void Serialize(varnel::Archive& ar);
    virtual void TogglePlay();
    virtual void RecordSignal(int stop);
    virtual void Normalize8();
    virtual void Normalize16();
    virtual void NormalizeDoubles(double* values, const varnel::WaveHeader* header);
    virtual void AdjustZero8();
    virtual void AdjustZero16();
    virtual void RemoveMean(double* values, const varnel::WaveHeader* header);
    virtual void SmoothLevel(double level, std::uint32_t* count1, std::uint32_t* count2, int derivative);
    virtual void SmoothFFT(double level, std::uint32_t* count1, std::uint32_t* count2, int derivative);
    virtual void CountMax(const double* values, const varnel::WaveHeader* header, std::uint32_t* count1,
                          std::uint32_t* count2, varnel::ExtremumRec* records1, varnel::ExtremumRec* records2,
                          int diagnostics);
    virtual void CountMaxPcm(const std::uint8_t* buffer, std::uint32_t* count1, std::uint32_t* count2);
    virtual void DoubleFromPcm(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t start,
                               std::uint32_t dataSize, std::uint32_t step, std::uint16_t bits,
                               std::uint16_t channels, std::uint16_t selector);
    virtual void PcmFromDouble(const std::uint8_t* source, std::uint8_t* dest, std::uint32_t start,
                               std::uint32_t dataSize, std::uint16_t bits, std::uint16_t channels);
    virtual void SmoothGaussNarrow(double* values, const varnel::WaveHeader* header, double level, std::uint32_t n,
                                   std::uint32_t* count1, std::uint32_t* count2, varnel::ExtremumRec* records1,
                                   varnel::ExtremumRec* records2, std::int16_t derivative, int progress,
                                   int countFlag);
    virtual void SmoothGauss(double* values, const varnel::WaveHeader* header, double level, std::uint32_t n,
                             std::uint32_t* count1, std::uint32_t* count2, varnel::ExtremumRec* records1,
                             varnel::ExtremumRec* records2, std::int16_t derivative, int progress, int countFlag);
    virtual void SmoothByFFT(std::uint8_t* buffer, double level, std::uint32_t N, std::uint32_t* count1,
                             std::uint32_t* count2, std::int16_t derivative);
    virtual void Spectrum(double level, std::uint32_t* count1, std::uint32_t* count2);
    virtual void Resample(const std::uint8_t* source, double* destination, std::uint32_t a, std::uint32_t m);
    virtual void Resample2n();
    virtual void Histogram(int signal, int logScale);
    virtual void TreeHistogram(std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                               std::int16_t levels, bool logScale, bool showProgress);
    virtual void MaximaTree(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t levels,
                            bool logScale, bool showProgress, std::uint16_t kind);
    virtual void FullHistogram(std::uint32_t first, std::uint32_t length, std::uint32_t interval,
                               std::int16_t levels, bool logScale, bool showProgress, std::uint16_t flag);
    virtual void FullTree(std::uint32_t first, std::uint32_t length, std::uint32_t interval, std::int16_t levels,
                          bool logScale, bool showProgress, std::uint16_t flag);
    virtual void ExtractLevel(std::uint32_t level, std::int16_t mode);
    virtual void SplineApprox(std::uint16_t channels, const Knot* const* knots, const std::uint32_t* counts,
                              double* output, std::uint32_t length);
    virtual void LinearApprox(std::uint16_t channels, const Knot* const* knots, const std::uint32_t* counts,
                              double* output, std::uint32_t length);
    virtual void Derivative8();
    virtual void Derivative16();
    virtual void ChannelCorrelation(int progress);

    // ---- non-virtual operations ----
    void Draw(varnel::Surface& surface, int left, int top, int right, int bottom);

    // Adopts a result buffer (a double buffer with format tag 1, or a tree document of
    // kind 0 to 2) into this record. Returns false, leaving the record unchanged, for
    // any other buffer. Throws Failure when the buffer cannot be resized.
    bool AdoptResult(const varnel::HeapBlock& result);
    // The same for a result the caller gives up: a tree document that fills its buffer
    // exactly is taken over as it stands, without a copy, and the buffer left empty;
    // anything else is adopted as above and the buffer left as it was.
    bool AdoptResult(varnel::HeapBlock&& result);
    // Takes over a signal buffer as it stands, without a copy: the header image, then
    // the PCM payload it describes (8 or 16 bits, at least one channel). The buffer is
    // left empty. Returns false, leaving the record and the buffer unchanged, for any
    // other buffer.
    bool AdoptSignal(varnel::HeapBlock& signal);

    // Points the sample views at the payload (buffer + 44 for PCM, + 88 for a tree
    // document) and, for a tree document, sets the tree pointers from the head.
    void SetViews();

    // ---- fields ----
    // The threads of this record's analyses and the seed of its conversions' dither
    // (platform/EngineSettings.h).
    varnel::EngineSettings settings;
    varnel::WaveHeader wavHeader;
    varnel::TreeHead treeHead;
    EegHead eegHead;
    varnel::HeapBlock pBuffer;   // the signal buffer: header copy, then payload
    varnel::HeapBlock pvdData;   // the result of the last result-producing operation
    std::uint8_t* pSamples8 = nullptr;
    std::int16_t* pSamples16 = nullptr;
    double* pValues = nullptr;
    std::uint8_t* pLevels1 = nullptr;  // level tables and record lists of kinds 0, 1
    std::uint8_t* pLevels2 = nullptr;
    std::uint8_t* pRecs1 = nullptr;
    std::uint8_t* pRecs2 = nullptr;
    std::uint8_t* pNodes1 = nullptr;   // node arrays of kind 2
    std::uint8_t* pNodes2 = nullptr;
    std::vector<DrawPoint> drawPoints;
    std::int32_t playing = 0;
    std::int32_t rewriteAnswer = 1;
    CSoundIn soundIn;
    // The reading modes for the next load by Serialize; null: none (see ArmedRead).
    varnel::ReadModes* readModes = nullptr;

private:
    // The two one-shot reading modes of Serialize.
    void ReadEegChannel(varnel::Archive& ar, std::uint16_t channel);
    void MergeAddedChannel();
};
