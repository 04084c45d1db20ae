// Menus 128 and 129, the accelerator table, the toolbar and the command prompts.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <map>

#include "AppTestSupport.h"
#include "app/CommandIds.h"

using namespace apptest;

namespace {

using MenusTest = AppFixture;

// One row of an expected menu, short enough to write as a brace literal in the tests. It is never
// compared itself: Expected() turns it into the pair type that Items() returns, so a single
// EXPECT_EQ checks ids, texts, order and count together.
struct Item {
    int command;  // 0: separator
    const char* text;
};

// The items of a popup as (command, text); separators as (0, "").
std::vector<std::pair<int, std::string>> Items(QMenu* menu) {
    std::vector<std::pair<int, std::string>> items;
    for (QAction* act : menu->actions()) {
        // Hidden actions are skipped but disabled ones are kept, so a grayed item such as the
        // "Recent File" placeholder still has to appear in the expected list.
        if (!act->isVisible()) continue;
        // The separator's own text is dropped so that it equals the {0, ""} rows. An ordinary
        // action without a number in its data would also give 0, but its text would still tell the
        // two apart.
        if (act->isSeparator()) items.emplace_back(0, "");
        else items.emplace_back(act->data().toInt(), act->text().toStdString());
    }
    return items;
}

// Copies the texts into std::string, because comparing the const char* members would compare
// addresses instead of characters.
std::vector<std::pair<int, std::string>> Expected(std::initializer_list<Item> items) {
    std::vector<std::pair<int, std::string>> out;
    for (const Item& item : items) out.emplace_back(item.command, item.text);
    return out;
}

// Finds a popup by the title as stored, ampersand included, so "File" would not match "&File". The
// result is null when no entry has that title, and Items() dereferences its argument without a
// check.
QMenu* Popup(CMainFrame& frame, const char* title) {
    for (QAction* act : frame.menuBar()->actions())
        if (act->text() == title) return act->menu();
    return nullptr;
}

}  // namespace

TEST_F(MenusTest, Menu128ItemsWithoutADocument) {
    Start();
    // Stops the test here if the File popup is absent, before Items() would follow a null pointer.
    ASSERT_NE(Popup(frame(), "&File"), nullptr);
    EXPECT_EQ(Items(Popup(frame(), "&File")),
              Expected({{57600, "&New\tCtrl+N"}, {57601, "&Open...\tCtrl+O"}, {32808, "Load &EEG"}, {32830, "Import..."}, {0, ""},
                        {57606, "P&rint Setup..."}, {0, ""}, {57616, "Recent File"}, {0, ""}, {57665, "E&xit"}}));
    EXPECT_FALSE(frame().action(cmd::FileMru1)->isEnabled());  // grayed placeholder
    // Without a document the View popup ends after the two bar toggles; the zoom, ruler and
    // spectrogram items are expected only in the test that opens one.
    EXPECT_EQ(Items(Popup(frame(), "&View")), Expected({{59392, "&Toolbar"}, {59393, "&Status Bar"}}));
    EXPECT_EQ(Items(Popup(frame(), "&Help")),
              Expected({{57667, "Varnel &Help\tF1"}, {0, ""}, {57664, "&About Varnel..."}}));
}

TEST_F(MenusTest, Menu129ItemsWithADocument) {
    Start();
    app_->workbench().OpenDocumentFile();
    // Ids written as numbers pin the constants: renumbering such a command fails this test. Rows
    // written with cmd:: names follow the constant and check only its text and place. The part
    // after the tab is the key shown beside the item; the shortcuts that act on keys are checked
    // in AcceleratorTable128.
    EXPECT_EQ(Items(Popup(frame(), "&File")),
              Expected({{57600, "&New\tCtrl+N"}, {32773, "&Record\tCtrl+R"}, {57601, "&Open...\tCtrl+O"},
                        {32808, "Load &EEG"}, {32830, "Import..."}, {32814, "Add Channel"}, {32771, "P&lay"}, {cmd::Stop, "&Stop"}, {57602, "&Close"},
                        {57603, "&Save\tCtrl+S"}, {57604, "Save &As..."}, {32831, "Export..."},
                        {32832, "Export Picture..."}, {0, ""}, {57607, "&Print...\tCtrl+P"},
                        {57609, "Print Pre&view"}, {57606, "P&rint Setup..."}, {0, ""}, {57616, "Recent File"},
                        {0, ""}, {57665, "E&xit"}}));
    EXPECT_EQ(Items(Popup(frame(), "&Edit")),
              Expected({{57643, "&Undo\tCtrl+Z"}, {57644, "&Redo\tCtrl+Shift+Z"}, {0, ""}, {57635, "Cu&t\tCtrl+X"},
                        {57634, "&Copy\tCtrl+C"}, {57637, "&Paste\tCtrl+V"}, {0, ""}, {32782, "Adjust &Zero"},
                        {32781, "&Normalize"},
                        {32813, "Derivative"}, {32776, "Smooth Level"}, {32787, "Smooth FFT"}, {32785, "&FFT"},
                        {32789, "&Resample2n"}, {32792, "&Histogram"}, {32794, "Histogram Log"},
                        {32815, "Channel Correlation"}}));
    EXPECT_EQ(Items(Popup(frame(), "&Test")),
              Expected({{32797, "Maxima &Tree"}, {32802, "&Maxima Skeleton"}, {32795, "Tree &Histogram"},
                        {32807, "Full Histogram"}, {32804, "&Full Tree"}, {cmd::CompleteFullTree, "Complete Full Tree"},
                        {0, ""}, {32780, "&Test"}}));
    EXPECT_EQ(Items(Popup(frame(), "&Window")),
              Expected({{57648, "&New Window"}, {57650, "&Cascade"}, {57651, "&Tile"}, {57649, "&Arrange Icons"}}));
    // After the toolbar and status bar items: zoom, envelope, rulers and decibels of the
    // active view, and where the analyses' informational messages go.
    EXPECT_EQ(Items(Popup(frame(), "&View")),
              Expected({{59392, "&Toolbar"}, {59393, "&Status Bar"}, {0, ""}, {32901, "Zoom &In\tCtrl+="},
                        {32902, "Zoom &Out\tCtrl+-"}, {32903, "Zoom to &Fit\tCtrl+0"},
                        {32904, "Zoom to Se&lection\tCtrl+E"}, {0, ""}, {32905, "&Envelope"}, {32906, "&Rulers"},
                        {32907, "&Link Views"}, {32908, "Spectro&gram"}, {32909, "Spectrogram &Settings..."},
                        {cmd::ViewDecibels, "&Decibels"}, {0, ""}, {32910, "Scale Scru&bbing"},
                        {32911, "Play Le&vel\tCtrl+Shift+L"}, {32912, "Play Resi&dual\tCtrl+Shift+R"},
                        {32913, "Switch Source/Level/Residual\tCtrl+Shift+Y"}, {0, ""},
                        {cmd::ViewMessagesInStatus, "&Messages in the Status Line"}}));
    // Both toggles must start out checked for a document that has just been opened, before any
    // command has run.
    EXPECT_TRUE(frame().action(cmd::ViewEnvelope)->isChecked());
    EXPECT_TRUE(frame().action(cmd::ViewRulers)->isChecked());
    EXPECT_EQ(Items(Popup(frame(), "&Help")),
              Expected({{57667, "Varnel &Help\tF1"}, {0, ""}, {57664, "&About Varnel..."}}));
    std::vector<std::string> titles;
    // Unlike Items(), this takes the titles of hidden entries too, so a popup that is merely made
    // invisible would still be listed.
    for (QAction* act : frame().menuBar()->actions()) titles.push_back(act->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&Test", "&View", "&Window", "&Help"}));
    // With nothing done in the new document yet, undo, redo and the clipboard commands must be
    // grayed, while the commands in the next loop must be available.
    for (int command : {cmd::EditUndo, cmd::EditRedo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste})
        EXPECT_FALSE(frame().action(command)->isEnabled()) << command;
    for (int command : {cmd::Normalize, cmd::MaximaTree, cmd::Record, cmd::FileSave})
        EXPECT_TRUE(frame().action(command)->isEnabled()) << command;
}

TEST_F(MenusTest, AcceleratorTable128) {
    Start();
    // Keyed by the key's text, so two shortcuts on the same key collapse into one entry and the
    // one found last wins. Two keys may share a command, as Ctrl+C and Ctrl+Ins both give 57634.
    std::map<std::string, int> keys;
    // findChildren searches all descendants of the frame, so a shortcut owned by a nested widget
    // counts as well. One without a "command" property reads as 0 and fails the comparison.
    for (QShortcut* shortcut : frame().findChildren<QShortcut*>())
        keys[shortcut->key().toString().toStdString()] = shortcut->property("command").toInt();
    const std::map<std::string, int> expected = {
        {"Ctrl+C", 57634}, {"Ctrl+L", 32776}, {"Ctrl+N", 57600}, {"Ctrl+O", 57601}, {"Ctrl+P", 57607},
        {"Ctrl+R", 32773}, {"Ctrl+S", 57603}, {"Ctrl+V", 57637}, {"Alt+Backspace", 57643}, {"Shift+Del", 57635},
        {"F1", 57667}, {"F6", 57680}, {"Shift+F6", 57681}, {"Ctrl+Ins", 57634}, {"Shift+Ins", 57637}, {"Ctrl+W", 57602},
        {"Ctrl+X", 57635}, {"Ctrl+Y", 32771}, {"Ctrl+Z", 57643},
        // what the workbench adds: redo, zoom, Space to play and stop, and listening by level
        {"Ctrl+Shift+Z", 57644}, {"Ctrl+=", 32901}, {"Ctrl+-", 32902}, {"Ctrl+0", 32903}, {"Ctrl+E", 32904},
        {"Space", 32771}, {"Ctrl+Shift+L", 32911}, {"Ctrl+Shift+R", 32912}, {"Ctrl+Shift+Y", 32913}};
    EXPECT_EQ(keys, expected);
}

TEST_F(MenusTest, CtrlNOpensANewDocumentAndCtrlWClosesIt) {
    Start();
    frame().show();
    // Qt delivers window shortcuts only to the active window, so the frame is shown and activated
    // before the keys are sent.
    frame().activateWindow();
    QTest::keyClick(&frame(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(app_->workbench().documents().size(), 1u);
    EXPECT_EQ(app_->workbench().documents()[0]->GetTitle(), "Varnel1");
    QTest::keyClick(&frame(), Qt::Key_W, Qt::ControlModifier);
    // The new document is counted straight after its key press, but the closed one only after an
    // idle pass.
    Idle();
    EXPECT_TRUE(app_->workbench().documents().empty());
}

TEST_F(MenusTest, ToolbarButtonsInOrderWithTooltipsAndPrompts) {
    Start();
    std::vector<int> buttons;
    // Separators become 0, as in Items(), which makes the grouping of the buttons part of the
    // check. Command 57652 has a button here although none of the menus checked above lists it.
    for (QAction* act : frame().toolBar()->actions()) buttons.push_back(act->isSeparator() ? 0 : act->data().toInt());
    EXPECT_EQ(buttons, (std::vector<int>{57600, 32773, 57601, 32808, 32771, 57603, 57607, 0, 57635, 57634, 57637, 0,
                                         32785, 32789, 32792, 0, 32776, 32787, 32795, 32802, 32797, 32807, 32804, 0,
                                         32780, 57664, 57651, 57652}));
    // Qt takes the default icon size from the style, so this holds only if the toolbar sets its
    // own.
    EXPECT_EQ(frame().toolBar()->iconSize(), QSize(16, 15));
    struct Prompt {
        int command;
        const char* status;
        const char* tip;
    };
    for (const Prompt& p : {Prompt{32771, "Play Wav File", "Play"}, Prompt{32773, "Record Wav file", "Record"},
                            Prompt{32776, "Choose smooth level", "Smooth Level"},
                            Prompt{32780, "Test in the status bar", "Only test"},
                            Prompt{32789, "Resample to the closest 2^n samples(shrinking)", "Resample to 2^n"},
                            Prompt{32804, "Draw full tree", " Full Tree"},
                            Prompt{57603, "Save the active Wav file", "Save"},
                            Prompt{57607, "Print Wav Graph", "Print"}}) {
        // Texts are compared exactly; the leading space in " Full Tree" is part of the expected
        // tooltip.
        EXPECT_EQ(frame().action(p.command)->statusTip(), p.status) << p.command;
        EXPECT_EQ(frame().action(p.command)->toolTip(), p.tip) << p.command;
    }
    EXPECT_EQ(frame().action(32813)->statusTip(), "Show Derivative");
}

TEST_F(MenusTest, MainStatusBarHasTheMessagePaneAndThreeIndicators) {
    Start();
    // The panes are looked up by object name, so renaming one makes findChild return null even if
    // the bar looks the same.
    auto* ready = frame().statusBar()->findChild<QLabel*>("pane0");
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready->text(), "Ready");
    for (const char* name : {"CAP", "NUM", "SCRL"}) EXPECT_NE(frame().statusBar()->findChild<QLabel*>(name), nullptr);
}

TEST_F(MenusTest, RecentFilesKeepFourNewestFirstAcrossRuns) {
    Start();
    std::vector<QString> paths;
    // Five files are opened for a list of four, so r0.wav, the oldest, must drop out.
    for (int i = 0; i < 5; ++i) {
        paths.push_back(Write("r" + std::to_string(i) + ".wav", WavBytes(1, 8, 8000, {128})));
        app_->workbench().OpenDocumentFile(paths.back());
    }
    const QStringList expected = {paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(app_->recentFiles(), expected);
    // The menu shows a number and the bare file name, while recentFiles() holds the paths.
    EXPECT_EQ(frame().action(cmd::FileMru1)->text(), "&1 r4.wav");
    // The first application is destroyed before the second starts, so the list can only match if
    // it was stored outside the object and read back.
    app_.reset();
    Start();
    EXPECT_EQ(app_->recentFiles(), expected);
    // The recent file ids are consecutive: FileMru1 + 3 is the fourth entry, expected[3], which is
    // paths[1] and so r1.wav.
    frame().Dispatch(cmd::FileMru1 + 3);
    EXPECT_EQ(active()->GetTitle(), "r1.wav");
}

// The whole prompt table: the text before "\n" is the status-bar prompt, the text after
// it the tooltip of the command's toolbar button; "Ready" is the bar's idle text.
TEST_F(MenusTest, EveryCommandPromptOfTheStringTable) {
    Start();
    app_->workbench().OpenDocumentFile();
    struct Prompt {
        int command;
        const char* status;
        const char* tip;  // null: the prompt has no tooltip part
    };
    const Prompt table[] = {
        {32771, "Play Wav File", "Play"},
        {32773, "Record Wav file", "Record"},
        {32776, "Choose smooth level", "Smooth Level"},
        {32780, "Test in the status bar", "Only test"},
        {32785, "Power Spectrum using FFT", "Power Spectrum"},
        {32787, "Fast Smooth using FFT", "Smooth FFT"},
        {32789, "Resample to the closest 2^n samples(shrinking)", "Resample to 2^n"},
        {32792, "Show histogram", "Histogram"},
        {32795, "Show Tree histogram", "Tree Histogram"},
        {32797, "Draw Maxima Tree", "Maxima Tree"},
        {32802, "Draw maxima skeleton", "Maxima Skeleton"},
        {32804, "Draw full tree", " Full Tree"},
        {32807, "Show Full histogram", "Full Histogram"},
        {32808, "Open EEG file channel", "Load EEG"},
        {32813, "Show Derivative", nullptr},
        {32814, "Add Channel", nullptr},
        {32815, "Channel Correlation", nullptr},
        {57600, "New Wav file", "New"},
        {57601, "Open Wav file", "Open"},
        {57603, "Save the active Wav file", "Save"},
        {57607, "Print Wav Graph", "Print"},
    };
    for (const Prompt& p : table) {
        QAction* act = frame().action(p.command);
        ASSERT_NE(act, nullptr) << p.command;
        EXPECT_EQ(act->statusTip(), p.status) << p.command;
        // When no tooltip is set, QAction::toolTip() falls back to the action's text, so there is
        // no empty value to compare for these rows.
        if (!p.tip) continue;
        EXPECT_EQ(act->toolTip(), p.tip) << p.command;
        // The button on the toolbar shows the same tooltip.
        if (QWidget* button = frame().toolBar()->widgetForAction(act)) {
            // widgetForAction gives null for a command without a button, and that row then passes;
            // a missing button is caught by the toolbar order test instead.
            EXPECT_EQ(button->toolTip(), p.tip) << p.command;
        }
    }
    EXPECT_EQ(frame().statusBar()->findChild<QLabel*>("pane0")->text(), "Ready");
}

// A highlighted toolbar button puts its prompt into the main status bar; leaving it
// brings back the idle text.
TEST_F(MenusTest, HoveringAToolbarButtonShowsItsPromptInTheMainStatusBar) {
    Start();
    frame().show();
    // The mouse moves below need a window that is really on screen, so the test ends here if it is
    // not exposed in time.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    QWidget* open = frame().toolBar()->widgetForAction(frame().action(cmd::FileOpen));
    ASSERT_NE(open, nullptr);
    QTest::mouseMove(open);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame().statusBar()->currentMessage(), "Open Wav file");
    // Moving onto the central widget makes the pointer leave the button, which is what clears the
    // prompt.
    QTest::mouseMove(frame().centralWidget());
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame().statusBar()->currentMessage().isEmpty()) << frame().statusBar()->currentMessage().toStdString();
    // QStatusBar hides its ordinary widgets while a temporary message is up, so a visible pane 0
    // shows that the idle text is back.
    EXPECT_TRUE(frame().statusBar()->findChild<QLabel*>("pane0")->isVisible());
}

// Toolbar buttons run their commands; the four clipboard and undo commands stay
// disabled with a document open and after an idle pass.
TEST_F(MenusTest, ToolbarButtonsRunTheirCommandsAndClipboardButtonsStayDisabled) {
    Start();
    frame().show();
    QWidget* fresh = frame().toolBar()->widgetForAction(frame().action(cmd::FileNew));
    ASSERT_NE(fresh, nullptr);
    // Clicks the button itself instead of calling Dispatch, so the link from button to command is
    // tested too.
    QTest::mouseClick(fresh, Qt::LeftButton);
    ASSERT_EQ(app_->workbench().documents().size(), 1u);
    Idle();
    for (int command : {cmd::EditUndo, cmd::EditCut, cmd::EditCopy, cmd::EditPaste}) {
        EXPECT_FALSE(frame().action(command)->isEnabled()) << command;
        QWidget* button = frame().toolBar()->widgetForAction(frame().action(command));
        // Undo has no toolbar button, so only its action is checked; cut, copy and paste have
        // both.
        if (button) {
            EXPECT_FALSE(button->isEnabled()) << command;
        }
    }
}
