#pragma once

#include "programs/CMod1.h"
#include "programs/CMod2.h"
#include "programs/CMod3.h"

namespace kalvent {

class Context;

// The three program images of a plant, one per model. The program that edits or transfers programs
// owns one for its whole run; they keep a reference to the Context that must outlive them.
struct ProgramImages {
    explicit ProgramImages(Context& ctx) : cmod1(ctx), cmod2(ctx), cmod3(ctx) {}

    CMod1 cmod1;  // Toka 4700
    CMod2 cmod2;  // Toka 4700 Klima
    CMod3 cmod3;  // Toka 2700
};

}  // namespace kalvent
