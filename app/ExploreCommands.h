#pragma once
// The View commands that explore a signal and its trees beyond the frame's own:
// the spectrogram's settings.
class CChildFrame;

// Spectrogram Settings...: the dialog, then the pane shown with what was chosen.
void AskSpectrogram(CChildFrame& frame);
