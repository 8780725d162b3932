// The in-place cell editor's rules: which double click opens a box, the flags the page reads, and
// what goes back into the cell.
#include <gtest/gtest.h>

#include <array>

#include "core/CellEdit.h"
#include "core/TextCodec.h"

namespace kalvent {
namespace {

// Columns: fixed, text, digits, row-two text, an unknown kind.
constexpr std::array<int, 5> kKinds{kCellFixed, kCellText, kCellDigits, kCellRowTwo, 7};

// One double click and what it must lead to. The column picks its kind from kKinds, so column 9
// lies beyond the five entries. The two flags are the values expected after Begin when both were
// set before it, so false means that Begin cleared the flag.
struct BeginCase {
    const char* what;
    int row;
    int column;
    int mode;
    int box;  // kind of the box opened, 0 for none
    bool editActive;
    bool editActiveMode1;
};

class CellEditBegin : public ::testing::TestWithParam<BeginCase> {};

TEST_P(CellEditBegin, OpensTheBoxTheColumnAllows) {
    const BeginCase& c = GetParam();
    CellEdit edit;
    // Flags left from an earlier edit show whether this one touched them.
    edit.editActive = true;
    edit.editActiveMode1 = true;
    // Begin returns the kind of box it opened, or 0 when it opened none.
    EXPECT_EQ(edit.Begin(c.row, c.column, kKinds, c.mode, u"12"), c.box) << c.what;
    EXPECT_EQ(edit.BoxOpen(), c.box != 0) << c.what;
    EXPECT_EQ(edit.editActive, c.editActive) << c.what;
    EXPECT_EQ(edit.editActiveMode1, c.editActiveMode1) << c.what;
    // With no box open there is no edit whose place could be checked.
    if (c.box != 0) {
        EXPECT_EQ(edit.Row(), c.row);
        EXPECT_EQ(edit.Column(), c.column);
        EXPECT_EQ(edit.Kind(), c.box);
    }
}

// A double click on no item, on a fixed column or on a column without a kind changes neither flag.
// Otherwise the flag of the current mode stays set and the other is cleared, even when no box
// opens: a row-two column in mode 1 opens on row 2 alone, yet rows 1 and 3 still switch the flags,
// and so does the unknown kind 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellEditBegin,
    ::testing::Values(BeginCase{"no item under the mouse", -1, 1, 0, 0, true, true},
                      BeginCase{"fixed column leaves the flags", 4, 0, 0, 0, true, true},
                      BeginCase{"fixed column in mode 1", 2, 0, 1, 0, true, true},
                      BeginCase{"column without a kind", 1, 9, 0, 0, true, true},
                      BeginCase{"text in mode 0", 4, 1, 0, kCellText, true, false},
                      BeginCase{"text in mode 1", 4, 1, 1, kCellText, false, true},
                      BeginCase{"digits", 0, 2, 0, kCellDigits, true, false},
                      BeginCase{"row-two column in mode 0, any row", 5, 3, 0, kCellRowTwo, true, false},
                      BeginCase{"row-two column in mode 1 on row 2", 2, 3, 1, kCellRowTwo, false, true},
                      BeginCase{"row-two column in mode 1 on row 1", 1, 3, 1, 0, false, true},
                      BeginCase{"row-two column in mode 1 on row 3", 3, 3, 1, 0, false, true},
                      BeginCase{"unknown kind sets the flags only", 1, 4, 0, 0, true, false}));

// What is typed into the box, and the text End hands back for the cell.
struct EndCase {
    const char16_t* typed;
    const char16_t* cell;
};

class CellEditEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(CellEditEnd, WritesTheTrimmedTextOrKeepsTheOld) {
    CellEdit edit;
    // "Kochen" is the cell's old text. Begin has to remember it, because End returns it when
    // nothing but blanks was typed.
    ASSERT_EQ(edit.Begin(3, 1, kKinds, 0, u"Kochen"), kCellText);
    auto ending = edit.End(GetParam().typed);
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->row, 3);
    EXPECT_EQ(ending->column, 1);
    EXPECT_EQ(ToUtf8(ending->text), ToUtf8(GetParam().cell));
    // Ending closes the box but keeps the place of the edit, which can still be asked for
    // afterwards.
    EXPECT_FALSE(edit.BoxOpen());
    EXPECT_EQ(edit.LastEditedRow(), 3);
    EXPECT_EQ(edit.LastEditedColumn(), 1);
    EXPECT_TRUE(edit.editActive) << "stays set until the page clears it";
}

// Blanks and tabs go from both ends and stay in between: "  Garen  Kern " keeps its two inner
// blanks. Text that is empty after trimming, such as a lone tab, leaves "Kochen" in the cell, so a
// cell cannot be cleared this way.
INSTANTIATE_TEST_SUITE_P(Cases, CellEditEnd,
                         ::testing::Values(EndCase{u"Räuchern", u"Räuchern"}, EndCase{u"  42 \t", u"42"},
                                           EndCase{u"  Garen  Kern ", u"Garen  Kern"},
                                           EndCase{u"", u"Kochen"}, EndCase{u"   ", u"Kochen"},
                                           EndCase{u"\t", u"Kochen"}));

TEST(CellEdit, EndWithoutAnOpenBoxDoesNothing) {
    CellEdit edit;
    EXPECT_FALSE(edit.End(u"x").has_value());
    // -1 stands for no edit yet, and an End without an open box must not change that.
    EXPECT_EQ(edit.LastEditedRow(), -1);
    ASSERT_EQ(edit.Begin(1, 2, kKinds, 0, u"5"), kCellDigits);
    ASSERT_TRUE(edit.End(u"6").has_value());
    EXPECT_FALSE(edit.End(u"7").has_value()) << "an edit ends once";
}

TEST(CellEdit, ADoubleClickThatOpensNothingDoesNotMoveTheOpenEdit) {
    CellEdit edit;
    ASSERT_EQ(edit.Begin(1, 1, kKinds, 0, u"alt"), kCellText);
    // Column 0 is fixed, so this opens nothing. It must also leave the row and column of the edit
    // already open alone, or "neu" would go to row 6, column 0 instead of row 1, column 1.
    EXPECT_EQ(edit.Begin(6, 0, kKinds, 0, u"fest"), 0);
    auto ending = edit.End(u"neu");
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(ending->row, 1);
    EXPECT_EQ(ending->column, 1);
    EXPECT_EQ(ToUtf8(ending->text), "neu");
}

}  // namespace
}  // namespace kalvent
