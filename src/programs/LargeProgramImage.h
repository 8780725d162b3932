#pragma once

#include <array>
#include <cstdint>

#include "programs/ProgramFileFormat.h"
#include "programs/ProgramFileImage.h"
#include "programs/ProgramNames.h"
#include "programs/StepSlot.h"

namespace kalvent {

class Context;

struct ProgramDirectoryEntry {
    std::uint16_t stepCount = 1;
    std::uint16_t firstOrderIndex = 0;
    std::uint16_t reserved1 = 0;  // the controller's; initialised to 0, otherwise carried
    std::uint16_t reserved2 = 0;
    bool operator==(const ProgramDirectoryEntry&) const = default;
};

// The program memory of a Toka 4700 or 4700 Klima: 2025 step slots shared by 100 programs through
// an order table. Owned by the user-interface thread (the editor page and the transfer dialog);
// copies to and from an installation record take Context::blockLock because the channel of that
// installation moves the record's program areas block by block.
//
// A file or a controller may deliver an image that breaks the layout's invariants (slot numbers
// beyond the table, a program of 0 or 200 steps). Every operation stays inside the arrays for
// such an image: an unreachable step reads as invalid and is not written.
class LargeProgramImage : public ProgramFileImage {
  public:
    static constexpr std::uint16_t kUnusedOrder = 0x55AA;

    explicit LargeProgramImage(Context& ctx);

    std::array<ProgramDirectoryEntry, kPrograms> directory{};
    std::array<std::uint16_t, kLargeSlots> orderTable{};
    ProgramNames names;
    std::array<StepSlot, kLargeSlots> stepSlots{};
    std::uint8_t currentProgram = 1;  // 1..99; program 0 is carried, never edited
    std::uint8_t currentStep = 1;     // 1-based within currentProgram
    StepSlot stepBuffer;

    // Step operations on currentProgram / currentStep.
    // Copies the step into stepBuffer; true when its check bytes are wrong (the buffer then
    // holds an empty step of the program).
    bool LoadStep();
    // Normalises stepBuffer (function, contradictory mode bits), sets owner and check bytes and
    // writes it into the current step's slot.
    void StoreStep();
    // New step after the current one, filled from stepBuffer, made current. True when refused
    // (99 steps in the program or the memory full).
    bool InsertStep();
    // A program keeps at least one step; deleting step 1 keeps its slot and frees step 2's.
    void DeleteStep();
    // Removes every step but the first.
    void ClearProgram();
    // A fresh image: 100 programs of one empty step, every name "***".
    void Initialise();

    int StepCount(int program) const { return directory[static_cast<std::size_t>(program)].stepCount; }
    bool MemoryFull() const { return orderTable[kLargeSlots - 1] != kUnusedOrder; }

    // Copies between the image and the program areas of installation record i (0..23).
    void ExportToInstallation(int installation);
    void ImportFromInstallation(int installation);

  protected:
    // Makes the step number current and stores stepBuffer as that step; a number outside the
    // current program stores nothing (false).
    bool StoreAsStep(int step);

  private:
    void Walk(ProgramFileWriter& file) const override;
    void Walk(ProgramFileReader& file) override;

    // Order-table index and slot number of step s of program p, or -1 when out of the arrays.
    int OrderIndex(int program, int step) const;
    int SlotNumber(int program, int step) const;
    bool StepInProgram() const;
};

}  // namespace kalvent
