/*
 * Holds the constant tables that make one editor page serve three controller models: installation
 * types, field limits, enabled controls, text sections and option lists. The page fetches its
 * table once through Of and then asks the table, so most differences between models are changed
 * here and not in the page logic.
 */
#include "programs/ProgramPageModel.h"

#include "texts/StepAdvanceTexts.h"

namespace kalvent {

namespace {

// The option lists of the Toka 4700 and the Toka 4700 Klima. The Toka 4700 shower list has no
// blank entry: a step of another function shows no selection.
constexpr OptionRange kAdvance{AdvanceText::TimeDependent, 7};
// A range's first entry is a position in the option texts and its count is the length of the list
// on the page. The page's option index is relative to the range, so moving the first entry changes
// what a given index means.
constexpr OptionRange kHumidityModes{AdvanceText::NoHumidityMode, 3};
constexpr OptionRange kDeltaModes{AdvanceText::NoDeltaMode, 3};
constexpr OptionRange kShowers{AdvanceText::ContinuousShower, 2};
// Here and for the Toka 2700 the list starts with the blank entry, so index 0 means no shower. In
// kShowers index 0 is already a shower.
constexpr OptionRange kKlimaShowers{AdvanceText::NoShower, 2};

// The values are given by position, in the order of the struct's members. The first three are
// plain integers, so swapping two of them would still compile.
constexpr ProgramPageModel kToka4700{ModelFamily::Toka4700,
                                     0,
                                     99,
                                     1,
                                     true,
                                     true,
                                     MainText::InitialiseFileQuestion,
                                     Section::TxtTK4Fkt,
                                     Section::TxtTK4Frt,
                                     kAdvance,
                                     kHumidityModes,
                                     kDeltaModes,
                                     kShowers};
// Types 8 to 15 belong to this page. It shares the option table and three of the ranges with the
// Toka 4700, so a change to those affects both models.
constexpr ProgramPageModel kKlima{ModelFamily::Toka4700Klima,
                                  8,
                                  99,
                                  2,
                                  true,
                                  false,
                                  MainText::InitialiseFileQuestion,
                                  Section::TxtTKKFkt,
                                  Section::TxtTK4Frt,
                                  kAdvance,
                                  kHumidityModes,
                                  kDeltaModes,
                                  kKlimaShowers};

constexpr OptionRange kToka2700Advance{Toka2700AdvanceText::TimeDependent, 5};
constexpr OptionRange kToka2700HumidityModes{Toka2700AdvanceText::NoHumidityMode, 2};
constexpr OptionRange kToka2700DeltaModes{Toka2700AdvanceText::NoDeltaMode, 3};
constexpr OptionRange kToka2700Showers{Toka2700AdvanceText::NoShower, 2};

// The humidity limit of 9 allows a single digit on this model, where the large models accept up to
// 99.
constexpr ProgramPageModel kToka2700{ModelFamily::Toka2700,
                                     16,
                                     9,
                                     3,
                                     false,
                                     true,
                                     MainText::InitialiseFileWithDemoQuestion,
                                     Section::TxtTK2Fkt,
                                     Section::TxtTK2Frt,
                                     kToka2700Advance,
                                     kToka2700HumidityModes,
                                     kToka2700DeltaModes,
                                     kToka2700Showers};

}  // namespace

// The tables are constants with static lifetime, so the returned reference stays valid for the
// whole run. A value outside the enumeration gets the Toka 4700 table.
const ProgramPageModel& ProgramPageModel::Of(ModelFamily family) {
    switch (family) {
        case ModelFamily::Toka4700Klima:
            return kKlima;
        case ModelFamily::Toka2700:
            return kToka2700;
        case ModelFamily::Toka4700:
            break;
    }
    return kToka4700;
}

}  // namespace kalvent
