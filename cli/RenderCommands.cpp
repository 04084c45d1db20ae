// render: the document drawn as the workbench draws it in a view of the given size,
// written as a PNG (or, for an .svg output, as SVG lines and points): the whole of
// it, or with --from and --to the positions [FROM, TO) as a view zoomed to them shows
// them; --envelope draws each column as the span of its samples.
#include <ostream>
#include <string>

#include "cli/Cli.h"
#include "core/Varnel.h"
#include "io/SvgSurface.h"
#include "platform/Failure.h"
#include "platform/headless/RasterSurface.h"
#include "ui/DrawSpan.h"

namespace varnel::cli {

namespace {

int render(Context& context) {
    const std::string& output = context.args.outputPath();
    const int width = static_cast<int>(context.args.integer("width", 1, 16384).value_or(640));
    const int height = static_cast<int>(context.args.integer("height", 1, 16384).value_or(480));
    const auto from = context.args.integer("from", 0, 0xFFFFFFFFll);
    const auto to = context.args.integer("to", 1, 0x100000000ll);
    CVarnel record;
    Open(record, context.args.input());
    const std::uint64_t length = AxisLength(record);
    const Span span{from ? static_cast<std::uint64_t>(*from) : 0, to ? static_cast<std::uint64_t>(*to) : length};
    if ((from || to) && (span.from >= span.to || span.to > length))
        throw Failure("The range " + std::to_string(span.from) + " to " + std::to_string(span.to) +
                      " does not lie within the document's " + std::to_string(length) + " positions.");
    const bool envelope = context.args.flag("envelope");
    // An .svg output gets the same drawing as lines and points.
    if (output.size() >= 4 && output.compare(output.size() - 4, 4, ".svg") == 0) {
        io::SvgSurface surface(width, height);
        if (length != 0) DrawSpan(record, surface, 0, 0, width, height, span, envelope);
        surface.write(output);
        return kExitOk;
    }
    RasterSurface surface(width, height);
    if (length != 0) DrawSpan(record, surface, 0, 0, width, height, span, envelope);
    WritePng(output, width, height, surface.rgb());
    return kExitOk;
}

}  // namespace

void AddRenderCommands(std::vector<Command>& table) {
    table.push_back({"render", "[--width W] [--height H] [--from S] [--to S] [--envelope] INPUT -o OUTPUT.{png,svg}",
                     {"width", "height", "from", "to"}, {"envelope"}, render,
                     "Draws the document as a view of that size shows it, into a PNG picture (or SVG for an .svg OUTPUT).",
                     {{"width", "W", "picture width in pixels, 1 to 16384 (default 640)"},
                      {"height", "H", "picture height in pixels, 1 to 16384 (default 480)"},
                      {"from", "S", "first position drawn, as a view zoomed to [S, --to) shows it (default 0)"},
                      {"to", "S", "position after the last one drawn (default: the document's length)"},
                      {"envelope", "", "each column drawn as the span of its smallest to its largest sample"}},
                     ".png"});
}

}  // namespace varnel::cli
