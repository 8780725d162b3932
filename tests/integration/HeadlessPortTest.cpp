// Two plants on one machine with the same ports: the second engine cannot open its channels. It
// must say so (once per channel, with the address and the reason) and take the ports over as soon
// as they are free.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/DataPaths.h"
#include "sim/PlantTable.h"
#include "sim/SimPlant.h"
#include "support/ChildProcess.h"
#include "support/HeadlessSimProcesses.h"
#include "support/TempDir.h"

namespace kalvent {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// This file's ports: 33700 and up.
constexpr int kPortBase = 33700;

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

ControllerDef Controller(int installation, SimReach reach) {
    ControllerDef c;
    c.installation = installation;
    c.model = SimModel::Toka4700;
    c.variant = DefaultVariant(c.model);
    c.reach = reach;
    return c;
}

std::vector<std::string> EngineArgs(const DataPaths& paths) {
    return test::HeadlessEngineArgs(paths, kPortBase);
}

TEST(HeadlessPort, PortsHeldByAnotherPlantAreToldOnceAndTakenOverWhenFree) {
    SimConfig config;
    config.network = "127.0.48";
    config.portBase = kPortBase;
    config.controllers = {Controller(3, SimReach::Direct), Controller(5, SimReach::Gateway),
                          Controller(6, SimReach::Gateway)};
    SimPlant plant(config);
    std::string error;
    ASSERT_TRUE(plant.Start(error)) << error;

    test::TempDir dir;
    DataPaths first(dir.Path() / "first", dir.Path() / "LAB1");
    DataPaths second(dir.Path() / "second", dir.Path() / "LAB2");
    ASSERT_TRUE(WritePlantTable(config.controllers, first.SysParameterFile(), error)) << error;
    ASSERT_TRUE(WritePlantTable(config.controllers, second.SysParameterFile(), error)) << error;

    test::ChildProcess holder(KALVENT2_BIN, EngineArgs(first), dir.Path());
    ASSERT_TRUE(test::WaitUntil([&] { return plant.AnswerCount(3) > 0 && plant.AnswerCount(5) > 0; }))
        << holder.Stderr();

    test::ChildProcess late(KALVENT2_BIN, EngineArgs(second), dir.Path());
    const std::string direct =
        "Anlage 3: 127.0.0.1:" + std::to_string(kPortBase + 2) + " kann nicht geöffnet werden (";
    const std::string gateway = "Anlagen 5, 6 (Gateway): 127.0.0.1:" + std::to_string(kPortBase + 24) +
                                " kann nicht geöffnet werden (";
    ASSERT_TRUE(test::WaitUntil([&] {
        const std::string err = late.Stderr();
        return err.find(direct) != std::string::npos && err.find(gateway) != std::string::npos;
    })) << late.Stderr();
    EXPECT_NE(late.Stderr().find("Address already in use"), std::string::npos) << late.Stderr();

    // The supervisor keeps trying every second, but the operator hears it only once.
    std::this_thread::sleep_for(3s);
    EXPECT_TRUE(late.Running());
    EXPECT_EQ(Count(late.Stderr(), direct), 1u) << late.Stderr();
    EXPECT_EQ(Count(late.Stderr(), gateway), 1u) << late.Stderr();

    // Once the first plant has let go, the late engine polls both channels.
    holder.Signal(SIGTERM);
    ASSERT_EQ(holder.Wait(), 0) << holder.Stderr();
    const auto direct0 = plant.AnswerCount(3);
    const auto gateway0 = plant.AnswerCount(6);
    EXPECT_TRUE(test::WaitUntil([&] {
        return plant.AnswerCount(3) > direct0 + 5 && plant.AnswerCount(6) > gateway0 + 5;
    })) << late.Stderr();
    late.Signal(SIGTERM);
    EXPECT_EQ(late.Wait(), 0) << late.Stderr();
    EXPECT_EQ(Count(late.Stderr(), direct), 1u) << late.Stderr();
    plant.Stop();
}

}  // namespace
}  // namespace kalvent
