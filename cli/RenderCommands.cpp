// render: the document drawn as the workbench draws it in a view of the given size,
// written as a PNG (or, for an .svg output, as SVG lines and points): the whole of
// it, or with --from and --to the positions [FROM, TO) as a view zoomed to them shows
// them; --envelope draws each column as the span of its samples; --axes puts the
// drawing in a frame with time and amplitude axes and a title (io/Picture.h).
#include <ostream>
#include <string>
#include <utility>

#include "cli/Cli.h"
#include "cli/RenderSpectrogram.h"
#include "core/Varnel.h"
#include "io/Picture.h"
#include "platform/Failure.h"
#include "render/DrawSpan.h"

namespace varnel::cli {

namespace {

// --title, else the input's file name.
std::string TitleOf(const Context& context) {
    const auto given = context.args.values.find("title");
    if (given != context.args.values.end()) return given->second;
    const std::string& input = context.args.input();
    const std::size_t slash = input.find_last_of('/');
    return slash == std::string::npos ? input : input.substr(slash + 1);
}

int render(Context& context) {
    if (context.args.flag("spectrogram")) return RenderSpectrogram(context);
    const std::string& output = context.args.outputPath();
    const int width = static_cast<int>(context.args.integer("width", 1, 16384).value_or(640));
    const int height = static_cast<int>(context.args.integer("height", 1, 16384).value_or(480));
    const auto from = context.args.integer("from", 0, 0xFFFFFFFFll);
    const auto to = context.args.integer("to", 1, 0x100000000ll);
    CVarnel record(context.settings);
    Open(record, context.args.input());
    const std::uint64_t length = AxisLength(record);
    const Span span{from ? static_cast<std::uint64_t>(*from) : 0, to ? static_cast<std::uint64_t>(*to) : length};
    if ((from || to) && (span.from >= span.to || span.to > length))
        throw Failure("The range " + std::to_string(span.from) + " to " + std::to_string(span.to) +
                      " does not lie within the document's " + std::to_string(length) + " positions.");
    const bool envelope = context.args.flag("envelope");
    io::PictureLayout layout{width, height, context.args.flag("axes"), TitleOf(context), span};
    io::WritePicture(output, record, layout, [&](Surface& surface, int left, int top, int right, int bottom) {
        if (length != 0) DrawSpan(record, surface, left, top, right, bottom, span, envelope);
    });
    return kExitOk;
}

}  // namespace

void AddRenderCommands(std::vector<Command>& table) {
    Command command{
        "render",
        "[--width W] [--height H] [--from S] [--to S] [--envelope] [--axes [--title TEXT]] "
        "[--spectrogram [--window N] [--hop H] [--function F]] INPUT "
        "-o OUTPUT.{png,svg}",
        {"width", "height", "from", "to", "title", "window", "hop", "function"},
        {"envelope", "axes", "spectrogram"},
        render,
        "Draws the document as a view of that size shows it, into a PNG picture (or SVG for an .svg OUTPUT).",
        {{"width", "W", "picture width in pixels, 1 to 16384 (default 640)"},
         {"height", "H", "picture height in pixels, 1 to 16384 (default 480)"},
         {"from", "S", "first position drawn, as a view zoomed to [S, --to) shows it (default 0)"},
         {"to", "S", "position after the last one drawn (default: the document's length)"},
         {"envelope", "", "each column drawn as the span of its smallest to its largest sample"},
         {"axes", "", "a frame with time (or position) and amplitude (or level, scale) axes and a title"},
         {"title", "TEXT", "the title of --axes (default: the input's file name)"},
         {"spectrogram", "",
          "draws the signal's spectrogram (--window, --hop, --function as the "
          "spectrogram command takes them), the power in dB as colour; with --axes Hz, time and a dB legend"}},
        ".png"};
    for (const OptionHelp& help : SpectrogramOptionHelp()) command.options.push_back(help);
    table.push_back(std::move(command));
}

}  // namespace varnel::cli
