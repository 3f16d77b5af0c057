// The checks, marks and bars of a result are written over the elements of
// the last one on the same thread. An element handed out again must carry
// nothing of what it held: a result worked out over planted garbage equals,
// field by field, the one worked out with no element to reuse.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "design/search.h"
#include "design/spares.h"
#include "support/example.h"

using namespace kavrok;

namespace {

constexpr size_t kPlanted = 64;  // more of each than any case below writes
constexpr size_t kRoom = 512;    // room of every planted string and list
const char* const kGarbage = "smeće smeće smeće smeće smeće smeće";

std::string GarbageText() {
  std::string s = kGarbage;
  s.reserve(kRoom);
  return s;
}

// Every field gets a value no calculation writes. The structured bindings
// name every field: one added to a record stops this file compiling until it
// is planted here too.
void Plant(TProvjera& p) {
  auto& [opis, clanak, jedinica, ed, rd, manje, zadovoljava] = p;
  opis = GarbageText();
  clanak = GarbageText();
  jedinica = GarbageText();
  ed = -987654.25;
  rd = 123456.75;
  manje = false;  // a new check is true
  zadovoljava = true;
}

void Plant(TPozicija& p) {
  auto& [poz, phi, kom, duljina, naziv, uloga, oblik, kote] = p;
  poz = 4242;
  phi = 77;
  kom = 9999;
  duljina = -31415.5;
  naziv = GarbageText();
  uloga = GarbageText();
  oblik.reserve(kRoom);
  oblik.assign(7, Pt2(-1111, 2222));
  kote.reserve(kRoom);
  kote.assign(5, GarbageText());
}

void Plant(TSipka& s) {
  auto& [poz, phi, rsav, tocke] = s;
  poz = 4343;
  phi = 88;
  rsav = -2718.5;
  tocke.reserve(kRoom);
  tocke.assign(9, Pt3(-3333, 4444, -5555));
}

template <class T>
std::vector<T> PlantedList() {
  std::vector<T> list(kPlanted);
  for (T& x : list) Plant(x);
  return list;
}

// The result of `u` on a new thread, which has no element kept for reuse.
TRez WithoutReuse(const TUlaz& u) {
  TRez r;
  std::thread([&] { Calculate(u, r); }).join();
  return r;
}

// The result of `u` on a new thread, calculated into a result whose lists
// hold nothing but planted elements: those are all the thread has to reuse.
// `buffers` gets the storage of the planted strings and point lists.
TRez OverPlanted(const TUlaz& u, std::set<const void*>& buffers) {
  TRez r;
  r.Provjere = PlantedList<TProvjera>();
  r.Pozicije = PlantedList<TPozicija>();
  r.Sipke = PlantedList<TSipka>();
  for (const TProvjera& p : r.Provjere) buffers.insert(p.Opis.data());
  for (const TPozicija& p : r.Pozicije) buffers.insert(p.Oblik.data());
  for (const TSipka& s : r.Sipke) buffers.insert(s.Tocke.data());
  std::thread([&] { Calculate(u, r); }).join();
  return r;
}

struct TReuseCase {
  const char* name;
  void (*change)(TUlaz&);
};

const TReuseCase kCases[] = {
    {"example", [](TUlaz&) {}},
    {"inclined dap and stirrups",
     [](TUlaz& u) {
       u.Kosi = true;
       u.Alfa = 30;
       u.KosaArm = true;
     }},
    {"long nib, no extra loops",
     [](TUlaz& u) {
       u.Kl = 400;
       u.a1 = 250;
     }},
    {"two layers of main bars",
     [](TUlaz& u) {
       u.h = 1000;
       u.hk = 600;
       u.b = u.bp = 250;
       u.F1 = 700;
       u.H = 140;
       u.PhiM = 25;
     }},
    {"every variant fails a check, the first valid one is completed",
     [](TUlaz& u) {
       u.Kl = 800;
       u.a1 = 600;
       u.F1 = 100;
       u.H = 20;
     }},
    {"no variant is valid", [](TUlaz& u) { u.F1 = 1200; }},
    {"input rejected", [](TUlaz& u) { u.hk = u.h; }},
};

// A renewed record equals a new one and keeps the room of its strings and lists.
TEST(Reuse, RenewLeavesANewRecordWithItsRoom) {
  TProvjera check;
  Plant(check);
  const char* opis = check.Opis.data();
  Renew(check);
  EXPECT_TRUE(check == TProvjera{});
  EXPECT_EQ(check.Opis.data(), opis);

  TPozicija mark;
  Plant(mark);
  const TT2* oblik = mark.Oblik.data();
  Renew(mark);
  EXPECT_TRUE(mark == TPozicija{});
  EXPECT_EQ(mark.Oblik.data(), oblik);
  EXPECT_GE(mark.Kote.capacity(), kRoom);

  TSipka bar;
  Plant(bar);
  const TT3* tocke = bar.Tocke.data();
  Renew(bar);
  EXPECT_TRUE(bar == TSipka{});
  EXPECT_EQ(bar.Tocke.data(), tocke);
}

TEST(Reuse, KeptElementsCarryNothingOfTheirOldContents) {
  for (const TReuseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    TUlaz u = testsupport::ExampleInput();
    c.change(u);
    const TRez fresh = WithoutReuse(u);
    std::set<const void*> planted;
    const TRez reused = OverPlanted(u, planted);

    // Every check, mark and bar was written over a planted element.
    for (const TProvjera& p : reused.Provjere) EXPECT_TRUE(planted.count(p.Opis.data())) << p.Opis;
    for (const TPozicija& p : reused.Pozicije) EXPECT_TRUE(planted.count(p.Oblik.data())) << p.Poz;
    for (const TSipka& s : reused.Sipke) EXPECT_TRUE(planted.count(s.Tocke.data())) << s.Poz;

    ASSERT_EQ(reused.Provjere.size(), fresh.Provjere.size());
    for (size_t i = 0; i < fresh.Provjere.size(); ++i)
      EXPECT_TRUE(reused.Provjere[i] == fresh.Provjere[i])
          << "check " << i << ": " << reused.Provjere[i].Opis;
    ASSERT_EQ(reused.Pozicije.size(), fresh.Pozicije.size());
    for (size_t i = 0; i < fresh.Pozicije.size(); ++i)
      EXPECT_TRUE(reused.Pozicije[i] == fresh.Pozicije[i]) << "mark " << reused.Pozicije[i].Poz;
    ASSERT_EQ(reused.Sipke.size(), fresh.Sipke.size());
    for (size_t i = 0; i < fresh.Sipke.size(); ++i)
      EXPECT_TRUE(reused.Sipke[i] == fresh.Sipke[i]) << "bar " << i << " of mark " << reused.Sipke[i].Poz;
    EXPECT_TRUE(reused == fresh);
  }
}

// The cases above write what they are meant to: every mark (8 with the
// inclined stirrups, 5 of the short nib), a second layer of main bars, a
// completed design that fails a check, and two results with nothing to write.
TEST(Reuse, CasesCoverEveryPath) {
  std::set<int> marks;
  bool secondLayer = false, failsCheck = false;
  size_t empty = 0;
  for (const TReuseCase& c : kCases) {
    TUlaz u = testsupport::ExampleInput();
    c.change(u);
    const TRez r = testsupport::Calc(u);
    for (const TPozicija& p : r.Pozicije) marks.insert(p.Poz);
    secondLayer = secondLayer || r.Geo.nM2 > 0;
    failsCheck = failsCheck || (r.OK && !r.Provjere.empty() && !AllChecksPass(r));
    empty += r.Provjere.empty() && r.Pozicije.empty() && r.Sipke.empty();
  }
  EXPECT_EQ(marks, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(secondLayer);
  EXPECT_TRUE(failsCheck);
  EXPECT_EQ(empty, 2u);
}

}  // namespace
