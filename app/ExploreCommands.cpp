/*
 * Runs the spectrogram settings dialog, preloaded with the pane's current parameters; any answer
 * but OK leaves pane and frame untouched.
 */
#include "app/ExploreCommands.h"

#include "app/CChildFrame.h"
#include "ui/SpectrogramDialog.h"
#include "ui/SpectrogramPane.h"

void AskSpectrogram(CChildFrame& frame) {
    SpectrogramDialog dialog(&frame);
    dialog.SetParameters(frame.spectrogram()->parameters());
    if (dialog.Run() != varnel::ui::kDialogOk) return;
    frame.spectrogram()->SetParameters(dialog.parameters());
    frame.SetSpectrogram(true);
}
