#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/UdpSocket.h"

namespace kalvent {

class SimPlant;

// The simulator's control port: one command line per UDP datagram on 127.0.0.1, the reply goes
// back to the sender. Bound to loopback only, so only programs on this machine can drive it.
class ControlPort {
  public:
    explicit ControlPort(SimPlant& plant) : plant_(plant) {}
    ~ControlPort();
    ControlPort(const ControlPort&) = delete;
    ControlPort& operator=(const ControlPort&) = delete;

    bool Start(int port, std::string& error);
    void Stop();
    int Port() const { return port_; }

  private:
    void Run();

    SimPlant& plant_;
    UdpSocket socket_;
    static constexpr int kWaitMs = 200;  // bounds how late Stop() is seen
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kalvent
