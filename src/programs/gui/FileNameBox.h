#pragma once

#include <QComboBox>
#include <functional>

namespace kalvent {

// The file name list refreshes itself (and saves a pending change) each time it opens.
//
// The box also reports a name typed into it as "activated" when it equals an entry (on Return or
// when the focus leaves it); that name is one to save under, and opening its file would drop the
// unsaved edits. Only an entry chosen from the open list counts as a choice.
class FileNameBox : public QComboBox {
  public:
    using QComboBox::QComboBox;
    std::function<void()> aboutToOpen;

    bool ChosenFromList() const { return listShown_; }

    void showPopup() override;
    void hidePopup() override;

  private:
    bool listShown_ = false;
};

}  // namespace kalvent
