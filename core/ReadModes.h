#pragma once
// The one-shot reading modes that Load EEG and Add Channel arm before a file is read.
// The front end keeps them (the workbench across commands: a cancelled file dialog
// leaves them armed for the next read; the CLI for one command line) and hands them to
// the record for one read (ArmedRead); the read of the next file uses and disarms them.
#include <cstdint>

class CVarnel;

namespace varnel {

struct ReadModes {
    // EEG channel to import from the next file that does not begin with "RIFF"; 0 = none.
    std::uint16_t eegChannel = 0;
    // 0 = no merge pending; 1 = add the next PCM file read as a channel, keeping the
    // beginning of the longer signal; 2 = keeping its end.
    std::uint16_t addChannelMode = 0;
    // The mono signal that a merge takes channel 2 from (the active record).
    const CVarnel* activeRecord = nullptr;
    // Set by a read that ended in a merge: the document no longer equals its file.
    bool merged = false;
};

// Hands the modes to a record for one read: ArmedRead armed(record.readModes, modes);
// the record forgets them whichever way the read ends.
class ArmedRead {
public:
    ArmedRead(ReadModes*& slot, ReadModes& modes) : slot_(slot) {
        modes.merged = false;
        slot_ = &modes;
    }
    ~ArmedRead() { slot_ = nullptr; }
    ArmedRead(const ArmedRead&) = delete;
    ArmedRead& operator=(const ArmedRead&) = delete;

private:
    ReadModes*& slot_;
};

}  // namespace varnel
