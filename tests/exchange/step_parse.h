// Minimal reader of an ISO 10303-21 data section for the tests.
#pragma once

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace steptest {

// Reads the lines between DATA; and ENDSEC; as one entity each and breaks every entity into
// number, type, attributes and references, so tests can compare the parts as text. ParseData takes
// its lines from SplitLines and passes the argument text to SplitAttrs and FindRefs; ByNumber
// turns the resulting list into a map for following references from entity to entity. Attributes
// keep their quotes and inner parentheses as written.
struct TEntity {
  int Number = 0;
  std::string Type;
  std::string Args;                // the text between the outer parentheses
  std::vector<std::string> Attrs;  // top-level attributes
  std::vector<int> Refs;           // every #n outside string literals
};

// A last line without CR LF is kept; text that ends in CR LF gives no empty line after it.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Top-level attributes of an argument list, string literals kept whole.
inline std::vector<std::string> SplitAttrs(const std::string& args) {
  std::vector<std::string> out;
  std::string cur;
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < args.size(); ++i) {
    char c = args[i];
    if (inString) {
      cur += c;
      if (c == '\'') {
        // A doubled quote is a quote inside the literal: both characters are copied and the
        // literal goes on.
        if (i + 1 < args.size() && args[i + 1] == '\'') {
          cur += args[++i];
        } else {
          inString = false;
        }
      }
      continue;
    }
    if (c == '\'') inString = true;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    // Commas inside parentheses do not split: "a,(b,c)" gives "a" and "(b,c)".
    if (c == ',' && depth == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Runs for empty arguments too, so Attrs[0] exists for every parsed entity.
  out.push_back(cur);
  return out;
}

inline std::vector<int> FindRefs(const std::string& args) {
  std::vector<int> refs;
  bool inString = false;
  for (size_t i = 0; i < args.size(); ++i) {
    char c = args[i];
    if (c == '\'') {
      if (inString && i + 1 < args.size() && args[i + 1] == '\'') {
        ++i;
        continue;
      }
      inString = !inString;
      continue;
    }
    if (!inString && c == '#') {
      size_t j = i + 1;
      int n = 0;
      while (j < args.size() && std::isdigit(static_cast<unsigned char>(args[j])))
        n = n * 10 + (args[j++] - '0');
      refs.push_back(n);
      // The loop's ++i then lands on the first character after the digits.
      i = j - 1;
    }
  }
  return refs;
}

// Entities of the data section in file order; `ok` is cleared on a line that
// does not have the form #n=TYPE(...);
inline std::vector<TEntity> ParseData(const std::string& text, bool& ok) {
  ok = true;
  std::vector<TEntity> out;
  bool inData = false;
  for (const std::string& line : SplitLines(text)) {
    if (line == "DATA;") {
      inData = true;
      continue;
    }
    if (!inData) continue;
    if (line == "ENDSEC;") break;
    size_t eq = line.find('=');
    size_t open = line.find('(');
    if (line.empty() || line[0] != '#' || eq == std::string::npos || open == std::string::npos ||
        line.size() < 3 || line.substr(line.size() - 2) != ");") {
      ok = false;
      continue;
    }
    TEntity e;
    e.Number = std::stoi(line.substr(1, eq - 1));
    e.Type = line.substr(eq + 1, open - eq - 1);
    // The length leaves out the closing ");": "#1=A(b);" has 8 characters, open is 4, so 8 - 2 - 4
    // - 1 = 1 character, "b".
    e.Args = line.substr(open + 1, line.size() - 2 - open - 1);
    e.Attrs = SplitAttrs(e.Args);
    e.Refs = FindRefs(e.Args);
    out.push_back(e);
  }
  return out;
}

// A number that occurs twice keeps its later entity.
inline std::map<int, TEntity> ByNumber(const std::vector<TEntity>& list) {
  std::map<int, TEntity> m;
  for (const TEntity& e : list) m[e.Number] = e;
  return m;
}

}  // namespace steptest
