// The DXF files of the program read by ezdxf (Debian's python3-ezdxf).
#include <map>

#include "design/markup.h"
#include "exchange/dxf.h"
#include "interop_util.h"

using namespace kavrok;
using interop::TScratch;
using nlohmann::json;

namespace {

json ReadWithEzdxf(const std::filesystem::path& file, const TScratch& s) {
  // Debian's interpreter: another python3 first on PATH may not see its modules.
  return interop::Report(interop::RunShell("/usr/bin/python3 " +
                                               interop::Quote((interop::kScripts / "check_dxf.py").string()) +
                                               " " + interop::Quote(file.string()),
                                           s.Dir()));
}

// What a reader must find: one entity per element, on the element's layer.
struct TExpected {
  std::map<std::string, int> byLayer;
  int polylineKind = 0, circles = 0, texts = 0;
  std::vector<std::string> textValues;  // as read back from code page 1250
};

TExpected Expected(const std::vector<const TCrtez*>& drawings) {
  TExpected e;
  for (const TCrtez* d : drawings)
    for (const TElement& el : d->Elements) {
      e.byLayer[LayerName(el.Layer)]++;
      if (el.Kind == TElementKind::Polyline) e.polylineKind++;
      if (el.Kind == TElementKind::Circle) e.circles++;
      if (el.Kind == TElementKind::Text) {
        e.texts++;
        e.textValues.push_back(Cp1250ToUtf8(Utf8ToCp1250(MarkupToDxf(el.Text))));
      }
    }
  return e;
}

int Count(const json& counts, const char* type) {
  return counts.contains(type) ? counts[type].get<int>() : 0;
}

void CheckRead(const json& r, const TExpected& e) {
  EXPECT_EQ(r["problems"], json::array()) << r["problems"].dump(1);
  EXPECT_EQ(r["audit_errors"], json::array()) << r["audit_errors"].dump(1);
  EXPECT_EQ(r["audit_fixes"], json::array()) << r["audit_fixes"].dump(1);
  EXPECT_EQ(r["version"], "AC1009");
  EXPECT_EQ(r["codepage"], "ANSI_1250");
  EXPECT_EQ(r["encoding"], "cp1250");
  EXPECT_EQ(r["insunits"], 4);

  // The eleven layers with their colours; ezdxf itself adds only "Defpoints".
  const std::map<std::string, int> layers = {{"0", 7},     {"BETON", 7},      {"ARMATURA", 1},   {"KOTE", 8},
                                             {"TEKST", 7}, {"MODEL_VLAK", 1}, {"MODEL_TLAK", 5}, {"LEZAJ", 7},
                                             {"OSI", 9},   {"ISKAZ", 8},      {"POPUNA", 9}};
  for (const auto& [name, colour] : layers) {
    ASSERT_TRUE(r["layers"].contains(name)) << name;
    EXPECT_EQ(r["layers"][name], colour) << name;
  }
  for (const auto& [name, colour] : r["layers"].items())
    EXPECT_TRUE(layers.count(name) || name == "Defpoints") << "unexpected layer " << name;
  EXPECT_TRUE(r["linetypes"].dump().find("\"DASHED\"") != std::string::npos);

  std::map<std::string, int> byLayer = r["by_layer"].get<std::map<std::string, int>>();
  EXPECT_EQ(byLayer, e.byLayer);
  const json& c = r["counts"];
  EXPECT_EQ(Count(c, "LINE") + Count(c, "SOLID") + Count(c, "POLYLINE"), e.polylineKind);
  EXPECT_EQ(Count(c, "CIRCLE"), e.circles);
  EXPECT_EQ(Count(c, "TEXT"), e.texts);
  EXPECT_EQ(r["texts"].get<std::vector<std::string>>(), e.textValues);
}

}  // namespace

class DxfEzdxf : public ::testing::TestWithParam<bool> {};

TEST_P(DxfEzdxf, ExampleReadsCleanly) {
  const auto ex = interop::Example(GetParam());
  ASSERT_TRUE(ex.Rez.OK);
  ASSERT_FALSE(ex.Reinforcement.Elements.empty());
  ASSERT_FALSE(ex.Model.Elements.empty());
  TScratch s;
  const auto file = s.Dir() / "primjer.dxf";
  std::string error;
  ASSERT_TRUE(WriteDxfFile(file.string(), ex.Reinforcement, ex.Model, error)) << error;
  const json r = ReadWithEzdxf(file, s);
  CheckRead(r, Expected({&ex.Reinforcement, &ex.Model}));
  EXPECT_GT(Count(r["counts"], "POLYLINE"), 0);
  EXPECT_GT(Count(r["counts"], "SOLID"), 0);
  EXPECT_GT(r["vertices"].get<int>(), 0);

  // The model lies below the reinforcement drawing: its lowest point is at
  // least the reinforcement's height plus 1000 below the reinforcement's bottom.
  double minX, minY, maxX, maxY, mMinX, mMinY, mMaxX, mMaxY;
  GetExtents(ex.Reinforcement, minX, minY, maxX, maxY);
  GetExtents(ex.Model, mMinX, mMinY, mMaxX, mMaxY);
  const double shift = -((maxY - minY) + 1000);
  ASSERT_TRUE(r["extmin"].is_array());
  EXPECT_NEAR(r["extmin"][1].get<double>(), std::min(minY, mMinY + shift), 0.05 * (maxY - minY));
  EXPECT_NEAR(r["extmax"][1].get<double>(), std::max(maxY, mMaxY + shift), 0.05 * (maxY - minY));
}

INSTANTIATE_TEST_SUITE_P(VerticalAndInclinedDap, DxfEzdxf, ::testing::Values(false, true));

TEST(DxfEzdxfText, CroatianLettersAndSymbolsReadBackAsWritten) {
  TCrtez d;
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 20, 0, "Čvor ćošak đak Šime žuti ŽĐĆ");
  AddText(d, TLayer::Iskaz, TAlign::Centre, 0, 100, 20, 90, "@d16 / 45@o / @a @< 60@o / Z_{h,Ed}");
  AddText(d, TLayer::Kote, TAlign::Right, 0, 200, 20, 0, "Ø ° · x");
  TScratch s;
  const auto file = s.Dir() / "tekst.dxf";
  std::string error;
  ASSERT_TRUE(ExportDxf(file.string(), {&d}, {0}, error)) << error;
  const json r = ReadWithEzdxf(file, s);
  CheckRead(r, Expected({&d}));
  EXPECT_EQ(r["texts"][0], "Čvor ćošak đak Šime žuti ŽĐĆ");
  EXPECT_EQ(r["texts"][1], "%%c16 / 45%%d / alfa <= 60%%d / Z_{h,Ed}");
}

// A text of the user's own that holds %% codes is shown as typed, and a
// long one is cut at the 255 characters a reader takes, never inside a code.
TEST(DxfEzdxfText, PercentCodesOfATextAreShownAsTyped) {
  TCrtez d;
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 20, 0, "POS %%c16 %%d %%u 50 % 5%@o");
  std::string longText;
  for (int i = 0; i < 27; ++i) longText += "Pozicija%%";
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 100, 20, 0, longText);  // 324 characters
  TScratch s;
  const auto file = s.Dir() / "posto.dxf";
  std::string error;
  ASSERT_TRUE(ExportDxf(file.string(), {&d}, {0}, error)) << error;
  const json r = ReadWithEzdxf(file, s);
  EXPECT_EQ(r["problems"], json::array()) << r["problems"].dump(1);
  EXPECT_EQ(r["audit_errors"], json::array()) << r["audit_errors"].dump(1);
  EXPECT_EQ(r["shown"][0], "POS %%c16 %%d %%u 50 % 5%\u00b0");
  const std::string raw = r["texts"][1], shown = r["shown"][1];
  EXPECT_LE(raw.size(), 255u);
  EXPECT_GT(raw.size(), 250u);
  EXPECT_EQ(longText.rfind(shown, 0), 0u) << shown;  // the start of the text, as typed
}

// ezdxf alone accepts both faults without a word; the reader script must not.
TEST(DxfEzdxfText, TheReaderRejectsNanAndUtf8Text) {
  TCrtez d;
  AddLine(d, TLayer::Beton, false, 0, 0, 100, 0);
  AddText(d, TLayer::Tekst, TAlign::Left, 0, 0, 20, 0, "Čvor");
  std::string text = DxfText({&d}, {0});
  const std::string cp = Utf8ToCp1250("Čvor");
  text.replace(text.find(cp), cp.size(), "Čvor");  // UTF-8 bytes
  const std::string y = "\r\n21\r\n0.000\r\n";
  text.replace(text.find(y), y.size(), "\r\n21\r\nnan\r\n");
  TScratch s;
  const auto file = s.Dir() / "los.dxf";
  std::ofstream(file, std::ios::binary) << text;
  const json r = ReadWithEzdxf(file, s);
  const std::string problems = r["problems"].dump();
  EXPECT_NE(problems.find("not finite"), std::string::npos) << problems;
  EXPECT_NE(problems.find("UTF-8"), std::string::npos) << problems;
}
