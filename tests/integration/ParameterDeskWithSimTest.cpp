// The parameter desk's pages against simulated controllers on loopback: what a page sends comes
// back unchanged, and a controller in automatic operation receives nothing.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "core/CellEdit.h"
#include "core/ControllerProtocol.h"
#include "link/Frame.h"
#include "parameters/ParameterPageState.h"
#include "parameters/ParameterText.h"
#include "parameters/RelayPageState.h"
#include "support/SimEnginePlant.h"
#include "support/SimSetImage.h"

namespace kalvent {
namespace {

using namespace std::chrono_literals;
using test::SimEnginePlant;
using test::WaitUntil;
using Bytes = std::vector<std::uint8_t>;

// Each case runs its own plant (ctest runs cases in parallel): case k from port 35400 + 40 k.
constexpr int kPortBase = 35400;
constexpr int kPortStride = 40;

constexpr const char* kPlant = "1 4700 direct\n2 4700klima direct\n3 2700 direct\n";

struct DeskCase {
    ModelFamily model;
    ParameterSet set;
    int installation;  // 1..3 in kPlant
    int portSlot;
    const char* name;
};

class ParameterDeskWithSim : public ::testing::TestWithParam<DeskCase> {
  protected:
    // The page of the case, its edits and its buttons, as the widget feeds them in.
    struct Desk {
        Desk(SimEnginePlant& plant, const DeskCase& deskCase)
            : p(plant), c(deskCase), i(deskCase.installation - 1), defs(plant.ctx.texts), store(plant.ctx) {
            if (c.set == ParameterSet::Relay)
                relays = std::make_unique<RelayPageState>(p.ctx, store, defs, c.model);
            else
                params = std::make_unique<ParameterPageState>(p.ctx, store, defs, edit, c.model, c.set);
            Each([](auto& pg) { pg.Refill(); });
            Press(ParameterButton::Initialise);
        }

        // Runs f on the page of the case.
        template <typename F>
        auto Each(F f) -> decltype(f(std::declval<ParameterPageState&>())) {
            return relays ? f(*relays) : f(*params);
        }
        void Press(ParameterButton button) {
            Each([&](auto& pg) { pg.Press(button); });
        }
        int Current() {
            return Each([](auto& pg) { return pg.CurrentInstallation(); });
        }
        // The PC's copy of the set.
        Bytes Stored() {
            Bytes out;
            auto append = [&](const auto& block) {
                for (auto v : block) {
                    for (std::size_t b = 0; b < sizeof v; ++b)
                        out.push_back(static_cast<std::uint8_t>(static_cast<unsigned>(v) >> (8 * b)));
                }
            };
            if (c.set == ParameterSet::Installation)
                append(store.Installation(i));
            else if (c.set == ParameterSet::Calibration)
                append(store.Calibration(i));
            else
                append(store.Relay(i));
            return out;
        }
        // What the page shows of the changed cell.
        std::u16string Shown() {
            if (relays)
                return relays->MatrixText(kRelayRow, kRelayColumn);
            return params->CellText(row, ParameterPageState::kValueColumn);
        }

        // Changes one value of the set the way the operator does: a relay by double click, a
        // parameter by an entry in "Eingabe" and "Übernehmen". Returns what the cell shows then.
        std::u16string Change() {
            if (relays) {
                relays->Click(kRelayRow, kRelayColumn);
                relays->DoubleClick(kRelayRow, kRelayColumn);
                return Shown();
            }
            auto& pg = *params;
            if (row < 0)
                row = ChangeableRow(pg);
            const auto d = Definition(row);
            const std::int32_t now = store.Value(i, c.set, row);
            const std::int32_t next = now < d.min ? d.min : now < d.max ? now + 1 : now - 1;
            EXPECT_TRUE(pg.DoubleClick(row, ParameterPageState::kEntryColumn));
            pg.BoxTextChanged(FormatValueText(next, d.scaleIndex));
            pg.Click(-1, 0);
            Press(ParameterButton::Apply);
            EXPECT_EQ(store.Value(i, c.set, row), next) << "row " << row;
            return Shown();
        }

        ParamDefinition Definition(int k) const {
            return ParameterDefinitions::Definition(c.model, c.set, k,
                                                    SubTypeOfKind(p.ctx.table.InstallationKind(i)));
        }
        // A row with room to change that storing does not overwrite (the network address).
        int ChangeableRow(const ParameterPageState& pg) const {
            for (int k = 1; k < pg.RowCount(); ++k) {
                const auto d = Definition(k);
                if (d.min < d.max && !(c.set == ParameterSet::Installation &&
                                       k == ParameterDefinitions::NetworkAddressRow(c.model)))
                    return k;
            }
            return -1;
        }

        static constexpr int kRelayRow = 2;
        static constexpr int kRelayColumn = RelayPageState::kFirstFunctionColumn + 3;

        SimEnginePlant& p;
        const DeskCase c;
        const int i;
        ParameterDefinitions defs;
        ParameterStore store;
        CellEdit edit;
        std::unique_ptr<ParameterPageState> params;  // the installation or calibration page
        std::unique_ptr<RelayPageState> relays;
        int row = -1;
    };

    // Parameter writes of the set the controller of installation n received since `from`.
    static std::size_t WritesSince(SimEnginePlant& p, int n, ParameterSet set,
                                   std::chrono::steady_clock::time_point from) {
        std::size_t writes = 0;
        for (const auto& r : p.RequestsOf(n, from)) {
            const CommandInfo* info = FindCommand(r.command);
            writes +=
                info != nullptr && info->kind == CommandKind::ParameterWrite && info->set == set ? 1 : 0;
        }
        return writes;
    }
};

TEST_P(ParameterDeskWithSim, SentSetComesBackAndAutomaticOperationRefusesIt) {
    const DeskCase c = GetParam();
    SimEnginePlant p(kPortBase + kPortStride * c.portSlot, kPlant);
    ASSERT_TRUE(p.Ready()) << p.error;
    p.ctx.linkControl.userLevel = 3;
    p.t.op.SetAnswer(true);
    const int n = c.installation, i = n - 1;
    ASSERT_TRUE(WaitUntil([&] { return p.Record(n).controllerVariant != 0; }, 5000ms));

    Desk desk(p, c);
    ASSERT_EQ(desk.Current(), i);
    const Bytes before = test::SimSetImage(*p.sim, n, c.set);
    const std::u16string changed = desk.Change();
    const auto start = std::chrono::steady_clock::now();
    desk.Press(ParameterButton::Send);
    const Bytes sent = desk.Stored();
    ASSERT_TRUE(WaitUntil([&] { return p.arrivals.Count(i, c.set) >= 1; }, 5000ms));
    EXPECT_EQ(WritesSince(p, n, c.set, start), 1u);
    EXPECT_NE(test::SimSetImage(*p.sim, n, c.set), before);

    // Changed on the PC again, then fetched: the page shows what it sent.
    EXPECT_NE(desk.Change(), changed);
    EXPECT_NE(desk.Stored(), sent);
    desk.Press(ParameterButton::Fetch);
    ASSERT_TRUE(WaitUntil([&] { return p.arrivals.Count(i, c.set) >= 2; }, 5000ms));
    desk.Each([&](auto& pg) { pg.SetArrived(i, c.set); });
    EXPECT_EQ(desk.Stored(), sent);
    EXPECT_EQ(desk.Shown(), changed);

    // In automatic operation the page refuses, and the controller's set stays as it is.
    ASSERT_EQ(p.Do("mode " + std::to_string(n) + " 0x50"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return p.Record(n).operatingMode == mode::kAutomatic; }, 5000ms));
    desk.Change();
    const Bytes held = test::SimSetImage(*p.sim, n, c.set);
    p.t.op.Clear();
    const auto refused = std::chrono::steady_clock::now();
    desk.Press(ParameterButton::Send);
    const auto messages = p.t.op.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Parametereingabe oder Automatik aktiv!");
    EXPECT_EQ(p.ctx.Record(i).parameterRequest.load() & WriteBit(c.set), 0u);
    // Long enough for many polls of the controller.
    std::this_thread::sleep_for(1000ms);
    EXPECT_EQ(WritesSince(p, n, c.set, refused), 0u);
    EXPECT_EQ(test::SimSetImage(*p.sim, n, c.set), held);
}

INSTANTIATE_TEST_SUITE_P(
    ModelsAndPages, ParameterDeskWithSim,
    ::testing::Values(
        DeskCase{ModelFamily::Toka4700, ParameterSet::Installation, 1, 0, "Toka4700Installation"},
        DeskCase{ModelFamily::Toka4700, ParameterSet::Calibration, 1, 1, "Toka4700Calibration"},
        DeskCase{ModelFamily::Toka4700, ParameterSet::Relay, 1, 2, "Toka4700Relays"},
        DeskCase{ModelFamily::Toka4700Klima, ParameterSet::Installation, 2, 3, "KlimaInstallation"},
        DeskCase{ModelFamily::Toka4700Klima, ParameterSet::Calibration, 2, 4, "KlimaCalibration"},
        DeskCase{ModelFamily::Toka4700Klima, ParameterSet::Relay, 2, 5, "KlimaRelays"},
        DeskCase{ModelFamily::Toka2700, ParameterSet::Installation, 3, 6, "Toka2700Installation"},
        DeskCase{ModelFamily::Toka2700, ParameterSet::Calibration, 3, 7, "Toka2700Calibration"},
        DeskCase{ModelFamily::Toka2700, ParameterSet::Relay, 3, 8, "Toka2700Relays"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kalvent
