#pragma once
// The upper halves of the vector registers. Some library code returns from 256-bit AVX
// work without clearing them (Qt's raster fills on Debian's Qt 6.4, which every
// painted widget goes through). While they are marked in use, each SSE instruction of
// the engine's x86-64 code waits on their contents: on the AMD Zen 5 this was found on,
// an extraction ran 4x slower after the canvas had been painted. So the workbench
// clears them where its own code takes over from Qt: at the command boundary, where a
// command's engine work starts after its dialogs, and before drawing on the freshly
// filled canvas.
namespace varnel {

// Executes vzeroupper when the processor runs AVX; does nothing otherwise. What it
// drops is dead at any call: every vector register is the caller's to save.
void ClearUpperVectorState();

}  // namespace varnel
