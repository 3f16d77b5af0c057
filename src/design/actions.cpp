/*
 * Combines characteristic permanent and variable actions into bearing loads for three
 * combinations. The small combination functions work on one pair of actions; the load functions
 * apply them to both pairs of the input and derive H from the resulting F1. ApplyActions alone
 * writes to the input, replacing its F1, F2 and H.
 */
#include "design/actions.h"

#include <array>

namespace kavrok {

namespace {

// Rows are looked up by position, so their order must follow KategorijaQ.
struct TCategory {
  const char* Name;
  TPsi Psi;
};

// EN 1990 Table A1.1 (buildings): ψ0 and ψ2.
constexpr std::array<TCategory, kCategoryCount> kCategories = {{
    {"A", {0.7, 0.3}},
    {"B", {0.7, 0.3}},
    {"C", {0.7, 0.6}},
    {"D", {0.7, 0.6}},
    {"E", {1.0, 0.8}},
    {"F", {0.7, 0.6}},
    {"G", {0.7, 0.3}},
    {"H", {0.0, 0.0}},
    {"snijeg", {0.5, 0.0}},
    {"vjetar", {0.6, 0.0}},
}};

// An index outside 0 to 9 falls back to the first row, category A, which keeps the lookup within
// the array.
const TCategory& Category(int32_t k) {
  return kCategories[k >= 0 && k < kCategoryCount ? static_cast<size_t>(k) : 0];
}

}  // namespace

TPsi Psi(int32_t kategorija) { return Category(kategorija).Psi; }

const char* CategoryName(int32_t kategorija) { return Category(kategorija).Name; }

double Ed610(double gk, double qk, double gamaG, double gamaQ) { return gamaG * gk + gamaQ * qk; }

double Ed610a(double gk, double qk, double gamaG, double gamaQ, double psi0) {
  return gamaG * gk + gamaQ * psi0 * qk;
}

double Ed610b(double gk, double qk, double gamaG, double gamaQ, double xi) {
  return xi * gamaG * gk + gamaQ * qk;
}

double Ek(double gk, double qk) { return gk + qk; }

double Eqp(double gk, double qk, double psi2) { return gk + psi2 * qk; }

const char* ExpressionName(EExpression e) {
  switch (e) {
    case EExpression::E610:
      return "6.10";
    case EExpression::E610a:
      return "6.10a";
    case EExpression::E610b:
      return "6.10b";
    case EExpression::Given:
      break;
  }
  return "";
}

TLoads UltimateLoads(const TUlaz& u, EExpression& used) {
  TLoads l;
  if (u.Kombinacija == 1) {
    const double psi0 = Psi(u.KategorijaQ).Psi0;
    const double a = Ed610a(u.Gk1, u.Qk1, u.GamaG, u.GamaQ, psi0);
    const double b = Ed610b(u.Gk1, u.Qk1, u.GamaG, u.GamaQ, kXi);
    // F1 alone picks the expression, and a tie goes to 6.10a. With Gk1 100, Qk1 50, factors 1.35
    // and 1.5 and psi0 0.7, a is 187.5 and b is 189.75, so 6.10b governs.
    if (a >= b) {
      used = EExpression::E610a;
      l.F1 = a;
      l.F2 = Ed610a(u.Gk2, u.Qk2, u.GamaG, u.GamaQ, psi0);
    } else {
      used = EExpression::E610b;
      l.F1 = b;
      l.F2 = Ed610b(u.Gk2, u.Qk2, u.GamaG, u.GamaQ, kXi);
    }
  } else {
    used = EExpression::E610;
    l.F1 = Ed610(u.Gk1, u.Qk1, u.GamaG, u.GamaQ);
    l.F2 = Ed610(u.Gk2, u.Qk2, u.GamaG, u.GamaQ);
  }
  l.H = u.EtaH * l.F1;
  return l;
}

TLoads CharacteristicLoads(const TUlaz& u) {
  TLoads l;
  l.F1 = Ek(u.Gk1, u.Qk1);
  l.F2 = Ek(u.Gk2, u.Qk2);
  l.H = u.EtaH * l.F1;
  return l;
}

TLoads QuasiPermanentLoads(const TUlaz& u) {
  const double psi2 = Psi(u.KategorijaQ).Psi2;
  TLoads l;
  l.F1 = Eqp(u.Gk1, u.Qk1, psi2);
  l.F2 = Eqp(u.Gk2, u.Qk2, psi2);
  l.H = u.EtaH * l.F1;
  return l;
}

bool ApplyActions(TUlaz& u) {
  if (!ActionsGiven(u)) return false;
  EExpression used = EExpression::Given;
  const TLoads l = UltimateLoads(u, used);
  // Compared before the overwrite; the loads do not depend on the old F1, F2 or H, so a repeated
  // call reports no change.
  const bool changed = l.F1 != u.F1 || l.F2 != u.F2 || l.H != u.H;
  u.F1 = l.F1;
  u.F2 = l.F2;
  u.H = l.H;
  return changed;
}

}  // namespace kavrok
