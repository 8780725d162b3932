#pragma once

namespace kalvent {

struct ProgramImages;

// What the three program editor pages share: the program images they edit and one
// program-modified flag. The flag is one for all three because leaving any page saves the page
// of the sheet shown, whichever model's image was changed. User-interface thread only.
struct ProgramDesk {
    explicit ProgramDesk(ProgramImages& programImages) : images(programImages) {}

    ProgramImages& images;
    int programModified = 0;
};

}  // namespace kalvent
