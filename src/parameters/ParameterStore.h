#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "link/DispatchParameterRequest.h"
#include "link/LinkEvents.h"
#include "link/ParameterLayout.h"
#include "parameters/ParameterDefinitions.h"
#include "plant/Context.h"

namespace kalvent {

enum class ParameterFile { Parameters, Relays };  // MParameter.dat, RParameter.dat

using InstallationBlock = std::array<std::uint8_t, kInstallationSetSize>;
using CalibrationBlock = std::array<std::int16_t, kCalibrationSetSize / 2>;
using RelayBlock = std::array<std::uint8_t, kRelaySetSize>;

// The PC-side parameter sets of all 24 installations. It is a view over the two blocks the
// context loaded at start (Context::parameterBlock, Context::relayParameterBlock), which are
// kept in file layout so that the link can store answers straight into them. Every whole-block
// copy takes Context::blockLock; the functions here take it themselves, so callers must not
// hold it. The model is always the caller's (a page converts with its own model's tables even
// for an installation of another kind); the sub-type is that of the installation's kind.
class ParameterStore {
  public:
    explicit ParameterStore(Context& ctx, LinkEvents* events = nullptr);

    // Consistent copies of one installation's blocks, and whole-block replacement.
    InstallationBlock Installation(int i) const;
    CalibrationBlock Calibration(int i) const;
    RelayBlock Relay(int i) const;
    void SetInstallation(int i, const InstallationBlock& block);
    void SetCalibration(int i, const CalibrationBlock& block);
    void SetRelay(int i, const RelayBlock& block);

    // The stored value of row k of an installation (u8) or calibration (s16) set.
    std::int32_t Value(int i, ParameterSet set, int row) const;
    bool RelayOn(int i, int function, int relay) const;
    void ToggleRelay(int i, int function, int relay);

    // Reads or writes the whole file (all installations). Errors are reported through the
    // context's operator (ErrorText::ParameterFileUnreadable / ParameterFileUnwritable); on
    // failure the store keeps its content.
    bool LoadFile(ParameterFile file);
    bool SaveFile(ParameterFile file);

    // Copies the defaults of the installation's sub-type; the network address of the
    // installation set becomes the installation's controllerAddress.
    void Initialise(int i, ModelFamily model, ParameterSet set);

    // "Store values from texts" of the installation or calibration page: one text per shown row
    // (missing texts count as 0); the network-address row takes controllerAddress, the check
    // pair is recomputed.
    void StoreValues(int i, ModelFamily model, ParameterSet set, std::span<const std::string> texts);

    // Copies the set into the model's image of the installation record (the relay table with its
    // pair) and sets the write bit; the read request only sets the read bit.
    void RequestWrite(int i, ModelFamily model, ParameterSet set);
    void RequestRead(int i, ParameterSet set);

    // A checked answer with one of the twelve parameter commands: payload into the image and the
    // store, then ParameterSetArrived. Returns false, storing nothing, for any other command and
    // for a payload shorter than the set (the PC's copy is kept rather than zero-filled).
    bool AcceptAnswer(int i, std::uint8_t command, std::span<const std::uint8_t> payload);

    // The sum pair over the first n elements, in the element width with wrap-around.
    static std::pair<std::uint8_t, std::uint8_t> BytePair(std::span<const std::uint8_t> values);
    static std::pair<std::int16_t, std::int16_t> WordPair(std::span<const std::int16_t> values);

    // The relay bytes that travel for the model: 80 bytes, or for the Toka 2700 the bytes 5c and
    // 5c+1 of columns 0..9.
    static std::vector<std::uint8_t> RelayWireBytes(ModelFamily model, const RelayBlock& block);

  private:
    Context& ctx_;
    LinkEvents* events_;
};

// The request bit (request::k...) of a set and direction.
std::uint8_t WriteBit(ParameterSet set);
std::uint8_t ReadBit(ParameterSet set);

}  // namespace kalvent
