// The import numbers the signals from 1 in the file's order, leaving out the
// annotation signals (as edflib does for EDF+ and BDF+ files). The header's own fields
// are read here only for what edflib does not report: the EDF+D mark and the number
// of signals including the annotation ones.
#include "io/EdfSource.h"

#include <edflib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "io/ImportText.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

// The most samples asked of edflib in one call; plan() sizes run_ by it, and it keeps the count
// within an int.
constexpr std::size_t kRunSamples = 1u << 16;

// The first 256 bytes of the header; fewer when the file is shorter.
std::string HeaderBytes(const std::string& path) {
    std::string bytes(256, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    // Cutting the string to what was read lets callers recognise a short header by its size.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

// Words for the code edflib leaves in the header's filetype field when opening fails.
std::string OpenProblem(int code) {
    switch (code) {
        case EDFLIB_MALLOC_ERROR: return "not enough memory to read its header";
        case EDFLIB_NO_SUCH_FILE_OR_DIRECTORY: return "the file cannot be opened";
        case EDFLIB_FILE_CONTAINS_FORMAT_ERRORS: return "damaged header or truncated file (its fields do not agree with each other or with the file size)";
        case EDFLIB_MAXFILES_REACHED: return "too many EDF files are open";
        case EDFLIB_FILE_READ_ERROR: return "damaged header: the file ends inside it or cannot be read";
        case EDFLIB_FILE_ALREADY_OPENED: return "the file is already open";
        case EDFLIB_FILETYPE_ERROR: return "not an EDF, EDF+, BDF or BDF+ file";
        case EDFLIB_NUMBER_OF_SIGNALS_INVALID: return "damaged header: invalid number of signals";
        case EDFLIB_FILE_IS_DISCONTINUOUS: return kDiscontinuous;
        default: return "edflib cannot read it (error " + std::to_string(code) + ")";
    }
}

const char* TypeName(int filetype) {
    switch (filetype) {
        case EDFLIB_FILETYPE_EDF: return "EDF";
        case EDFLIB_FILETYPE_EDFPLUS: return "EDF+";
        case EDFLIB_FILETYPE_BDF: return "BDF";
        default: return "BDF+";
    }
}

bool SameLabel(const std::string& a, const std::string& b) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // label bytes above 127 can be where char is signed.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsAnnotationLabel(const std::string& label) {
    return SameLabel(label, "EDF Annotations") || SameLabel(label, "BDF Annotations");
}

}  // namespace

bool EdfSource::Recognises(const std::string& path) {
    const std::string head = HeaderBytes(path);
    // A file shorter than 8 bytes, or one that cannot be opened, simply compares unequal. The
    // second literal is split so that the B of BIOSEMI is not taken as another digit of the hex
    // escape.
    return head.compare(0, 8, "0       ") == 0 || head.compare(0, 8, "\xff" "BIOSEMI") == 0;
}

EdfSource::EdfSource(const std::string& path, const std::string& shown) : path_(shown) {
    const std::string head = HeaderBytes(path);
    // The reserved field is bytes 192 to 235; a header too short to hold it gives an empty string,
    // which matches neither mark, and the file goes on to edflib for its verdict.
    const std::string reserved = head.size() >= 236 ? head.substr(192, 44) : std::string();
    if (reserved.compare(0, 5, "EDF+D") == 0 || reserved.compare(0, 5, "BDF+D") == 0)
        throw Failure(path_ + ": " + kDiscontinuous);

    // Held on the heap because the struct carries parameters for EDFLIB_MAXSIGNALS signals.
    auto header = std::make_unique<edf_hdr_struct>();
    if (edfopen_file_readonly(path.c_str(), header.get(), EDFLIB_DO_NOT_READ_ANNOTATIONS) != 0)
        throw Failure(path_ + ": " + OpenProblem(header->filetype));
    handle_ = header->handle;

    layout_.kind = ImportKind::Eeg;
    layout_.format = TypeName(header->filetype);
    recordDuration_ = header->datarecord_duration;
    const int signals = std::clamp(header->edfsignals, 0, EDFLIB_MAXSIGNALS);
    for (int s = 0; s < signals; ++s) {
        const edf_param_struct& p = header->signalparam[s];
        ImportSignal signal;
        signal.label = Trimmed(p.label, sizeof p.label);
        // edflib hides the annotation signals of EDF+ and BDF+ only; those of a plain
        // EDF or BDF file are left out here.
        if (IsAnnotationLabel(signal.label)) continue;
        signal.dimension = Trimmed(p.physdimension, sizeof p.physdimension);
        signal.physicalMin = p.phys_min;
        signal.physicalMax = p.phys_max;
        signal.digitalMin = p.dig_min;
        signal.digitalMax = p.dig_max;
        signal.samples = p.smp_in_file;
        // Both durations are in edflib's time units, EDFLIB_TIME_DIMENSION to the second: 512
        // samples in a 2-second record give 256 per second. A record without duration gets rate 0
        // here and is refused later by plan().
        signal.rate = recordDuration_ > 0
                          ? static_cast<double>(p.smp_in_datarecord) * EDFLIB_TIME_DIMENSION / static_cast<double>(recordDuration_)
                          : 0.0;
        // The three lists grow together, so one index serves them all. With an annotation signal
        // second of three, edfIndex_ becomes 0, 2, leading from the import's numbering back to
        // edflib's.
        layout_.eegSignals.push_back(signal);
        recordSamples_.push_back(p.smp_in_datarecord);
        edfIndex_.push_back(s);
    }
    layout_.channels = static_cast<unsigned>(layout_.eegSignals.size());
    // The header's signal count (bytes 252 to 255) includes the annotation signals.
    const long total = head.size() >= 256 ? std::strtol(head.substr(252, 4).c_str(), nullptr, 10) : 0;
    // A count of 5 with 4 signals kept means 1 annotation signal; a field that is not a number
    // reads as 0 and reports none.
    if (total > static_cast<long>(layout_.channels)) layout_.annotationSignals = static_cast<unsigned>(total - layout_.channels);
    if (layout_.channels == 0) {
        // The destructor does not run when the constructor throws, so the handle has to be closed
        // here.
        edfclose_file(handle_);
        throw Failure(path_ + ": the recording holds no signals, only annotations");
    }
}

EdfSource::~EdfSource() {
    if (handle_ >= 0) edfclose_file(handle_);
}

// Turns the choice into a zero-based index into layout_.eegSignals. A label takes precedence over
// a number and must match exactly one signal, apart from letter case; with neither given, the
// first signal is taken.
unsigned EdfSource::chosenSignal(const ImportChoice& choice) const {
    const unsigned n = layout_.channels;
    if (choice.label) {
        const std::string wanted = Trimmed(choice.label->c_str(), choice.label->size());
        std::vector<unsigned> found;
        for (unsigned s = 0; s < n; ++s)
            if (SameLabel(layout_.eegSignals[s].label, wanted)) found.push_back(s);
        // Annotation signals were left out of the layout, so asking for one finds nothing and gets
        // its own message.
        if (found.empty() && IsAnnotationLabel(wanted)) throw Failure(path_ + ": " + kAnnotationSignal);
        if (found.empty()) throw Failure(path_ + ": no signal labelled \"" + wanted + "\" (" + SignalList(layout_) + ")");
        if (found.size() > 1)
            throw Failure(path_ + ": " + std::to_string(found.size()) + " signals are labelled \"" + wanted +
                          "\"; choose one by its number (" + SignalList(layout_) + ")");
        return found.front();
    }
    const unsigned channel = choice.channel.value_or(1);
    if (channel < 1 || channel > n)
        throw Failure(path_ + ": no signal " + std::to_string(channel) + " (" + SignalList(layout_) + ")");
    return channel - 1;
}

// Must run before read(): it selects the signal, sets the conversion that read() applies,
// allocates run_ and rewinds. Calling it again switches to another choice from its first sample.
ImportPlan EdfSource::plan(const ImportChoice& choice) {
    const unsigned s = chosenSignal(choice);
    const ImportSignal& signal = layout_.eegSignals[s];
    if (signal.samples <= 0) throw Failure(path_ + ": empty signal: \"" + signal.label + "\" holds no samples");
    if (recordDuration_ <= 0) throw Failure(path_ + ": damaged header: its data records last no time");
    // This also keeps digitalRange_, a divisor below and in read(), above zero.
    if (signal.digitalMax <= signal.digitalMin)
        throw Failure(path_ + ": damaged header: \"" + signal.label + "\" has no digital range");

    ImportPlan plan;
    plan.frames = signal.samples;
    plan.channels = 1;
    const long long perRecord = recordSamples_[s];
    const double rate = std::round(signal.rate);
    // Tested before the cast, since converting a double too large for the integer type is
    // undefined.
    if (rate > 4294967295.0) throw Failure(path_ + ": \"" + signal.label + "\" has a sample rate beyond 4294967295 Hz");
    plan.rate = rate < 1 ? 1u : static_cast<std::uint32_t>(rate);
    // Integer arithmetic finds a rate that is not whole without rounding error: 100 samples in a
    // 3-second record leave a remainder, so the document gets 33 Hz and a warning.
    if ((perRecord * EDFLIB_TIME_DIMENSION) % recordDuration_ != 0 || rate < 1)
        plan.warnings.push_back(path_ + ": \"" + signal.label + "\" has " + Number(signal.rate) +
                                " samples per second; the document's rate is " + std::to_string(plan.rate) + " Hz");

    signal_ = edfIndex_[s];
    digitalMin_ = signal.digitalMin;
    // Converted before subtracting, so that a wide digital range cannot overflow int.
    digitalRange_ = static_cast<double>(signal.digitalMax) - signal.digitalMin;
    // Digital values that all fit 16 bits are passed on unchanged; others are stretched or
    // squeezed onto -32768 to 32767.
    exact_ = signal.digitalMin >= -32768 && signal.digitalMax <= 32767;
    PhysicalScale scale;
    scale.dimension = signal.dimension;
    const double physicalRange = signal.physicalMax - signal.physicalMin;
    if (exact_) {
        // Physical value = sample x perUnit + offset. Digital 0 to 1000 for physical -100 to 100
        // gives perUnit 0.2 and offset -100.
        scale.perUnit = physicalRange / digitalRange_;
        scale.offset = signal.physicalMin - signal.digitalMin * scale.perUnit;
    } else {
        // Here the scale refers to the converted samples, not the file's digital ones: physical
        // -65535 to 65535 gives perUnit 2 and offset 1, so -32768 stands for -65535 and 32767 for
        // 65535.
        scale.perUnit = physicalRange / 65535.0;
        scale.offset = signal.physicalMin + 32768.0 * scale.perUnit;
    }
    plan.scale = scale;
    edfrewind(handle_, signal_);
    run_.assign(kRunSamples, 0);
    return plan;
}

// Continues where the previous call stopped, as edflib keeps the position of each signal. A result
// below frames means the signal has ended.
std::size_t EdfSource::read(double* values, std::size_t frames) {
    std::size_t done = 0;
    while (done < frames) {
        const int want = static_cast<int>(std::min(frames - done, run_.size()));
        const int got = edfread_digital_samples(handle_, signal_, want, run_.data());
        if (got < 0) throw Failure(path_ + ": damaged data: edflib cannot read the samples");
        for (int i = 0; i < got; ++i) {
            // In the scaled case digitalMin becomes -32768 and digitalMax becomes -32768 + 65535 =
            // 32767; values between them may be fractional and are not rounded here.
            const int d = run_[static_cast<std::size_t>(i)];
            *values++ = exact_ ? d : -32768.0 + (static_cast<double>(d) - digitalMin_) * 65535.0 / digitalRange_;
        }
        done += static_cast<std::size_t>(got);
        // A short run marks the end of the signal; without this exit, a run of 0 samples would
        // repeat forever.
        if (got < want) break;
    }
    return done;
}

}  // namespace varnel::io
