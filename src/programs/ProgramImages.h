#pragma once

#include "programs/Toka2700Image.h"
#include "programs/Toka4700Image.h"
#include "programs/Toka4700KlimaImage.h"

namespace kalvent {

class Context;

// The three program images of a plant, one per model. The program that edits or transfers programs
// owns one for its whole run; they keep a reference to the Context that must outlive them.
struct ProgramImages {
    explicit ProgramImages(Context& ctx) : toka4700(ctx), toka4700Klima(ctx), toka2700(ctx) {}

    Toka4700Image toka4700;            // Toka 4700
    Toka4700KlimaImage toka4700Klima;  // Toka 4700 Klima
    Toka2700Image toka2700;            // Toka 2700
};

}  // namespace kalvent
