#pragma once
// render --spectrogram on the command line (the spectrogram command, which writes the
// numbers, is the operation table's).
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "dsp/Spectrogram.h"

namespace varnel::cli {

// The options both take, their help lines, and their values on a command line
// (UsageError for a value outside its range).
inline const std::vector<std::string> kSpectrogramOptions = {"window", "hop", "function"};
extern const std::vector<OptionHelp> kSpectrogramHelp;
SpectrogramParameters SpectrogramParametersOf(const Invocation& args);

// render --spectrogram: the picture of the input's spectrogram, with the render
// command's size, span, --axes and --title.
int RenderSpectrogram(Context& context);

}  // namespace varnel::cli
