#pragma once
// Where a converter's table differs from the published mapping of the code page, the published one wins.

#include <cstdint>

namespace tabrix {

class ByteTableCodec;

void applyCodePageMends(std::uint16_t codePage, ByteTableCodec& codec);

} // namespace tabrix
