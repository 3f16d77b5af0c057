// Enhanced metafile writer.
//
// A sheet is written record by record into memory, so that the bytes depend
// only on the drawing and the requested width: no device, no clock, no
// platform. Coordinates are 20 device units per millimetre of the printed
// picture; every value is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "drawing/drawing.h"
#include "drawing/view.h"

namespace kavrok {

// EMF record types written by WriteEmf.
inline constexpr uint32_t kEmrHeader = 1;
inline constexpr uint32_t kEmrPolygon = 3;
inline constexpr uint32_t kEmrPolyline = 4;
inline constexpr uint32_t kEmrEof = 14;
inline constexpr uint32_t kEmrSetBkMode = 18;
inline constexpr uint32_t kEmrSetTextAlign = 22;
inline constexpr uint32_t kEmrSetTextColor = 24;
inline constexpr uint32_t kEmrSelectObject = 37;
inline constexpr uint32_t kEmrCreateBrushIndirect = 39;
inline constexpr uint32_t kEmrDeleteObject = 40;
inline constexpr uint32_t kEmrEllipse = 42;
inline constexpr uint32_t kEmrExtCreateFontIndirectW = 82;
inline constexpr uint32_t kEmrExtTextOutW = 84;
inline constexpr uint32_t kEmrExtCreatePen = 95;

// Stock objects.
inline constexpr uint32_t kEmfNullBrush = 0x80000005;
inline constexpr uint32_t kEmfNullPen = 0x80000008;
inline constexpr uint32_t kEmfSystemFont = 0x8000000D;

// Object table: pens and brush of layer k, and the one font of a text.
inline constexpr uint32_t EmfSolidPen(TLayer layer) {
  return static_cast<uint32_t>(3 * LayerIndex(layer) + 1);
}
inline constexpr uint32_t EmfDashedPen(TLayer layer) {
  return static_cast<uint32_t>(3 * LayerIndex(layer) + 2);
}
inline constexpr uint32_t EmfBrush(TLayer layer) { return static_cast<uint32_t>(3 * LayerIndex(layer) + 3); }
inline constexpr uint32_t kEmfFont = 31;
inline constexpr uint32_t kEmfHandles = 32;

inline constexpr double kEmfUnitsPerMm = 20;

// COLORREF layout: red in the low byte, then green, blue and a zero byte.
uint32_t EmfColor(TRgb c);

// Record writer: the metafile bytes and the number of records begun.
class TPis {
 public:
  std::string Stream;
  int32_t RecordCount = 0;

  void WriteInt(uint32_t value);
  void WriteInt(int32_t value) { WriteInt(static_cast<uint32_t>(value)); }
  void WriteFloat(uint32_t bits) { WriteInt(bits); }
  void WriteWord(uint16_t value);
  void BeginRecord(uint32_t type, uint32_t size);
  void WriteRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  void WriteZeros(size_t n) { Stream.append(n, '\0'); }
  // Overwrites four bytes already written at `offset`.
  void PatchInt(size_t offset, uint32_t value);
};

// Appends a complete metafile of the drawing, `widthMm` wide, to `stream` and
// returns the picture height in millimetres.
double WriteEmf(const TCrtez& d, std::string& stream, double widthMm);
// The height WriteEmf gives the picture at that width, without writing it.
double EmfHeightMm(const TCrtez& d, double widthMm);

// Writes the metafile to `path` whole (temporary file, then rename). On
// failure returns false with a message in `error`.
bool WriteEmfFile(const std::string& path, const TCrtez& d, double widthMm, std::string& error);

}  // namespace kavrok
