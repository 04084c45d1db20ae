#pragma once
// Whether a file that did not open as a document is one that import reads: its
// refusal says that the file is not in a document's format (not RIFF/WAVE, not PCM,
// more than two channels, more than 16 bits, or an EDF file misread as the plain EEG
// format), and the importer opens its header.
#include <string>

namespace varnel::io {

bool ImportOpensInstead(const std::string& refusal, const std::string& path);

}  // namespace varnel::io
