// Reads RTF text back for the tests: escapes and control words out, the
// characters they stand for in, as UTF-8; and the paragraphs and table rows
// as a reader sees them (bold, size, spacing, indent, cell edges, borders,
// shading).
#pragma once

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design/markup.h"

namespace kavrok::rtfread {

// Walks an RTF fragment: `text` gets every character it shows (\'xx through
// code page 1250, \uN? as UTF-16 with surrogate pairs joined, \\ \{ \} as
// the character), `word` every other control word with its number, if any,
// `group` true at "{" and false at "}". Line ends are dropped.
inline void Walk(std::string_view rtf, const std::function<void(char32_t)>& text,
                 const std::function<void(const std::string&, std::optional<int>)>& word,
                 const std::function<void(bool)>& group = {}) {
  char16_t high = 0;
  size_t i = 0;
  const size_t n = rtf.size();
  while (i < n) {
    char c = rtf[i];
    if (c == '{' || c == '}') {
      if (group) group(c == '{');
      ++i;
      continue;
    }
    if (c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    if (c != '\\') {
      text(static_cast<char32_t>(static_cast<unsigned char>(c)));
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    char d = rtf[i + 1];
    if (d == '\\' || d == '{' || d == '}') {
      text(static_cast<char32_t>(d));
      i += 2;
      continue;
    }
    if (d == '\'') {
      int b = std::stoi(std::string(rtf.substr(i + 2, 2)), nullptr, 16);
      text(Cp1250Char(static_cast<unsigned char>(b)));
      i += 4;
      continue;
    }
    // Control word: letters, an optional signed number, an optional blank.
    size_t j = i + 1;
    while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
    std::string name(rtf.substr(i + 1, j - i - 1));
    size_t k = j;
    if (k < n && rtf[k] == '-') ++k;
    while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k]))) ++k;
    std::string num(rtf.substr(j, k - j));
    if (k < n && rtf[k] == ' ') ++k;
    const std::optional<int> value =
        num.empty() || num == "-" ? std::nullopt : std::optional<int>(std::stoi(num));
    if (name == "u") {
      int v = value.value_or(0);
      if (v < 0) v += 65536;
      if (k < n && rtf[k] == '?') ++k;  // the one fallback character (\uc1)
      if (v >= 0xD800 && v < 0xDC00) {
        high = static_cast<char16_t>(v);
      } else if (v >= 0xDC00 && v < 0xE000 && high) {
        text(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + static_cast<char32_t>(v - 0xDC00));
        high = 0;
      } else {
        text(static_cast<char32_t>(v));
      }
    } else {
      word(name, value);
    }
    i = k;
  }
}

// Plain text of an RTF fragment: the characters it shows, a line break for
// each end of paragraph or cell, everything else dropped.
inline std::string PlainText(std::string_view rtf) {
  std::u32string out;
  Walk(
      rtf, [&](char32_t c) { out += c; },
      [&](const std::string& w, std::optional<int>) {
        if (w == "par" || w == "cell") out += U'\n';
      });
  return Utf32ToUtf8(out);
}

// A paragraph or a table cell as a reader sees it.
struct TBlock {
  std::string Text;     // UTF-8
  bool Bold = false;    // every character bold
  int HalfPoints = 24;  // font size of its first character (RTF's default 12 pt)
  int SpaceBefore = 0, SpaceAfter = 0, LeftIndent = 0;  // twips
  bool KeepNext = false;
  // Cells only.
  int RightEdge = 0;                                              // twips from the row's left edge
  bool Top = false, Left = false, Bottom = false, Right = false;  // borders
  bool Shaded = false;
};

struct TLayout {
  std::vector<TBlock> Paragraphs;         // outside tables
  std::vector<std::vector<TBlock>> Rows;  // table rows, cell by cell
};

// The paragraphs and table rows of an RTF fragment written with \pard,
// \par, \trowd, \cellx, \cell and \row.
inline TLayout Layout(std::string_view rtf) {
  struct TChar {
    bool Bold = false;
    int HalfPoints = 24;
  };
  TLayout out;
  std::vector<TChar> stack(1);
  TBlock para;  // paragraph properties and text so far
  bool anyText = false, allBold = true;
  std::vector<TBlock> cellDefs, cells;
  TBlock def;  // the cell being defined
  auto reset = [&] {
    para = TBlock{};
    anyText = false;
    allBold = true;
  };
  auto finish = [&]() -> TBlock {
    TBlock b = para;
    b.Bold = anyText && allBold;
    const TBlock props = para;
    reset();
    para.SpaceBefore = props.SpaceBefore;
    para.SpaceAfter = props.SpaceAfter;
    para.LeftIndent = props.LeftIndent;
    para.KeepNext = props.KeepNext;
    return b;
  };
  Walk(
      rtf,
      [&](char32_t c) {
        if (!anyText) para.HalfPoints = stack.back().HalfPoints;
        anyText = true;
        allBold = allBold && stack.back().Bold;
        para.Text += CodePointToUtf8(c);
      },
      [&](const std::string& w, std::optional<int> number) {
        TChar& ch = stack.back();
        const int v = number.value_or(0);
        if (w == "pard") {
          reset();
        } else if (w == "b") {
          ch.Bold = !number || *number != 0;
        } else if (w == "fs") {
          ch.HalfPoints = v;
        } else if (w == "sb") {
          para.SpaceBefore = v;
        } else if (w == "sa") {
          para.SpaceAfter = v;
        } else if (w == "li") {
          para.LeftIndent = v;
        } else if (w == "keepn") {
          para.KeepNext = true;
        } else if (w == "par") {
          out.Paragraphs.push_back(finish());
        } else if (w == "trowd") {
          cellDefs.clear();
          cells.clear();
          def = TBlock{};
        } else if (w == "clbrdrt") {
          def.Top = true;
        } else if (w == "clbrdrl") {
          def.Left = true;
        } else if (w == "clbrdrb") {
          def.Bottom = true;
        } else if (w == "clbrdrr") {
          def.Right = true;
        } else if (w == "clcbpat") {
          def.Shaded = v != 0;
        } else if (w == "cellx") {
          def.RightEdge = v;
          cellDefs.push_back(def);
          def = TBlock{};
        } else if (w == "cell") {
          TBlock cell = finish();
          if (cells.size() < cellDefs.size()) {
            const TBlock& d = cellDefs[cells.size()];
            cell.RightEdge = d.RightEdge;
            cell.Top = d.Top;
            cell.Left = d.Left;
            cell.Bottom = d.Bottom;
            cell.Right = d.Right;
            cell.Shaded = d.Shaded;
          }
          cells.push_back(cell);
        } else if (w == "row") {
          out.Rows.push_back(cells);
          cells.clear();
        }
      },
      [&](bool open) {
        if (open) {
          stack.push_back(stack.back());
        } else if (stack.size() > 1) {
          stack.pop_back();
        }
      });
  return out;
}

}  // namespace kavrok::rtfread
