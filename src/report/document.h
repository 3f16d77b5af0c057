// The calculation report as a document: the blocks it is made of (headings,
// paragraphs, tables, the sheets as pictures, page sections), built once by
// BuildReport (report.h) and written by the RTF writer (rtf.h) and the HTML
// writer (html.h). Texts stay in the program's symbol markup (design/markup.h),
// split into runs on and off the line; each writer resolves the symbols.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "design/markup.h"
#include "drawing/drawing.h"

namespace kavrok {

// Where a run sits: on the line, lowered or raised.
enum class TScript { Normal, Sub, Super };

// A run of a text: the markup between sub- and superscripts, or the inside
// of one "_{...}" or "^{...}" (two groups side by side are two runs, an empty
// group an empty run). `Markup` may hold symbols ("@a"), never a group.
struct TRun {
  TScript Script = TScript::Normal;
  std::string Markup;

  bool operator==(const TRun&) const = default;
};

using TText = std::vector<TRun>;

// The runs of a markup text. A group still open at the end is closed there,
// groups do not nest ("_" and "{" inside one are characters), "@" with any
// character after it is a symbol (also "@}" inside a group), a lone "@" at
// the end a character. Malformed UTF-8 becomes U+FFFD per byte.
TText ParseMarkup(std::string_view markup);

// Calls each(c, symbol) for every character of a run's markup in order:
// `symbol` is set for the character of a "@x" symbol (an unknown code gives
// '?'), clear for a character as typed.
template <class F>
void ForEachChar(std::string_view runMarkup, F&& each) {
  const std::u32string s = Utf8ToUtf32(runMarkup);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == U'@' && i + 1 < s.size())
      each(static_cast<char32_t>(MarkupSymbol(s[++i])), true);
    else
      each(s[i], false);
  }
}

// What a reader sees: the characters of every run in order, as UTF-8.
std::string PlainText(const TText& text);

// Page geometry in twips: A4, the same margin on every side; a landscape
// section turns the page and takes the narrower margin.
inline constexpr int kPortraitWidthTw = 11906;
inline constexpr int kPortraitHeightTw = 16838;
inline constexpr int kPortraitMarginTw = 1134;
inline constexpr int kLandscapeMarginTw = 850;

// Twips (1/1440 inch) in a millimetre.
inline constexpr double kTwipsPerMm = 56.6929;

// 0 the title of the report, 1 a chapter ("1. Ulazni podaci"), 2 a part of one.
struct THeading {
  int Level = 1;
  TText Text;
};

// A paragraph of text; the lines of a calculation are indented.
struct TParagraph {
  TText Text;
  bool Indented = false;
};

// A row of a table: one text per column; a header row names the columns.
struct TTableRow {
  bool Header = false;
  std::vector<TText> Cells;
};

// A table with its column widths in twips.
struct TTable {
  std::vector<int> ColumnsTw;
  std::vector<TTableRow> Rows;
};

// A sheet as a centred picture `WidthMm` wide (already made to fit its page,
// see FitPictureWidth), with its caption below unless that is empty.
struct TPicture {
  TCrtez Sheet;
  double WidthMm = 0;
  TText Caption;
};

// Everything after it is a new page section, A4 upright or turned.
struct TSection {
  bool Landscape = false;
};

using TBlock = std::variant<THeading, TParagraph, TTable, TPicture, TSection>;

// Hands a block to the writer's method of its kind: Heading, Paragraph,
// Table, Picture or Section.
template <class TWriter>
void WriteBlock(TWriter& w, const TBlock& block) {
  std::visit(
      [&w](const auto& b) {
        using T = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<T, THeading>)
          w.Heading(b);
        else if constexpr (std::is_same_v<T, TParagraph>)
          w.Paragraph(b);
        else if constexpr (std::is_same_v<T, TTable>)
          w.Table(b);
        else if constexpr (std::is_same_v<T, TPicture>)
          w.Picture(b);
        else
          w.Section(b);
      },
      block);
}

// A document on A4 upright pages until a section says otherwise.
struct TDocument {
  // Every page's footer: this text, then the page number (without the text,
  // the page number alone).
  TText Footer;
  std::vector<TBlock> Blocks;
};

// The width a picture gets on a page: `widthMm`, or when the picture would be
// taller than `maxHeightMm` (> 0) at that width, the width that makes it fit
// (height and width scale together up to the rounding of the metafile the
// RTF report embeds, whose height is the one measured).
double FitPictureWidth(const TCrtez& sheet, double widthMm, double maxHeightMm);

}  // namespace kavrok
