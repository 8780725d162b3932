#pragma once

#include <QTableWidget>

#include "shell/OverviewRows.h"

namespace kalvent {

class TextStore;

// The overview list of the main window: the state of the selected installation, a label and a
// value a row, without a header. While the installation does not answer the list is grey, with
// the lost-connection note as its tool tip.
class OverviewList : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 16;

    OverviewList(const TextStore& texts, int width, QWidget* parent);

    // The values and the batch label of an installation's status. Only the cells whose text
    // changed are repainted.
    void Show(const OverviewRows& rows);
    // note: why the values are old; empty while the installation answers.
    void ShowNote(const QString& note);

  private:
    void FitColumns();

    const TextStore& texts_;
};

}  // namespace kalvent
