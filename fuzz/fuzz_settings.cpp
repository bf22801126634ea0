// libFuzzer target: any bytes read as config.ini. Nothing may crash or read out of bounds, and
// what was read must survive being written and read again unchanged.

#include "app/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const tabrix::Settings read = tabrix::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!(tabrix::parseSettings(tabrix::formatSettings(read)) == read))
        std::abort();
    return 0;
}
