// Reads an HTML page back for the tests, as a reader of the printed page sees
// it: the text of every heading, paragraph and caption, the table rows cell
// by cell (header cells and head rows marked), the pictures and the page
// sections, with character references resolved. It also notes what would
// make the page unsafe or broken: tags closed out of order or never, a
// reference it cannot resolve, a script, an event handler or a style
// attribute.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/encoding.h"

namespace kavrok::htmlread {

struct TBlock {
  std::string Tag;  // h1, h2, h3, p, figcaption, or svg for a picture
  std::string Class;
  std::string Text;  // UTF-8, <sub> and <sup> inline
  size_t Section = 0;
};

struct TCell {
  bool Header = false;  // <th>
  std::string Scope;
  std::string Text;
};

struct TRow {
  bool InHead = false;  // inside <thead>
  size_t Table = 0;     // which table of the page, from 0
  std::vector<TCell> Cells;
};

struct TPicture {
  std::string Width;  // the <svg>'s width attribute
  size_t Section = 0;
  bool InFigure = false;
};

struct TPage {
  std::string Title;
  std::vector<std::string> SectionClasses;
  std::vector<TBlock> Blocks;
  std::vector<TRow> Rows;
  std::vector<TPicture> Pictures;
  std::vector<std::string> Errors;
};

// "&amp;" and the like, "&#NN;" and "&#xHH;" resolved; an unknown one is noted.
inline std::string Unescape(std::string_view s, std::vector<std::string>& errors) {
  static const std::map<std::string, std::string, std::less<>> named = {
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\u00A0"}};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '&') {
      out += s[i];
      continue;
    }
    const size_t end = s.find(';', i);
    if (end == std::string_view::npos || end - i > 10) {
      errors.push_back("bare &: " + std::string(s.substr(i, 12)));
      out += s[i];
      continue;
    }
    const std::string name(s.substr(i + 1, end - i - 1));
    if (!name.empty() && name[0] == '#') {
      const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
      out += CodePointToUtf8(
          static_cast<char32_t>(std::stoul(name.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10)));
    } else if (auto it = named.find(name); it != named.end()) {
      out += it->second;
    } else {
      errors.push_back("unknown reference &" + name + ";");
    }
    i = end;
  }
  return out;
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

inline TPage Read(std::string_view html) {
  TPage page;
  std::vector<std::string> open;  // the elements open, outermost first
  bool inSection = false, inHead = false, inTitle = false;
  int inSvg = 0;  // depth inside an <svg>: its texts are the drawing's
  TBlock* block = nullptr;
  TCell* cell = nullptr;
  size_t tables = 0;
  const std::vector<std::string> voids = {"meta", "br", "link", "img", "hr", "input", "col"};
  auto isVoid = [&](const std::string& t) {
    for (const std::string& v : voids)
      if (v == t) return true;
    return false;
  };
  auto text = [&](const std::string& t) {
    if (inSvg) return;
    if (inTitle) page.Title += t;
    if (cell)
      cell->Text += t;
    else if (block)
      block->Text += t;
  };

  size_t i = 0;
  while (i < html.size()) {
    if (html[i] != '<') {
      size_t next = html.find('<', i);
      if (next == std::string_view::npos) next = html.size();
      text(Unescape(html.substr(i, next - i), page.Errors));
      i = next;
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const size_t end = html.find("-->", i);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const size_t close = html.find('>', i);
    if (close == std::string_view::npos) {
      page.Errors.push_back("tag never ended");
      break;
    }
    std::string_view tag = html.substr(i + 1, close - i - 1);
    i = close + 1;
    if (!tag.empty() && (tag[0] == '!' || tag[0] == '?')) continue;  // doctype
    const bool end = !tag.empty() && tag[0] == '/';
    if (end) tag.remove_prefix(1);
    const bool selfClosing = !tag.empty() && tag.back() == '/';
    if (selfClosing) tag.remove_suffix(1);
    size_t n = 0;
    while (n < tag.size() && !std::isspace(static_cast<unsigned char>(tag[n]))) ++n;
    const std::string name = Lower(std::string(tag.substr(0, n)));

    // Attributes: name="value" (or name='value', or a bare name).
    std::map<std::string, std::string> attrs;
    for (size_t k = n; k < tag.size();) {
      while (k < tag.size() && std::isspace(static_cast<unsigned char>(tag[k]))) ++k;
      size_t e = k;
      while (e < tag.size() && tag[e] != '=' && !std::isspace(static_cast<unsigned char>(tag[e]))) ++e;
      if (e == k) break;
      const std::string key = Lower(std::string(tag.substr(k, e - k)));
      std::string value;
      if (e < tag.size() && tag[e] == '=') {
        const char q = e + 1 < tag.size() ? tag[e + 1] : '\0';
        if (q == '"' || q == '\'') {
          const size_t qe = tag.find(q, e + 2);
          if (qe == std::string_view::npos) {
            page.Errors.push_back("attribute " + key + " never ends");
            break;
          }
          value = Unescape(tag.substr(e + 2, qe - e - 2), page.Errors);
          e = qe + 1;
        } else {
          page.Errors.push_back("unquoted attribute " + key);
          while (e < tag.size() && !std::isspace(static_cast<unsigned char>(tag[e]))) ++e;
        }
      }
      attrs[key] = value;
      if (key == "style" || key.rfind("on", 0) == 0)
        page.Errors.push_back("attribute " + key + " on <" + name + ">");
      k = e;
    }

    if (end) {
      if (open.empty() || open.back() != name) {
        page.Errors.push_back("</" + name + "> closes <" + (open.empty() ? "" : open.back()) + ">");
        continue;
      }
      open.pop_back();
      if (name == "svg") --inSvg;
      if (inSvg) continue;
      if (name == "title") inTitle = false;
      if (name == "thead") inHead = false;
      if (name == "section") inSection = false;
      if (name == "th" || name == "td") cell = nullptr;
      if (name == "h1" || name == "h2" || name == "h3" || name == "p" || name == "figcaption")
        block = nullptr;
      continue;
    }
    if (name == "script") page.Errors.push_back("a script");
    if (!isVoid(name) && !selfClosing) open.push_back(name);
    if (name == "svg") {
      if (!inSvg) {
        bool inFigure = false;
        for (const std::string& o : open) inFigure = inFigure || o == "figure";
        const size_t section = page.SectionClasses.empty() ? 0 : page.SectionClasses.size() - 1;
        page.Pictures.push_back({attrs["width"], section, inFigure});
        // In the order of the blocks, a picture is a block of its own.
        if (block || cell) page.Errors.push_back("a picture inside a block");
        block = nullptr;
        page.Blocks.push_back({"svg", "", "", section});
      }
      ++inSvg;
    }
    if (inSvg) continue;
    if (name == "style") {  // its text is not the page's; only the head may hold one
      bool inHeadElement = false;
      for (const std::string& o : open) inHeadElement = inHeadElement || o == "head";
      if (!inHeadElement) page.Errors.push_back("a style sheet in the body");
      i = html.find("</style>", i);
      continue;
    }
    if (name == "title") inTitle = true;
    if (name == "section") {
      if (inSection) page.Errors.push_back("a section inside a section");
      inSection = true;
      page.SectionClasses.push_back(attrs["class"]);
    }
    if (name == "table") ++tables;
    if (name == "thead") inHead = true;
    if (name == "tr") {
      cell = nullptr;
      page.Rows.push_back({inHead, tables - 1, {}});
    }
    if (name == "th" || name == "td") {
      if (page.Rows.empty()) {
        page.Errors.push_back("a cell outside a row");
        continue;
      }
      cell = &page.Rows.back().Cells.emplace_back(TCell{name == "th", attrs["scope"], {}});
    }
    if (name == "h1" || name == "h2" || name == "h3" || name == "p" || name == "figcaption") {
      if (block || cell) page.Errors.push_back("<" + name + "> inside another block");
      if (!inSection) page.Errors.push_back("<" + name + "> outside a section");
      block = &page.Blocks.emplace_back(
          TBlock{name, attrs["class"], {}, page.SectionClasses.empty() ? 0 : page.SectionClasses.size() - 1});
    }
  }
  for (const std::string& o : open) page.Errors.push_back("<" + o + "> never closed");
  return page;
}

}  // namespace kavrok::htmlread
