/*
 * Defines the engine-wide state at its idle values, with nothing armed.
 */
#include "core/Globals.h"

std::uint16_t g_eegChannel = 0;
std::uint16_t g_addChannelMode = 0;
CVarnel* g_activeRecord = nullptr;
