#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kalvent::test {

// A batch protocol as the recorder writes it, made up for tests and benchmarks: the head, then
// one data line per minute with the core at coreBase + minute % 10 (so the highest core is
// coreBase + 9 from ten minutes on).
struct MadeProtocol {
    int installation = 3;
    int counter = 1;
    int year = 2026, month = 12, day = 12, hour = 10, minute = 15, second = 0;
    int program = 7;
    std::string name = "Kochschinken";  // ISO 8859-1
    long long batch = 4711;
    long long product = 815;
    int minutes = 30;
    int coreBase = 60;

    // "LOGS/E3/E3_121226_101500.XLS"
    std::string File() const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "LOGS/E%d/E%d_%02d%02d%02d_%02d%02d%02d.XLS", installation,
                      installation, day, month, year % 100, hour, minute, second);
        return buf;
    }

    // The lines without their line ends.
    std::vector<std::string> Lines() const {
        char buf[300];
        std::vector<std::string> lines{"Anlage\t\tCharge\tDatum\tZeit\tProgramm\tBezeichnung"};
        std::snprintf(buf, sizeof buf, "%d\tRauchanlage %d\t%d\t%02d.%02d.%04d\t%02d:%02d:%02d\t%d\t",
                      installation, installation, counter, day, month, year, hour, minute, second, program);
        lines.push_back(buf + name);
        lines.push_back("Batch: " + std::to_string(batch) + "\tProd.: " + std::to_string(product));
        lines.push_back("");
        lines.push_back(
            "Minute\tSchritt\tKa-Ist\tKa-Soll\tFe-Ist\tFe-Soll\tKe-Ist\tKe-Soll\tDelta-T\tDT/"
            "FW\tRE1-Ist\tRE2-Ist\t"
            "Kat-Ist\tFort.\tStd/Min\tFunktion");
        for (int m = 1; m <= minutes; ++m) {
            std::snprintf(
                buf, sizeof buf,
                "%6d\t%d\t80\t85\t66\t70\t%d\t72\t0\tOhne            \t156\t0\t235\t+Kerntemperatur "
                "\t%3d:%02d\tKochen",
                m, 1 + m / 60, coreBase + m % 10, m / 60, m % 60);
            lines.push_back(buf);
        }
        return lines;
    }

    // Writes the file below the data root with CR LF line ends.
    void Write(const std::filesystem::path& dataRoot) const {
        const std::filesystem::path path = dataRoot / File();
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : Lines())
            out << line << "\r\n";
    }
};

}  // namespace kalvent::test
