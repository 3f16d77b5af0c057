// The calculation report: input, materials, strut-and-tie model with every
// quantity written out, reinforcement, anchorage, checks, notes, assumptions
// and the three sheets, as one document (A4 portrait with a final A4
// landscape section for the reinforcement sheet), written as RTF (code page
// 1250) to a file and as HTML for the web edition's print view.
#pragma once

#include <string>

#include "report/document.h"

namespace kavrok {

struct TUlaz;
struct TRez;

struct TDatum {
  int Dan = 1;
  int Mjesec = 1;
  int Godina = 2000;
};

// The local date of today.
TDatum Today();
// "05.03.2025." (day and month with two digits, each part ended by a point).
std::string FormatDate(const TDatum& d);

// Widths of the pictures.
inline constexpr double kPortraitPictureMm = 165;
inline constexpr double kLandscapePictureMm = 255;

// The three sheets as pictures outside the report keep its widths: the stem
// of their file names and their width, by sheet index (geometry, model,
// reinforcement).
struct TSheetPicture {
  const char* Name;
  double WidthMm;
};
inline constexpr TSheetPicture kSheetPictures[3] = {
    {"geometrija", kPortraitPictureMm}, {"model", kPortraitPictureMm}, {"armatura", kLandscapePictureMm}};
// Room kept on a page beside a picture for the heading or caption above and
// below it, the paragraph spacing and a footer that reaches into the text area.
inline constexpr double kPictureReserveMm = 20;
// Tallest picture of a page: its text height less the reserve (portrait
// 257 mm - 20 = 237 mm, landscape 180 mm - 20 = 160 mm).
double PortraitPictureMaxHeightMm();
double LandscapePictureMaxHeightMm();

// The whole report as a document (date given, so that it depends on nothing
// else).
TDocument BuildReport(const TUlaz& in, const TRez& r, const TDatum& date);

// Writes the report for today as RTF into `fileName` whole (temporary file,
// then rename). On failure returns false with a Croatian message in `error`.
bool WriteReport(const std::string& fileName, const TUlaz& in, const TRez& r, std::string& error);

}  // namespace kavrok
