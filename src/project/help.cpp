/*
 * Supplies two Croatian UTF-8 HTML texts: a complete help document fixed at compile time, and a
 * short about fragment put together on each call because it carries the version. Neither reads a
 * file or keeps changing state, so the two can be called in any order. The prose repeats rules,
 * limits, key names and counts of checks as plain words. Nothing in the code ties them to the
 * calculation, so a change there has to be carried over into these texts by hand.
 */
#include "project/help.h"

namespace kavrok {

// The view points at static data: the caller may keep it for as long as the program runs and has
// nothing to free. It is the raw page, with the picture still under its symbolic name, so whoever
// shows the page has to resolve that name first.
std::string_view HelpPageHtml() {
  // A raw literal, so quotes and line breaks stand as typed; the text ends at the first closing
  // parenthesis followed by html and a quote, a sequence the page itself must not contain. HTML
  // rules still apply inside it, which is why the angle range is written with &lt;. The picture's
  // name is spelled out here and again in kHelpModelPicture: change both together, or code looking
  // for the constant no longer finds it in the page.
  static constexpr std::string_view kPage = R"html(<!DOCTYPE html>
<html lang="hr">
<head>
<meta charset="utf-8">
<title>Kavrok – pomoć</title>
</head>
<body>
<h1>Kavročeni oslonac AB grede – pomoć</h1>
<p>Program dimenzionira kavročeni kraj armiranobetonske grede (kraj grede
skraćen u plići nos koji leži na ležaju) za granično stanje nosivosti prema
HRN EN 1992-1-1, jednim stalnim modelom tlačnih i vlačnih štapova. Svaka
promjena podatka odmah ponavlja cijeli proračun.</p>

<h2>Model</h2>
<p><img src="kavrok:model.png" alt="Štapni model"></p>
<p>Reakcija ležaja F<sub>Ed,1</sub> i vodoravna sila H<sub>Ed</sub> djeluju
na nos. Kosi tlačni štap D vodi silu iz ležajnog čvora A prema čvoru B uz lice
kavroka; vilice kavroka (Z<sub>v</sub>) vješaju je u punu gredu, U-petlje
(Z<sub>h</sub>) i glavna donja armatura (Z) preuzimaju vlak. Sile štapova
računaju se iz ravnoteže čvorova (6.5), a armatura se bira pretraživanjem
šesnaest varijanti promjera i broja šipki.</p>

<h2>Ulazni podaci</h2>
<ul>
<li><b>Tip kavroka</b>: vertikalno ili koso lice (kut α, 0 &lt; α ≤ 60°).</li>
<li><b>Geometrija i sile</b>: h, hk, b, Kl, a1, L, bp, Ldet u mm; α u stupnjevima;
F<sub>Ed,1</sub>, F<sub>Ed,2</sub>, H<sub>Ed</sub> u kN. Upisuju se u tablicu
desno od crteža geometrije ili klikom na kotu na samom crtežu (Enter potvrđuje,
Esc odbacuje).</li>
<li><b>Materijal i model</b>: razred betona, c,nom, cot θ, γC, γS, αcc; čelik B500B.</li>
<li><b>Promjeri armature</b>: „auto“ bira najmanji dovoljan promjer.</li>
<li><b>Podaci za ispis</b>: projekt, pozicija i projektant za izvještaj.</li>
<li><b>Ležaj i djelovanja</b>: ležaj s podložnim slojem (f<sub>bed</sub>) ili suhi;
sile kao proračunske vrijednosti ili kao karakteristična djelovanja G<sub>k</sub>,
Q<sub>k</sub> s kategorijom (ψ<sub>0</sub>, ψ<sub>2</sub>), γ<sub>G</sub>,
γ<sub>Q</sub>, kombinacijom 6.10 ili 6.10a/b (HRN EN 1990), η<sub>H</sub>
(H<sub>Ed</sub> = η<sub>H</sub>·F<sub>Ed,1</sub>) i w<sub>max</sub>.</li>
</ul>
<p>Vrijednost izvan dopuštenog područja ne ruši program: statusna crta
(crveno) kaže koje pravilo nije zadovoljeno. Opis, jedinica i područje svakog
polja vide se u oblačiću kad se miš zadrži nad poljem.</p>

<h2>Provjere</h2>
<p>Dvadeset i jedna provjera s točkom norme, proračunskom vrijednošću i otpornošću:
tlak na ležaju i u čvorovima (6.5.4(4)), tlačni štap u raspucanom betonu
(6.5.2(2)), nagib tlačnog štapa, poprečna sila nosa (6.2.2(6)), tlačna
dijagonala grede (6.2.3(3)), potrebna armatura Z<sub>h</sub>, Z<sub>v</sub> i Z
(6.5.3), vilice nosa (J.3), vilice grede (6.2.3, 9.2.2), promjer savijanja
(8.3), sidrenje glavne armature (8.4.4), provjere detalja te naprezanje i
neto duljina ležaja (10.9.5.2, tablica 10.2). Uz karakteristična djelovanja
slijedi još pet provjera uporabljivosti ugla kavroka: naprezanje čelika
σ<sub>s,k</sub> ≤ 0,8·f<sub>yk</sub> (7.2(5)) i ograničenje pukotina bez
izravnog proračuna (7.3.3, tablice 7.2N i 7.3N). Zelena statusna crta znači da
su sve zadovoljene; kartica „Proračun“ daje sve vrijednosti.</p>
<p>Kad nijedna od šesnaest varijanti ne zadovoljava, proširena pretraga traži
najlakši raspored s više U-petlji, debljim šipkama ili više glavnih šipki.
Kad varijanta zadovoljava, a proširena pretraga nađe barem 5 % lakši raspored,
kartica „Varijante“ ga nudi kao redak „proširena pretraga“; „Primijeni“ tada
utvrđuje njegove promjere i broj šipki (ključevi nH, nV i nM projekta).</p>
<p>Program ne provjerava progibe, zamor, požar ni potresna djelovanja, i ne
dimenzionira ležajnu ploču.</p>

<h2>Crteži</h2>
<p>Kotačić miša povećava i smanjuje crtež oko pokazivača (i Ctrl + / Ctrl −),
povlačenje srednjom tipkom ili lijevom po praznom dijelu pomiče ga, dvoklik
ili Ctrl+0 vraća cijeli list. Ctrl+C kopira list, Ctrl+P ga ispisuje u
odabranom mjerilu, „Spremi crtež…“ ga sprema kao SVG, PDF ili PNG.</p>

<h2>Datoteke</h2>
<ul>
<li><b>.kav</b> – projekt (ulazni podaci), tekst u kodnoj stranici 1250;
datoteka spremljena kao UTF-8 u drugom uređivaču također se čita.</li>
<li><b>Izvještaj</b> – RTF, a LibreOffice ga u pozadini pretvara u DOCX, DOC
ili PDF; za to vrijeme prozor se može koristiti, a „Odustani“ prekida pretvorbu.</li>
<li><b>Oporavak</b> – nespremljeni projekt piše se svake sekunde u mapu stanja
korisnika; nakon neočekivanog kraja program ga nudi pri sljedećem pokretanju,
a vlastitu datoteku korisnika nikad ne mijenja.</li>
<li><b>DXF</b> – nacrt armature i štapni model (R12).</li>
<li><b>IFC</b> – greda sa svim šipkama (IFC2X3).</li>
</ul>
</body>
</html>
)html";
  // Copies a pointer and a length, not the page.
  return kPage;
}

// The version is inserted as it stands, without HTML escaping, so it has to be plain text with no
// markup characters. For "1.2" the first paragraph reads "Inačica 1.2"; an empty version leaves
// the word alone. The result has no html or body element, so it can be placed inside a dialog or
// another page.
std::string AboutHtml(std::string_view version) {
  // Leaves a paragraph open; the literal appended after the version starts by closing it.
  std::string text = "<h3>Kavročeni oslonac AB grede</h3><p>Inačica ";
  text += version;
  // The compiler joins these pieces into one literal with nothing between them, so each break
  // inside a sentence needs its own blank, as in "HRN " followed by "EN 1992-1-1".
  text +=
      "</p><p>Dimenzioniranje kavročenog kraja armiranobetonske grede za granično stanje nosivosti prema HRN "
      "EN 1992-1-1 (model tlačnih i vlačnih štapova, 6.5).</p><p><b>Provjerava:</b> tlak na ležaju i u "
      "čvorovima, tlačne štapove, poprečnu silu nosa i grede, potrebnu armaturu (U-petlje, vilice kavroka, "
      "glavna armatura, vilice nosa i grede), promjere savijanja, sidrenje i ležaj (10.9.5); uz "
      "karakteristična djelovanja (HRN EN 1990) i naprezanja čelika i pukotine u uporabi (7.2, 7.3).</p>"
      "<p><b>Ne provjerava:</b> progibe, zamor, požar, potresna djelovanja ni ležajnu "
      "ploču.</p><p>Licencija: program se daje bez ikakvog jamstva; za rezultate odgovara projektant koji ih "
      "potpisuje.</p>";
  return text;
}

}  // namespace kavrok
