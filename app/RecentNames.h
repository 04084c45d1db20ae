#pragma once
// The names a list of files is shown by (the recent-file list): each file's name,
// or, where two entries share a name, as much of the end of its full path as tells
// them apart, after ".../" (the whole path when nothing shorter does).
#include <QStringList>

QStringList ShownFileNames(const QStringList& paths);
