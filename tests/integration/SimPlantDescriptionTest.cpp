/*
 * Checks how the simulator's text input becomes a plant configuration. Controller lines go through
 * ParsePlantDescription, which yields a list of definitions or a message with the line number;
 * command-line arguments go through ParseSimOptions, which fills a whole SimOptions and takes the
 * same controller fields separated by commas. Both report failure by returning false and setting
 * the error text, so the tests match stable parts of the messages. Nothing here opens a socket or
 * starts a plant.
 */
#include <gtest/gtest.h>

#include "sim/PlantDescription.h"
#include "sim/SimOptions.h"

namespace kalvent {
namespace {

// The text mixes in a comment line, an empty line, doubled blanks and a trailing comment, none of
// which may add a controller or disturb the order of the four.
TEST(SimPlantDescription, ReadsEveryModelWithDefaultsAndInitialValues) {
    std::vector<ControllerDef> plant;
    std::string error;
    ASSERT_TRUE(
        ParsePlantDescription("# demo plant\n"
                              "1 4700 direct\n"
                              "\n"
                              "2  4700klima direct chamber=12.5 humidity=80   # cold room\n"
                              "3 2700 gateway program=7 batch=55 product=9\n"
                              "24 Toka4700 gateway variant=2 mode=0x20 core=-3\n",
                              plant, error))
        << error;
    ASSERT_EQ(plant.size(), 4u);
    EXPECT_EQ(plant[0].installation, 1);
    EXPECT_EQ(plant[0].model, SimModel::Toka4700);
    // No variant is given on this line, so the model decides: 1 for the 4700, 6 for the 4700klima
    // and 5 for the 2700. Only the last controller overrides it, with 2.
    EXPECT_EQ(plant[0].variant, 1);
    EXPECT_EQ(plant[0].reach, SimReach::Direct);
    EXPECT_EQ(plant[1].model, SimModel::Toka4700Klima);
    EXPECT_EQ(plant[1].variant, 6);
    EXPECT_DOUBLE_EQ(plant[1].chamber, 12.5);
    EXPECT_DOUBLE_EQ(plant[1].humidity, 80);
    EXPECT_EQ(plant[2].variant, 5);
    EXPECT_EQ(plant[2].reach, SimReach::Gateway);
    EXPECT_EQ(plant[2].program, 7);
    EXPECT_EQ(plant[2].batch, 55);
    EXPECT_EQ(plant[2].product, 9);
    EXPECT_EQ(plant[3].installation, 24);
    EXPECT_EQ(plant[3].variant, 2);
    // Numbers may be written in hexadecimal, as the mode is here; the core temperature below also
    // shows that a negative value is taken.
    EXPECT_EQ(plant[3].operatingMode, 0x20);
    EXPECT_DOUBLE_EQ(plant[3].core, -3);
}

struct BadLine {
    const char* text;
    const char* expected;  // part of the message, after the line number
};

class SimPlantDescriptionBad : public testing::TestWithParam<BadLine> {};

TEST_P(SimPlantDescriptionBad, IsRejectedWithItsLineNumber) {
    std::vector<ControllerDef> plant;
    std::string error;
    std::string text = std::string("1 4700 direct\n# comment\n") + GetParam().text + "\n4 2700 direct\n";
    EXPECT_FALSE(ParsePlantDescription(text, plant, error));
    // rfind with position 0 is a prefix test: the message has to begin with the line number, not
    // merely contain it.
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // Even installation 1, read correctly before the bad line, must not remain in the list.
    EXPECT_TRUE(plant.empty()) << "a rejected description adds no controller";
}

// Most cases use installation 2 so that they fail for their own reason and not for a clash with
// installation 1 of the first line. The last case wants that clash: a different model and reach do
// not make the installation free again.
INSTANTIATE_TEST_SUITE_P(Cases, SimPlantDescriptionBad,
                         testing::Values(BadLine{"0 4700 direct", "installation must be 1..24"},
                                         BadLine{"25 4700 direct", "installation must be 1..24"},
                                         BadLine{"x 4700 direct", "installation must be 1..24"},
                                         BadLine{"2 4800 direct", "unknown model"},
                                         BadLine{"2 4700 serial", "direct' or 'gateway"},
                                         BadLine{"2 4700", "expected"},
                                         BadLine{"2 4700 direct speed=3", "unknown key"},
                                         BadLine{"2 4700 direct chamber", "key=value"},
                                         BadLine{"2 4700 direct chamber=hot", "chamber must be"},
                                         BadLine{"2 4700 direct humidity=101", "humidity must be"},
                                         BadLine{"2 4700 direct program=100", "program must be"},
                                         BadLine{"2 2700 direct variant=2", "variant 5"},
                                         BadLine{"2 4700 direct variant=5", "reserved for the Toka 2700"},
                                         BadLine{"2 4700 direct variant=256", "variant must be"},
                                         BadLine{"1 2700 gateway", "described twice"}));

// Covers both spellings of an option value, joined with '=' and as the next argument.
TEST(SimOptions, CombinesPlantFileAndControllerOptions) {
    SimOptions o;
    std::string error;
    ASSERT_TRUE(
        ParseSimOptions({"--controller", "5,2700,gateway,chamber=30", "--network=127.0.49", "--port-base",
                         "23000", "--time-scale", "60", "--control", "27990", "--no-stdin"},
                        o, error))
        << error;
    EXPECT_EQ(o.plant.network, "127.0.49");
    EXPECT_EQ(o.plant.portBase, 23000);
    EXPECT_DOUBLE_EQ(o.plant.timeScale, 60);
    EXPECT_EQ(o.controlPort, 27990);
    EXPECT_FALSE(o.readStdin);
    ASSERT_EQ(o.plant.controllers.size(), 1u);
    EXPECT_EQ(o.plant.controllers[0].installation, 5);
    EXPECT_DOUBLE_EQ(o.plant.controllers[0].chamber, 30);
}

TEST(SimOptions, RefusesWhatWouldLeaveLoopbackOrMakeNoPlant) {
    SimOptions o;
    std::string error;
    EXPECT_FALSE(ParseSimOptions({"--controller", "1,4700,direct", "--network", "192.168.48"}, o, error));
    EXPECT_NE(error.find("loopback"), std::string::npos) << error;
    // The same SimOptions took a controller in the refused call before; it must not count here, or
    // the plant would not be empty.
    EXPECT_FALSE(ParseSimOptions({}, o, error));
    EXPECT_NE(error.find("no controllers"), std::string::npos) << error;
    // The rule of one controller per installation also holds across separate --controller options.
    EXPECT_FALSE(
        ParseSimOptions({"--controller", "1,4700,direct", "--controller", "1,2700,gateway"}, o, error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
    EXPECT_FALSE(ParseSimOptions({"--plant", "/nonexistent/plant.txt"}, o, error));
    EXPECT_NE(error.find("/nonexistent/plant.txt"), std::string::npos) << error;
}

}  // namespace
}  // namespace kalvent
