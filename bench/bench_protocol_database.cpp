// The protocol database on SQLite: `db rebuild` of many generated one-day protocols (one batch a
// day, a data line every minute of the day) and `db find` by date range and by batch number on
// the database that made. Goals: the rebuild of 10,000 protocols within 60 s, a search within
// 50 ms. The files and the database go below the temporary folder (TMPDIR), so the figures
// depend on its disk.
//
//   bench_protocol_database [--protocols N] [--minutes M] [--searches K]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/ProtocolRebuild.h"
#include "reports/ReportLines.h"
#include "support/ProtocolFiles.h"
#include "support/TempDir.h"

namespace {

using namespace kalvent;
using Steady = std::chrono::steady_clock;

double Seconds(Steady::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Processor time of this program so far, user and system: on a machine shared with other work
// the wall time alone says little.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Median and worst of a search repeated; the first run warms the cache as a user's first search
// after opening the page would not, so it is reported apart.
void TimeSearch(ProtocolDatabase& db, const char* what, const ProtocolSearch& search, int repeats) {
    std::vector<double> ms;
    std::size_t found = 0;
    for (int k = 0; k <= repeats; ++k) {
        std::vector<ProtocolSummary> rows;
        std::string error;
        const auto t0 = Steady::now();
        if (!db.Find(search, rows, error)) {
            std::fprintf(stderr, "find failed: %s\n", error.c_str());
            std::exit(1);
        }
        ms.push_back(Seconds(Steady::now() - t0) * 1000);
        found = rows.size();
    }
    const double first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    std::printf("find %-34s %6zu rows  first %7.2f ms  median %7.2f ms  worst %7.2f ms\n", what, found, first,
                ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    int protocols = 10000;
    int minutes = 1440;
    int searches = 20;
    for (int k = 1; k + 1 < argc; k += 2) {
        if (!std::strcmp(argv[k], "--protocols"))
            protocols = std::atoi(argv[k + 1]);
        else if (!std::strcmp(argv[k], "--minutes"))
            minutes = std::atoi(argv[k + 1]);
        else if (!std::strcmp(argv[k], "--searches"))
            searches = std::max(1, std::atoi(argv[k + 1]));
    }
    test::TempDir dir;
    const auto root = dir.Path() / "Kalvent";
    const auto made = Steady::now();
    LocalTime day{2000, 1, 1, 6, 30, 0};
    for (int k = 0; k < protocols; ++k) {
        test::MadeProtocol p;
        p.installation = 1 + k % 24;
        p.counter = 1 + k % 999;
        p.year = day.year;
        p.month = day.month;
        p.day = day.day;
        p.hour = day.hour;
        p.minute = day.minute;
        p.program = 1 + k % 99;
        p.batch = 100000 + k;
        p.product = 1 + k % 500;
        p.minutes = minutes;
        p.coreBase = 55 + k % 20;
        p.Write(root);
        day = AddMinutes(day, 1440);
    }
    std::printf("%d protocols of %d data lines written in %.1f s\n", protocols, minutes,
                Seconds(Steady::now() - made));

    std::string error;
    auto db = OpenDatabase("", root, error);
    if (!db || !db->CreateTables(error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", error.c_str());
        return 1;
    }
    RebuildResult result;
    const auto t0 = Steady::now();
    const double cpu0 = CpuSeconds();
    if (!RebuildFromFiles(*db, root, result, error)) {
        std::fprintf(stderr, "rebuild failed: %s\n", error.c_str());
        return 1;
    }
    const double rebuild = Seconds(Steady::now() - t0);
    std::printf("db rebuild: %d protocols, %lld lines in %.1f s (goal 60 s), processor %.1f s\n",
                result.protocols, result.lines, rebuild, CpuSeconds() - cpu0);

    ProtocolSearch month;
    month.from = "2010-03-01";
    month.to = "2010-03-31";
    TimeSearch(*db, "by date range (one month)", month, searches);
    ProtocolSearch year;
    year.from = "2010-01-01";
    year.to = "2010-12-31";
    TimeSearch(*db, "by date range (one year)", year, searches);
    ProtocolSearch batch;
    batch.batch = 100000 + protocols / 2;
    TimeSearch(*db, "by batch", batch, searches);
    ProtocolSearch both;
    both.installation = 5;
    both.from = "2005-01-01";
    both.to = "2005-12-31";
    TimeSearch(*db, "by installation and date range", both, searches);
    return 0;
}
