// The questions the window asks the user: file names, messages, and opening
// a finished document. The window talks only to this interface, so that a
// test can answer in place of the user.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace kavrok {

// One file dialog. Filter: pairs "description|pattern" joined by "|".
struct TFileQuestion {
  bool Save = false;  // a save dialog, else an open dialog
  std::string Filter;
  std::string DefaultExt;    // added to a name typed without one; empty for none
  std::string ProposedName;  // empty for none; a bare name lies in Folder
  std::string Folder;        // where the dialog starts; empty for the working folder
  bool AskReplace = false;   // ask before replacing an existing file
};

// What the user wants after a report was written.
enum class TAfterReport { Close, Open, OpenFolder };
// The answer to "Spremiti promjene u ...?".
enum class TSaveAnswer { Save, Discard, Cancel };

// A question with two answers: Yes goes on, No does not.
struct TQuestion {
  std::string Text;         // lines separated by "\r\n"
  std::string Yes;          // e.g. "Izvezi"
  std::string No;           // e.g. "Odustani"; Escape answers it too
  bool YesDefault = false;  // else No is the default button
};

class TDialogs {
 public:
  virtual ~TDialogs() = default;
  // Asks for a file name; false when the dialog was cancelled.
  virtual bool ChooseFile(const TFileQuestion& ask, std::string& name) = 0;
  // A message box with an OK button; lines are separated by "\r\n".
  virtual void ShowMessage(const std::string& text) = 0;
  // Opens a document or a folder with the program the desktop associates
  // with it; false when none could be started.
  virtual bool OpenDocument(const std::string& path) = 0;
  // The hourglass over the whole application while busy, else the arrow.
  virtual void SetBusy(bool busy) = 0;
  // The message that a report was written, with "Otvori" and "Otvori mapu".
  virtual TAfterReport ReportWritten(const std::string& text) {
    ShowMessage(text);
    return TAfterReport::Close;
  }
  // "Spremiti promjene u <name>?" with Spremi, Odbaci and Odustani.
  virtual TSaveAnswer AskSaveChanges(const std::string& name) = 0;
  // True when the user answers Yes.
  virtual bool Confirm(const TQuestion& q) = 0;
};

// The question about unsaved changes as a message box of `owner`: Odustani
// is the default button, and Escape answers it too.
TSaveAnswer AskSaveChangesBox(QWidget* owner, const std::string& name);
// "Datoteka ... već postoji. Zamijeniti je?"; true only for Zamijeni, which is
// not the default.
bool AskReplaceBox(QWidget* owner, const std::string& path);

// The question as a message box of `owner`.
bool ConfirmBox(QWidget* owner, const TQuestion& q);

// The filter split into its (description, pattern) pairs.
std::vector<std::pair<std::string, std::string>> SplitFilter(const std::string& filter);
// Extension of a pattern such as "*.docx" ("docx"); empty for "*.*" or "*".
std::string PatternExtension(const std::string& pattern);

// The real dialogs of the desktop, parented to `owner`.
class TQtDialogs : public TDialogs {
 public:
  explicit TQtDialogs(QWidget* owner) : Owner(owner) {}
  bool ChooseFile(const TFileQuestion& ask, std::string& name) override;
  void ShowMessage(const std::string& text) override;
  bool OpenDocument(const std::string& path) override;
  void SetBusy(bool busy) override;
  TAfterReport ReportWritten(const std::string& text) override;
  TSaveAnswer AskSaveChanges(const std::string& name) override { return AskSaveChangesBox(Owner, name); }
  bool Confirm(const TQuestion& q) override { return ConfirmBox(Owner, q); }

 private:
  QWidget* Owner;
};

}  // namespace kavrok
