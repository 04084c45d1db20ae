#include "app/CommandTable.h"

#include "app/CommandIds.h"

using namespace cmd;

const std::vector<CommandText>& CommandTexts() {
    static const std::vector<CommandText> table = {
        {FileNew, "&New\tCtrl+N", "New Wav file\nNew"},
        {FileOpen, "&Open...\tCtrl+O", "Open Wav file\nOpen"},
        {FileClose, "&Close", "Close the active document\nClose"},
        {FileSave, "&Save\tCtrl+S", "Save the active Wav file\nSave"},
        {FileSaveAs, "Save &As...", "Save the active document with a new name\nSave As"},
        {FilePrintSetup, "P&rint Setup...", "Change the printer and printing options\nPage Setup"},
        {FilePrint, "&Print...\tCtrl+P", "Print Wav Graph\nPrint"},
        {FilePrintPreview, "Print Pre&view", "Display full pages\nPrint Preview"},
        {FileMru1, "Recent File", "Open this document"},
        {FileMru1 + 1, "Recent File", "Open this document"},
        {FileMru1 + 2, "Recent File", "Open this document"},
        {FileMru1 + 3, "Recent File", "Open this document"},
        {EditUndo, "&Undo\tCtrl+Z", "Undo the last action\nUndo"},
        {EditCut, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard\nCut"},
        {EditCopy, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard\nCopy"},
        {EditPaste, "&Paste\tCtrl+V", "Insert Clipboard contents\nPaste"},
        {WindowNew, "&New Window", "Open another window for the active document\nNew Window"},
        {WindowCascade, "&Cascade", "Arrange windows so they overlap\nCascade Windows"},
        {WindowTileHorz, "&Tile", "Arrange windows as non-overlapping tiles\nTile Windows"},
        {WindowTileVert, "Tile &Vertically", "Arrange windows as non-overlapping tiles\nTile Windows"},
        {WindowArrange, "&Arrange Icons", "Arrange icons at the bottom of the window\nArrange Icons"},
        {AppAbout, "&About Varnel...", "Display program information, version number and copyright\nAbout"},
        {AppExit, "E&xit", "Quit the application; prompts to save documents\nExit"},
        {NextPane, "Next Pane", "Switch to the next window pane\nNext Pane"},
        {PrevPane, "Previous Pane", "Switch back to the previous window pane\nPrevious Pane"},
        {ViewToolbar, "&Toolbar", "Show or hide the toolbar\nToggle ToolBar"},
        {ViewStatusBar, "&Status Bar", "Show or hide the status bar\nToggle StatusBar"},
        {Play, "P&lay", "Play Wav File\nPlay"},
        {Record, "&Record\tCtrl+R", "Record Wav file\nRecord"},
        {SmoothLevel, "Smooth Level", "Choose smooth level\nSmooth Level"},
        {Test, "&Test", "Test in the status bar\nOnly test"},
        {Normalize, "&Normalize", ""},
        {AdjustZero, "Adjust &Zero", ""},
        {Fft, "&FFT", "Power Spectrum using FFT\nPower Spectrum"},
        {SmoothFft, "Smooth FFT", "Fast Smooth using FFT\nSmooth FFT"},
        {Resample2n, "&Resample2n", "Resample to the closest 2^n samples(shrinking)\nResample to 2^n"},
        {Histogram, "&Histogram", "Show histogram\nHistogram"},
        {HistogramLog, "Histogram Log", ""},
        {TreeHistogram, "Tree &Histogram", "Show Tree histogram\nTree Histogram"},
        {MaximaTree, "Maxima &Tree", "Draw Maxima Tree\nMaxima Tree"},
        {MaximaSkeleton, "&Maxima Skeleton", "Draw maxima skeleton\nMaxima Skeleton"},
        {FullTree, "&Full Tree", "Draw full tree\n Full Tree"},
        {FullHistogram, "Full Histogram", "Show Full histogram\nFull Histogram"},
        {LoadEeg, "Load &EEG", "Open EEG file channel\nLoad EEG"},
        {Derivative, "Derivative", "Show Derivative"},
        {AddChannel, "Add Channel", "Add Channel"},
        {ChannelCorrelation, "Channel Correlation", "Channel Correlation"},
    };
    return table;
}

const std::vector<Accelerator>& Accelerators() {
    static const std::vector<Accelerator> table = {
        {QKeySequence(Qt::CTRL | Qt::Key_C), EditCopy},
        {QKeySequence(Qt::CTRL | Qt::Key_L), SmoothLevel},
        {QKeySequence(Qt::CTRL | Qt::Key_N), FileNew},
        {QKeySequence(Qt::CTRL | Qt::Key_O), FileOpen},
        {QKeySequence(Qt::CTRL | Qt::Key_P), FilePrint},
        {QKeySequence(Qt::CTRL | Qt::Key_R), Record},
        {QKeySequence(Qt::CTRL | Qt::Key_S), FileSave},
        {QKeySequence(Qt::CTRL | Qt::Key_V), EditPaste},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), EditUndo},
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), EditCut},
        {QKeySequence(Qt::Key_F6), NextPane},
        {QKeySequence(Qt::SHIFT | Qt::Key_F6), PrevPane},
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), EditCopy},
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), EditPaste},
        {QKeySequence(Qt::CTRL | Qt::Key_W), FileClose},
        {QKeySequence(Qt::CTRL | Qt::Key_X), EditCut},
        {QKeySequence(Qt::CTRL | Qt::Key_Y), Play},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), EditUndo},
    };
    return table;
}

const std::vector<int>& ToolbarButtons() {
    static const std::vector<int> buttons = {
        FileNew, Record, FileOpen, LoadEeg, Play, FileSave, FilePrint, 0,
        EditCut, EditCopy, EditPaste, 0,
        Fft, Resample2n, Histogram, 0,
        SmoothLevel, SmoothFft, TreeHistogram, MaximaSkeleton, MaximaTree, FullHistogram, FullTree, 0,
        Test, AppAbout, WindowTileHorz, WindowTileVert,
    };
    return buttons;
}
