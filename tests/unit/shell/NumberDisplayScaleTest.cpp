// The scale a number display gives assistive tools matches what the display shows: its smallest
// step is the last digit shown, its range the range of the raw value as shown.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "core/TextCodec.h"
#include "shell/DisplayValues.h"

namespace kalvent {
namespace {

struct ScaleCase {
    DisplayValues::Display display;
    void (*set)(StatusRecord&, std::int16_t);
};

class NumberDisplayScaleTest : public ::testing::TestWithParam<ScaleCase> {};

double Shown(const ScaleCase& c, std::int16_t raw) {
    StatusRecord s;
    c.set(s, raw);
    return std::stod(ToUtf8(DisplayValues::ShowAll(s)[static_cast<std::size_t>(c.display)]));
}

TEST_P(NumberDisplayScaleTest, FollowsWhatIsShown) {
    const ScaleCase& c = GetParam();
    const auto scale = DisplayValues::Scale(c.display);
    ASSERT_TRUE(scale.has_value());
    using Raw = std::numeric_limits<std::int16_t>;
    EXPECT_DOUBLE_EQ(scale->step, Shown(c, 1));
    EXPECT_DOUBLE_EQ(scale->minimum, Shown(c, Raw::min()));
    EXPECT_DOUBLE_EQ(scale->maximum, Shown(c, Raw::max()));
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NumberDisplayScaleTest,
    ::testing::Values(
        ScaleCase{DisplayValues::kChamber, [](StatusRecord& s, std::int16_t v) { s.analogValue[0] = v; }},
        ScaleCase{DisplayValues::kCore, [](StatusRecord& s, std::int16_t v) { s.analogValue[2] = v; }},
        ScaleCase{DisplayValues::kHumidity, [](StatusRecord& s, std::int16_t v) { s.humidity = v; }}));

TEST(NumberDisplayScale, TimesAreNoSingleNumber) {
    EXPECT_FALSE(DisplayValues::Scale(DisplayValues::kStepTime).has_value());
    EXPECT_FALSE(DisplayValues::Scale(DisplayValues::kWaitTime).has_value());
}

}  // namespace
}  // namespace kalvent
