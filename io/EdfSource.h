#pragma once
// One signal of an EDF, EDF+, BDF or BDF+ recording, read through edflib and streamed
// as values in 16-bit units. A signal whose digital range fits in 16 bits (every EDF
// signal) keeps its digital values exactly; a wider one (BDF) has its digital range
// mapped onto -32768 to 32767, so that it fills 16 bits without clipping.
#include <string>
#include <vector>

#include "io/ImportSource.h"

namespace varnel::io {

class EdfSource : public ImportSource {
public:
    // Whether the file begins like an EDF or BDF header ("0" and seven blanks, or
    // 0xFF and "BIOSEMI").
    static bool Recognises(const std::string& path);

    // Failure naming the file for a header edflib refuses, an EDF+D (discontinuous)
    // recording, or a file without signals.
    // `shown` names the file in the messages.
    EdfSource(const std::string& path, const std::string& shown);
    ~EdfSource() override;
    EdfSource(const EdfSource&) = delete;
    EdfSource& operator=(const EdfSource&) = delete;

    const ImportLayout& layout() const override { return layout_; }
    ImportPlan plan(const ImportChoice& choice) override;
    std::size_t read(double* values, std::size_t frames) override;

private:
    unsigned chosenSignal(const ImportChoice& choice) const;

    std::string path_;
    int handle_ = -1;
    ImportLayout layout_;
    std::vector<long long> recordSamples_;  // samples per data record, per signal
    std::vector<int> edfIndex_;             // edflib's index of each signal
    long long recordDuration_ = 0;          // in units of 100 ns
    int signal_ = 0;                        // edflib's index of the chosen one
    bool exact_ = true;                     // digital values kept as they are
    int digitalMin_ = 0;
    double digitalRange_ = 1;
    std::vector<int> run_;
};

}  // namespace varnel::io
