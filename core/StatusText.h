#pragma once
// The text of a document window's status line: samples per channel, channels, bits,
// rate and the extremum count of each channel.
#include <string>

class CVarnel;

namespace varnel {

std::string StatusLineText(CVarnel& record);

}  // namespace varnel
