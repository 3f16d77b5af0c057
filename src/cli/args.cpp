/*
 * Turns the argument list into a TCommandLine and builds the help texts, both driven by the
 * registered outputs, so a newly registered option is parsed and listed without a change here.
 * ParseCommandLine goes through the arguments once, collecting flags, the file and one request per
 * option, and stops at the first error. The rules between options are checked only after that
 * pass, so --out may stand before --batch. Find and Alone then serve that check as well as the
 * callers that run the requests.
 */
#include "cli/args.h"

namespace kavrok::cli {

namespace {

// A lone "-" is not an option, so "--batch -" can take it as its argument; neither is an empty
// string.
bool IsOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

// A qualifier needs its option; an option that runs alone takes no other
// output beside its own qualifiers.
bool CheckCombination(const TCommandLine& cl, std::string& error) {
  for (const TRequest& r : cl.Requests) {
    const std::string& needed = r.Output->Qualifies;
    if (!needed.empty() && !cl.Find(needed)) {
      error = "opcija " + r.Output->Option + " vrijedi samo uz opciju " + needed + ".";
      return false;
    }
  }
  const TRequest* alone = cl.Alone();
  if (!alone) return true;
  // Alone gives the first request that runs alone; a second such option is refused here too,
  // unless it qualifies the first.
  for (const TRequest& r : cl.Requests)
    if (&r != alone && r.Output->Qualifies != alone->Output->Option) {
      error = "opcija " + alone->Output->Option + " ne može se zadati zajedno s opcijom " + r.Output->Option +
              ".";
      return false;
    }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, TCommandLine& cl, std::string& error) {
  cl = TCommandLine{};
  bool optionsEnded = false, haveFile = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || !IsOption(a)) {
      if (haveFile) {
        error =
            "zadano je više projektnih datoteka (\"" + cl.File + "\", \"" + a + "\"); smije se zadati jedna.";
        return false;
      }
      // Refused because an empty File stands for the built-in example, which would then be
      // calculated unnoticed.
      if (a.empty()) {
        error = "ime projektne datoteke je prazno.";
        return false;
      }
      cl.File = a;
      haveFile = true;
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    // Help does not end the parsing: a later wrong argument still makes the whole command line
    // fail.
    if (a == "-h" || a == "--help") {
      cl.Help = true;
      continue;
    }
    if (a == "--strict") {
      if (cl.Strict) {
        error = "opcija --strict zadana je više puta.";
        return false;
      }
      cl.Strict = true;
      continue;
    }
    // "--opcija ARG" or "--opcija=ARG"
    std::string name = a, argument;
    // Split at the first '=' only: "--out=a=b.csv" gives the name "--out" and the argument
    // "a=b.csv".
    size_t eq = a.find('=');
    bool inlineArgument = eq != std::string::npos;
    if (inlineArgument) {
      name = a.substr(0, eq);
      argument = a.substr(eq + 1);
    }
    const TOutput* output = FindOutput(name);
    if (!output) {
      error = "nepoznata opcija \"" + name + "\".";
      return false;
    }
    for (const TRequest& r : cl.Requests)
      if (r.Output == output) {
        error = "opcija " + name + " zadana je više puta.";
        return false;
      }
    if (output->Argument.empty()) {
      if (inlineArgument) {
        error = "opcija " + name + " nema argumenta.";
        return false;
      }
    } else {
      if (!inlineArgument) {
        // An argument that itself starts with '-' must be given inline: "--out -x.csv" is refused,
        // "--out=-x.csv" accepted.
        if (i + 1 >= args.size() || IsOption(args[i + 1])) {
          error = "opcija " + name + " traži argument " + output->Argument + ".";
          return false;
        }
        // Advancing i consumes the argument, which the loop would otherwise take for the project
        // file.
        argument = args[++i];
      }
      if (argument.empty()) {
        error = "argument opcije " + name + " je prazan.";
        return false;
      }
      if (output->CheckArgument) {
        std::string wrong = output->CheckArgument(argument);
        if (!wrong.empty()) {
          error = "opcija " + name + ": " + wrong;
          return false;
        }
      }
    }
    cl.Requests.push_back({output, argument});
  }
  return CheckCombination(cl, error);
}

// The pointer leads into Requests, so it holds only until that vector changes. Parsing refuses
// repeated options, hence the first match is the only one.
const TRequest* TCommandLine::Find(std::string_view option) const {
  for (const TRequest& r : Requests)
    if (r.Output->Option == option) return &r;
  return nullptr;
}

const TRequest* TCommandLine::Alone() const {
  for (const TRequest& r : Requests)
    if (r.Output->RunAlone) return &r;
  return nullptr;
}

std::string UsageText() {
  std::string text =
      "Uporaba: kavrok-cli [OPCIJE] [DATOTEKA.kav]\n"
      "\n"
      "Proračunava kavročeni oslonac AB grede (GSN, HRN EN 1992-1-1) za projekt iz\n"
      "datoteke DATOTEKA.kav ili, bez nje, za ugrađeni primjer. Bez opcija ispisuje\n"
      "statusni redak i sažetak proračuna. Vrijednost projekta koju program ne može\n"
      "zadržati kako je zapisana javlja se na standardnoj greški (\"upozorenje: ...\").\n"
      "\n"
      "Opcije:\n";
  auto row = [&text](const std::string& left, const std::string& help) {
    std::string l = "  " + left;
    // Pads to column 24: "  --strict" has 10 characters and gets 14 spaces; a longer left part
    // gets just two.
    if (l.size() < 24)
      l.resize(24, ' ');
    else
      l += "  ";
    text += l + help + "\n";
  };
  for (const TOutput& o : Outputs()) row(o.Option + (o.Argument.empty() ? "" : " " + o.Argument), o.Help);
  // Added by hand, as the parser handles these two itself, outside the registry.
  row("--strict", "svako upozorenje pri učitavanju projekta je greška (status 2, ništa se ne piše)");
  row("-h, --help", "ova pomoć");
  text +=
      "\n"
      "Izlazni status:\n"
      "  0   ulaz je ispravan i sve provjere su zadovoljene\n"
      "  1   ulaz je ispravan, ali neka provjera nije zadovoljena\n"
      "  2   proračun nije uspio (ulaz je odbijen), ili je uz --strict projekt\n"
      "      učitan s upozorenjima; datoteke se tada ne pišu\n"
      "  3   datoteka se ne može pročitati ili zapisati\n"
      "  64  pogrešna uporaba\n";
  return text;
}

std::string ShortUsage() {
  std::string text = "Uporaba: kavrok-cli [--strict]";
  for (const TOutput& o : Outputs())
    text += " [" + o.Option + (o.Argument.empty() ? "" : " " + o.Argument) + "]";
  return text + " [DATOTEKA.kav]\nPomoć: kavrok-cli --help\n";
}

}  // namespace kavrok::cli
