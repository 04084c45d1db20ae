#pragma once
// The workbench's command table: every command declared once, with its number, menu
// text, prompt, accelerator keys, place in the menus and on the toolbar, toolbar
// picture, when it is enabled and the handler that runs it. The main frame builds its
// actions, both menus, the toolbar and the accelerators from it and routes every
// triggered command through it (CMainFrame::Dispatch).
#include <QKeySequence>
#include <QString>
#include <vector>

#include "app/Icons.h"

class CChildFrame;
class CMainFrame;
class CVarnelApp;
class CVarnelDoc;
class CVarnelView;

// What a handler works on: the application, the main frame, and the active frame
// with its view and document (all null when no document is open).
struct CommandContext {
    int command;
    CVarnelApp& app;
    CMainFrame& main;
    CChildFrame* frame;
    CVarnelView* view;
    CVarnelDoc* doc;
};

// The popups of the menu bar, in the bar's order.
enum class Popup { None, File, Edit, Test, View, Window, Help };

// Where a command shows in the menus. Within a popup the items go in the order of
// their slots; a separator stands between slots of different hundreds (101, 102 | 201).
// Menu 129 (a document open) shows every placed command, menu 128 only those marked
// kAlsoWithoutDocument.
struct MenuPlace {
    Popup popup = Popup::None;
    int slot = 0;
    bool alsoWithoutDocument = false;
};
inline constexpr bool kAlsoWithoutDocument = true;

enum class Enabled {
    Always,        // the frame leaves it alone (the recent files manage their own entries)
    WithDocument,  // while a document is open; its handler gets the active frame, view, document
    Never,         // declared for its text and keys, no handler: always disabled
    When,          // while a document is open and the entry's enabledWhen says so
};

enum class Check { None, Off, On };  // a check mark, and its first state

struct CommandEntry {
    int id;
    const char* text;                 // menu text, with the keys it shows after a tab
    const char* prompt;               // status-bar prompt, then "\n" and the tooltip
    std::vector<QKeySequence> keys = {};  // accelerator table 128
    MenuPlace menu = {};
    int toolbarSlot = 0;              // 0: no button; separators between hundreds
    IconDrawing icon = nullptr;       // the toolbar picture
    Enabled enabled = Enabled::Always;
    Check check = Check::None;
    // The check mark while a document is open, read from the active frame at each
    // update of the menus (null: the handler keeps the mark).
    bool (*checked)(const CommandContext&) = nullptr;
    // Enabled::When: whether the command can run on the active frame, read at each
    // update of the menus.
    bool (*enabledWhen)(const CommandContext&) = nullptr;
    // The menu text while a document is open, read at each update of the menus (null:
    // `text` always); `text` again when none is.
    QString (*textWhen)(const CommandContext&) = nullptr;
    void (*run)(const CommandContext&) = nullptr;
};

// Every command, in the order of the table.
const std::vector<CommandEntry>& Commands();
// The entry of a command number; null for an unknown number.
const CommandEntry* FindCommand(int id);
