// The notes of the main window for installations whose controller stopped answering.
#include <gtest/gtest.h>

#include "core/TextCodec.h"
#include "shell/LinkNotice.h"
#include "support/TestContext.h"

namespace kalvent {
namespace {

// A default link state gives an empty note; a stale one gives the time alone, without the date and
// with two digits each, so 9, 5, 7 reads 09:05:07.
TEST(LinkNotice, NoteNamesTheTimeOfTheLastAnswerOnlyWhileStale) {
    TextStore texts;
    EXPECT_EQ(NoConnectionNote(texts, {}), u"");
    EXPECT_EQ(ToUtf8(NoConnectionNote(texts, {true, true, {2026, 12, 13, 9, 5, 7}})),
              "keine Verbindung seit 09:05:07");
}

TEST(LinkNotice, BannerNamesStaleInstallationsThatRunAProgram) {
    test::TestContext t;
    Context& ctx = *t.ctx;
    // Installations are numbered from 1 but records from 0, so installation 17 is record 16.
    auto set = [&](int number, std::uint8_t programState, bool stale) {
        StatusRecord s;
        s.programState = programState;
        InstallationRecord& r = ctx.Record(number - 1);
        r.status.Store(s);
        // The link answers once before it goes stale, and the mark is given the answer count as it
        // stands at that moment.
        r.link.Answered(0);
        if (stale)
            r.link.MarkStale(r.link.Answers(), true, {});
    };
    set(2, 3, true);
    set(5, 9, true);   // the program had ended: nothing goes on unseen
    set(7, 3, false);  // running and answering
    set(17, 3, true);
    EXPECT_EQ(SilentRunningInstallations(ctx), (std::vector<int>{2, 17}));
    EXPECT_EQ(ToUtf8(NoConnectionBanner(ctx.texts, SilentRunningInstallations(ctx))),
              "Programm läuft ohne Verbindung: Anlage 2, 17");

    ctx.Record(16).link.Answered(1);  // installation 17 answers again
    EXPECT_EQ(SilentRunningInstallations(ctx), (std::vector<int>{2}));
    // One new answer is enough to take an installation off the list; its program state is still 3.
    ctx.Record(1).link.Answered(2);
    EXPECT_TRUE(SilentRunningInstallations(ctx).empty());
    EXPECT_EQ(NoConnectionBanner(ctx.texts, {}), u"");
}

}  // namespace
}  // namespace kalvent
