#pragma once
// The failure box of a file that File Open (or Load EEG) could not read. A refusal of
// the file's format for a file that Import reads keeps its text and adds a line
// naming File > Import... as the way to open it.
#include <QString>

namespace varnel {
class Failure;
}

void ShowOpenFailure(const varnel::Failure& failure, const QString& path);
