#pragma once
// The workbench's command texts: for each command number its menu text (with the
// accelerator after a tab where the menu shows one) and its prompt (status-bar text,
// then "\n" and the tooltip), and the accelerator table.
#include <QKeySequence>
#include <vector>

struct CommandText {
    int command;
    const char* text;
    const char* prompt;
};

// Every command the frame knows, in no particular order.
const std::vector<CommandText>& CommandTexts();

struct Accelerator {
    QKeySequence keys;
    int command;
};

// Accelerator table 128.
const std::vector<Accelerator>& Accelerators();

// Toolbar 128: command numbers in order, 0 for a separator.
const std::vector<int>& ToolbarButtons();
