#pragma once
// The numbers of a spectrogram written as a file, by the output's extension:
// NPY a float64 array of shape (channels, frames, N/2 + 1); CSV the meta as comment
// lines, a header line and one line per frame (channel, frame, time, then power_k);
// JSON one object with the meta, the axes and the powers nested by channel and frame.
#include <string>
#include <vector>

#include "dsp/Spectrogram.h"
#include "io/ExportFormats.h"
#include "io/ExportTable.h"

namespace varnel::io {

// The spectrogram's own meta items: bins, frames and the bin width in Hz.
std::vector<MetaItem> SpectrogramMeta(const Spectrogram& spectrogram);

// Writes the spectrogram to `path` in `format` (the frames computed on `threads`),
// saved safely: a failure leaves whatever stood there and throws Failure.
void WriteSpectrogram(const Spectrogram& spectrogram, const std::vector<MetaItem>& meta, ExportFormat format,
                      unsigned threads, const std::string& path);

}  // namespace varnel::io
