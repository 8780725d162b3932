#include <gtest/gtest.h>

#include "texts/TabTexts.h"

namespace kalvent {
namespace {

// Language files older than a system tab's page carry its entry empty or as the placeholder
// "Sheet 4 Tab <k>": the page's own caption stands instead, any other text is the file's.
TEST(SystemTabCaption, ReplacesTheTabsPlaceholderOnly) {
    struct Case {
        std::u16string_view text;
        TabText tab;
        std::u16string_view shown;
    };
    const Case cases[] = {
        {u"Sheet 4 Tab 1", TabText::Events, u"Ereignisse"},
        {u"", TabText::Events, u"Ereignisse"},
        {u"Events", TabText::Events, u"Events"},
        {u"Sheet 4 Tab 3", TabText::Events, u"Sheet 4 Tab 3"},
        {u"Sheet 4 Tab 3", TabText::Alarms, u"Ereignisse"},
        {u"Alarms", TabText::Alarms, u"Alarms"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemTabCaption(c.text, c.tab, u"Ereignisse"), c.shown);
}

}  // namespace
}  // namespace kalvent
