// Load EEG and Add Channel: each asks one question in a small dialog, arms its
// one-shot reading mode and then runs File Open; the record's read does the rest.
#include <cstdint>

#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "core/Varnel.h"
#include "platform/Services.h"
#include "ui/CDialog4.h"
#include "ui/CDialogEEG.h"

void CVarnelApp::onLoadEeg() {
    CDialogEEG dialog(mainFrame());
    dialog.channel = 1;
    // The answer is not examined: after Cancel the preset channel 1 counts.
    dialog.Run();
    workbench_.readModes().eegChannel = static_cast<std::uint16_t>(dialog.channel);
    OnFileOpen();
}

void CVarnelApp::onAddChannel() {
    const CVarnel* active = workbench_.activeRecord();
    if (!active || active->wavHeader.channels != 1) {
        varnel::messages().refuse("Only for 1 channel!");
        return;
    }
    CDialog4 dialog(mainFrame());
    dialog.selection = 0;
    // The answer is not examined: after Cancel the first button counts.
    dialog.Run();
    workbench_.readModes().addChannelMode = dialog.selection == 1 ? 2 : 1;
    // The new document reads the file and merges; it opens marked modified. After
    // Cancel in the file dialog the merge stays armed for the next file read.
    OnFileOpen();
}
