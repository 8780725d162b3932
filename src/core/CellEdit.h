#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kalvent {

// How a list column takes an in-place edit; one entry per column, supplied by the list's page.
enum CellKind : int {
    kCellFixed = 0,   // not editable: a double click starts nothing
    kCellText = 1,    // text box
    kCellDigits = 2,  // text box that takes digits only
    kCellRowTwo = 3,  // text box, but in mode 1 only on row 2
};

// The rules of the one in-place cell editor the list pages share, without the widgets: which
// double click opens a box, which flags the owning page reads afterwards, and what text goes back
// into the cell when the page ends the edit. The widget (gui/ListCellEditor) does the hit test, lays
// the box over the cell and writes the cell. User-interface thread only.
class CellEdit {
  public:
    // A double click at (row, column) of a list whose columns have `kinds`, started in mode 0 or 1
    // (any mode other than 0 counts as 1); row < 0 means the point lies on no item. `cellText` is
    // what the cell shows. Returns the kind of box to open (1..3), or 0 when no box opens. The mode
    // flags are set for every column whose kind is not 0, even when no box opens.
    int Begin(int row, int column, std::span<const int> kinds, int mode, std::u16string_view cellText);

    struct Ending {
        int row;
        int column;
        std::u16string text;  // what the cell holds from now on
    };
    // The page ends the open edit with the box's text: blanks at both ends are dropped, and an
    // empty input gives the cell its text from before the edit back. Nothing when no box is open.
    std::optional<Ending> End(std::u16string_view boxText);

    bool BoxOpen() const { return boxOpen_; }
    int Kind() const { return kind_; }
    int Row() const { return row_; }
    int Column() const { return column_; }
    const std::u16string& StartText() const { return startText_; }
    int LastEditedRow() const { return lastEditedRow_; }
    int LastEditedColumn() const { return lastEditedColumn_; }

    // Set by an edit started in mode 0 (and cleared by one in mode 1); stays set after the edit
    // ended until the owning page has read and cleared it.
    bool editActive = false;
    // Set by an edit started in mode 1 (and cleared by one in mode 0).
    bool editActiveMode1 = false;

  private:
    bool boxOpen_ = false;
    int kind_ = 0;
    int row_ = -1;
    int column_ = -1;
    std::u16string startText_;
    int lastEditedRow_ = -1;
    int lastEditedColumn_ = -1;
};

// The text without blanks and tabs at either end.
std::u16string TrimBlanks(std::u16string_view text);

}  // namespace kalvent
