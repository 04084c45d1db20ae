// The record's constructors and destructor. They are defined here, in the highest
// layer that defines one of the record's operations, because the compiler emits the
// table of the virtual operations beside the destructor: the table names the
// operations of core/, dsp/ and analysis/, so it links only above all three.
#include <cstring>

#include "core/Varnel.h"

using namespace varnel;

CVarnel::CVarnel() : CVarnel(startupSettings()) {}

CVarnel::CVarnel(const EngineSettings& engine) : settings(engine) {
    std::memset(&wavHeader, 0, sizeof wavHeader);
    std::memset(&treeHead, 0, sizeof treeHead);
    std::memset(&eegHead, 0, sizeof eegHead);
    wavHeader.channels = 1;
    wavHeader.bitsPerSample = 16;
    pBuffer = HeapBlock::allocate(0, "Bad Memory Allocation");
}

CVarnel::~CVarnel() { soundIn.Stop(); }
