/*
 * Turns compact tables of step numbers into filled program images. A fill function selects the
 * program in the image, DemoRow writes each step as the text cells of a StepRow, and the image's
 * ParseRow reads those cells back with the same StepTexts. The texts passed in must therefore
 * belong to the kind of image being filled, because DemoRow picks its wording from them by index.
 */
#pragma once

// Programs that look like a plant's (a cooked ham, a salami, a hot-smoked sausage), built through
// the row form the editor uses, for the editor benchmark and the screenshots.
#include <string>
#include <vector>

#include "plant/Context.h"
#include "programs/ProgramImages.h"
#include "programs/StepRows.h"
#include "texts/TextFormat.h"

namespace kalvent::bench {

// The second line holds indexes, not values: function goes into StepTexts::functions, and the
// other four are added to a base position in StepTexts::options.
struct DemoStep {
    int chamber, humidity, core, hours, minutes, delta;
    int function, advance, humidityMode, deltaMode, shower;
};

inline StepRow DemoRow(const DemoStep& s, int n, const StepTexts& t, bool small) {
    auto option = [&](int k) { return t.options[static_cast<std::size_t>(k)]; };
    StepRow r;
    r[0] = FormatText(u"%d", n);
    r[1] = FormatText(u"%d", s.chamber);
    r[2] = FormatText(u"%d", s.humidity);
    r[3] = FormatText(u"%d", s.core);
    r[4] = FormatText(u"%02d:%02d", s.hours, s.minutes);
    r[5] = FormatText(u"%d", s.delta);
    const std::u16string& name = t.functions[static_cast<std::size_t>(s.function)];
    r[6] = small ? FormatText(u"%d - %s", s.function, name) : name;
    r[7] = option(s.advance);
    // The option list is laid out differently for small and large images, so the bases differ. For
    // the third CookedHam step, humidityMode 1 gives option 8 and deltaMode 1 gives option 11 in a
    // large image, but 6 and 8 in a small one.
    r[8] = option((small ? 5 : 7) + s.humidityMode);
    r[9] = option((small ? 7 : 10) + s.deltaMode);
    r[10] = option(13 + s.shower);
    return r;
}

inline const std::vector<DemoStep>& CookedHam() {
    static const std::vector<DemoStep> steps{
        {60, 0, 0, 0, 20, 0, 1, 0, 0, 0, 0},   {65, 0, 0, 0, 30, 0, 3, 0, 0, 0, 0},
        {75, 98, 68, 2, 0, 20, 8, 1, 1, 1, 0}, {78, 98, 70, 0, 30, 0, 9, 1, 1, 0, 0},
        {0, 0, 0, 0, 10, 0, 12, 0, 0, 0, 1},   {0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0}};
    return steps;
}

inline const std::vector<DemoStep>& Salami() {
    static const std::vector<DemoStep> steps{{24, 92, 0, 12, 0, 0, 9, 0, 1, 0, 0},
                                             {22, 88, 0, 24, 0, 0, 8, 0, 1, 0, 0},
                                             {20, 85, 0, 2, 0, 0, 5, 0, 2, 0, 0},
                                             {18, 80, 0, 48, 0, 0, 10, 0, 1, 0, 0},
                                             {16, 78, 0, 72, 0, 0, 11, 0, 0, 0, 0}};
    return steps;
}

inline const std::vector<DemoStep>& HotSmoked() {
    static const std::vector<DemoStep> steps{
        {55, 3, 0, 0, 20, 0, 1, 0, 0, 0, 0},  {60, 5, 0, 0, 30, 0, 3, 0, 1, 0, 0},
        {75, 9, 68, 0, 45, 0, 5, 1, 0, 1, 0}, {0, 0, 0, 0, 8, 0, 8, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    return steps;
}

inline std::u16string DemoName(std::u16string name) {
    name.resize(25, u' ');
    return name;
}

// Program p of a large image gets `count` steps, the demo steps over and over.
template <typename Image>
void FillLarge(Image& image, int p, const std::vector<DemoStep>& steps, int count, const StepTexts& t,
               const std::u16string& name) {
    // InsertStep and ParseRow take no program number, so the image must be switched to p before
    // either is called.
    image.currentProgram = static_cast<std::uint8_t>(p);
    while (image.StepCount(p) < count) {
        image.currentStep = static_cast<std::uint8_t>(image.StepCount(p));
        if (image.InsertStep())
            break;
    }
    // Runs to the count actually reached, which is lower if InsertStep ended the loop early. The
    // modulo repeats the table, which must not be empty: with six steps, row 7 takes index 0
    // again.
    for (int n = 1; n <= image.StepCount(p); ++n)
        image.ParseRow(DemoRow(steps[static_cast<std::size_t>(n - 1) % steps.size()], n, t, false), t,
                       TemperatureUnit::Celsius);
    image.names.Set(p, DemoName(name));
}

inline void FillSmall(Toka2700Image& image, int p, int installationType, const StepTexts& t,
                      const std::u16string& name) {
    image.currentProgram = static_cast<std::uint8_t>(p);
    const auto& steps = HotSmoked();
    // The table needs exactly nine entries here; HotSmoked pads its four real steps with five zero
    // rows.
    for (int n = 1; n <= 9; ++n)
        image.ParseRow(DemoRow(steps[static_cast<std::size_t>(n - 1)], n, t, true), t,
                       TemperatureUnit::Celsius, installationType);
    image.names.Set(p, DemoName(name));
}

}  // namespace kalvent::bench
