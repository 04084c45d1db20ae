#pragma once
// What a document holds, in words, for the status line of documents that are not
// plain signals (the fixed status text of a tree says "Samples:0"): the kind of tree
// with its levels or nodes and the stretch of the source it covers, a spectrum's
// frequency range, a histogram's classes, a correlation's lags, an import's units.
// Empty for a plain signal.
#include <string>

class CVarnel;

namespace varnel {

struct ResultOrigin;

std::string ContentsText(const CVarnel& record, const ResultOrigin& origin);

}  // namespace varnel
