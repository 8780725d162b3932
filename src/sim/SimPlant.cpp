/*
 * Runs simulated controllers behind UDP sockets and lets their programs advance with scaled real
 * time. Start() opens the channels and launches a receiving thread for each, plus a clock thread.
 * A receiver brings program time up to date, then passes the datagram through addressing, the
 * fault settings and the controller; the answer goes out at once or waits in a queue that the
 * clock thread empties. One mutex guards the units, the queue, the log and the clock state, and
 * Stop() joins the threads before it removes the channels they use.
 */
#include "sim/SimPlant.h"

#include <algorithm>
#include <array>

#include "core/ControllerProtocol.h"
#include "core/LinkControl.h"
#include "link/Frame.h"

namespace kalvent {

namespace {

constexpr std::size_t kLogLimit = 8192;
// The "answer from another port" fault sends from the channel's port plus this, on the same
// address: a fixed port, not one the system picks. A picked port comes from the range the tests'
// and other simulators' fixed ports lie in, and would take one of theirs away at random.
constexpr int kOtherPortOffset = kGatewaySlot + 1;
// The highest port is the gateway's second one: 24 + 25 = 49, the last of the 50 ports counted
// from 0.
static_assert(kGatewaySlot + kOtherPortOffset == kSimPortSpan - 1);
// Program time moves on at least this often; the receive wait bounds how late a stop is seen.
constexpr int kTickMs = 20;
constexpr int kReceiveWaitMs = 100;

std::string Describe(int installation) {
    return "installation " + std::to_string(installation);
}

}  // namespace

SimPlant::SimPlant(SimConfig config) : config_(std::move(config)) {
    for (const auto& def : config_.controllers) {
        Unit unit;
        unit.controller = std::make_unique<SimController>(def);
        units_.push_back(std::move(unit));
    }
}

SimPlant::~SimPlant() {
    Stop();
}

// Does nothing when the clock thread already exists. A failed open returns before any member is
// changed, since the sockets are held in a local list until all are bound.
bool SimPlant::Start(std::string& error) {
    if (clock_.joinable())
        return true;
    Ipv4Endpoint prefix;
    // Only loopback: the simulator answers whoever asks, so it must not listen on a real network.
    if (!ParseIpv4(config_.network + ".0", 0, prefix) || (prefix.address >> 24) != 127) {
        error = "network '" + config_.network + "' is not a loopback prefix (127.x.y)";
        return false;
    }
    if (config_.portBase < 1 || config_.portBase + kSimPortSpan - 1 > 65535) {
        error = "port base " + std::to_string(config_.portBase) + " leaves no room for " +
                std::to_string(kSimPortSpan) + " ports";
        return false;
    }
    std::vector<std::unique_ptr<Channel>> channels;
    bool gateway = false;
    auto open = [&](int slot, int octet) {
        auto c = std::make_unique<Channel>();
        c->slot = slot;
        c->local = {prefix.address | static_cast<std::uint32_t>(octet),
                    static_cast<std::uint16_t>(config_.portBase + slot)};
        if (!c->socket.Open(c->local, kReceiveWaitMs, error) ||
            !c->otherPort.Open(
                {c->local.address, static_cast<std::uint16_t>(c->local.port + kOtherPortOffset)},
                kReceiveWaitMs, error)) {
            return false;
        }
        channels.push_back(std::move(c));
        return true;
    };
    for (const auto& unit : units_) {
        const ControllerDef& def = unit.controller->Def();
        if (def.reach == SimReach::Gateway) {
            gateway = true;
        } else if (!open(def.Index(), DirectOctet(def.Index()))) {
            return false;
        }
    }
    if (gateway && !open(kGatewaySlot, kGatewayOctet))
        return false;
    {
        std::lock_guard lock(mutex_);
        channels_ = std::move(channels);
        for (auto& unit : units_) {
            if (auto p = unit.controller->Def().program) {
                // StartProgram() refuses while a program runs, which can happen after Stop() and a
                // new Start(); the plant then carries on with that program.
                std::string ignored;
                unit.controller->StartProgram(*p, ignored);
            }
        }
        // Without this reset the time before the start, or between Stop() and Start(), would count
        // as program time.
        lastTick_ = std::chrono::steady_clock::now();
    }
    // Must come before the threads start, because their loops end as soon as they see stop_ set.
    stop_ = false;
    for (std::size_t k = 0; k < channels_.size(); ++k) {
        channels_[k]->thread = std::thread([this, k] { Serve(k); });
    }
    clock_ = std::thread([this] { RunClock(); });
    return true;
}

// Setting stop_ under the mutex keeps the clock thread from testing it and then missing the
// wake-up. The joins run without the lock, since the threads need it to finish their last pass.
// Held-back answers are discarded with the channels their indices refer to.
void SimPlant::Stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (clock_.joinable())
        clock_.join();
    for (auto& c : channels_) {
        if (c->thread.joinable())
            c->thread.join();
    }
    std::lock_guard lock(mutex_);
    channels_.clear();
    delayed_.clear();
}

void SimPlant::Serve(std::size_t channel) {
    // channels_ does not change while the threads run, so the pointer stays valid.
    Channel* c = channels_[channel].get();
    std::array<std::uint8_t, frame::kBufferSize> buffer{};
    while (!stop_) {
        Ipv4Endpoint from;
        // The wait is done without the lock, so an idle channel does not hold up the others; a
        // negative result only leads back to the stop_ test.
        int n = c->socket.ReceiveFrom(buffer, from, kReceiveWaitMs);
        if (n < 0)
            continue;
        std::lock_guard lock(mutex_);
        Tick(std::chrono::steady_clock::now());
        Handle(channel, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), from);
    }
}

void SimPlant::RunClock() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        auto now = std::chrono::steady_clock::now();
        auto until = now + std::chrono::milliseconds(kTickMs);
        // A held-back answer may fall due before the next tick. wait_until() releases the mutex
        // while it sleeps, and a spurious wake-up only causes an early pass.
        if (!delayed_.empty())
            until = std::min(until, delayed_.front().due);
        wake_.wait_until(lock, until);
        now = std::chrono::steady_clock::now();
        Tick(now);
        SendDue(now);
    }
}

// Needs mutex_ held. Receivers and the clock thread share lastTick_, so whoever comes first takes
// the elapsed time and none is counted twice: 20 ms at scale 60 gives each controller 1.2 program
// seconds.
void SimPlant::Tick(std::chrono::steady_clock::time_point now) {
    double real = std::chrono::duration<double>(now - lastTick_).count();
    if (real <= 0)
        return;
    lastTick_ = now;
    double program = real * config_.timeScale;
    for (auto& unit : units_)
        unit.controller->Advance(program);
}

void SimPlant::Handle(std::size_t channel, std::span<const std::uint8_t> request, const Ipv4Endpoint& from) {
    Channel& c = *channels_[channel];
    Unit* unit = nullptr;
    bool viaGateway = c.slot == kGatewaySlot;
    if (request.size() <= static_cast<std::size_t>(frame::kAddressOffset))
        return;
    for (auto& u : units_) {
        const ControllerDef& def = u.controller->Def();
        // Behind the gateway the address byte selects the controller; on a direct channel the slot
        // alone decides and the byte is not compared here.
        bool match = viaGateway ? def.reach == SimReach::Gateway &&
                                      u.controller->Address() == request[frame::kAddressOffset]
                                : def.reach == SimReach::Direct && def.Index() == c.slot;
        if (match) {
            unit = &u;
            break;
        }
    }
    // The gateway forwards only to the addresses behind it; anything else times out at the PC.
    if (unit == nullptr)
        return;
    // Counted and logged before the faults apply, so a request that a fault swallows still shows
    // up here.
    ++unit->requests;
    RequestHeader header = ReadRequestHeader(request);
    log_.push_back({unit->controller->Def().installation, header.command, header.block, viaGateway,
                    std::chrono::steady_clock::now()});
    if (log_.size() > kLogLimit)
        log_.pop_front();

    const FaultSettings& f = unit->faults;
    // Silence and drops return before Answer() is called, so the controller never sees such a
    // request and nothing it asks for takes effect.
    if (f.silent)
        return;
    if (f.dropProbability > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < f.dropProbability)
        return;
    std::vector<std::uint8_t> answer;
    if (!unit->controller->Answer(request, answer))
        return;
    if (f.wrongHead)
        answer[0] = 0x31;
    if (f.truncateTo >= 0 && static_cast<std::size_t>(f.truncateTo) < answer.size()) {
        answer.resize(static_cast<std::size_t>(f.truncateTo));
    }
    ++unit->answers;
    if (f.delayMs > 0) {
        Delayed d{std::chrono::steady_clock::now() + std::chrono::milliseconds(f.delayMs), channel, from,
                  f.otherPort, std::move(answer)};
        // Keeps the queue sorted by due time, as RunClock() and SendDue() look only at the front.
        // upper_bound() puts an answer behind those with the same due time, so they leave in the
        // order they came.
        auto at = std::upper_bound(delayed_.begin(), delayed_.end(), d.due,
                                   [](auto due, const Delayed& e) { return due < e.due; });
        delayed_.insert(at, std::move(d));
        // The clock thread may be sleeping past the new due time and must work out its wait again.
        wake_.notify_all();
        return;
    }
    (f.otherPort ? c.otherPort : c.socket).SendTo(from, answer);
}

void SimPlant::SendDue(std::chrono::steady_clock::time_point now) {
    while (!delayed_.empty() && delayed_.front().due <= now) {
        Delayed& d = delayed_.front();
        Channel& c = *channels_[d.channel];
        (d.otherPort ? c.otherPort : c.socket).SendTo(d.to, d.data);
        delayed_.pop_front();
    }
}

// Needs mutex_ held. The pointer stays valid because units_ is not resized after the constructor.
SimPlant::Unit* SimPlant::Find(int installation) {
    for (auto& u : units_) {
        if (u.controller->Def().installation == installation)
            return &u;
    }
    return nullptr;
}

const SimPlant::Unit* SimPlant::Find(int installation) const {
    return const_cast<SimPlant*>(this)->Find(installation);
}

bool SimPlant::Has(int installation) const {
    std::lock_guard lock(mutex_);
    return Find(installation) != nullptr;
}

std::vector<int> SimPlant::Installations() const {
    std::lock_guard lock(mutex_);
    std::vector<int> out;
    for (const auto& u : units_)
        out.push_back(u.controller->Def().installation);
    std::sort(out.begin(), out.end());
    return out;
}

bool SimPlant::StartProgram(int installation, int program, std::string& error) {
    std::lock_guard lock(mutex_);
    Unit* u = Find(installation);
    if (u == nullptr)
        return error = Describe(installation) + " is not in the plant", false;
    return u->controller->StartProgram(program, error);
}

bool SimPlant::StopProgram(int installation, std::string& error) {
    std::lock_guard lock(mutex_);
    Unit* u = Find(installation);
    if (u == nullptr)
        return error = Describe(installation) + " is not in the plant", false;
    u->controller->StopProgram();
    return true;
}

bool SimPlant::SetOperatingMode(int installation, std::uint8_t mode, std::string& error) {
    std::lock_guard lock(mutex_);
    Unit* u = Find(installation);
    if (u == nullptr)
        return error = Describe(installation) + " is not in the plant", false;
    u->controller->SetOperatingMode(mode);
    return true;
}

bool SimPlant::SetFaults(int installation, const FaultSettings& faults, std::string& error) {
    std::lock_guard lock(mutex_);
    Unit* u = Find(installation);
    if (u == nullptr)
        return error = Describe(installation) + " is not in the plant", false;
    u->faults = faults;
    return true;
}

FaultSettings SimPlant::Faults(int installation) const {
    std::lock_guard lock(mutex_);
    const Unit* u = Find(installation);
    return u != nullptr ? u->faults : FaultSettings{};
}

void SimPlant::SetTimeScale(double scale) {
    std::lock_guard lock(mutex_);
    config_.timeScale = scale;
}

std::optional<StatusRecord> SimPlant::Status(int installation) const {
    std::lock_guard lock(mutex_);
    const Unit* u = Find(installation);
    if (u == nullptr)
        return std::nullopt;
    return u->controller->Status();
}

// f runs with the mutex held, so it must not call a method of this plant that locks: the mutex is
// not recursive and the call would deadlock.
bool SimPlant::WithController(int installation, const std::function<void(SimController&)>& f) {
    std::lock_guard lock(mutex_);
    Unit* u = Find(installation);
    if (u == nullptr)
        return false;
    f(*u->controller);
    return true;
}

// Takes program seconds, so the time scale is not applied, and lastTick_ stays as it is: the
// normal flow of time continues on top.
void SimPlant::AdvanceProgramTime(double seconds) {
    std::lock_guard lock(mutex_);
    for (auto& unit : units_)
        unit.controller->Advance(seconds);
}

std::uint64_t SimPlant::RequestCount(int installation) const {
    std::lock_guard lock(mutex_);
    const Unit* u = Find(installation);
    return u != nullptr ? u->requests : 0;
}

std::uint64_t SimPlant::AnswerCount(int installation) const {
    std::lock_guard lock(mutex_);
    const Unit* u = Find(installation);
    return u != nullptr ? u->answers : 0;
}

std::vector<SimRequest> SimPlant::RequestLog() const {
    std::lock_guard lock(mutex_);
    return {log_.begin(), log_.end()};
}

void SimPlant::ClearRequestLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

}  // namespace kalvent
