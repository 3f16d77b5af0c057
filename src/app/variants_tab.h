// The tab "Varijante": every variant the search weighed, sortable, the
// lightest passing one highlighted; "Primijeni" fixes the diameters of the
// chosen row in the input panel so that the design becomes that variant.
#pragma once

#include <QWidget>
#include <vector>

#include "core/variants.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kavrok {

class TFormMain;

class TVariantsTab : public QWidget {
 public:
  TVariantsTab(TFormMain* form, QWidget* parent);
  // Lists the variants of the window's current input.
  void Refresh();
  // The design changed: refreshed now when the tab is shown, else when it
  // is shown next, so that keystrokes elsewhere do not pay for it.
  void DesignChanged();
  // Fixes the diameters of U-loops, dap stirrups and main bars of variant
  // `index` (search order) in the input panel and recalculates once.
  void Apply(int index);

  QTableWidget* Table = nullptr;
  QPushButton* ApplyButton = nullptr;
  QLabel* Note = nullptr;
  std::vector<TVarijanta> Variants;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool stale_ = false;
  void Fill();
  int SelectedVariant() const;
  TFormMain* form_;
};

}  // namespace kavrok
