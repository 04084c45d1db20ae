#pragma once
// Engine-wide state that menu commands arm before a file is read, and the record of
// the document whose view was updated last. All on the user-interface thread.
#include <cstdint>

class CVarnel;

// EEG channel to import from the next file that does not begin with "RIFF"; 0 = none.
extern std::uint16_t g_eegChannel;
// 0 = no merge pending; 1 = add the next PCM file read as a channel, keeping the
// beginning of the longer signal; 2 = keeping its end.
extern std::uint16_t g_addChannelMode;
// Record of the document whose view was updated last; cleared when that record goes.
extern CVarnel* g_activeRecord;
