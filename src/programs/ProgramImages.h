#pragma once

#include "programs/Toka2700Image.h"
#include "programs/Toka4700Image.h"
#include "programs/Toka4700KlimaImage.h"

namespace kalvent {

class Context;

// The three program images of a plant, one per model. The program that edits or transfers programs
// owns one for its whole run; they keep a reference to the Context that must outlive them.
struct ProgramImages {
    explicit ProgramImages(Context& ctx) : cmod1(ctx), cmod2(ctx), cmod3(ctx) {}

    Toka4700Image cmod1;       // Toka 4700
    Toka4700KlimaImage cmod2;  // Toka 4700 Klima
    Toka2700Image cmod3;       // Toka 2700
};

}  // namespace kalvent
