// TEMPORARY: operations not yet built. Each one is removed from here by the change
// that builds it; this file goes away when the list is empty.
#include "core/Varnel.h"
#include "core/StatusText.h"
#include "platform/Failure.h"

using namespace varnel;
namespace { [[noreturn]] void pending(const char* what) { throw Failure(std::string(what) + ": not built yet"); } }

void CVarnel::Normalize8() { pending("Normalize8"); }
void CVarnel::Normalize16() { pending("Normalize16"); }
void CVarnel::NormalizeDoubles(double*, const WaveHeader*) { pending("NormalizeDoubles"); }
void CVarnel::AdjustZero8() { pending("AdjustZero8"); }
void CVarnel::AdjustZero16() { pending("AdjustZero16"); }
void CVarnel::RemoveMean(double*, const WaveHeader*) { pending("RemoveMean"); }
void CVarnel::SmoothLevel(double, std::uint32_t*, std::uint32_t*, int) { pending("SmoothLevel"); }
void CVarnel::SmoothFFT(double, std::uint32_t*, std::uint32_t*, int) { pending("SmoothFFT"); }
void CVarnel::CountMax(const double*, const WaveHeader*, std::uint32_t*, std::uint32_t*, ExtremumRec*, ExtremumRec*, int) { pending("CountMax"); }
void CVarnel::CountMaxPcm(const std::uint8_t*, std::uint32_t*, std::uint32_t*) { pending("CountMaxPcm"); }
void CVarnel::DoubleFromPcm(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t) { pending("DoubleFromPcm"); }
void CVarnel::PcmFromDouble(const std::uint8_t*, std::uint8_t*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t) { pending("PcmFromDouble"); }
void CVarnel::SmoothByFFT(std::uint8_t*, double, std::uint32_t, std::uint32_t*, std::uint32_t*, std::int16_t) { pending("SmoothByFFT"); }
void CVarnel::Spectrum(double, std::uint32_t*, std::uint32_t*) { pending("Spectrum"); }
void CVarnel::Resample(const std::uint8_t*, double*, std::uint32_t, std::uint32_t) { pending("Resample"); }
void CVarnel::Resample2n() { pending("Resample2n"); }
void CVarnel::Histogram(int, int) { pending("Histogram"); }
void CVarnel::TreeHistogram(std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t, bool, bool) { pending("TreeHistogram"); }
void CVarnel::MaximaTree(std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t, bool, bool, std::uint16_t) { pending("MaximaTree"); }
void CVarnel::FullHistogram(std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t, bool, bool, std::uint16_t) { pending("FullHistogram"); }
void CVarnel::FullTree(std::uint32_t, std::uint32_t, std::uint32_t, std::int16_t, bool, bool, std::uint16_t) { pending("FullTree"); }
void CVarnel::Derivative8() { pending("Derivative8"); }
void CVarnel::Derivative16() { pending("Derivative16"); }
void CVarnel::ChannelCorrelation(int) { pending("ChannelCorrelation"); }
void CVarnel::Draw(Surface&, int, int, int, int) { pending("Draw"); }
bool CVarnel::AdoptResult(const HeapBlock&) { pending("AdoptResult"); }
