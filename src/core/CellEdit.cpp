#include "core/CellEdit.h"

namespace kalvent {

std::u16string TrimBlanks(std::u16string_view text) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    std::size_t first = 0;
    std::size_t end = text.size();
    while (first < end && blank(text[first]))
        ++first;
    while (end > first && blank(text[end - 1]))
        --end;
    return std::u16string(text.substr(first, end - first));
}

int CellEdit::Begin(int row, int column, std::span<const int> kinds, int mode, std::u16string_view cellText) {
    // A column the page gave no kind for is as good as not editable.
    if (row < 0 || column < 0 || static_cast<std::size_t>(column) >= kinds.size())
        return 0;
    const int kind = kinds[static_cast<std::size_t>(column)];
    if (kind == kCellFixed)
        return 0;
    editActive = mode == 0;
    editActiveMode1 = mode != 0;
    if (kind != kCellText && kind != kCellDigits && kind != kCellRowTwo)
        return 0;
    if (kind == kCellRowTwo && editActiveMode1 && row != 2)
        return 0;
    boxOpen_ = true;
    kind_ = kind;
    row_ = row;
    column_ = column;
    startText_ = std::u16string(cellText);
    return kind;
}

std::optional<CellEdit::Ending> CellEdit::End(std::u16string_view boxText) {
    if (!boxOpen_)
        return std::nullopt;
    boxOpen_ = false;
    // Always the cell the box was opened over: a later double click that opened nothing must not
    // redirect the text into another cell.
    Ending ending{row_, column_, TrimBlanks(boxText)};
    if (ending.text.empty())
        ending.text = startText_;
    lastEditedRow_ = row_;
    lastEditedColumn_ = column_;
    return ending;
}

}  // namespace kalvent
