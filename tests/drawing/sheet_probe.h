// Small queries over a drawing for the sheet tests.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "drawing/drawing.h"

namespace kavrok::probe {

// Matches the stored markup exactly, so a diameter is looked up as "@d16". The pointers refer into
// d.Elements and become invalid once elements are added or the drawing is destroyed.
inline std::vector<const TElement*> Texts(const TCrtez& d, const std::string& text) {
  std::vector<const TElement*> out;
  for (const TElement& e : d.Elements)
    if (e.Kind == TElementKind::Text && e.Text == text) out.push_back(&e);
  return out;
}

// Returns the first match in drawing order, or null when there is none.
inline const TElement* Text(const TCrtez& d, const std::string& text) {
  auto all = Texts(d, text);
  return all.empty() ? nullptr : all.front();
}

inline bool HasTextStartingWith(const TCrtez& d, const std::string& prefix) {
  // Searching backwards from position 0 can match only at the start of the text.
  for (const TElement& e : d.Elements)
    if (e.Kind == TElementKind::Text && e.Text.rfind(prefix, 0) == 0) return true;
  return false;
}

// Keeps the drawing order and any repeated keys.
inline std::vector<int32_t> Keys(const TCrtez& d) {
  std::vector<int32_t> keys;
  for (const THotspot& h : d.Hotspots) keys.push_back(h.Key);
  return keys;
}

inline const THotspot* Hotspot(const TCrtez& d, int32_t key) {
  for (const THotspot& h : d.Hotspots)
    if (h.Key == key) return &h;
  return nullptr;
}

// Number of elements for each (kind, layer).
inline std::map<std::pair<TElementKind, TLayer>, int> CountByKindAndLayer(const TCrtez& d) {
  std::map<std::pair<TElementKind, TLayer>, int> n;
  // A missing entry starts at zero. Pairs that do not occur are absent from the map.
  for (const TElement& e : d.Elements) ++n[{e.Kind, e.Layer}];
  return n;
}

inline int Count(const TCrtez& d, TElementKind kind, TLayer layer) {
  int n = 0;
  for (const TElement& e : d.Elements) n += (e.Kind == kind && e.Layer == layer);
  return n;
}

// A two-point line with these end points (in either direction).
inline const TElement* Line(const TCrtez& d, double x1, double y1, double x2, double y2, double tol = 1e-6) {
  // The tolerance applies to x and y separately and includes its limit.
  auto near = [tol](const TT2& p, double x, double y) {
    return std::abs(p.x - x) <= tol && std::abs(p.y - y) <= tol;
  };
  for (const TElement& e : d.Elements) {
    // Layer and dashing are not compared, so the first line with these ends is returned whatever
    // its style.
    if (e.Kind != TElementKind::Polyline || e.Points.size() != 2) continue;
    if ((near(e.Points[0], x1, y1) && near(e.Points[1], x2, y2)) ||
        (near(e.Points[0], x2, y2) && near(e.Points[1], x1, y1)))
      return &e;
  }
  return nullptr;
}

}  // namespace kavrok::probe
