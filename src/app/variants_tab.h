// The tab "Varijante": every variant the search weighed, sortable, the
// lightest passing one highlighted; "Primijeni" fixes the diameters of the
// chosen row in the input panel so that the design becomes that variant.
#pragma once

#include <QWidget>
#include <vector>

#include "app/widgets.h"
#include "runs/variants.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kavrok {

class TFormMain;

class TVariantsTab : public TLazyTab {
 public:
  TVariantsTab(TFormMain* form, QWidget* parent);
  // Lists the variants of the window's current input.
  void Refresh() override;
  // Fixes the diameters of U-loops, dap stirrups and main bars of variant
  // `index` (search order) in the input panel and recalculates once.
  void Apply(int index);

  QTableWidget* Table = nullptr;
  QPushButton* ApplyButton = nullptr;
  QLabel* Note = nullptr;
  std::vector<TVariant> Variants;

 private:
  void Fill();
  int SelectedVariant() const;
  TFormMain* form_;
};

}  // namespace kavrok
