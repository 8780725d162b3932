#pragma once

#include "core/ModelFamily.h"
#include "texts/MainTexts.h"
#include "texts/Section.h"

namespace kalvent {

// A run of entries of an option table (StepAdvanceTexts.h): count texts from the named first one.
struct OptionRange {
    int first = 0;
    int count = 0;

    constexpr OptionRange() = default;
    template <NamedText Entry>
    constexpr OptionRange(Entry firstText, int texts) : first(EntryNumber(firstText)), count(texts) {}
};

// How the program editor page of one controller model differs from the others.
struct ProgramPageModel {
    ModelFamily family;
    int firstType;                // installation types firstType .. firstType + 7 belong to the page
    int humidityLimit;            // upper limit of the %RF field
    int transferOrigin;           // which page a transfer reports back to
    bool largeLayout;             // steps can be inserted; delete removes the step
    bool deltaFields;             // D-Temp and the delta mode list are edited
    MainText initialiseQuestion;  // asked before a file is initialised
    Section functionTable;
    Section optionTable;
    OptionRange advance;
    OptionRange humidityMode;
    OptionRange deltaMode;
    OptionRange shower;

    static const ProgramPageModel& Of(ModelFamily family);
};

}  // namespace kalvent
