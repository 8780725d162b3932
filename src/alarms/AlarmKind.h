#pragma once

namespace kalvent {

enum class AlarmKind {
    ChamberDeviation,  // the chamber away from its set-point while a program runs
    CoreTarget,        // the core not at its target within a time of the program start
    BatchVerdict,      // a closed batch judged "not met"
    Silence,           // no answer while the last status showed a running program
    Input,             // a digital input of the controller active
    RecordAtRisk,      // a protocol, the journal or the database cannot keep up
};

}  // namespace kalvent
