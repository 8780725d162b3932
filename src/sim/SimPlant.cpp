#include "sim/SimPlant.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "link/Frame.h"

namespace kalvent {

namespace {

constexpr std::size_t kLogLimit = 8192;
constexpr int kGatewaySlot = 24;
constexpr int kGatewayOctet = 125;
// The I/O thread wakes at least this often to let program time run.
constexpr int kTickMs = 20;

std::string Describe(int installation) {
    return "installation " + std::to_string(installation);
}

}  // namespace

SimPlant::SimPlant(SimConfig config) : config_(std::move(config)) {
    for (const auto& spec : config_.controllers) {
        Unit unit;
        unit.controller = std::make_unique<SimController>(spec);
        units_.push_back(std::move(unit));
    }
}

SimPlant::~SimPlant() {
    Stop();
}

bool SimPlant::Start(std::string& error) {
    if (thread_.joinable())
        return true;
    std::uint32_t prefix = 0;
    // Only loopback: the simulator answers whoever asks, so it must not listen on a real network.
    if (!ParseIpv4(config_.network + ".0", prefix) || (prefix >> 24) != 127) {
        error = "network '" + config_.network + "' is not a loopback prefix (127.x.y)";
        return false;
    }
    if (config_.portBase < 1 || config_.portBase + kGatewaySlot > 65535) {
        error = "port base " + std::to_string(config_.portBase) + " leaves no room for 25 ports";
        return false;
    }
    std::vector<Channel> channels;
    bool gateway = false;
    auto open = [&](int slot, int octet) {
        Channel c;
        c.slot = slot;
        c.local = {prefix | static_cast<std::uint32_t>(octet),
                   static_cast<std::uint16_t>(config_.portBase + slot)};
        if (!c.socket.Bind(c.local, error) || !c.otherPort.Bind({c.local.address, 0}, error))
            return false;
        channels.push_back(std::move(c));
        return true;
    };
    for (const auto& unit : units_) {
        const ControllerSpec& spec = unit.controller->Spec();
        if (spec.reach == SimReach::Gateway) {
            gateway = true;
        } else if (!open(spec.Index(), 101 + spec.Index())) {
            return false;
        }
    }
    if (gateway && !open(kGatewaySlot, kGatewayOctet))
        return false;
    {
        std::lock_guard lock(mutex_);
        channels_ = std::move(channels);
        for (auto& unit : units_) {
            if (auto p = unit.controller->Spec().program) {
                std::string ignored;
                unit.controller->StartProgram(*p, ignored);
            }
        }
        lastTick_ = std::chrono::steady_clock::now();
    }
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
    return true;
}

void SimPlant::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    std::lock_guard lock(mutex_);
    channels_.clear();
    delayed_.clear();
}

void SimPlant::Run() {
    std::vector<pollfd> fds;
    {
        std::lock_guard lock(mutex_);
        for (const auto& c : channels_)
            fds.push_back({c.socket.Fd(), POLLIN, 0});
    }
    std::array<std::uint8_t, frame::kBufferSize> buffer{};
    while (!stop_) {
        int timeout = kTickMs;
        {
            std::lock_guard lock(mutex_);
            if (!delayed_.empty()) {
                auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                    delayed_.front().due - std::chrono::steady_clock::now());
                timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, kTickMs));
            }
        }
        for (auto& f : fds)
            f.revents = 0;
        ::poll(fds.data(), fds.size(), timeout);
        std::lock_guard lock(mutex_);
        auto now = std::chrono::steady_clock::now();
        Tick(now);
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if ((fds[k].revents & POLLIN) == 0)
                continue;
            SimEndpoint from;
            int n;
            while ((n = channels_[k].socket.Receive(buffer, from)) >= 0) {
                Handle(k, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), from);
            }
        }
        SendDue(now);
    }
}

void SimPlant::Tick(std::chrono::steady_clock::time_point now) {
    double real = std::chrono::duration<double>(now - lastTick_).count();
    lastTick_ = now;
    double program = real * config_.timeScale;
    for (auto& unit : units_)
        unit.controller->Advance(program);
}

void SimPlant::Handle(std::size_t channel, std::span<const std::uint8_t> request, const SimEndpoint& from) {
    Channel& c = channels_[channel];
    Unit* unit = nullptr;
    bool viaGateway = c.slot == kGatewaySlot;
    if (request.size() <= static_cast<std::size_t>(frame::kAddressOffset))
        return;
    for (auto& u : units_) {
        const ControllerSpec& spec = u.controller->Spec();
        bool match = viaGateway ? spec.reach == SimReach::Gateway &&
                                      u.controller->Address() == request[frame::kAddressOffset]
                                : spec.reach == SimReach::Direct && spec.Index() == c.slot;
        if (match) {
            unit = &u;
            break;
        }
    }
    // The gateway forwards only to the addresses behind it; anything else times out at the PC.
    if (unit == nullptr)
        return;
    ++unit->requests;
    RequestHeader header = ReadRequestHeader(request);
    log_.push_back({unit->controller->Spec().installation, header.command, header.block, viaGateway});
    if (log_.size() > kLogLimit)
        log_.pop_front();

    const FaultSettings& f = unit->faults;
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
        auto at = std::upper_bound(delayed_.begin(), delayed_.end(), d.due,
                                   [](auto due, const Delayed& e) { return due < e.due; });
        delayed_.insert(at, std::move(d));
        return;
    }
    (f.otherPort ? c.otherPort : c.socket).Send(answer, from);
}

void SimPlant::SendDue(std::chrono::steady_clock::time_point now) {
    while (!delayed_.empty() && delayed_.front().due <= now) {
        Delayed& d = delayed_.front();
        Channel& c = channels_[d.channel];
        (d.otherPort ? c.otherPort : c.socket).Send(d.data, d.to);
        delayed_.pop_front();
    }
}

SimPlant::Unit* SimPlant::Find(int installation) {
    for (auto& u : units_) {
        if (u.controller->Spec().installation == installation)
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
        out.push_back(u.controller->Spec().installation);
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

bool SimPlant::WithController(int installation, const std::function<void(SimController&)>& f) {
    std::lock_guard lock(mutex_);
    Unit* u = Find(installation);
    if (u == nullptr)
        return false;
    f(*u->controller);
    return true;
}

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
