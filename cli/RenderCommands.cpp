// render: the document drawn as the workbench draws it in a view of the given size,
// written as a PNG.
#include <ostream>

#include "cli/Cli.h"
#include "core/Varnel.h"
#include "platform/headless/RasterSurface.h"

namespace varnel::cli {

namespace {

int render(Context& context) {
    const std::string& output = context.args.outputPath();
    const int width = static_cast<int>(context.args.integer("width", 1, 16384).value_or(640));
    const int height = static_cast<int>(context.args.integer("height", 1, 16384).value_or(480));
    CVarnel record;
    Open(record, context.args.input());
    RasterSurface surface(width, height);
    record.Draw(surface, 0, 0, width, height);
    WritePng(output, width, height, surface.rgb());
    return kExitOk;
}

}  // namespace

void AddRenderCommands(std::vector<Command>& table) {
    table.push_back({"render", "[--width W] [--height H] INPUT -o OUTPUT.png", {"width", "height"}, {}, render,
                     "Draws the document as a view of that size shows it, into a PNG picture.",
                     {{"width", "W", "picture width in pixels, 1 to 16384 (default 640)"},
                      {"height", "H", "picture height in pixels, 1 to 16384 (default 480)"}},
                     ".png"});
}

}  // namespace varnel::cli
