#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gui/GuiLinkEvents.h"
#include "parameters/ParameterPageParts.h"
#include "texts/ButtonTexts.h"

class QAbstractItemView;
class QComboBox;
class QTableWidget;
class QWidget;

namespace kalvent {

// What the parameter desk's pages share in their widgets: the page grid in dialog units, the
// orange lists with their title row, the installation combobox and the link's answer marks.

// Dialog units of the page layout in pixels.
inline int Dx(int units) {
    return units * 3 / 2;
}
inline int Dy(int units) {
    return units * 8 / 5;
}

// A button of the bottom row: its caption and left edge in dialog units.
struct ButtonPlace {
    ParameterButton button;
    ButtonText caption;
    int x;
};

// A list with one column per width (width 0: hidden), the titles in its title row, read-only
// cells, whole-row selection; columns from rightFrom on are right-aligned.
QTableWidget* MakePageList(QWidget* parent, std::span<const int> widths, const QStringList& titles,
                           int rightFrom);
// Calls clicked when a mouse button goes down on the part of the list that holds no cell (below
// the last row, right of the last column): the list's own click signals name cells only.
void OnEmptyClick(QAbstractItemView* list, std::function<void()> clicked);
// Writes a cell only when its text changed, so a refresh repaints only what changed.
void SetCell(QTableWidget* list, int row, int column, const QString& text);
void SetCellBackground(QTableWidget* list, int row, int column, const QColor& colour);
// 0xRRGGBB as the page rules give colours.
QColor RgbColour(std::uint32_t rgb);
// The combobox shows the entries with the chosen one selected, without reporting a change.
void ShowEntries(QComboBox* box, const std::vector<std::u16string>& entries, int selected);

// The accepted answers of one parameter set per installation since the page last looked.
class ArrivalMarks {
  public:
    ArrivalMarks(const GuiLinkEvents& events, ParameterSet set);
    // Calls arrived(i) once for every installation with new answers.
    template <typename F>
    void Take(F&& arrived) {
        for (std::size_t i = 0; i < seen_.size(); ++i) {
            const std::uint64_t n = Count(i);
            if (n != seen_[i]) {
                seen_[i] = n;
                arrived(static_cast<int>(i));
            }
        }
    }

  private:
    std::uint64_t Count(std::size_t i) const;

    const GuiLinkEvents& events_;
    const std::size_t set_;
    std::array<std::uint64_t, kInstallations> seen_{};
};

}  // namespace kalvent
