#pragma once
// CSoundIn: the record's sound-capture device (16-bit mono 11025 Hz into an area its
// owner provides).
#include <cstdint>

class CSoundIn {
public:
    CSoundIn() = default;
    virtual ~CSoundIn() = default;
    CSoundIn(const CSoundIn&) = delete;
    CSoundIn& operator=(const CSoundIn&) = delete;

    int Start() { return 0; }
    void Stop() {}
};
