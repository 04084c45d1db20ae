#pragma once
// The application icon and the 16 x 15 toolbar pictures, drawn in code.
#include <QIcon>

QIcon AppIcon();
// The toolbar picture of a command number (an empty icon for a number without one).
QIcon ToolbarIcon(int command);
