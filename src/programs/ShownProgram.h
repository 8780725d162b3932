#pragma once

#include <array>
#include <string>
#include <vector>

namespace kalvent {

// A program exactly as an editor page shows it, for printing: the page's program number and name,
// its installation entry and program file name, and the eleven cells of every shown step row in the
// step text form. Printing reads nothing else, so a page prints what the operator sees.
struct ShownProgram {
    int model = 1;  // 1 Toka 4700, 2 Toka 4700 Klima, 3 Toka 2700
    std::u16string number;
    std::u16string name;
    std::u16string installation;
    std::u16string file;
    std::vector<std::array<std::u16string, 11>> rows;
};

}  // namespace kalvent
