/*
 * Keeps the parameter sets of all installations in shared byte blocks and converts between them
 * and typed blocks, texts, files and controller requests. Installation and calibration sets share
 * one block; relay sets have their own. Access to either goes through the context's block lock.
 * Typed texts enter through StoreValues, which also writes a check pair behind the values.
 * RequestWrite copies a set into the installation's record and raises a request bit there, and
 * AcceptAnswer passes an arriving answer on to be stored.
 */
#include "parameters/ParameterStore.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "link/Frame.h"
#include "link/ParseAnswer.h"
#include "parameters/ParameterText.h"
#include "texts/ErrorTexts.h"

namespace kalvent {

namespace {

constexpr int kToka2700Columns = 10;

// Called before an offset is computed from the index, so a wrong installation throws instead of
// reaching into another one's bytes.
void CheckIndex(int i) {
    if (i < 0 || i >= kInstallations)
        throw std::out_of_range("installation index");
}

std::int16_t ReadWord(const std::uint8_t* p) {
    // Low byte first, whatever the host's own order: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives
    // -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | p[1] << 8));
}

void WriteWord(std::uint8_t* p, std::int16_t value) {
    // Going through the unsigned type keeps the bit pattern of negative values: -2 is 0xFFFE and
    // is stored as 0xFE, 0xFF.
    auto u = static_cast<std::uint16_t>(value);
    p[0] = static_cast<std::uint8_t>(u & 0xFF);
    p[1] = static_cast<std::uint8_t>(u >> 8);
}

}  // namespace

std::uint8_t WriteBit(ParameterSet set) {
    switch (set) {
        case ParameterSet::Installation:
            return request::kWriteInstallation;
        case ParameterSet::Calibration:
            return request::kWriteCalibration;
        case ParameterSet::Relay:
            return request::kWriteRelay;
    }
    // Reached only by a value outside the enumeration; 0 then sets no request bit.
    return 0;
}

std::uint8_t ReadBit(ParameterSet set) {
    switch (set) {
        case ParameterSet::Installation:
            return request::kReadInstallation;
        case ParameterSet::Calibration:
            return request::kReadCalibration;
        case ParameterSet::Relay:
            return request::kReadRelay;
    }
    return 0;
}

ParameterStore::ParameterStore(Context& ctx, LinkEvents* events) : ctx_(ctx), events_(events) {}

InstallationBlock ParameterStore::Installation(int i) const {
    CheckIndex(i);
    InstallationBlock out{};
    // The caller gets a copy made under the lock, so it can work on without holding it.
    std::lock_guard lock(ctx_.blockLock);
    std::memcpy(out.data(), ctx_.parameterBlock.data() + InstallationSetAt(i), out.size());
    return out;
}

CalibrationBlock ParameterStore::Calibration(int i) const {
    CheckIndex(i);
    CalibrationBlock out{};
    std::lock_guard lock(ctx_.blockLock);
    const std::uint8_t* p = ctx_.parameterBlock.data() + CalibrationSetAt(i);
    // Decoded word by word rather than copied, because the block holds bytes in a fixed order and
    // the result holds numbers in the host's order.
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = ReadWord(p + 2 * k);
    return out;
}

RelayBlock ParameterStore::Relay(int i) const {
    CheckIndex(i);
    RelayBlock out{};
    std::lock_guard lock(ctx_.blockLock);
    std::memcpy(out.data(), ctx_.relayParameterBlock.data() + RelaySetAt(i), out.size());
    return out;
}

void ParameterStore::SetInstallation(int i, const InstallationBlock& block) {
    CheckIndex(i);
    std::lock_guard lock(ctx_.blockLock);
    std::memcpy(ctx_.parameterBlock.data() + InstallationSetAt(i), block.data(), block.size());
}

void ParameterStore::SetCalibration(int i, const CalibrationBlock& block) {
    CheckIndex(i);
    std::lock_guard lock(ctx_.blockLock);
    std::uint8_t* p = ctx_.parameterBlock.data() + CalibrationSetAt(i);
    for (std::size_t k = 0; k < block.size(); ++k)
        WriteWord(p + 2 * k, block[k]);
}

void ParameterStore::SetRelay(int i, const RelayBlock& block) {
    CheckIndex(i);
    std::lock_guard lock(ctx_.blockLock);
    std::memcpy(ctx_.relayParameterBlock.data() + RelaySetAt(i), block.data(), block.size());
}

// Installation values are single unsigned bytes, 0 to 255; calibration values are signed words,
// two bytes per row. The relay set has no rows of this kind, so asking for it throws just as a row
// out of range does.
std::int32_t ParameterStore::Value(int i, ParameterSet set, int row) const {
    CheckIndex(i);
    std::lock_guard lock(ctx_.blockLock);
    if (set == ParameterSet::Installation && row >= 0 && row < static_cast<int>(kInstallationSetSize)) {
        return ctx_.parameterBlock[InstallationSetAt(i) + static_cast<std::size_t>(row)];
    }
    if (set == ParameterSet::Calibration && row >= 0 && row < static_cast<int>(kCalibrationSetSize / 2)) {
        return ReadWord(ctx_.parameterBlock.data() + CalibrationSetAt(i) + 2 * static_cast<std::size_t>(row));
    }
    throw std::out_of_range("parameter row");
}

bool ParameterStore::RelayOn(int i, int function, int relay) const {
    CheckIndex(i);
    std::lock_guard lock(ctx_.blockLock);
    // Function 1 with relay 9 is byte 5 * 1 + 1 = 6 of the set, bit 1.
    std::size_t at = RelaySetAt(i) + static_cast<std::size_t>(5 * function + relay / 8);
    return (ctx_.relayParameterBlock.at(at) >> (relay % 8)) & 1;
}

void ParameterStore::ToggleRelay(int i, int function, int relay) {
    CheckIndex(i);
    // 16 functions of five bytes make 80 bytes, and five bytes hold 40 relays. The last permitted
    // cell, function 15 with relay 39, is byte 79, bit 7.
    if (function < 0 || function >= 16 || relay < 0 || relay >= 40)
        throw std::out_of_range("relay cell");
    std::lock_guard lock(ctx_.blockLock);
    std::size_t at = RelaySetAt(i) + static_cast<std::size_t>(5 * function + relay / 8);
    // Exclusive-or flips this one bit and leaves the other seven relays of the byte alone.
    ctx_.relayParameterBlock[at] ^= static_cast<std::uint8_t>(1u << (relay % 8));
}

bool ParameterStore::LoadFile(ParameterFile file) {
    // Held during the whole load, since the file is read straight into the shared block.
    std::lock_guard lock(ctx_.blockLock);
    if (file == ParameterFile::Parameters) {
        return ctx_.BlockFiles().Load(ctx_.parameterBlock, ctx_.paths.ParameterFile(),
                                      ErrorText::ParameterFileUnreadable);
    }
    return ctx_.BlockFiles().Load(ctx_.relayParameterBlock, ctx_.paths.RelayParameterFile(),
                                  ErrorText::ParameterFileUnreadable);
}

bool ParameterStore::SaveFile(ParameterFile file) {
    if (file == ParameterFile::Parameters) {
        // The block is copied under the lock and written after its release, so a slow disk does
        // not hold up other users of the block, and the file still gets one consistent state.
        std::array<std::uint8_t, kParameterFileSize> copy;
        {
            std::lock_guard lock(ctx_.blockLock);
            copy = ctx_.parameterBlock;
        }
        return ctx_.BlockFiles().Save(copy, ctx_.paths.ParameterFile(), ErrorText::ParameterFileUnwritable);
    }
    std::array<std::uint8_t, kRelayParameterSize> copy;
    {
        std::lock_guard lock(ctx_.blockLock);
        copy = ctx_.relayParameterBlock;
    }
    return ctx_.BlockFiles().Save(copy, ctx_.paths.RelayParameterFile(), ErrorText::ParameterFileUnwritable);
}

void ParameterStore::Initialise(int i, ModelFamily model, ParameterSet set) {
    CheckIndex(i);
    // The sub-type selects among the defaults of the installation and relay sets; calibration
    // defaults depend on the model alone.
    int subType = SubTypeOfKind(ctx_.table.InstallationKind(i));
    std::lock_guard lock(ctx_.blockLock);
    switch (set) {
        case ParameterSet::Installation: {
            auto defaults = ParameterDefinitions::DefaultInstallation(model, subType);
            std::uint8_t* p = ctx_.parameterBlock.data() + InstallationSetAt(i);
            std::copy(defaults.begin(), defaults.end(), p);
            // Has to follow the copy, which would otherwise put the default back over this
            // installation's own controller address.
            p[ParameterDefinitions::NetworkAddressRow(model)] = ctx_.table.ControllerAddress(i);
            break;
        }
        case ParameterSet::Calibration: {
            auto defaults = ParameterDefinitions::DefaultCalibration(model);
            std::uint8_t* p = ctx_.parameterBlock.data() + CalibrationSetAt(i);
            for (std::size_t k = 0; k < defaults.size(); ++k)
                WriteWord(p + 2 * k, defaults[k]);
            break;
        }
        case ParameterSet::Relay: {
            auto defaults = ParameterDefinitions::DefaultRelay(model, subType);
            std::uint8_t* p = ctx_.relayParameterBlock.data() + RelaySetAt(i);
            if (model != ModelFamily::Toka2700) {
                std::copy(defaults.begin(), defaults.end(), p);
            } else {
                // The small family's defaults are packed two bytes to a column, while the block
                // keeps five. Column 3 therefore moves from bytes 6 and 7 to bytes 15 and 16; the
                // other three bytes of each column are left as they were.
                for (std::size_t c = 0; c < kToka2700Columns; ++c) {
                    p[5 * c] = defaults[2 * c];
                    p[5 * c + 1] = defaults[2 * c + 1];
                }
            }
            break;
        }
    }
}

// Turns one text per row into stored numbers and writes them with their check pair. All texts are
// converted before the lock is taken, so the block changes in one go and nobody holding the lock
// sees a half-written set.
void ParameterStore::StoreValues(int i, ModelFamily model, ParameterSet set,
                                 std::span<const std::string> texts) {
    CheckIndex(i);
    if (set == ParameterSet::Relay)
        throw std::invalid_argument("the relay table has no value texts");
    int rows = ParameterDefinitions::RowCount(model, set);
    int subType = SubTypeOfKind(ctx_.table.InstallationKind(i));
    std::vector<std::int32_t> values(static_cast<std::size_t>(rows), 0);
    for (int k = 0; k < rows; ++k) {
        auto definition = ParameterDefinitions::Definition(model, set, k, subType);
        auto at = static_cast<std::size_t>(k);
        // With fewer texts than rows, the remaining rows are converted from an empty text; surplus
        // texts are ignored.
        std::string_view text = at < texts.size() ? std::string_view(texts[at]) : std::string_view();
        values[static_cast<std::size_t>(k)] = StoredValue(text, definition);
    }
    std::lock_guard lock(ctx_.blockLock);
    if (set == ParameterSet::Installation) {
        // The address sits in the last row. It must be in place before the sum is taken, or the
        // pair would not match the stored bytes.
        values.back() = ctx_.table.ControllerAddress(i);  // the network address is never typed in
        std::uint8_t* p = ctx_.parameterBlock.data() + InstallationSetAt(i);
        for (int k = 0; k < rows; ++k)
            p[k] = static_cast<std::uint8_t>(values[static_cast<std::size_t>(k)]);
        // Summed over the value bytes only; the pair then takes the two places directly behind
        // them.
        auto [sum, negated] = BytePair({p, static_cast<std::size_t>(rows)});
        p[rows] = sum;
        p[rows + 1] = negated;
    } else {
        std::vector<std::int16_t> words(values.begin(), values.end());
        std::uint8_t* p = ctx_.parameterBlock.data() + CalibrationSetAt(i);
        for (std::size_t k = 0; k < words.size(); ++k)
            WriteWord(p + 2 * k, words[k]);
        auto [sum, negated] = WordPair(words);
        // Offsets count bytes and the pair counts words, so the sum lies at 2 * rows and its
        // negative two bytes further on.
        WriteWord(p + 2 * rows, sum);
        WriteWord(p + 2 * (rows + 1), negated);
    }
}

// The sum wraps at 256 and the second byte is its negative, so the two add up to 0 modulo 256.
// Values 200 and 100 make 300, stored as 44, with 212 beside it.
std::pair<std::uint8_t, std::uint8_t> ParameterStore::BytePair(std::span<const std::uint8_t> values) {
    std::uint8_t sum = 0;
    for (std::uint8_t v : values)
        sum = static_cast<std::uint8_t>(sum + v);
    return {sum, static_cast<std::uint8_t>(0u - sum)};
}

std::pair<std::int16_t, std::int16_t> ParameterStore::WordPair(std::span<const std::int16_t> values) {
    // Summed unsigned, where wrapping is well defined. 30000 + 10000 = 40000 becomes -25536 as a
    // signed word, and its partner is 25536.
    std::uint16_t sum = 0;
    for (std::int16_t v : values)
        sum = static_cast<std::uint16_t>(sum + static_cast<std::uint16_t>(v));
    return {static_cast<std::int16_t>(sum), static_cast<std::int16_t>(static_cast<std::uint16_t>(0u - sum))};
}

// Gives the relay bytes as they are sent. The small family takes only the first two bytes of each
// of its ten columns, relays 0 to 15, which makes 20 bytes; other models get the whole block
// unchanged. It reverses the spreading done in Initialise.
std::vector<std::uint8_t> ParameterStore::RelayWireBytes(ModelFamily model, const RelayBlock& block) {
    if (model != ModelFamily::Toka2700)
        return {block.begin(), block.end()};
    std::vector<std::uint8_t> out;
    for (std::size_t c = 0; c < kToka2700Columns; ++c) {
        out.push_back(block[5 * c]);
        out.push_back(block[5 * c + 1]);
    }
    return out;
}

void ParameterStore::RequestWrite(int i, ModelFamily model, ParameterSet set) {
    CheckIndex(i);
    bool small = model == ModelFamily::Toka2700;
    {
        // Covers both the reading of the block and the filling of the image, so the image cannot
        // mix two states of the set.
        std::lock_guard lock(ctx_.blockLock);
        auto& images = ctx_.Record(i).parameters;
        switch (set) {
            case ParameterSet::Installation: {
                // Copied as it stands in the block, with no check pair computed here; StoreValues
                // is what brings the pair up to date.
                const std::uint8_t* p = ctx_.parameterBlock.data() + InstallationSetAt(i);
                if (small) {
                    std::memcpy(images.installation2700.data(), p, images.installation2700.size());
                } else {
                    std::memcpy(images.installation4700.data(), p, images.installation4700.size());
                }
                break;
            }
            case ParameterSet::Calibration: {
                const std::uint8_t* p = ctx_.parameterBlock.data() + CalibrationSetAt(i);
                if (small) {
                    std::memcpy(images.calibration2700.data(), p, images.calibration2700.size());
                } else {
                    std::memcpy(images.calibration4700.data(), p, images.calibration4700.size());
                }
                break;
            }
            case ParameterSet::Relay: {
                RelayBlock block;
                std::memcpy(block.data(), ctx_.relayParameterBlock.data() + RelaySetAt(i), block.size());
                auto wire = RelayWireBytes(model, block);
                // The relay pair is made here because it covers the bytes sent, which depend on
                // the model. For the small family it follows the 20 bytes, at places 20 and 21.
                auto [sum, negated] = BytePair(wire);
                std::uint8_t* image = small ? images.relay2700.data() : images.relay4700.data();
                std::copy(wire.begin(), wire.end(), image);
                image[wire.size()] = sum;
                image[wire.size() + 1] = negated;
                break;
            }
        }
    }
    // Raised only after the image is complete, so whoever sees the bit finds the finished data.
    // The atomic or keeps requests for other sets that are still waiting.
    ctx_.Record(i).parameterRequest.fetch_or(WriteBit(set));
}

// Only marks the wish to read; the stored set stays as it is until an answer arrives.
void ParameterStore::RequestRead(int i, ParameterSet set) {
    CheckIndex(i);
    ctx_.Record(i).parameterRequest.fetch_or(ReadBit(set));
}

bool ParameterStore::AcceptAnswer(int i, std::uint8_t command, std::span<const std::uint8_t> payload) {
    CheckIndex(i);
    // The events pointer goes along as it was given to the constructor, and the result is returned
    // unchanged.
    return StoreParameterAnswer(ctx_, i, command, payload, events_);
}

}  // namespace kalvent
