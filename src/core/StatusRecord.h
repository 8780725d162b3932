#pragma once

#include <array>
#include <cstdint>

namespace kalvent {

// The controller status carried by every answer (answer frame bytes 2..87), stored raw as
// received; consumers scale the values when they show or record them.
struct StatusRecord {
    std::uint8_t answerCommand = 0;               // 2
    std::uint8_t answerAddress = 0;               // 3
    std::uint16_t answerBlock = 0;                // 4
    std::uint8_t byte6 = 0;                       // 6, not evaluated
    std::uint8_t controllerVariant = 0;           // 7: 5 = Toka 2700; 2 and 6 keep program names
    std::uint8_t programNumber = 0;               // 8
    std::uint8_t stepNumber = 0;                  // 9
    std::uint8_t stepFunction = 0;                // 10
    std::uint8_t deltaT = 0;                      // 11
    std::uint8_t advanceFlags = 0;                // 12: bits 0..3 advance condition, 4..5 Delta-T/F mode
    std::uint8_t stepFlags = 0;                   // 13: bit 0 interval shower
    std::uint8_t stepSeconds = 0;                 // 14
    std::uint8_t stepMinutes = 0;                 // 15
    std::uint8_t stepHours = 0;                   // 16
    std::uint8_t waitSeconds = 0;                 // 17
    std::uint8_t waitMinutes = 0;                 // 18
    std::uint8_t waitHours = 0;                   // 19
    std::uint8_t byte20 = 0;                      // 20, not evaluated
    std::uint8_t programState = 0;                // 21: 3 running, 0 or 9 ended
    std::array<std::uint8_t, 3> bytes22{};        // 22..24, not evaluated
    std::uint8_t operatingMode = 0;               // 25
    std::uint8_t byte26 = 0;                      // 26, not evaluated
    std::array<std::uint8_t, 5> relayOutputs{};   // 28..32: output k = bit k%8 of byte k/8
    std::array<std::uint8_t, 2> digitalInputs{};  // 33..34
    std::array<std::int16_t, 8> analogValue{};    // 38 + 2k
    std::int16_t humidity = 0;                    // 54, tenths of a percent
    std::array<std::uint16_t, 8> adcRaw{};        // 56 + 2k
    std::int16_t chamberSetpoint = 0;             // 72, hundredths of a degree
    std::int16_t humiditySetpoint = 0;            // 74, tenths of a percent
    std::int16_t coreSetpoint = 0;                // 76, hundredths of a degree
    std::int32_t batchNumber = 0;                 // 80
    std::int32_t productNumber = 0;               // 84

    bool RelayOutput(int k) const { return (relayOutputs[k / 8] >> (k % 8)) & 1; }
    bool DigitalInput(int k) const { return (digitalInputs[k / 8] >> (k % 8)) & 1; }
};

}  // namespace kalvent
