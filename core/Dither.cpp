#include "core/Dither.h"

#include <ctime>

namespace varnel::dither {

Generator ForConversion(const std::optional<std::uint32_t>& fixedSeed) {
    return Generator(fixedSeed ? *fixedSeed : static_cast<std::uint32_t>(std::time(nullptr)));
}

}  // namespace varnel::dither
