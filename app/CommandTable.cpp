// The command table. The operations' commands of the Edit and Test menus come from
// the operation table (ops/OperationTable.cpp), which gives their numbers, texts,
// keys, menu places and toolbar pictures. To add another command, give it a number in
// CommandIds.h and one entry here; the frame builds its action, menu item, toolbar button and keys from it,
// routes it to its handler and keeps its state (enabled, text, check mark) by the
// entry's own rules. Edit > Redo below is one such entry: its number, text, keys and
// menu place, enabled while the document has a step to do again, its text naming that
// step, and its handler.
//
// Fields left out take their defaults: no keys, no menu place, no toolbar button or
// picture, enabled always, fixed text, no check mark. A handler of an
// Enabled::WithDocument or Enabled::When command gets the active frame, view and
// document; any failure it raises is shown and abandons the command
// (CMainFrame::Dispatch).
#include "app/CommandTable.h"

#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <map>
#include <string>

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CVarnelApp.h"
#include "app/CVarnelDoc.h"
#include "app/CommandIds.h"
#include "app/ExportCommands.h"
#include "app/HelpGuide.h"
#include "app/PrintCommands.h"
#include "ops/Operation.h"
#include "ui/CVarnelView.h"
#include "ui/LinkCommands.h"
#include "ui/SpectrogramPane.h"
#include "app/ExploreCommands.h"
#include "ui/LevelListening.h"
#include "ui/ScaleScrubber.h"
#include "dsp/Spectrogram.h"
#include "ui/KeptMessages.h"

using namespace cmd;

namespace {

using Ctx = const CommandContext&;
// Shorthand for the rows below. A handler marked with it uses c.frame, c.view and c.doc without
// testing them for null, which holds only because the command runs with a document open. A row
// that leaves out .enabled gets Enabled::Always and can run with no document, so its handler must
// keep to c.app, c.main and c.command, as those rows do here.
constexpr Enabled kDoc = Enabled::WithDocument;

// Takes a combination such as Qt::CTRL | Qt::Key_N, and also a bare key such as Qt::Key_F6, which
// converts to a combination without modifiers.
QKeySequence Key(QKeyCombination keys) { return QKeySequence(keys); }

// The item of Undo or Redo: "&Undo Normalize\tCtrl+Z" with a step to take, else
// the plain "&Undo\tCtrl+Z".
QString StepText(const char* verb, const std::string& step, const char* keys) {
    // The step name goes in through a single arg() call with three values, so a name that itself
    // contains something like %3 is not substituted a second time. StepText("Redo", "Normalize",
    // "Ctrl+Shift+Z") gives "&Redo Normalize\tCtrl+Shift+Z". The keys must be passed in because
    // this text replaces the row's whole .text, including the part after the tab.
    return step.empty() ? QStringLiteral("&%1\t%2").arg(QLatin1String(verb), QLatin1String(keys))
                        : QStringLiteral("&%1 %2\t%3").arg(QLatin1String(verb), QString::fromStdString(step),
                                                           QLatin1String(keys));
}

// The four recent files: one entry each, all opening "their" file.
CommandEntry RecentFile(int index) {
    // The index is carried by the command number, because run is a plain function pointer and its
    // lambda cannot capture anything. Index 2 gives command 57618 and File slot 303, and the
    // handler gets 2 back from 57618 - 57616. The index must stay within 0 to 3, the range set
    // aside by kRecentFiles. Enabled stays at its default, so the frame does not change the state
    // of these items.
    return {.id = FileMru1 + index, .text = "Recent File", .prompt = "Open this document",
            .menu = {Popup::File, 301 + index, kAlsoWithoutDocument},
            .run = [](Ctx c) { c.app.OnFileMru(c.command - FileMru1); }};
}

// The toolbar pictures of the operations, by the names the operation table gives.
IconDrawing OperationIcon(const std::string& name) {
    // Built on the first call and kept for the later ones. The keys must match the icon names in
    // the operation table letter for letter; a new operation with a picture needs its drawing
    // added here as well.
    static const std::map<std::string, IconDrawing> pictures = {
        {"SmoothLevel", icons::SmoothLevel},     {"SmoothFft", icons::SmoothFft},
        {"Fft", icons::Fft},                     {"Resample2n", icons::Resample2n},
        {"Histogram", icons::Histogram},         {"MaximaTree", icons::MaximaTree},
        {"MaximaSkeleton", icons::MaximaSkeleton}, {"TreeHistogram", icons::TreeHistogram},
        {"FullHistogram", icons::FullHistogram}, {"FullTree", icons::FullTree},
    };
    auto found = pictures.find(name);
    // An unknown name is not reported: the entry just gets a null drawing, the same value as a
    // command declared without a picture. A misspelt name therefore shows up only as a missing
    // picture.
    return found == pictures.end() ? nullptr : found->second;
}

// The menu commands of the operation table in one popup, in their menu order: each
// runs its operation on the active view (ui/CVarnelView.h: RunOperation).
void AppendOperations(std::vector<CommandEntry>& table, const std::string& popup) {
    // Pointers into the operation table, collected so that they can be sorted without copying the
    // commands. They are valid only while that table stays in place, so Operations() has to hand
    // out lasting storage.
    std::vector<const varnel::ops::MenuCommand*> commands;
    // An operation can put several commands in the menus, even in different popups, so the popup
    // is tested for each command and not for each operation. The comparison is by text, since
    // popup is a std::string.
    for (const varnel::ops::Operation& operation : varnel::ops::Operations())
        for (const varnel::ops::MenuCommand& command : operation.menu)
            if (popup == command.popup) commands.push_back(&command);
    // Places found as 301, 201, 202 become 201, 202, 301. Because the sort is stable, commands
    // with equal places keep the order of the operation table, which makes the result the same on
    // every run.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const auto* a, const auto* b) { return a->place < b->place; });
    // Everything that is not "Edit" counts as Test, which suits the two calls in BuildTable.
    // Operations in a further popup would need a case here, or their commands would land in the
    // Test menu.
    const Popup place = popup == "Edit" ? Popup::Edit : Popup::Test;
    for (const varnel::ops::MenuCommand* command : commands) {
        // Only the pointers to the text and prompt are stored, not the characters, so the
        // operation table's strings must live as long as the command table. The fields not named
        // here start at the defaults of CommandEntry.
        CommandEntry entry{.id = command->id, .text = command->text, .prompt = command->prompt};
        // Reads the first character to see whether there are keys, so a command without keys needs
        // an empty string, not a null pointer. The string is parsed as one key sequence; unlike
        // the rows written out below, an operation cannot give several alternative shortcuts this
        // way.
        if (*command->keys) entry.keys = {QKeySequence(QString::fromLatin1(command->keys))};
        // The operation's place is used directly as the slot, so it shares its numbering with the
        // rows of the same popup written out here: 101, 102 and 201 to 203 in Edit, 201 in Test.
        // The third field stays false, which keeps operations out of the menu shown without a
        // document.
        entry.menu = {place, command->place};
        // These numbers share one series with the buttons declared in the rows of BuildTable,
        // which use 101 to 107, 201 to 203 and 501 to 504.
        entry.toolbarSlot = command->toolbarSlot;
        entry.icon = OperationIcon(command->icon);
        entry.enabled = kDoc;
        // One lambda serves every operation. As a function pointer it cannot remember which
        // command it was made for, so it passes on the number from the context and the view finds
        // the operation by it. The view is not tested for null, which relies on kDoc being set
        // just above.
        entry.run = [](Ctx c) { c.view->RunOperationCommand(c.command); };
        table.push_back(std::move(entry));
    }
}

std::vector<CommandEntry> BuildTable() {
    // The keys after the tab in .text are only shown; .keys is what defines the shortcut, so
    // change both together. Play has two shortcuts and shows neither, and Undo shows Ctrl+Z but
    // also takes Alt+Backspace. Cut, Copy and Paste have no .run, so their handler pointer is null
    // and they must stay Enabled::Never until they get one. This list is not const because the
    // operations are appended to it.
    std::vector<CommandEntry> table = {
        // ---- File ----
        {.id = FileNew, .text = "&New\tCtrl+N", .prompt = "New Wav file\nNew", .keys = {Key(Qt::CTRL | Qt::Key_N)},
         .menu = {Popup::File, 101, kAlsoWithoutDocument}, .toolbarSlot = 101, .icon = icons::FileNew,
         .run = [](Ctx c) { c.app.OnFileNew(); }},
        {.id = Record, .text = "&Record\tCtrl+R", .prompt = "Record Wav file\nRecord", .keys = {Key(Qt::CTRL | Qt::Key_R)},
         .menu = {Popup::File, 102}, .toolbarSlot = 102, .icon = icons::Record, .enabled = kDoc, .check = Check::Off,
         .run = [](Ctx c) { c.doc->onRecord(); }},
        {.id = FileOpen, .text = "&Open...\tCtrl+O", .prompt = "Open Wav file\nOpen", .keys = {Key(Qt::CTRL | Qt::Key_O)},
         .menu = {Popup::File, 103, kAlsoWithoutDocument}, .toolbarSlot = 103, .icon = icons::FileOpen,
         .run = [](Ctx c) { c.app.OnFileOpen(); }},
        {.id = LoadEeg, .text = "Load &EEG", .prompt = "Open EEG file channel\nLoad EEG",
         .menu = {Popup::File, 104, kAlsoWithoutDocument}, .toolbarSlot = 104, .icon = icons::LoadEeg,
         .run = [](Ctx c) { c.app.onLoadEeg(); }},
        {.id = FileImport, .text = "Import...", .prompt = "Import a sound file or an EEG recording\nImport",
         .menu = {Popup::File, 105, kAlsoWithoutDocument}, .run = [](Ctx c) { c.app.onImport(); }},
        {.id = AddChannel, .text = "Add Channel", .prompt = "Add Channel", .menu = {Popup::File, 106}, .enabled = kDoc,
         .run = [](Ctx c) { c.app.onAddChannel(); }},
        // Space plays and stops as Play does; Stop (and Esc in the view) only stops.
        {.id = Play, .text = "P&lay", .prompt = "Play Wav File\nPlay",
         .keys = {Key(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::Key_Space)},
         .menu = {Popup::File, 107}, .toolbarSlot = 105, .icon = icons::Play, .enabled = kDoc,
         .run = [](Ctx c) { c.doc->onPlay(c.view ? c.view->selection() : std::nullopt); }},
        {.id = Stop, .text = "&Stop", .prompt = "Stop playing\nStop", .menu = {Popup::File, 108},
         .enabled = Enabled::When, .enabledWhen = [](Ctx c) { return c.doc->record().playing != 0; },
         .run = [](Ctx c) { c.doc->StopPlaying(); }},
        {.id = FileClose, .text = "&Close", .prompt = "Close the active document\nClose",
         .keys = {Key(Qt::CTRL | Qt::Key_W)}, .menu = {Popup::File, 109}, .enabled = kDoc,
         .run = [](Ctx c) {
             // The question is asked once per document, and a cancelled or failed save leaves all
             // its windows open. With two windows on one document, one answer closes both. The
             // loop runs over the vector returned by frames(), a separate copy, so deleting a
             // frame cannot disturb it. The document goes with its last frame, so nothing after
             // the loop may use c.doc, c.frame or c.view.
             if (c.doc->SaveModified())
                 for (CChildFrame* shown : c.doc->frames()) delete shown;
         }},
        {.id = FileSave, .text = "&Save\tCtrl+S", .prompt = "Save the active Wav file\nSave",
         .keys = {Key(Qt::CTRL | Qt::Key_S)}, .menu = {Popup::File, 110}, .toolbarSlot = 106, .icon = icons::FileSave,
         .enabled = kDoc, .run = [](Ctx c) { c.doc->DoFileSave(); }},
        {.id = FileSaveAs, .text = "Save &As...", .prompt = "Save the active document with a new name\nSave As",
         .menu = {Popup::File, 111}, .enabled = kDoc, .run = [](Ctx c) { c.doc->DoSaveAs(); }},
        {.id = FileExport, .text = "Export...",
         .prompt = "Export the active document's numbers as CSV, JSON or NPY\nExport", .menu = {Popup::File, 112},
         .enabled = kDoc, .run = [](Ctx c) { ExportDocument(*c.doc, &c.main); }},
        {.id = FileExportPicture, .text = "Export Picture...",
         .prompt = "Write the active view's picture as PNG or SVG\nExport Picture", .menu = {Popup::File, 113},
         .enabled = kDoc, .run = [](Ctx c) { ExportPicture(*c.view, &c.main); }},
        {.id = FilePrint, .text = "&Print...\tCtrl+P", .prompt = "Print Wav Graph\nPrint",
         .keys = {Key(Qt::CTRL | Qt::Key_P)}, .menu = {Popup::File, 201}, .toolbarSlot = 107, .icon = icons::FilePrint,
         .enabled = kDoc, .run = [](Ctx c) { PrintView(*c.view, c.app.printer(), &c.main); }},
        {.id = FilePrintPreview, .text = "Print Pre&view", .prompt = "Display full pages\nPrint Preview",
         .menu = {Popup::File, 202}, .enabled = kDoc, .run = [](Ctx c) { PrintPreviewView(*c.view, c.app.printer(), &c.main); }},
        {.id = FilePrintSetup, .text = "P&rint Setup...", .prompt = "Change the printer and printing options\nPage Setup",
         .menu = {Popup::File, 203, kAlsoWithoutDocument}, .run = [](Ctx c) { c.app.OnFilePrintSetup(); }},
        RecentFile(0), RecentFile(1), RecentFile(2), RecentFile(3),
        {.id = AppExit, .text = "E&xit", .prompt = "Quit the application; prompts to save documents\nExit",
         .menu = {Popup::File, 401, kAlsoWithoutDocument}, .run = [](Ctx c) { c.main.close(); }},

        // ---- Edit ----
        // Undo and Redo are enabled, and name their step, while the active document has
        // one to take back or do again.
        {.id = EditUndo, .text = "&Undo\tCtrl+Z", .prompt = "Undo the last action\nUndo",
         .keys = {Key(Qt::ALT | Qt::Key_Backspace), Key(Qt::CTRL | Qt::Key_Z)}, .menu = {Popup::Edit, 101},
         .enabled = Enabled::When, .enabledWhen = [](Ctx c) { return !c.doc->history.undoName().empty(); },
         .textWhen = [](Ctx c) { return StepText("Undo", c.doc->history.undoName(), "Ctrl+Z"); },
         .run = [](Ctx c) { c.view->onUndo(); }},
        {.id = EditRedo, .text = "&Redo\tCtrl+Shift+Z", .prompt = "Redo the last undone action\nRedo",
         .keys = {Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, .menu = {Popup::Edit, 102},
         .enabled = Enabled::When, .enabledWhen = [](Ctx c) { return !c.doc->history.redoName().empty(); },
         .textWhen = [](Ctx c) { return StepText("Redo", c.doc->history.redoName(), "Ctrl+Shift+Z"); },
         .run = [](Ctx c) { c.view->onRedo(); }},
        {.id = EditCut, .text = "Cu&t\tCtrl+X", .prompt = "Cut the selection and put it on the Clipboard\nCut",
         .keys = {Key(Qt::SHIFT | Qt::Key_Delete), Key(Qt::CTRL | Qt::Key_X)}, .menu = {Popup::Edit, 201},
         .toolbarSlot = 201, .icon = icons::EditCut, .enabled = Enabled::Never},
        {.id = EditCopy, .text = "&Copy\tCtrl+C", .prompt = "Copy the selection and put it on the Clipboard\nCopy",
         .keys = {Key(Qt::CTRL | Qt::Key_C), Key(Qt::CTRL | Qt::Key_Insert)}, .menu = {Popup::Edit, 202},
         .toolbarSlot = 202, .icon = icons::EditCopy, .enabled = Enabled::Never},
        {.id = EditPaste, .text = "&Paste\tCtrl+V", .prompt = "Insert Clipboard contents\nPaste",
         .keys = {Key(Qt::CTRL | Qt::Key_V), Key(Qt::SHIFT | Qt::Key_Insert)}, .menu = {Popup::Edit, 203},
         .toolbarSlot = 203, .icon = icons::EditPaste, .enabled = Enabled::Never},
    };
    // The operations of the Edit menu, then those of the Test menu, from the
    // operation table.
    AppendOperations(table, "Edit");
    // Added ahead of the Test row below, but where an operation stands in the menu depends on its
    // place: below 201 it comes above the "&Test" item, and from 301 on it follows after a
    // separator.
    AppendOperations(table, "Test");
    // A second list, so that the operations can stand between the two. Rows with .checked have
    // their mark read from the actual state at each menu update, and their handlers flip that same
    // state rather than the mark. An Enabled::When row needs .enabledWhen. The spectrogram is
    // tested with isHidden(), which stays false while only a parent window is hidden. Next Pane
    // and Previous Pane have neither menu place nor button and are reached by F6 and Shift+F6;
    // Tile Vertically has only its button.
    const std::vector<CommandEntry> rest = {
        // ---- Test ----
        {.id = Test, .text = "&Test", .prompt = "Test in the status bar\nOnly test", .menu = {Popup::Test, 201},
         .toolbarSlot = 501, .icon = icons::Test, .enabled = kDoc, .run = [](Ctx c) { c.frame->OnTest(); }},

        // ---- View ----
        {.id = ViewToolbar, .text = "&Toolbar", .prompt = "Show or hide the toolbar\nToggle ToolBar",
         .menu = {Popup::View, 101, kAlsoWithoutDocument}, .check = Check::On,
         .run = [](Ctx c) { c.main.toolBar()->setVisible(!c.main.toolBar()->isVisible()); }},
        {.id = ViewStatusBar, .text = "&Status Bar", .prompt = "Show or hide the status bar\nToggle StatusBar",
         .menu = {Popup::View, 102, kAlsoWithoutDocument}, .check = Check::On,
         .run = [](Ctx c) { c.main.statusBar()->setVisible(!c.main.statusBar()->isVisible()); }},
        {.id = ZoomIn, .text = "Zoom &In\tCtrl+=", .prompt = "Show a shorter stretch of the signal\nZoom In",
         .keys = {Key(Qt::CTRL | Qt::Key_Equal)}, .menu = {Popup::View, 201},
         .enabled = kDoc, .run = [](Ctx c) { c.view->ZoomIn(c.view->PointerColumn()); }},
        {.id = ZoomOut, .text = "Zoom &Out\tCtrl+-", .prompt = "Show a longer stretch of the signal\nZoom Out",
         .keys = {Key(Qt::CTRL | Qt::Key_Minus)}, .menu = {Popup::View, 202}, .enabled = kDoc,
         .run = [](Ctx c) { c.view->ZoomOut(c.view->PointerColumn()); }},
        {.id = ZoomToFit, .text = "Zoom to &Fit\tCtrl+0", .prompt = "Show the whole signal\nZoom to Fit",
         .keys = {Key(Qt::CTRL | Qt::Key_0)}, .menu = {Popup::View, 203}, .enabled = kDoc,
         .run = [](Ctx c) { c.view->ZoomToFit(); }},
        {.id = ZoomToSelection, .text = "Zoom to Se&lection\tCtrl+E", .prompt = "Show the selected stretch\nZoom to Selection",
         .keys = {Key(Qt::CTRL | Qt::Key_E)}, .menu = {Popup::View, 204}, .enabled = kDoc,
         .run = [](Ctx c) { c.view->ZoomToSelection(); }},
        {.id = ViewEnvelope, .text = "&Envelope", .prompt = "Draw each column as the span of its samples\nEnvelope",
         .menu = {Popup::View, 301}, .enabled = kDoc, .check = Check::On,
         .checked = [](Ctx c) { return c.view->envelope(); },
         .run = [](Ctx c) { c.view->SetEnvelope(!c.view->envelope()); }},
        {.id = ViewDecibels, .text = "&Decibels", .prompt = "Read a spectrum's values in dB\nDecibels",
         .menu = {Popup::View, 306}, .enabled = Enabled::When, .check = Check::Off,
         .checked = [](Ctx c) { return c.view->decibels(); },
         .enabledWhen = [](Ctx c) { return c.doc->notes.origin.decibels.has_value(); },
         .run = [](Ctx c) { c.view->SetDecibels(!c.view->decibels()); }},
        {.id = ViewMessagesInStatus, .text = "&Messages in the Status Line",
         .prompt = "Show the analyses' size messages in the status line and the result's notes instead of boxes\n"
                   "Messages in the Status Line",
         .menu = {Popup::View, 501}, .check = Check::Off,
         .run = [](Ctx c) { c.app.SetInformationKept(!varnel::ui::InformationKept()); }},
        {.id = ViewRulers, .text = "&Rulers", .prompt = "Show or hide the time and amplitude rulers\nRulers",
         .menu = {Popup::View, 302}, .enabled = kDoc, .check = Check::On,
         .checked = [](Ctx c) { return c.frame->rulersShown(); },
         .run = [](Ctx c) { c.frame->SetRulers(!c.frame->rulersShown()); }},
        {.id = ViewLinkViews, .text = "&Link Views",
         .prompt = "Keep the zoom and scroll of a result and its source in step\nLink Views",
         .menu = {Popup::View, 303}, .enabled = Enabled::When, .check = Check::Off,
         .checked = [](Ctx c) { return LinkViewsChecked(*c.doc); },
         .enabledWhen = [](Ctx c) { return LinkViewsPossible(*c.doc); },
         .run = [](Ctx c) { ToggleLinkViews(*c.doc); }},
        {.id = ViewSpectrogram, .text = "Spectro&gram", .prompt = "Show the short-time power spectrum under the signal\nSpectrogram",
         .menu = {Popup::View, 304}, .enabled = Enabled::When, .check = Check::Off,
         .checked = [](Ctx c) { return !c.frame->spectrogram()->isHidden(); },
         .enabledWhen = [](Ctx c) { return varnel::PcmValuesOf(c.doc->record()).has_value(); },
         .run = [](Ctx c) { c.frame->SetSpectrogram(c.frame->spectrogram()->isHidden()); }},
        {.id = SpectrogramSettings, .text = "Spectrogram &Settings...",
         .prompt = "Choose the window length, hop and window function of the spectrogram\nSpectrogram Settings",
         .menu = {Popup::View, 305}, .enabled = Enabled::When,
         .enabledWhen = [](Ctx c) { return varnel::PcmValuesOf(c.doc->record()).has_value(); },
         .run = [](Ctx c) { AskSpectrogram(*c.frame); }},
        {.id = ViewScaleScrubbing, .text = "Scale Scru&bbing",
         .prompt = "Show the source smoothed at the level under the pointer of a tree\nScale Scrubbing",
         .menu = {Popup::View, 401}, .enabled = kDoc, .check = Check::On,
         .checked = [](Ctx) { return ScaleScrubber::Enabled(); },
         .run = [](Ctx) { ScaleScrubber::SetEnabled(!ScaleScrubber::Enabled()); }},
        {.id = PlayLevel, .text = "Play Le&vel\tCtrl+Shift+L",
         .prompt = "Play the stretch smoothed at the tree's level\nPlay Level", .keys = {Key(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
         .menu = {Popup::View, 402}, .enabled = Enabled::When, .enabledWhen = [](Ctx c) { return CanListen(*c.view); },
         .run = [](Ctx c) { LevelListening::Instance().Play(*c.view, Listening::Level); }},
        {.id = PlayResidual, .text = "Play Resi&dual\tCtrl+Shift+R",
         .prompt = "Play the stretch less the tree's level\nPlay Residual", .keys = {Key(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
         .menu = {Popup::View, 403}, .enabled = Enabled::When, .enabledWhen = [](Ctx c) { return CanListen(*c.view); },
         .run = [](Ctx c) { LevelListening::Instance().Play(*c.view, Listening::Residual); }},
        {.id = SwitchListening, .text = "Switch Source/Level/Residual\tCtrl+Shift+Y",
         .prompt = "Go on playing the stretch as source, level or residual in turn\nSwitch Listening",
         .keys = {Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Y)}, .menu = {Popup::View, 404}, .enabled = Enabled::When,
         .enabledWhen = [](Ctx c) { return CanListen(*c.view); },
         .run = [](Ctx c) { LevelListening::Instance().Switch(*c.view); }},

        // ---- Window ----
        {.id = WindowNew, .text = "&New Window", .prompt = "Open another window for the active document\nNew Window",
         .menu = {Popup::Window, 101}, .enabled = kDoc, .run = [](Ctx c) { c.app.workbench().CreateFrame(c.doc); }},
        {.id = WindowCascade, .text = "&Cascade", .prompt = "Arrange windows so they overlap\nCascade Windows",
         .menu = {Popup::Window, 102}, .enabled = kDoc, .run = [](Ctx c) { c.main.mdiArea()->cascadeSubWindows(); }},
        {.id = WindowTileHorz, .text = "&Tile", .prompt = "Arrange windows as non-overlapping tiles\nTile Windows",
         .menu = {Popup::Window, 103}, .toolbarSlot = 503, .icon = icons::WindowTileHorz, .enabled = kDoc,
         .run = [](Ctx c) { c.main.mdiArea()->tileSubWindows(); }},
        {.id = WindowTileVert, .text = "Tile &Vertically", .prompt = "Arrange windows as non-overlapping tiles\nTile Windows",
         .toolbarSlot = 504, .icon = icons::WindowTileVert, .enabled = kDoc, .run = [](Ctx c) { c.main.TileVertically(); }},
        {.id = WindowArrange, .text = "&Arrange Icons", .prompt = "Arrange icons at the bottom of the window\nArrange Icons",
         .menu = {Popup::Window, 104}, .enabled = kDoc, .run = [](Ctx c) { c.main.ArrangeIcons(); }},
        {.id = NextPane, .text = "Next Pane", .prompt = "Switch to the next window pane\nNext Pane",
         .keys = {Key(Qt::Key_F6)}, .enabled = kDoc, .run = [](Ctx c) { c.main.mdiArea()->activateNextSubWindow(); }},
        {.id = PrevPane, .text = "Previous Pane", .prompt = "Switch back to the previous window pane\nPrevious Pane",
         .keys = {Key(Qt::SHIFT | Qt::Key_F6)}, .enabled = kDoc,
         .run = [](Ctx c) { c.main.mdiArea()->activatePreviousSubWindow(); }},

        // ---- Help ----
        {.id = HelpGuide, .text = "Varnel &Help\tF1", .prompt = "Show the user guide\nVarnel Help",
         .keys = {Key(Qt::Key_F1)}, .menu = {Popup::Help, 1, kAlsoWithoutDocument},
         .run = [](Ctx c) { OpenGuide(&c.main); }},
        {.id = AppAbout, .text = "&About Varnel...",
         .prompt = "Display program information, version number and copyright\nAbout",
         .menu = {Popup::Help, 101, kAlsoWithoutDocument}, .toolbarSlot = 502, .icon = icons::AppAbout,
         .run = [](Ctx c) { c.app.OnAppAbout(); }},
    };
    // Copies the rows to the end. The vector may move its entries while it grows, which does no
    // harm because nobody holds a pointer into it yet; such pointers are handed out only once
    // Commands() has stored the finished table.
    table.insert(table.end(), rest.begin(), rest.end());
    return table;
}

}  // namespace

// The table is built on the first call and never changes afterwards, so references and pointers to
// its entries stay valid until the program ends. What varies while the program runs, such as
// enabled state, marks and texts, is not stored here but worked out through the entries'
// functions.
const std::vector<CommandEntry>& Commands() {
    // Building on first use, not at program start, keeps the table independent of the order in
    // which other files set up their own static objects. BuildTable and whatever it calls must not
    // call Commands() or FindCommand(), because entering this initialization again before it has
    // finished is undefined behaviour.
    static const std::vector<CommandEntry> table = BuildTable();
    return table;
}

// Searches from the front and returns the first match, so command numbers must be unique: a second
// entry with the same number would never be found. FindCommand(57618), for example, returns the
// third recent-file entry. The pointer refers into the lasting table and must not be deleted.
const CommandEntry* FindCommand(int id) {
    for (const CommandEntry& entry : Commands())
        if (entry.id == id) return &entry;
    // Reached for a number with no row, so a constant added to CommandIds.h alone also ends here;
    // callers must test for null before using the entry.
    return nullptr;
}
