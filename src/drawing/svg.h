// SVG picture of a drawing, for looking at the sheets outside the program.
#pragma once

#include <string>

#include "drawing/drawing.h"

namespace kavrok {

// A complete SVG document of the drawing, widthMm wide, with the metafile's
// fit (extents grown by 1 % of the width on every side) and the layers'
// colours and line weights. Hotspots are shaded under everything else when
// `hotspots` is set.
std::string WriteSvg(const TCrtez& d, double widthMm, bool hotspots = false);
// Writes it to `path` whole (temporary file, then rename); on failure false
// with a message in `error`.
bool WriteSvgFile(const std::string& path, const TCrtez& d, double widthMm, std::string& error);

}  // namespace kavrok
