// The rules file as the alarm page edits it: the text it opens with, and the journal record of
// a saved edit, which names the lines replaced and not the whole file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alarms/AlarmRulesChange.h"
#include "alarms/AlarmRulesFile.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

std::string Field(const JournalEvent& e, const std::string& key) {
    for (const auto& [name, value] : e.fields) {
        if (name == key)
            return std::holds_alternative<long long>(value) ? std::to_string(std::get<long long>(value))
                                                            : std::get<std::string>(value);
    }
    return "<none>";
}

TEST(AlarmRulesChangeTest, TheEditorOpensOnTheFileOrTheDefaults) {
    test::TempDir dir;
    const auto path = dir.Path() / "Alarme.txt";
    std::string text;
    // A missing file counts as success here: the caller gets the default text and no error.
    ASSERT_TRUE(LoadAlarmRulesText(path, text));
    EXPECT_EQ(text, DefaultAlarmRulesText());
    EXPECT_FALSE(std::filesystem::exists(path)) << "opening the editor writes nothing";
    test::WriteFileBytes(path, "charge prio=2\n");
    ASSERT_TRUE(LoadAlarmRulesText(path, text));
    EXPECT_EQ(text, "charge prio=2\n");
    // 65 KiB is just past the 64 KiB a rules file may have, so the load has to fail rather than
    // hand over a part of it.
    test::WriteFileBytes(path, std::string(65 * 1024, '#'));
    EXPECT_FALSE(LoadAlarmRulesText(path, text));
    EXPECT_FALSE(LoadAlarmRulesText(dir.Path(), text)) << "a folder";
}

TEST(AlarmRulesChangeTest, AnEditIsJournalledAsTheLinesItReplaced) {
    struct Case {
        const char* before;
        const char* after;
        const char* line;
        const char* old;
        const char* now;
    };
    const Case cases[] = {
        {"# a\nstille nach=30s\ncharge\n", "# a\nstille nach=60s\ncharge\n", "2", "stille nach=30s",
         "stille nach=60s"},
        {"charge\n", "charge\neingang eingang=4\n", "2", "", "eingang eingang=4"},
        {"kammer abweichung=5\ncharge\n", "charge\n", "1", "kammer abweichung=5", ""},
        {"a\nb\nc\n", "x\ny\n", "1", "a\nb\nc", "x\ny"},
    };
    for (const Case& c : cases) {
        const auto e = AlarmRulesChangeEvent(c.before, c.after, "3");
        ASSERT_TRUE(e) << c.after;
        EXPECT_EQ(e->event, "alarm rules changed");
        EXPECT_EQ(e->level, "3");
        EXPECT_EQ(Field(*e, "line"), c.line) << c.after;
        EXPECT_EQ(Field(*e, "old"), c.old) << c.after;
        EXPECT_EQ(Field(*e, "new"), c.now) << c.after;
    }
    EXPECT_FALSE(AlarmRulesChangeEvent("charge\n", "charge\n", "3")) << "saved unchanged: nothing to tell";
}

}  // namespace
}  // namespace kalvent
