#include "io/ImportHint.h"

#include "io/ImportFile.h"
#include "platform/Failure.h"

namespace varnel::io {

namespace {

// The beginnings of the document reader's refusals of a format it does not read.
constexpr const char* kFormatRefusals[] = {
    "Not a RIFF format in Wav File!",        "Not a WAVE format in Wav File!",
    "Not PCM or Varnel format in Wav File!", "Not 1 or 2 channels in Wav File!",
    "Not 8 or 16 bits per sample in Wav File!",
};
// The end of Load EEG's refusal of a head whose channel count it cannot take (what an
// EDF header gives it).
constexpr const char* kEegTooMany = "Wrong number of channels - too many!!!!!!!!!!!!!!";

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ImportOpensInstead(const std::string& refusal, const std::string& path) {
    bool format = EndsWith(refusal, kEegTooMany);
    for (const char* start : kFormatRefusals) format = format || StartsWith(refusal, start);
    if (!format) return false;
    try {
        OpenImport(path);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

}  // namespace varnel::io
