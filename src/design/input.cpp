/*
 * Resets the input record and reads the concrete strength out of a class text.
 */
#include "design/input.h"

#include <cctype>

#include "base/numbers.h"

namespace kavrok {

void SetDefaultInput(TUlaz& u) { u = TUlaz{}; }

bool ParseConcreteClass(std::string_view text, double& fck) {
  // Positions count from 1; 0 means not found.
  size_t p = 0, q = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (!p && std::toupper(static_cast<unsigned char>(c)) == 'C') p = i + 1;
    if (!q && c == '/') q = i + 1;
  }
  // At least one character must stand between the two marks: "C30/37" has p = 1 and q = 4, so
  // substr(1, 2) passes on "30".
  if (p > 0 && p + 1 < q) return ParseNumber(text.substr(p, q - p - 1), fck);
  return false;
}

}  // namespace kavrok
