#include "programs/ProgramPageModel.h"

namespace kalvent {

namespace {

// The Toka 4700 shower list has no blank entry: a step of another function shows no selection.
constexpr ProgramPageModel kToka4700{
    ModelFamily::Toka4700, 0,      99,     1,       true,   true, 27, Section::TxtTK4Fkt,
    Section::TxtTK4Frt,    {0, 7}, {7, 3}, {10, 3}, {14, 2}};
constexpr ProgramPageModel kKlima{
    ModelFamily::Toka4700Klima, 8,      99,     2,       true,   false, 27, Section::TxtTKKFkt,
    Section::TxtTK4Frt,         {0, 7}, {7, 3}, {10, 3}, {13, 2}};
constexpr ProgramPageModel kToka2700{
    ModelFamily::Toka2700, 16,     9,      3,      false,  true, 28, Section::TxtTK2Fkt,
    Section::TxtTK2Frt,    {0, 5}, {5, 2}, {7, 3}, {13, 2}};

}  // namespace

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
