// Rich Text Format writer of a document (document.h).
//
// A document is written line by line in memory and saved in one piece. Texts
// are runs of symbol markup, converted on the way out; the output is plain
// 7-bit ASCII: a character of code page 1250 above 127 becomes its \'xx
// escape, a symbol and every other non-ASCII character (anything code page
// 1250 cannot hold) a \uN? escape, so nothing typed by the user is lost.
//
// The blocks rely on the header Document writes: font 0 by \deff0, the base
// size \fs20 and colour 2 (light grey) for header cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "report/document.h"

namespace kavrok {

// RTF form of one character (a code point).
std::string RtfChar(char32_t c);
// RTF form of a text: symbols, sub- and superscript groups, escapes.
std::string RtfText(const TText& text);
// The same for a markup text.
std::string MarkupToRtf(std::string_view markup);

class TRtf {
 public:
  std::vector<std::string> Lines;

  // The whole document: the header (code page, font, colours, the A4 page
  // and its footer), every block, the closing brace.
  void Document(const TDocument& doc);

  void Block(const TBlock& block);
  void Heading(const THeading& heading);
  void Paragraph(const TParagraph& paragraph);
  // Every row with its own row definition; a header row shaded and bold.
  void Table(const TTable& table);
  // The sheet as an enhanced metafile at its width, centred.
  void Picture(const TPicture& picture);
  // The same for a metafile already rendered at widthMm x heightMm.
  void PictureData(std::string_view emf, double widthMm, double heightMm, const TText& caption);
  void Section(const TSection& section);

  // The document: every line followed by CR LF.
  std::string Text() const;
};

}  // namespace kavrok
