// Reads a DXF file back as its list of groups, for the tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dxftest {

using TGroup = std::pair<std::string, std::string>;  // code, value

// `ok` is cleared when a line is not ended by CR LF or the lines do not pair up.
inline std::vector<TGroup> Groups(const std::string& text, bool& ok) {
  ok = true;
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      ok = false;
      end = text.size();
    }
    std::string line = text.substr(pos, end - pos);
    if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) ok = false;
    lines.push_back(line);
    pos = end + 2;
  }
  if (lines.size() % 2) ok = false;
  std::vector<TGroup> groups;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) groups.emplace_back(lines[i], lines[i + 1]);
  return groups;
}

// The entities section split into entities, each its groups from the 0 group
// on; the vertices and the SEQEND of a polyline stay with it.
inline std::vector<std::vector<TGroup>> Entities(const std::vector<TGroup>& groups) {
  std::vector<std::vector<TGroup>> out;
  bool in = false;
  for (size_t i = 0; i < groups.size(); ++i) {
    const TGroup& g = groups[i];
    if (!in) {
      if (g == TGroup{"2", "ENTITIES"}) in = true;
      continue;
    }
    if (g == TGroup{"0", "ENDSEC"}) break;
    if (g.first == "0" && g.second != "VERTEX" && g.second != "SEQEND") out.emplace_back();
    if (!out.empty()) out.back().push_back(g);
  }
  return out;
}

}  // namespace dxftest
