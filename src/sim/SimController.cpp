/*
 * Simulates one controller: its memory, its climate and the program it runs. Answer decodes a
 * request, reads or changes memory_, and replies with the current Status followed by any requested
 * data. StartProgram loads the steps and enters the first through StartStep; Advance then
 * alternates Physics, which moves temperatures and humidity, with Sequence, which times the step
 * and enters the next one or ends the program. Status reads the state these calls leave behind.
 * Nothing here takes a lock, so calls on one object must not overlap.
 */
#include "sim/SimController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ControllerProtocol.h"
#include "link/Frame.h"
#include "parameters/ParameterDefinitions.h"

namespace kalvent {

namespace {

// Time constants of the simulated chamber, in program seconds.
constexpr double kChamberTau = 240;
// With a steady chamber the core covers about 63 percent of the remaining difference in this time,
// so it lags well behind the chamber.
constexpr double kCoreTau = 900;
constexpr double kHumidityTau = 120;
constexpr double kAmbient = 20;
constexpr double kIdleHumidity = 50;
// A time-driven step waits until the chamber is this close to its set-point, but not longer than
// the limit, so that a program never stalls.
constexpr double kWaitBand = 5;
constexpr double kWaitLimit = 30 * 60;
// A step that advances on a temperature ends after this at the latest.
constexpr double kTemperatureStepLimit = 4 * 3600;

// The clamp keeps the scaled value inside 16 bits: 320 degrees become 32000, just below the limit
// of 32767. Rounding is to the nearest, so 12.346 gives 1235.
std::int16_t Hundredths(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -320.0, 320.0) * 100));
}
std::int16_t Tenths(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -3200.0, 3200.0) * 10));
}

// Appends two check bytes: the sum modulo 256 and its negative, which together add up to zero. A
// sum of 0x1F0 is stored as 0xF0 followed by 0x10. The image needs room for values + 2 bytes, and
// a later change to the values makes the check bytes stale.
void FillChecked(std::span<std::uint8_t> image, std::size_t values) {
    std::uint8_t sum = 0;
    for (std::size_t k = 0; k < values; ++k)
        sum = static_cast<std::uint8_t>(sum + image[k]);
    image[values] = sum;
    image[values + 1] = static_cast<std::uint8_t>(0 - sum);
}

// The same scheme in 16-bit words, modulo 65536. For 30 words the sum goes to byte 60 and its
// negative to byte 62, so the image needs 64 bytes.
void FillCheckedWords(std::span<std::uint8_t> image, std::size_t words) {
    std::uint16_t sum = 0;
    for (std::size_t k = 0; k < words; ++k) {
        sum = static_cast<std::uint16_t>(sum + ReadU16(image, 2 * k));
    }
    WriteU16(image, 2 * words, sum);
    WriteU16(image, 2 * words + 2, static_cast<std::uint16_t>(0 - sum));
}

// Whether a controller of the family knows the command: the 0x1x/0x2x codes belong to the 4700
// family, the 0x3x/0x4x codes to the Toka 2700.
bool KnownTo(const CommandInfo& info, bool toka2700) {
    switch (info.kind) {
        case CommandKind::Poll:
            return true;
        case CommandKind::ParameterWrite:
        case CommandKind::ParameterRead:
            return info.toka2700 == toka2700;
        case CommandKind::BlockWrite:
        case CommandKind::BlockRead:
            return (info.area == ProgramArea::Headers2700 || info.area == ProgramArea::Steps2700) == toka2700;
    }
    return false;
}

// Fractions of a second are dropped: 3725.9 seconds become 5 s, 2 min and 1 h. Hours stop at 255
// instead of wrapping to 0.
void SplitTime(double seconds, std::uint8_t& s, std::uint8_t& m, std::uint8_t& h) {
    long total = static_cast<long>(seconds);
    s = static_cast<std::uint8_t>(total % 60);
    m = static_cast<std::uint8_t>((total / 60) % 60);
    h = static_cast<std::uint8_t>(std::min(total / 3600, 255L));
}

}  // namespace

// StartProgram raises the batch number before the program runs, so installation 3 without a given
// batch starts from 3000 and its first program is batch 3001.
SimController::SimController(const ControllerDef& def)
    : def_(def),
      chamber_(def.chamber),
      core_(def.core),
      humidity_(def.humidity),
      manualMode_(def.operatingMode),
      batch_(def.batch != 0 ? def.batch : def.installation * 1000) {
    InitialiseProgramMemory(memory_, def.model);
    SetDefaultParameters();
}

std::uint8_t SimController::Address() const {
    int i = def_.Index();
    return static_cast<std::uint8_t>(def_.reach == SimReach::Gateway ? ArcnetAddress(i) : DirectOctet(i));
}

void SimController::SetDefaultParameters() {
    // Relay table: in step function f relay f is on, and the circulation fan (the last relay)
    // runs in every function but 0, so the input/output pages always show something moving.
    for (int f = 0; f < 16; ++f) {
        // Each function has five bytes, one bit per relay: function 10 sets bit 2 of byte 5 * 10 +
        // 1 = 51. The top bit of the fifth byte is the fan.
        memory_.relay4700[static_cast<std::size_t>(5 * f + f / 8)] |= static_cast<std::uint8_t>(1 << (f % 8));
        if (f > 0)
            memory_.relay4700[static_cast<std::size_t>(5 * f + 4)] |= 0x80;
    }
    // The table fills 16 * 5 = 80 bytes, and the check bytes follow at 80 and 81 once all relay
    // bits are set.
    FillChecked(memory_.relay4700, 80);
    for (int f = 0; f < 10; ++f) {
        // Here a function has two bytes: function 9 sets bit 1 of byte 19, and with the fan bit
        // that byte becomes 0x82.
        memory_.relay2700[static_cast<std::size_t>(2 * f + f / 8)] |= static_cast<std::uint8_t>(1 << (f % 8));
        if (f > 0)
            memory_.relay2700[static_cast<std::size_t>(2 * f + 1)] |= 0x80;
    }
    FillChecked(memory_.relay2700, 20);
    // The installation and calibration sets come as from the factory: the model's defaults of
    // sub-type 0, so that a parameter page fetching them shows real values.
    const ModelFamily family = def_.model == SimModel::Toka2700        ? ModelFamily::Toka2700
                               : def_.model == SimModel::Toka4700Klima ? ModelFamily::Toka4700Klima
                                                                       : ModelFamily::Toka4700;
    const auto installation = ParameterDefinitions::DefaultInstallation(family, 0);
    const auto calibration = ParameterDefinitions::DefaultCalibration(family);
    // Both families' images are filled from this model's defaults, though Answer serves only those
    // of its own family. The minimum guards against a default set shorter than the image.
    std::copy_n(installation.begin(), std::min<std::size_t>(48, installation.size()),
                memory_.installation4700.begin());
    std::copy_n(installation.begin(), std::min<std::size_t>(20, installation.size()),
                memory_.installation2700.begin());
    for (std::size_t k = 0; k < 30 && k < calibration.size(); ++k)
        WriteU16(memory_.calibration4700, 2 * k, static_cast<std::uint16_t>(calibration[k]));
    for (std::size_t k = 0; k < 14 && k < calibration.size(); ++k)
        WriteU16(memory_.calibration2700, 2 * k, static_cast<std::uint16_t>(calibration[k]));
    // The last value of the set is the controller's own address. It has to be in place before
    // FillChecked, or the sum would not cover it.
    memory_.installation4700[47] = Address();
    FillChecked(memory_.installation4700, 48);
    memory_.installation2700[19] = Address();
    FillChecked(memory_.installation2700, 20);
    FillCheckedWords(memory_.calibration4700, 30);
    FillCheckedWords(memory_.calibration2700, 14);
}

// Returns a view into memory_, not a copy, so what Answer writes through it is stored at once. An
// unknown code or one without a parameter set gives an empty span.
std::span<std::uint8_t> SimController::ParameterImage(std::uint8_t code) {
    const CommandInfo* info = FindCommand(code);
    if (info == nullptr)
        return {};
    switch (info->set) {
        case ParameterSet::Installation:
            return info->toka2700 ? std::span<std::uint8_t>(memory_.installation2700)
                                  : std::span<std::uint8_t>(memory_.installation4700);
        case ParameterSet::Calibration:
            return info->toka2700 ? std::span<std::uint8_t>(memory_.calibration2700)
                                  : std::span<std::uint8_t>(memory_.calibration4700);
        case ParameterSet::Relay:
            return info->toka2700 ? std::span<std::uint8_t>(memory_.relay2700)
                                  : std::span<std::uint8_t>(memory_.relay4700);
    }
    return {};
}

// Returns false, with answer untouched, for a request that is too short or lacks the head; all
// others get an answer. A code that FindCommand does not know passes both branches below and is
// echoed with the status alone.
bool SimController::Answer(std::span<const std::uint8_t> request, std::vector<std::uint8_t>& answer) {
    if (request.size() < static_cast<std::size_t>(frame::kRequestPayloadOffset) || !HasHead(request))
        return false;
    RequestHeader header = ReadRequestHeader(request);
    std::span<const std::uint8_t> payload = request.subspan(frame::kRequestPayloadOffset);

    std::uint8_t answerCommand = header.command;
    std::span<const std::uint8_t> answerPayload;
    const CommandInfo* info = FindCommand(header.command);
    bool ownFamily = info != nullptr && KnownTo(*info, def_.Toka2700());
    if (info != nullptr && !ownFamily) {
        // A command of the other model family: the controller does not know it and reports only
        // its status, under a code for which the PC stores nothing.
        answerCommand = cmd::kStatusPoll;
    } else if (info != nullptr) {
        switch (info->kind) {
            case CommandKind::Poll:
                break;
            case CommandKind::ParameterWrite:
            case CommandKind::ParameterRead: {
                std::span<std::uint8_t> image = ParameterImage(header.command);
                if (info->kind == CommandKind::ParameterWrite) {
                    if (payload.size() < image.size()) {
                        answerCommand = cmd::kStatusPoll;  // a short write is not taken
                        break;
                    }
                    // Exactly the image's size is taken, check bytes included, and surplus payload
                    // is ignored. The size test above keeps the copy from reading past the
                    // request.
                    std::copy_n(payload.begin(), image.size(), image.begin());
                }
                // A write is answered with the set as stored, exactly like a read.
                answerPayload = image;
                break;
            }
            case CommandKind::BlockWrite:
            case CommandKind::BlockRead: {
                AreaLayout layout = LayoutOf(info->area);
                std::span<std::uint8_t> area;
                switch (info->area) {
                    case ProgramArea::Headers4700:
                        area = memory_.headers4700;
                        break;
                    case ProgramArea::StepOrder4700:
                        area = memory_.order4700;
                        break;
                    case ProgramArea::StepSlots4700:
                        area = memory_.slots4700;
                        break;
                    case ProgramArea::Names4700:
                        area = memory_.names4700;
                        break;
                    case ProgramArea::Headers2700:
                        area = memory_.headers2700;
                        break;
                    case ProgramArea::Steps2700:
                        area = memory_.steps2700;
                        break;
                }
                std::size_t size = static_cast<std::size_t>(layout.wireBlockSize);
                if (header.block >= layout.blockCount) {
                    answerCommand = cmd::kStatusPoll;  // no such block: nothing for the PC to store
                    break;
                }
                // The block number was checked first because subspan does no range check of its
                // own. With blocks of 64 bytes, for example, block 3 would start at byte 192.
                std::span<std::uint8_t> block = area.subspan(header.block * size, size);
                if (info->kind == CommandKind::BlockWrite) {
                    if (payload.size() < size) {
                        answerCommand = cmd::kStatusPoll;
                        break;
                    }
                    std::copy_n(payload.begin(), size, block.begin());
                } else {
                    // Only a read returns the block. A block write is confirmed by the echoed
                    // command and block number without data, unlike a parameter write.
                    answerPayload = block;
                }
                break;
            }
        }
    }

    // answerPayload looks into memory_ and not into answer, so resizing answer leaves it valid.
    // Without a payload the answer is just the status part.
    answer.assign(static_cast<std::size_t>(frame::kAnswerPayloadOffset) + answerPayload.size(), 0);
    StatusRecord status = Status();
    status.answerCommand = answerCommand;
    status.answerAddress = header.address;
    status.answerBlock = header.block;
    EncodeStatus(status, answer);
    // Head and payload are written after EncodeStatus, so they stand whatever it put in those
    // places.
    answer[0] = frame::kHead0;
    answer[1] = frame::kHead1;
    std::copy(answerPayload.begin(), answerPayload.end(), answer.begin() + frame::kAnswerPayloadOffset);
    return true;
}

bool SimController::StartProgram(int program, std::string& error) {
    if (program < 0 || program >= kSimPrograms) {
        error = "program must be 0..99";
        return false;
    }
    if (running_) {
        error = "program " + std::to_string(program_) + " is running";
        return false;
    }
    // The program memory is read here and not again during the run, so blocks written meanwhile
    // take effect at the next start.
    steps_ = def_.Toka2700() ? ReadProgram2700(memory_, program)
                             : ReadProgram4700(memory_, program, def_.model == SimModel::Toka4700Klima);
    // An empty program is replaced by the demo program, since StartStep and Physics index steps_
    // without checking for an empty list.
    if (steps_.empty())
        steps_ = DemoProgram(def_.model);
    program_ = program;
    running_ = true;
    programState_ = 3;
    // Counted after the checks above, so a refused start uses up no batch number.
    ++batch_;
    stepIndex_ = 0;
    StartStep();
    return true;
}

// Steps, step index and times are kept, so Status goes on reporting the step at which the program
// stopped. Without a running program the call changes nothing.
void SimController::StopProgram() {
    if (!running_)
        return;
    running_ = false;
    programState_ = 9;
}

// Clears both clocks and decides whether the step must wait for the chamber first. With the
// chamber at 20 degrees, a timed step at 70 waits, while one at 24 is within the band and starts
// timing at once. A set-point of 0 or less causes no wait.
void SimController::StartStep() {
    stepElapsed_ = 0;
    waitElapsed_ = 0;
    const SimStep& step = steps_[stepIndex_];
    waiting_ =
        !step.AdvancesOnTemperature() && step.chamber > 0 && std::abs(chamber_ - step.chamber) > kWaitBand;
}

// Bit 0x01 selects the core instead of the chamber, bit 0x08 a falling instead of a rising
// temperature. The margin of 0.05 is needed because Physics approaches a target ever more slowly:
// for a rise to 70 degrees, 69.95 is enough.
bool SimController::AdvanceConditionMet(const SimStep& step) const {
    bool falling = (step.advance & 0x08) != 0;
    double value = (step.advance & 0x01) ? core_ : chamber_;
    double target = (step.advance & 0x01) ? step.core : step.chamber;
    return falling ? value <= target + 0.05 : value >= target - 0.05;
}

// Cuts the time into slices of at most one second, 2.5 s into 1, 1 and 0.5, so that one long call
// can pass through several steps. Physics goes first, so Sequence judges the new temperatures.
void SimController::Advance(double programSeconds) {
    while (programSeconds > 0) {
        double dt = std::min(programSeconds, 1.0);
        Physics(dt);
        if (running_)
            Sequence(dt);
        programSeconds -= dt;
    }
}

void SimController::Physics(double dt) {
    double chamberTarget = kAmbient;
    double humidityTarget = kIdleHumidity;
    if (running_) {
        const SimStep& step = steps_[stepIndex_];
        chamberTarget = step.chamber;
        if (step.humidity > 0)
            humidityTarget = step.humidity;
        // A core-advance step needs the chamber above the core target to ever get there.
        if ((step.advance & 0x09) == 0x01)
            chamberTarget = std::max<double>(chamberTarget, step.core + 5);
    }
    // This form of exponential decay stays stable for any dt. From 20 towards 70 degrees, the
    // first second adds about 50 * 0.0042 = 0.21 degrees. The core then follows the chamber value
    // just computed.
    chamber_ += (chamberTarget - chamber_) * (1 - std::exp(-dt / kChamberTau));
    core_ += (chamber_ - core_) * (1 - std::exp(-dt / kCoreTau));
    humidity_ += (humidityTarget - humidity_) * (1 - std::exp(-dt / kHumidityTau));
}

void SimController::Sequence(double dt) {
    const SimStep& step = steps_[stepIndex_];
    bool done = false;
    if (waiting_) {
        // Step time stands still during the wait, and the slice that ends the wait is not counted
        // as step time either.
        waitElapsed_ += dt;
        if (std::abs(chamber_ - step.chamber) <= kWaitBand || waitElapsed_ >= kWaitLimit)
            waiting_ = false;
    } else {
        stepElapsed_ += dt;
        done = step.AdvancesOnTemperature()
                   ? AdvanceConditionMet(step) || stepElapsed_ >= kTemperatureStepLimit
                   : stepElapsed_ >= step.seconds;
    }
    if (!done)
        return;
    // On the last step the index stays where it is, so Status can still use it after the end.
    // StartStep clears the clocks, so time beyond a step's end is not carried over.
    if (stepIndex_ + 1 < steps_.size()) {
        ++stepIndex_;
        StartStep();
    } else {
        running_ = false;
        programState_ = 9;
    }
}

StatusRecord SimController::Status() const {
    StatusRecord s;
    s.controllerVariant = def_.variant;
    s.programState = programState_;
    s.operatingMode = running_ ? mode::kAutomatic : manualMode_;
    s.batchNumber = batch_;
    // A state other than 0 means that StartProgram has filled steps_, which makes the index valid.
    // This holds after the program has ended too, so the last step remains visible.
    if (programState_ != 0) {
        const SimStep& step = steps_[stepIndex_];
        s.programNumber = static_cast<std::uint8_t>(program_);
        s.productNumber = def_.product != 0 ? def_.product : program_;
        s.stepNumber = static_cast<std::uint8_t>(stepIndex_ + 1);
        s.stepFunction = step.function;
        s.deltaT = step.deltaT;
        s.advanceFlags = static_cast<std::uint8_t>(step.advance | step.deltaMode);
        s.stepFlags = step.showerFlags;
        SplitTime(stepElapsed_, s.stepSeconds, s.stepMinutes, s.stepHours);
        SplitTime(waitElapsed_, s.waitSeconds, s.waitMinutes, s.waitHours);
    }
    // Set-points and relay outputs are filled in only during a run; otherwise they keep the
    // defaults of StatusRecord.
    if (running_) {
        const SimStep& step = steps_[stepIndex_];
        s.chamberSetpoint = Hundredths(step.chamber);
        s.coreSetpoint = Hundredths(step.core);
        s.humiditySetpoint = Tenths(step.humidity);
        // The relay table column of the step function drives the outputs.
        if (def_.Toka2700()) {
            // Function 3 reads bytes 6 and 7 here, or bytes 15 to 19 in the 4700 table. The
            // function must be below 10 or 16 respectively, because the check bytes follow the
            // last column.
            s.relayOutputs[0] = memory_.relay2700[2u * step.function];
            s.relayOutputs[1] = memory_.relay2700[2u * step.function + 1];
        } else {
            for (std::size_t k = 0; k < 5; ++k)
                s.relayOutputs[k] = memory_.relay4700[5u * step.function + k];
        }
    }
    // Bit 0 is always set, so a waiting program gives 0x07. running_ is tested along with waiting_
    // because StopProgram leaves waiting_ as it was.
    s.digitalInputs[0] =
        static_cast<std::uint8_t>(0x01 | (running_ ? 0x02 : 0) | (waiting_ && running_ ? 0x04 : 0));
    // At 100 percent humidity this equals the chamber temperature, and each 8 percent less lowers
    // it by one degree: 20 degrees at 50 percent give 13.75.
    double wet = chamber_ - (100 - humidity_) / 8;
    // The scales differ by position: the first three values are hundredths, the fifth to seventh
    // tenths, and two are constant. A chamber at 20 degrees gives 2000 first and 1600 in the
    // seventh place.
    s.analogValue = {Hundredths(chamber_),  Hundredths(wet),       Hundredths(core_),          16250,
                     Tenths(chamber_ + 15), Tenths(chamber_ + 12), Tenths(chamber_ * 3 + 100), 1625};
    s.humidity = Tenths(humidity_);
    for (std::size_t k = 0; k < s.adcRaw.size(); ++k) {
        // Derived from the analog values so that the two always agree: 2000 becomes 2048 + 125 =
        // 2173. The clamp holds the result within 12 bits.
        s.adcRaw[k] = static_cast<std::uint16_t>(std::clamp(2048 + s.analogValue[k] / 16, 0, 4095));
    }
    return s;
}

}  // namespace kalvent
