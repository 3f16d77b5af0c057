// Reads an enhanced metafile back into records for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kavrok::emfread {

inline uint32_t U32(const std::string& b, size_t off) {
  if (off + 4 > b.size()) throw std::out_of_range("read past the end of the metafile");
  return static_cast<uint32_t>(static_cast<unsigned char>(b[off])) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(b[off + 3])) << 24;
}
inline int32_t I32(const std::string& b, size_t off) { return static_cast<int32_t>(U32(b, off)); }
inline uint16_t U16(const std::string& b, size_t off) {
  if (off + 2 > b.size()) throw std::out_of_range("read past the end of the metafile");
  return static_cast<uint16_t>(static_cast<unsigned char>(b[off]) | static_cast<unsigned char>(b[off + 1])
                                                                        << 8);
}

struct TRec {
  uint32_t Type = 0;
  uint32_t Size = 0;
  size_t Off = 0;  // of the record's first byte
  // The 32-bit value at byte `at` of the record.
  uint32_t U(const std::string& b, size_t at) const { return U32(b, Off + at); }
  int32_t I(const std::string& b, size_t at) const { return I32(b, Off + at); }
};

// Splits the stream into records; throws when a size does not fit.
inline std::vector<TRec> Records(const std::string& b) {
  std::vector<TRec> out;
  size_t off = 0;
  while (off < b.size()) {
    TRec r{U32(b, off), U32(b, off + 4), off};
    if (r.Size < 8 || r.Size % 4 != 0 || off + r.Size > b.size())
      throw std::runtime_error("bad record size at " + std::to_string(off));
    out.push_back(r);
    off += r.Size;
  }
  return out;
}

inline std::vector<uint32_t> Types(const std::vector<TRec>& recs) {
  std::vector<uint32_t> t;
  for (const TRec& r : recs) t.push_back(r.Type);
  return t;
}

// The UTF-16 text and advances of a wide text-out record.
struct TTextOut {
  int32_t RefX = 0, RefY = 0;
  std::u16string Text;
  std::vector<int32_t> Dx;
  uint32_t OffString = 0, OffDx = 0;
};

inline TTextOut TextOut(const std::string& b, const TRec& r) {
  TTextOut t;
  t.RefX = r.I(b, 36);
  t.RefY = r.I(b, 40);
  const uint32_t n = r.U(b, 44);
  t.OffString = r.U(b, 48);
  t.OffDx = r.U(b, 72);
  for (uint32_t i = 0; i < n; ++i)
    t.Text.push_back(static_cast<char16_t>(U16(b, r.Off + t.OffString + 2 * i)));
  for (uint32_t i = 0; i < n; ++i) t.Dx.push_back(r.I(b, t.OffDx + 4 * i));
  return t;
}

}  // namespace kavrok::emfread
