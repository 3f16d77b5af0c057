/*
 * Holds the table that describes the input's fields and the lookups made on it. Small helpers
 * build each row: they take its descriptive part and attach the pointer to the TUlaz member it
 * stands for, so a field can be read without being named. The table is built once, on first use,
 * and not changed afterwards; the lookups hand out pointers into it. The functions that judge or
 * compare inputs reach most values through the rows' member pointers, so a row's kind and its
 * pointer have to agree.
 */
#include "project/fields.h"

#include <utility>

#include "design/actions.h"
#include "design/bearing.h"

namespace kavrok {

namespace {

// A row of the table with the member it sets.
TField With(TField f, bool TUlaz::*member) {
  // The type of the member passed picks the overload, and with it which of the row's four pointers
  // is set; the others stay null.
  f.Flag = member;
  return f;
}
TField With(TField f, std::string TUlaz::*member) {
  f.Text = member;
  return f;
}
TField With(TField f, double TUlaz::*member) {
  // Serves Number and Derived rows alike. fck is reached through this pointer just as h is, so
  // code that wants only typed numbers has to go by Kind.
  f.Number = member;
  return f;
}
TField With(TField f, int32_t TUlaz::*member, std::vector<int32_t> items) {
  f.Integer = member;
  // The diameters in mm. None of the lists in the table holds 0, the automatic choice, so a check
  // against them has to allow for it separately.
  f.Items = std::move(items);
  return f;
}
TField Choice(TField f, int32_t TUlaz::*member, std::vector<const char*> options) {
  f.Integer = member;
  // The input holds the index in this list, not the text: in KategorijaQ, 0 is A and 8 is snijeg.
  // Inserting or reordering options changes what a stored index means, so a new one belongs at the
  // end.
  f.Options = std::move(options);
  f.Optional = true;
  return f;
}
// A count of bars, added after the first project files.
TField Count(TField f, int32_t TUlaz::*member) {
  f.Integer = member;
  f.Optional = true;
  return f;
}
// A number added after the first project files.
TField Added(TField f, double TUlaz::*member, bool action = false) {
  f.Number = member;
  f.Optional = true;
  // The numbers from Gk1 to wmax pass true. fbed is optional too but leaves this false, because
  // its use depends on the bearing and not on the actions.
  f.Action = action;
  return f;
}

}  // namespace

// The braces of a row fill TField in the order of its declaration, from Key to Help. For Cnom that
// gives 0 decimals, Quantity true, no hotspot and place 1 in its group. A member inserted into
// TField before Help would shift the values of every row.
const std::vector<TField>& Fields() {
  using K = TFieldKind;
  // Being local to the function, the table is ready whenever it is first asked for, even while
  // other static data is being set up. The order of the rows counts: FieldsOfKind keeps it, and
  // StepName names the first difference it meets. It is not the order on the panel: Alfa stands
  // before h here but has place 9 against 1.
  static const std::vector<TField> fields = {
      With({"Projekt", K::Text, "Projekt", "Projekt", 0, false, 0, 0, "Naziv projekta u izvještaju."},
           &TUlaz::Projekt),
      With(
          {"Pozicija", K::Text, "Pozicija", "Pozicija", 0, false, 0, 0,
           "Oznaka pozicije: u podnožju izvještaja, naslovu iskaza armature i predloženim imenima datoteka."},
          &TUlaz::Pozicija),
      With({"Projektant", K::Text, "Projektant", "Projektant", 0, false, 0, 0,
            "Ime projektanta u izvještaju (prazno: redak se izostavlja)."},
           &TUlaz::Projektant),
      With({"Kosi", K::Flag, "Kosi kavrok", "Kosi", 0, false, 0, 0,
            "Lice kavroka nagnuto za kut α (0 < α ≤ 60°), upisuje se na crtežu ili u polju α."},
           &TUlaz::Kosi),
      With({"KosaArm", K::Flag, "Kose vilice paralelne licu kavroka", "KosaArm", 0, false, 0, 0,
            "Kose vilice kavroka postavljaju se usporedno s licem kavroka (samo kod kosog kavroka)."},
           &TUlaz::KosaArm),
      With({"Alfa", K::Number, "α [°]", "\u03b1", 1, false, kKeyAlfa, 9,
            "Kut α kosog lica kavroka prema vertikali, u stupnjevima; 0 < α ≤ 60°. Samo za kosi kavrok; "
            "ulazi u "
            "geometriju modela (6.5)."},
           &TUlaz::Alfa),
      With({"h", K::Number, "h [mm]", "h", 0, true, kKeyH, 1,
            "Visina grede h: ukupna visina presjeka pune grede, u mm; 0 < hk < h, najviše 10000 mm. Ulazi u "
            "geometriju modela (6.5) i tlačnu dijagonalu grede (6.2.3(3))."},
           &TUlaz::h),
      With({"hk", K::Number, "hk [mm]", "hk", 0, true, kKeyHk, 2,
            "Visina nosa hk: visina skraćenog kraja grede (kavroka) nad ležajem, u mm; 0 < hk < h. Određuje "
            "krak "
            "zk modela (6.5) i poprečnu silu nosa (6.2.2(6))."},
           &TUlaz::hk),
      With({"b", K::Number, "b [mm]", "b", 0, true, kKeyB, 3,
            "Širina grede b, u mm; b > 0, najviše 10000 mm. Ulazi u naprezanja štapova i čvorova (6.5.2(2), "
            "6.5.4(4)) i raspored šipki."},
           &TUlaz::b),
      With({"Kl", K::Number, "Kl [mm]", "Kl", 0, true, kKeyKl, 4,
            "Duljina nosa Kl: od slobodnog kraja do lica kavroka, u mm; 0 < a1 < Kl. Ulazi u geometriju "
            "modela "
            "(6.5) i sidrenje glavne armature (8.4.4)."},
           &TUlaz::Kl),
      With({"a1", K::Number, "a1 [mm]", "a1", 0, true, kKeyA1, 5,
            "Udaljenost a1: od središta ležaja do lica kavroka, u mm; 0 < a1 < Kl. Krak sile FEd,1 u modelu "
            "(6.5)."},
           &TUlaz::a1),
      With({"Lp", K::Number, "L [mm]", "L", 0, true, kKeyLp, 6,
            "Duljina ležaja L (ležajne ploče) uzduž grede, u mm; L > 0. Tlak na ležaju, čvor CCT "
            "(6.5.4(4)b)."},
           &TUlaz::Lp),
      With({"bp", K::Number, "bp [mm]", "bp", 0, true, kKeyBp, 7,
            "Širina ležaja bp poprijeko grede, u mm; 0 < bp ≤ b. Tlak na ležaju, čvor CCT (6.5.4(4)b)."},
           &TUlaz::bp),
      With(
          {"Ldet", K::Number, "Ldet [mm]", "Ldet", 0, true, kKeyLdet, 8,
           "Duljina prikazanog dijela grede Ldet, u mm; 0 = automatski, najviše 50000 mm. Samo za crteže; na "
           "proračun ne utječe."},
          &TUlaz::Ldet),
      With({"Beton", K::Class, "Beton", "Beton", 0, false, 0, 0,
            "Razred betona fck/fck,cube prema tablici 3.1; fcd = αcc·fck/γC (3.1.6)."},
           &TUlaz::Beton),
      With({"fck", K::Derived, "fck [MPa]", "fck", 0, false, 0, 0,
            "Karakteristična tlačna čvrstoća betona fck iz razreda betona (tablica 3.1)."},
           &TUlaz::fck),
      With(
          {"fyk", K::Derived, "fyk [MPa]", "fyk", 0, false, 0, 0, "Granica popuštanja čelika B500B (3.2.2)."},
          &TUlaz::fyk),
      With({"GamaC", K::Number, "gama C", "gama C", 2, false, 0, 3,
            "Parcijalni koeficijent za beton γC; 1,0 do 3,0 (2.4.2.4, preporučeno 1,5)."},
           &TUlaz::GamaC),
      With({"GamaS", K::Number, "gama S", "gama S", 2, false, 0, 4,
            "Parcijalni koeficijent za čelik γS; 1,0 do 3,0 (2.4.2.4, preporučeno 1,15)."},
           &TUlaz::GamaS),
      With({"AlfaCC", K::Number, "alfa cc", "alfa cc", 2, false, 0, 5,
            "Koeficijent dugotrajnih učinaka αcc; 0,5 do 1,0 (3.1.6(1))."},
           &TUlaz::AlfaCC),
      With({"AlfaCT", K::Derived, "alfa ct", "alfa ct", 2, false, 0, 0,
            "Koeficijent dugotrajnih učinaka na vlačnu čvrstoću αct (3.1.6(2))."},
           &TUlaz::AlfaCT),
      With({"Cnom", K::Number, "c,nom [mm]", "c,nom", 0, true, 0, 1,
            "Nazivni zaštitni sloj c,nom, u mm; 10 do 200 mm (4.4.1). Određuje položaj šipki i krakove "
            "modela."},
           &TUlaz::Cnom),
      With(
          {"F1", K::Number, "FEd,1 [kN]", "FEd,1", 1, true, kKeyF1, 10,
           "Proračunska reakcija ležaja FEd,1, u kN; FEd,1 > 0, najviše 100000 kN. Glavno opterećenje modela "
           "(6.5); tlak na ležaju (6.5.4(4)b)."},
          &TUlaz::F1),
      With({"F2", K::Number, "FEd,2 [kN]", "FEd,2", 1, true, kKeyF2, 11,
            "Proračunska sila na vrhu FEd,2, u kN; 0 ≤ FEd,2 < FEd,1. Opterećenje modela (6.5)."},
           &TUlaz::F2),
      With({"H", K::Number, "HEd [kN]", "HEd", 1, true, kKeyHEd, 12,
            "Proračunska vodoravna sila na ležaju HEd (vlak prema van), u kN; HEd ≥ 0. Preuzimaju je "
            "U-petlje i "
            "glavna armatura (6.5.3)."},
           &TUlaz::H),
      With({"Cot", K::Number, "cot t", "cot t", 2, false, 0, 2,
            "cot θ tlačnih dijagonala grede uz kavrok; 1,0 do 2,5 (6.2.3(2))."},
           &TUlaz::Cot),
      With({"PhiH", K::Diameter, "Zh (U-petlje)", "PhiH", 0, false, 0, 0,
            "Promjer U-petlji koje preuzimaju Zh,Ed, u mm; auto = najmanji dovoljan (6.5.3, 8.3)."},
           &TUlaz::PhiH, {10, 12, 14, 16, 20, 25, 28, 32}),
      With({"PhiV", K::Diameter, "Zv (vilice kavroka)", "PhiV", 0, false, 0, 0,
            "Promjer vilica kavroka koje preuzimaju Zv,Ed, u mm; auto = najmanji dovoljan (6.5.3)."},
           &TUlaz::PhiV, {10, 12, 14, 16, 20, 25}),
      With(
          {"PhiM", K::Diameter, "Glavna donja", "PhiM", 0, false, 0, 0,
           "Promjer glavne donje armature koja preuzima ZEd, u mm; auto = najmanji dovoljan (6.5.3, 8.4.4)."},
          &TUlaz::PhiM, {12, 14, 16, 20, 25, 28, 32}),
      With({"PhiK", K::Diameter, "Vilice nosa", "PhiK", 0, false, 0, 0,
            "Promjer zatvorenih vilica nosa, u mm; auto = najmanji dovoljan (J.3)."},
           &TUlaz::PhiK, {8, 10, 12, 14}),
      With({"PhiS", K::Diameter, "Vilice grede", "PhiS", 0, false, 0, 0,
            "Promjer vilica grede uz kavrok, u mm; auto = najmanji dovoljan (6.2.3, 9.2.2)."},
           &TUlaz::PhiS, {8, 10, 12}),
      With({"PhiG", K::Diameter, "Gornja konstruktivna", "PhiG", 0, false, 0, 0,
            "Promjer gornje konstruktivne armature, u mm; auto = najmanji dovoljan."},
           &TUlaz::PhiG, {12, 14, 16}),
      Choice({"Lezaj", K::Choice, "Ležaj", "Ležaj", 0, false, 0, 1,
              "Vrsta ležaja: s podložnim slojem (mort ili elastomerni ležaj) ili suhi ležaj (beton na betonu "
              "ili "
              "čeliku, 10.9.4.3(3)). Nosivost ležaja fRd = 0,4·fcd za suhi, inače min(f_bed; 0,85·fcd) "
              "(10.9.5.2(2))."},
             &TUlaz::Lezaj, {"s podložnim slojem", "suhi"}),
      Added(
          {"fbed", K::Number, "f_bed [MPa]", "f_bed", 1, false, 0, 2,
           "Proračunska čvrstoća podložnog sloja f_bed, u MPa; 0 = nije zadano (uzima se 0,85·fcd), najviše "
           "100 MPa. Ne vrijedi za suhi ležaj (10.9.5.2(2))."},
          &TUlaz::fbed),
      Choice({"Djelovanja", K::Choice, "Opterećenje", "Opterećenje", 0, false, 0, 3,
              "Proračunske vrijednosti FEd,1, FEd,2 i HEd ili karakteristična djelovanja Gk, Qk iz kojih se "
              "sile izvode kombinacijom prema HRN EN 1990 (6.10 ili 6.10a/b) i uz koja se provjeravaju "
              "naprezanja i pukotine u uporabi (7.2, 7.3)."},
             &TUlaz::Djelovanja, {"proračunske vrijednosti", "karakteristična djelovanja"}),
      Added({"Gk1", K::Number, "Gk1 [kN]", "Gk1", 1, true, 0, 4,
             "Stalni dio reakcije ležaja Gk1, u kN; 0 do 100000 kN (HRN EN 1990, 6.10)."},
            &TUlaz::Gk1, true),
      Added({"Qk1", K::Number, "Qk1 [kN]", "Qk1", 1, true, 0, 5,
             "Promjenjivi dio reakcije ležaja Qk1, u kN; 0 do 100000 kN (HRN EN 1990, 6.10)."},
            &TUlaz::Qk1, true),
      Added({"Gk2", K::Number, "Gk2 [kN]", "Gk2", 1, true, 0, 6,
             "Dio od Gk1 koji djeluje na gornjem rubu iznad ležaja (sila FEd,2), u kN; 0 ≤ Gk2 ≤ Gk1."},
            &TUlaz::Gk2, true),
      Added({"Qk2", K::Number, "Qk2 [kN]", "Qk2", 1, true, 0, 7,
             "Dio od Qk1 koji djeluje na gornjem rubu iznad ležaja (sila FEd,2), u kN; 0 ≤ Qk2 ≤ Qk1."},
            &TUlaz::Qk2, true),
      Choice({"KategorijaQ", K::Choice, "Kategorija Q", "Kategorija Q", 0, false, 0, 8,
              "Kategorija promjenjivog djelovanja; određuje ψ0 i ψ2 prema HRN EN 1990, tablica A1.1."},
             &TUlaz::KategorijaQ, {"A", "B", "C", "D", "E", "F", "G", "H", "snijeg", "vjetar"}),
      Added(
          {"GamaG", K::Number, "gama G", "gama G", 2, false, 0, 9,
           "Parcijalni koeficijent stalnog djelovanja γG; 1,0 do 2,0 (HRN EN 1990, tablica A1.2(B): 1,35)."},
          &TUlaz::GamaG, true),
      Added({"GamaQ", K::Number, "gama Q", "gama Q", 2, false, 0, 10,
             "Parcijalni koeficijent promjenjivog djelovanja γQ; 1,0 do 2,0 (HRN EN 1990, tablica A1.2(B): "
             "1,5)."},
            &TUlaz::GamaQ, true),
      Choice(
          {"Kombinacija", K::Choice, "Kombinacija", "Kombinacija", 0, false, 0, 11,
           "Izraz kombinacije za granično stanje nosivosti: 6.10, ili nepovoljniji od 6.10a i 6.10b uz ξ = "
           "0,85 (HRN EN 1990, tablica A1.2(B))."},
          &TUlaz::Kombinacija, {"6.10", "6.10a/6.10b"}),
      Added({"EtaH", K::Number, "eta H", "eta H", 2, false, 0, 12,
             "Vodoravna sila kao udio vertikalne reakcije: HEd = ηH·FEd,1 u svakoj kombinaciji; 0 do 1 "
             "(uobičajeno najmanje 0,2)."},
            &TUlaz::EtaH, true),
      Added({"wmax", K::Number, "wmax [mm]", "wmax", 1, false, 0, 13,
             "Dopuštena širina pukotine wmax, u mm: 0,3 (0,4 za razrede izloženosti X0 i XC1) ili 0,2; "
             "ograničenje pukotina bez izravnog proračuna (7.3.3, tablice 7.2N i 7.3N)."},
            &TUlaz::wmax, true),
      Count({"nH", K::Count, "nH (U-petlje)", "nH", 0, false, 0, 0,
             "Zadani broj U-petlji; 0 = automatski. Uz zadani broj armaturu odabire proširena pretraga "
             "(6.5.3, 8.3)."},
            &TUlaz::nH),
      Count({"nV", K::Count, "nV (vilice kavroka)", "nV", 0, false, 0, 0,
             "Zadani broj vilica kavroka; 0 = automatski. Uz zadani broj armaturu odabire proširena pretraga "
             "(6.5.3)."},
            &TUlaz::nV),
      Count({"nM", K::Count, "nM (glavna donja)", "nM", 0, false, 0, 0,
             "Zadani broj šipki glavne donje armature; 0 = automatski. Uz zadani broj armaturu odabire "
             "proširena pretraga (6.5.3, 8.4.4)."},
            &TUlaz::nM),
  };
  return fields;
}

bool FieldInUse(const TField& f, const TUlaz& u) {
  // The field is recognized by its member pointer; in a row without a number that pointer is null
  // and cannot match. fbed has to be settled here, because its Action is false and it would
  // otherwise reach the final true.
  if (f.Number == &TUlaz::fbed) return u.Lezaj == kBeddedBearing;
  // Choice has no parameter for Action, so the two choices that depend on the actions are named
  // here, and another such choice has to be added. Djelovanja is left out on purpose of its role:
  // it is the switch and must stay usable to turn the actions on.
  if (f.Action || f.Integer == &TUlaz::KategorijaQ || f.Integer == &TUlaz::Kombinacija)
    return ActionsGiven(u);
  return true;
}

std::string StepName(const TUlaz& before, const TUlaz& after) {
  // These three are tested first, so a step that also changes other fields is named after them:
  // turning Kosi on and setting Alfa in one step gives Tip kavroka.
  if (before.Kosi != after.Kosi) return "Tip kavroka";
  if (before.KosaArm != after.KosaArm) return "Kose vilice";
  if (before.Beton != after.Beton) return "Beton";
  // The kinds are tried in this order, and the rows of each in table order. A step that changes
  // both Lezaj and fbed is named f_bed, because numbers come before choices, although the row of
  // Lezaj stands first in the table.
  for (TFieldKind kind : {TFieldKind::Number, TFieldKind::Diameter, TFieldKind::Text, TFieldKind::Choice})
    for (const TField* f : FieldsOfKind(kind)) {
      // The kind picks the member pointer that is set in the row; reading through a null one is
      // undefined behaviour. The last branch takes what is left, here Text, so a kind added to the
      // list above needs a branch of its own unless it keeps its value in Text.
      const bool differs = kind == TFieldKind::Number ? before.*f->Number != after.*f->Number
                           : kind == TFieldKind::Diameter || kind == TFieldKind::Choice
                               ? before.*f->Integer != after.*f->Integer
                               : before.*f->Text != after.*f->Text;
      // A number is named without its unit, c,nom rather than c,nom [mm]. For the other kinds the
      // label is the readable one: PhiM has the Name PhiM but the Label Glavna donja.
      if (differs) return kind == TFieldKind::Number ? f->Name : f->Label;
    }
  return "Unos";
}

// The whole key must match, capitals included: h is the height of the beam and H the horizontal
// force. The pointer leads into the static table, so the caller may keep it but does not own it.
const TField* FindField(std::string_view key) {
  for (const TField& f : Fields())
    if (key == f.Key) return &f;
  return nullptr;
}

const TField* FieldOfHotspot(int32_t hotspot) {
  // Rows without a dimension hold 0 as their hotspot, so without this test 0 would find the first
  // of them, Projekt.
  if (hotspot == 0) return nullptr;
  for (const TField& f : Fields())
    if (f.Hotspot == hotspot) return &f;
  return nullptr;
}

bool Omitted(const TField& f, const TUlaz& u) {
  if (!f.Optional) return false;
  // A default-constructed TUlaz supplies the example's values. Changing a default there changes
  // which values are left out and, since a missing optional field is taken from the example, what
  // an existing file without that field means.
  static const TUlaz example;
  // A row has one of the four pointers set, and the first that is not null decides. The comparison
  // is exact, so a number that differs at all is written. Optional rows are made by Choice, Count
  // and Added, so they end at this test or the next.
  if (f.Number) return u.*f.Number == example.*f.Number;
  if (f.Integer) return u.*f.Integer == example.*f.Integer;
  if (f.Flag) return u.*f.Flag == example.*f.Flag;
  return u.*f.Text == example.*f.Text;
}

std::vector<const TField*> FieldsOfKind(TFieldKind kind) {
  // The list is new on each call, but its entries point into the static table and stay valid after
  // the list is gone.
  std::vector<const TField*> out;
  for (const TField& f : Fields())
    if (f.Kind == kind) out.push_back(&f);
  return out;
}

}  // namespace kavrok
