/*
 * Fills a StepTexts from the text store: one shared routine copies a group's function names and
 * the option texts, and the three model loaders differ in the function table and text section they
 * pass. Two helpers derive group data for the Toka 2700.
 */
#include "programs/StepTexts.h"

#include "texts/StepFunctionTexts.h"

namespace kalvent {

namespace {

// An out-of-range group falls back to 0, which keeps the kShower lookup below in bounds.
int ClampGroup(int group) {
    return group >= 0 && group < 8 ? group : 0;
}

// functions.rowLength must not exceed 16, the size of t.functions.
StepTexts Fill(const TextStore& texts, FunctionRows functions, Section options, int group) {
    StepTexts t;
    t.functionCount = functions.rowLength;
    for (int f = 0; f < functions.rowLength; ++f)
        t.functions[static_cast<std::size_t>(f)] = FunctionRowText(texts, functions, ClampGroup(group), f);
    for (int k = 0; k < static_cast<int>(t.options.size()); ++k)
        t.options[static_cast<std::size_t>(k)] = texts.Get(options, k);
    return t;
}

}  // namespace

StepTexts StepTexts::Toka4700(const TextStore& texts, int group) {
    return Fill(texts, kToka4700Functions, Section::TxtTK4Frt, group);
}

StepTexts StepTexts::Klima(const TextStore& texts, int group) {
    return Fill(texts, kToka4700KlimaFunctions, Section::TxtTK4Frt, group);
}

StepTexts StepTexts::Toka2700(const TextStore& texts, int group) {
    return Fill(texts, kToka2700Functions, Section::TxtTK2Frt, group);
}

int Toka2700Group(int installationType) {
    return installationType >= 16 && installationType <= 23 ? installationType - 16 : 0;
}

int Toka2700ShowerFunction(int group) {
    // Indexed by group; group 5 has no such function, hence -1.
    static constexpr int kShower[8] = {8, 6, 8, 7, 2, -1, 8, 8};
    return kShower[ClampGroup(group)];
}

}  // namespace kalvent
