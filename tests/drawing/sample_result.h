// A small hand-made result of a vertical dap (800 deep, nib 450, 400 wide) with
// a few bars of every kind, so that the sheets can be tested without the
// calculation.
#pragma once

#include "design/input.h"
#include "design/result.h"

namespace kavrok::sample {

// Closed upright stirrup in the plane x, with its two 45° hooks at the top left.
inline TSipka Stirrup(int poz, int phi, double x, double left, double right, double bottom, double top) {
  // Projection of a 45° hook on each axis: the hook is ten diameters long but at least 70. For phi
  // 12 that is 120 × 0.7071 = 84.85.
  const double d = 0.70710678 * (phi * 10 > 70 ? phi * 10 : 70);
  TSipka s;
  s.Poz = poz;
  s.Phi = phi;
  s.Rsav = 2.5 * phi;
  // Seven points, given as x, y and height. The path starts at one hook end, goes round the
  // rectangle and returns to the top left corner before the second hook. The last point is shifted
  // by phi in y, so the two hooks do not coincide.
  s.Tocke = {{x, left + d, top - d},      {x, left, top},    {x, right, top},
             {x, right, bottom},          {x, left, bottom}, {x, left, top},
             {x, left + d + phi, top - d}};
  return s;
}

inline TSipka Bar(int poz, int phi, double rsav, TNizT3 pts) {
  TSipka s;
  s.Poz = poz;
  s.Phi = phi;
  s.Rsav = rsav;
  s.Tocke = std::move(pts);
  return s;
}

// The shape is one straight segment of the given length with a single label, whatever the form of
// the bars carrying this mark.
inline TPozicija Mark(int poz, int phi, int kom, double len) {
  TPozicija p;
  p.Poz = poz;
  p.Phi = phi;
  p.Kom = kom;
  p.Duljina = len;
  p.Oblik = {{0, 0}, {len, 0}};
  p.Kote = {"x"};
  return p;
}

inline void Input(TUlaz& in) { SetDefaultInput(in); }

// The numbers are fixed and must be kept in step by hand. For instance, three stirrups 60 apart
// make bV = 120 and are centred on xC = 340.
inline TRez Result() {
  TRez r;
  r.OK = true;
  r.hz = 350;
  r.TgAlfa = 0;
  r.xF = 150;
  r.Geo.e = 60;
  r.Geo.xE = 340;
  r.Geo.yh = 410;
  r.Geo.yGore = 440;
  r.Geo.yB = 750;
  r.Geo.ym = 50;
  r.Geo.a = 190;
  r.Geo.zk = 340;
  r.Geo.zm = 700;
  r.xC = 340;
  r.xD = 1215;
  r.ZhEd = 120.4;
  r.ZvEd = 310.2;
  r.ZvkEd = 330.9;
  r.DEd = 456.7;
  r.ZEd = 250.5;
  r.Zv2Ed = 280.0;
  r.nV = 3;
  r.Geo.sV = 60;
  r.Geo.bV = 120;
  r.sK = 0;
  r.xK1 = 100;
  r.sS = 150;
  r.xS1 = 590;
  r.Geo.yM1 = 50;
  r.Geo.yDole = 400;
  r.xKrajH = 1400;
  r.nU = 0;
  r.PhiG = 14;
  r.Ld = 1700;
  // Each third argument equals the number of bars with that mark added below; change both
  // together. There is no mark 5, so marks are not consecutive.
  r.Pozicije = {Mark(1, 20, 2, 2250), Mark(2, 12, 3, 2190), Mark(3, 16, 2, 1920),
                Mark(4, 8, 1, 1480),  Mark(6, 10, 8, 2190), Mark(7, 14, 2, 1830)};
  for (double z : {400.0, 440.0})
    r.Sipke.push_back(Bar(1, 20, 50, {{1400, 68, z}, {40, 68, z}, {40, 332, z}, {1400, 332, z}}));
  for (double x : {280.0, 340.0, 400.0}) r.Sipke.push_back(Stirrup(2, 12, x, 36, 364, 36, 764));
  for (double y : {60.0, 340.0})
    r.Sipke.push_back(Bar(3, 16, 40, {{380, y, 350}, {380, y, 50}, {1670, y, 50}}));
  r.Sipke.push_back(Stirrup(4, 8, 100, 34, 366, 384, 766));
  // Gives eight stirrups, at 590, 740 and so on up to 1640, which matches the count of mark 6. The
  // start and step repeat xS1 and sS.
  for (double x = 590; x <= 1670; x += 150) r.Sipke.push_back(Stirrup(6, 10, x, 35, 365, 35, 765));
  for (double y : {70.0, 330.0})
    r.Sipke.push_back(Bar(7, 14, 28, {{37, y, 530}, {37, y, 740}, {1670, y, 740}}));
  r.Masa = 60.5;
  return r;
}

}  // namespace kavrok::sample
