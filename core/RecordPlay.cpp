// Recording into the record's signal buffer and playing it back.
#include <cstring>

#include "core/PcmHeader.h"
#include "core/Varnel.h"
#include "platform/Player.h"
#include "platform/Services.h"

using namespace varnel;

namespace {
constexpr const char* kReallocFail = "Bad Memory Reallocation";

// The header image of `bytes` bytes captured in `format`.
WaveHeader CaptureHeader(const CaptureFormat& format, std::uint32_t bytes) {
    WaveHeader h;
    SetId(h.riffId, "RIFF");
    SetId(h.waveId, "WAVE");
    SetId(h.fmtId, "fmt ");
    h.fmtSize = 16;
    h.formatTag = format.formatTag;
    h.channels = format.channels;
    h.sampleRate = format.sampleRate;
    h.byteRate = format.byteRate;
    h.blockAlign = format.blockAlign;
    h.bitsPerSample = format.bitsPerSample;
    SetId(h.dataId, "data");
    SetPcmDataSize(h, bytes);
    return h;
}
}  // namespace

void CVarnel::RecordSignal(int stop) {
    if (wavHeader.dataSize != 0 && stop == 0)
        rewriteAnswer = static_cast<std::int32_t>(
            messages().show("Rewrite this file?", Messages::Buttons::OkCancel, Messages::Icon::Question));
    if (rewriteAnswer == static_cast<std::int32_t>(Messages::Answer::Cancel)) return;

    const std::uint64_t captureBytes = std::uint64_t{soundIn.blockSamples} * 2;
    if (stop == 0) {
        // While the capture runs the view may repaint from the buffer through the old
        // header. A header that does not describe PCM samples within the capture area
        // (a tree document, or a signal longer than the area) would make it read
        // outside the resized buffer, so it gives way to an empty capture header.
        if (wavHeader.formatTag != WAVE_FORMAT_PCM || wavHeader.dataSize > captureBytes)
            wavHeader = CaptureHeader(soundIn.Format(), 0);
        pBuffer.resize(captureBytes + kHeaderSize, kReallocFail);
        std::memcpy(pBuffer.data(), &wavHeader, kHeaderSize);
        SetViews();
        soundIn.captureAddress = PayloadOf(pBuffer.data());
        soundIn.Start();  // its result is not examined: a failed start records 0 bytes
        return;
    }

    soundIn.Stop();
    wavHeader = CaptureHeader(soundIn.Format(), soundIn.BytesRecorded());
    pBuffer.resize(captureBytes + kHeaderSize, kReallocFail);
    std::memcpy(pBuffer.data(), &wavHeader, kHeaderSize);
    SetViews();
    // The capture format is always 16 bits per sample.
    AdjustZero16();
    Normalize16();
}

void CVarnel::TogglePlay() {
    Player* player = services().player;
    if (playing == 0) {
        if (player && !player->stop()) messages().ok("Error ! Can not stop before play the sound. !!!");
        if (!player || !player->play(pBuffer.data(), pBuffer.size()))
            messages().ok("Error ! Can not play the sound. !!!");
    } else {
        if (player && !player->stop()) messages().ok("Error ! Can not stop the sound. !!!");
    }
    playing = 1 - playing;
}
