#pragma once
// A spectrogram's picture written to a file: PNG, or for a name ending in ".svg" SVG
// (the coloured cells as an embedded PNG image, the frame, ticks and labels as SVG
// lines and text). The colour scale runs from the highest power shown down by `range` dB.
#include <string>

#include "dsp/Spectrogram.h"
#include "render/DrawSpan.h"

namespace varnel::io {

struct SpectrogramPictureLayout {
    int width = 640, height = 480;
    bool axes = false;
    std::string title;
    Span samples;         // the source samples drawn
    double range = 100;   // dB from the top of the scale to its floor
    unsigned threads = 1;
};

void WriteSpectrogramPicture(const std::string& path, const Spectrogram& spectrogram,
                             const SpectrogramPictureLayout& layout);

}  // namespace varnel::io
