// An RGB colour, shared by the drawings and the status line.
#pragma once

#include <cstdint>

namespace kavrok {

struct TRgb {
  uint8_t R = 0, G = 0, B = 0;
  bool operator==(const TRgb&) const = default;
};

}  // namespace kavrok
