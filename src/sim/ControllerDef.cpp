/*
 * Maps a simulator model to the variant it reports by default and to its short name; the returns
 * after the switches only catch a value outside the enumeration.
 */
#include "sim/ControllerDef.h"

#include "core/ControllerProtocol.h"

namespace kalvent {

std::uint8_t DefaultVariant(SimModel model) {
    switch (model) {
        case SimModel::Toka4700:
            return 1;
        case SimModel::Toka4700Klima:
            return 6;
        case SimModel::Toka2700:
            return kVariantToka2700;
    }
    return 1;
}

const char* ModelName(SimModel model) {
    switch (model) {
        case SimModel::Toka4700:
            return "4700";
        case SimModel::Toka4700Klima:
            return "4700klima";
        case SimModel::Toka2700:
            return "2700";
    }
    return "?";
}

}  // namespace kalvent
