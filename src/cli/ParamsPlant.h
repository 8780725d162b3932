#pragma once

#include <string>

#include "core/StderrOperator.h"
#include "parameters/ParameterDefinitions.h"
#include "parameters/ParameterStore.h"
#include "plant/Context.h"

namespace kalvent::cli {

// The plant as the params commands see it: the data root's installation table, language file
// and parameter files, loaded the way the program loads them at start, but without creating
// anything.
struct ParamsPlant {
    explicit ParamsPlant(const RuntimeSettings& settings)
        : ctx(settings, op, clock), defs(ctx.texts), store(ctx) {}

    // Reads the language file (if present), SysParameter.dat (required) and both parameter
    // files (a missing one leaves its part of the store zero). False with a message on failure.
    bool Open(std::string& error);

    // Installation number 1..24 that must be configured; sets index, model and sub-type.
    bool Select(int number, std::string& error);

    StderrOperator op;
    SystemClock clock;
    Context ctx;
    ParameterDefinitions defs;
    ParameterStore store;

    int index = 0;
    ModelFamily model = ModelFamily::Toka4700;
    int subType = 0;
};

const char* ModelName(ModelFamily model);

}  // namespace kalvent::cli
