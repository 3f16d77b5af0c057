// Rich Text Format writer.
//
// A document is built line by line in memory and saved in one piece. Every
// text handed to the writer is UTF-8 symbol markup (core/text.h) and is
// converted on the way in; the output is plain 7-bit ASCII: a character of
// code page 1250 above 127 becomes its \'xx escape, every other non-ASCII
// character (markup symbols and anything code page 1250 cannot hold) a
// \uN? escape, so nothing typed by the user is lost.
//
// The writer relies on the document header written by the report: font 0 by
// \deff0, the base size \fs20 and colour 2 (light grey) for header cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavrok {

class TCrtez;

// Twips (1/1440 inch) in a millimetre.
inline constexpr double kTwipsPerMm = 56.6929;

// RTF form of one character (a code point).
std::string RtfChar(char32_t c);
// RTF form of a markup text: symbols, sub- and superscript runs, escapes.
std::string MarkupToRtf(std::string_view markup);

class TRtf {
 public:
  std::vector<std::string> Lines;

  void AddRaw(std::string_view line);
  void Heading1(std::string_view text);
  void Heading2(std::string_view text);
  void Paragraph(std::string_view text);
  void IndentedParagraph(std::string_view text);

  // Centred metafile picture `widthMm` wide, with a caption paragraph when
  // the caption is not empty. When the picture at that width would be taller
  // than `maxHeightMm` (> 0), width and height are scaled down together
  // until it fits. Returns the width used.
  double Picture(const TCrtez& drawing, std::string_view caption, double widthMm, double maxHeightMm = 0);
  // The same for a metafile already rendered at widthMm x heightMm.
  void PictureData(std::string_view emf, double widthMm, double heightMm, std::string_view caption);

  // One table row; widths in twips, one cell text per width.
  void TableRow(const std::vector<int>& widths, bool header, const std::vector<std::string>& cells);

  // The document: every line followed by CR LF.
  std::string Text() const;
};

}  // namespace kavrok
