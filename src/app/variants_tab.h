// The tab "Varijante": every variant the search weighed, sortable, the
// lightest passing one highlighted, and the row of the wider search when it
// is offered or is the design; "Primijeni" fixes the diameters of the chosen
// row in the input panel (of the wider search's row also its counts) so that
// the design becomes that row.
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
  // `index` (search order; Variants.size() the row of the wider search, whose
  // counts are fixed too, while a variant's leaves them automatic) in the
  // input panel and recalculates once.
  void Apply(int index);

  QTableWidget* Table = nullptr;
  QPushButton* ApplyButton = nullptr;
  QLabel* Note = nullptr;
  std::vector<TVariant> Variants;
  bool HasWider = false;  // the row of the wider search is shown
  TVariant Wider;

 private:
  void Fill();
  int SelectedVariant() const;
  // The variant of a row's index, nullptr when none.
  const TVariant* RowVariant(int index) const;
  TFormMain* form_;
};

}  // namespace kavrok
