// kalventctl program download/upload as processes against a tokasim plant on loopback.
// Needs the simulator library; without it the file holds no test.
#if __has_include("sim/SimPlant.h")
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <random>

#include "core/TextCodec.h"
#include "platform/FileIo.h"
#include "platform/UdpSocket.h"
#include "programs/ProgramImages.h"
#include "sim/ControlCommand.h"
#include "sim/PlantDescription.h"
#include "sim/SimPlant.h"
#include "support/TestContext.h"
#include "texts/MainTexts.h"

// Starts a simulated plant of four controllers inside the test process, writes the matching
// installation table to a temporary data root, and runs kalventctl against both. The fixture's Ctl
// goes through a shell and waits for the end; Background starts the program directly, so that a
// test can signal it or change the plant's behaviour during a transfer. Derived fixtures must set
// portBase in their constructor, because SetUp already starts the plant on it. Transfers are
// judged by comparing whole files, program stores included. POSIX leaves the declaration of
// environ to the program; it hands the child this process's environment.
extern char** environ;

namespace kalvent {
namespace {

// kalventctl started in the background with stderr to a file, so that it can be interrupted.
class Background {
  public:
    // args[0] must be the path of the program, since posix_spawn does not search PATH. Standard
    // output is not redirected and goes where the test's own output goes.
    Background(const std::vector<std::string>& args, const std::string& stderrFile) {
        std::vector<char*> argv;
        // The pointers borrow from args, which outlives the spawn call; the cast is needed only
        // because the argv parameter is not const char*.
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // O_TRUNC empties the file for each child, so a search in it cannot match text from an
        // earlier run.
        posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // posix_spawn returns the error number and leaves the pid unspecified on failure, hence
        // the explicit -1 that Started and the destructor test for.
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    // Kills and reaps a child that Wait has not collected, so a failed assertion leaves no process
    // holding the ports.
    ~Background() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Started() const { return pid_ > 0; }
    // Call only while Started() holds: Wait sets pid_ to -1 once it has the exit status, and kill
    // takes -1 as every process the user may signal.
    void Interrupt() const { ::kill(pid_, SIGINT); }
    // The exit code within the time, else -1.
    int Wait(int timeoutMs) {
        // Polls every 10 ms and at least once, even for a time-out of 0; 5000 gives up to 501
        // polls.
        for (int waited = 0; waited <= timeoutMs; waited += 10) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once reaped, the number may be given to another process, so the destructor must
                // not use it again.
                pid_ = -1;
                // A child ended by a signal gives -1 just as a time-out does; only a real exit
                // gives a code.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

  private:
    pid_t pid_ = -1;
};

// A file that does not exist reads as empty, which lets a test poll for output before the child
// has created it.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ProgramTransferCommand : public ::testing::Test {
  protected:
    // Declared before ctx, which is bound to its content when the fixture is constructed.
    test::TestContext tc;
    Context& ctx = *tc.ctx;
    std::unique_ptr<SimPlant> sim;
    // Each test its own ports, so that ctest may run them side by side.
    int portBase = 26100;

    void SetUp() override {
        SimConfig config;
        config.portBase = portBase;
        std::string error;
        // Line n of the description is installation n. The fourth exists for the refusal test,
        // which expects its mode to block a download.
        ASSERT_TRUE(
            ParsePlantDescription("1 4700 direct variant=2\n2 4700klima direct variant=1\n3 2700 direct\n"
                                  "4 4700 direct variant=1 mode=0x50\n",
                                  config.controllers, error))
            << error;
        sim = std::make_unique<SimPlant>(config);
        ASSERT_TRUE(sim->Start(error)) << error;
        // In the order of the plant's lines above. Table indexes count from 0 and installation
        // numbers from 1, so types[2] = 17 belongs to installation 3, the 2700.
        const std::uint8_t types[4] = {1, 9, 17, 1};
        for (int i = 0; i < 4; ++i) {
            InstallationEntry entry;
            entry.installationType = types[i];
            entry.interfaceType = kEthernetDirect;
            ctx.table.SetEntry(i, DeriveEntry(entry, i));
        }
        std::filesystem::create_directories(ctx.paths.Cfg());
        auto block = ctx.table.ToBlock();
        // The child is a separate process and cannot see ctx.table, so the table must be on disk
        // before the first command. The folder has to exist for that.
        ASSERT_TRUE(WriteFileDurably(ctx.paths.SysParameterFile(), std::as_bytes(std::span(block)), nullptr));
    }
    // GoogleTest calls this even when an assertion in SetUp failed, possibly before sim was
    // created.
    void TearDown() override {
        if (sim)
            sim->Stop();
    }

    // Returns the exit code, or -1 if the command could not be started or did not exit normally.
    // *out is replaced, not appended to, so one string can serve several calls.
    int Ctl(const std::vector<std::string>& args, std::string* out = nullptr) {
        std::vector<std::string> all{
            KALVENTCTL_BIN, "--data-root", ctx.paths.Root().string(), "--network", "127.0.48", "--bind",
            "127.0.0.1",    "--port-base", std::to_string(portBase),  "program"};
        all.insert(all.end(), args.begin(), args.end());
        // The single quotes keep the shell from splitting or expanding an argument; an argument
        // must therefore not contain one itself.
        std::string cmd;
        for (const auto& a : all)
            cmd += "'" + a + "' ";
        // The redirection truncates, so Stderr() shows the latest Ctl run only.
        cmd += "2>" + (tc.dir.Path() / "stderr.txt").string();
        FILE* pipe = popen(cmd.c_str(), "r");
        if (pipe == nullptr)
            return -1;
        std::string text;
        char buf[1024];
        std::size_t n = 0;
        // Read to the end before pclose, which waits for the child: a child blocked on a full pipe
        // could not finish.
        while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
            text.append(buf, n);
        int status = pclose(pipe);
        if (out)
            *out = text;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() { return ReadAll(tc.dir.Path() / "stderr.txt"); }

    // Gives every third program five steps and a name and leaves the others as they were, so a
    // transfer carries both kinds. The fixed seed makes the image the same on each run.
    void Scramble(LargeProgramImage& image) {
        std::mt19937 rng(11);
        for (int p = 1; p < kPrograms; p += 3) {
            image.currentProgram = static_cast<std::uint8_t>(p);
            for (int k = 0; k < 5; ++k) {
                // InsertStep has no parameters and works from currentProgram, currentStep and
                // stepBuffer, so all three are set first. The count is read anew each time because
                // the program grows.
                image.currentStep = static_cast<std::uint8_t>(image.StepCount(p));
                image.stepBuffer =
                    StepSlot{0, static_cast<std::uint8_t>(rng() % 16), 30, 1, 90, 70, 40, 5, 0x42, 0, 0, 0};
                image.InsertStep();
            }
            // The last letter varies with the program: 1 gives B, 4 gives E, 28 gives C. The
            // umlaut puts a character outside ASCII into the file.
            image.names.Set(p,
                            u"Programm \u00D6l " + std::u16string(1, static_cast<char16_t>(u'A' + p % 26)));
        }
    }
};

// One model's round trip; blocks is the total the progress output must reach.
struct Case {
    int installation;
    const char* model;
    const char* file;
    int blocks;
    int portBase;
};

class RoundTrip : public ProgramTransferCommand, public ::testing::WithParamInterface<Case> {
  protected:
    RoundTrip() { portBase = GetParam().portBase; }
};

// About 52 s for the 516 blocks each way of the first case: the link's pauses are the protocol's.
TEST_P(RoundTrip, DownloadThenUploadReproducesTheFile) {
    const Case& c = GetParam();
    ProgramImages& images = tc.Programs();
    const auto path = tc.dir.Path() / c.file;
    // Made a std::string because == on two const char* would compare addresses.
    if (std::string(c.model) == "2700") {
        // The same type 17 that SetUp enters for installation 3.
        images.toka2700.InitialiseWithDefaults(17);
        images.toka2700.currentProgram = 40;
        images.toka2700.currentStep = 2;
        images.toka2700.stepBuffer = SmallStep{0x35, 10, 1, 80, 70, 0, 0, 0x81};
        images.toka2700.StoreStep();
        images.toka2700.names.Set(40, u"Wiener \u00DC");
        ASSERT_TRUE(images.toka2700.WriteProgramFile(path));
    } else {
        Scramble(images.toka4700);
        ASSERT_TRUE(images.toka4700.WriteProgramFile(path));
    }
    const std::string n = std::to_string(c.installation);
    const std::string original = ReadAll(path);
    std::string out;
    ASSERT_EQ(Ctl({"download", "--installation", n, "--model", c.model, path.string()}, &out), 0) << Stderr();
    EXPECT_EQ(out, ToUtf8(ctx.texts.Get(MainText::DownloadDone)) + "\n");
    // For the first case this looks for "total 516/516": all blocks counted, none left out.
    EXPECT_NE(Stderr().find("total " + std::to_string(c.blocks) + "/" + std::to_string(c.blocks)),
              std::string::npos)
        << Stderr();
    // The installation program store records what the controller now holds.
    bool small = std::string(c.model) == "2700";
    EXPECT_TRUE(ReadAll(ctx.paths.ProgramStore(c.installation, small)) == original);

    // A new name keeps the downloaded file out of the way, so the bytes compared below come from
    // the controller.
    const auto back = tc.dir.Path() / ("back_" + std::string(c.file));
    ASSERT_EQ(Ctl({"upload", "--installation", n, "--model", c.model, "--out", back.string()}, &out), 0)
        << Stderr();
    EXPECT_EQ(out, ToUtf8(ctx.texts.Get(MainText::UploadDone)) + "\n");
    EXPECT_TRUE(ReadAll(back) == original);
}

// Each case has its own port range, and the block counts differ, which gives the unique test names
// GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Models, RoundTrip,
                         ::testing::Values(Case{1, "4700", "a.PRG", 516, 26300},
                                           Case{2, "4700klima", "b.PRGk", 496, 26400},
                                           Case{3, "2700", "c.PG1", 94, 26500}),
                         [](const auto& p) { return std::to_string(p.param.blocks) + "Blocks"; });

TEST_F(ProgramTransferCommand, RefusalsAreClearErrors) {
    const auto file = tc.dir.Path() / "a.PRG";
    ASSERT_TRUE(tc.Programs().toka4700.WriteProgramFile(file));
    // Automatic operation: the download is refused before anything is sent.
    EXPECT_EQ(Ctl({"download", "--installation", "4", "--model", "4700", file.string()}), 1);
    EXPECT_FALSE(std::filesystem::exists(ctx.paths.ProgramStore(4, false)));
    // A Toka 2700 is not served as a Toka 4700.
    EXPECT_EQ(Ctl({"download", "--installation", "3", "--model", "4700", file.string()}), 1);
    EXPECT_NE(Stderr().find("variant 5"), std::string::npos);
    // Not in the installation table.
    EXPECT_EQ(Ctl({"upload", "--installation", "9", "--model", "4700", "--out", file.string()}), 1);
    // The port is taken (as by a running kalvent2): an error at once, not a hang.
    UdpSocket holder;
    Ipv4Endpoint local;
    std::string error;
    ASSERT_TRUE(ParseIpv4("127.0.0.1", static_cast<std::uint16_t>(portBase), local));
    // Stays bound until the test ends, so this case has to come last: the commands above need the
    // port themselves.
    ASSERT_TRUE(holder.Open(local, 50, error)) << error;
    EXPECT_EQ(Ctl({"upload", "--installation", "1", "--model", "4700", "--out", file.string()}), 1);
    EXPECT_NE(Stderr().find("cannot open UDP port"), std::string::npos);
}

class Interrupt : public ProgramTransferCommand {
  protected:
    Interrupt() { portBase = 26200; }
};

TEST_F(Interrupt, AbortsAndWritesNothing) {
    const auto out = tc.dir.Path() / "never.PRG";
    // Started without a shell, so the pid signalled below is that of kalventctl itself.
    Background child({KALVENTCTL_BIN, "--data-root", ctx.paths.Root().string(), "--network", "127.0.48",
                      "--bind", "127.0.0.1", "--port-base", std::to_string(portBase), "program", "upload",
                      "--installation", "1", "--model", "4700", "--out", out.string()},
                     (tc.dir.Path() / "child.txt").string());
    ASSERT_TRUE(child.Started());
    // Let it get into the transfer (516 blocks take about 26 s), then Ctrl-C.
    for (int k = 0; k < 100 && ReadAll(tc.dir.Path() / "child.txt").find("block") == std::string::npos; ++k) {
        // Waits at most 100 * 50 ms = 5 s, far less than the whole transfer takes.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    child.Interrupt();
    // Wait would give -1 for a process that SIGINT had killed, so 1 shows that the command caught
    // the signal and ended by itself.
    EXPECT_EQ(child.Wait(5000), 1);
    EXPECT_NE(ReadAll(tc.dir.Path() / "child.txt").find(ToUtf8(ctx.texts.Get(MainText::TransferAborted))),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out));
}

class FaultyAnswers : public ProgramTransferCommand {
  protected:
    FaultyAnswers() { portBase = 26600; }

    // The same options as in Ctl, but with the program path and no quoting, since no shell reads
    // them.
    std::vector<std::string> Args(const std::vector<std::string>& rest) const {
        std::vector<std::string> all{
            KALVENTCTL_BIN, "--data-root", ctx.paths.Root().string(), "--network", "127.0.48", "--bind",
            "127.0.0.1",    "--port-base", std::to_string(portBase),  "program"};
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    }
    // Runs the command while installation 3 answers 700 ms late (after the receive time-out) for
    // the first seconds of the transfer.
    int WithLateAnswers(const std::vector<std::string>& rest) {
        Background child(Args(rest), (tc.dir.Path() / "child.txt").string());
        if (!child.Started())
            return -1;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function returning int.
        EXPECT_EQ(ExecuteControlCommand(*sim, "delay 3 700"), "ok");
        std::this_thread::sleep_for(std::chrono::seconds(4));
        // Lifted while the transfer may still be running, so that it can recover and the next
        // command starts with a plant that answers on time.
        EXPECT_EQ(ExecuteControlCommand(*sim, "clear 3"), "ok");
        return child.Wait(60000);
    }
    std::filesystem::path Prepared() {
        ProgramImages& images = tc.Programs();
        images.toka2700.InitialiseWithDefaults(17);
        for (int p = 1; p < kPrograms; p += 7) {
            images.toka2700.currentProgram = static_cast<std::uint8_t>(p);
            images.toka2700.currentStep = 1;
            // The program number is stored as a value in the step, so the changed programs differ
            // from each other and a block put in the wrong place shows in the file comparison.
            images.toka2700.stepBuffer = SmallStep{0x35, static_cast<std::uint8_t>(p), 1, 80, 70, 0, 0, 0x81};
            images.toka2700.StoreStep();
        }
        const auto path = tc.dir.Path() / "c.PG1";
        EXPECT_TRUE(images.toka2700.WriteProgramFile(path));
        return path;
    }
};

TEST_F(FaultyAnswers, LateAnswersNeitherLoseNorMisplaceABlock) {
    const auto file = Prepared();
    const std::string original = ReadAll(file);
    ASSERT_EQ(WithLateAnswers({"download", "--installation", "3", "--model", "2700", file.string()}), 0)
        << ReadAll(tc.dir.Path() / "child.txt");
    const auto back = tc.dir.Path() / "back.PG1";
    ASSERT_EQ(WithLateAnswers({"upload", "--installation", "3", "--model", "2700", "--out", back.string()}),
              0)
        << ReadAll(tc.dir.Path() / "child.txt");
    // One comparison covers both directions: a block lost or misplaced on the way down would come
    // back wrong as well.
    EXPECT_TRUE(ReadAll(back) == original);
}

class CutAnswers : public FaultyAnswers {
  protected:
    CutAnswers() { portBase = 26700; }
};

TEST_F(CutAnswers, EndTheUploadWithAnErrorAndKeepTheBackup) {
    const auto file = Prepared();
    ASSERT_EQ(Ctl({"download", "--installation", "3", "--model", "2700", file.string()}), 0) << Stderr();
    // The complete download above has created this store; the failed upload must leave it as it
    // is.
    const auto store = ReadAll(ctx.paths.ProgramStore(3, true));
    // A good backup from before must survive an upload that cannot complete.
    const auto backup = tc.dir.Path() / "backup.PG1";
    ASSERT_TRUE(tc.Programs().toka2700.WriteProgramFile(backup));
    const std::string good = ReadAll(backup);
    // Set only after the download, so that just the upload meets cut answers.
    EXPECT_EQ(ExecuteControlCommand(*sim, "truncate 3 90"), "ok");
    std::string out;
    EXPECT_EQ(Ctl({"upload", "--installation", "3", "--model", "2700", "--out", backup.string()}, &out), 1);
    EXPECT_EQ(out.find(ToUtf8(ctx.texts.Get(MainText::UploadDone))), std::string::npos) << out;
    EXPECT_NE(Stderr().find("cut short"), std::string::npos) << Stderr();
    EXPECT_TRUE(ReadAll(backup) == good);
    EXPECT_TRUE(ReadAll(ctx.paths.ProgramStore(3, true)) == store);
}

class StoreGuard : public ProgramTransferCommand {
  protected:
    StoreGuard() { portBase = 26800; }
};

TEST_F(StoreGuard, UploadNeverWritesAProgramStore) {
    // The store of installation 2, while the uploads read from installation 1: the refusal must
    // cover other installations' stores too.
    const auto store = ctx.paths.ProgramStore(2, false);
    // SetUp creates only the configuration folder.
    std::filesystem::create_directories(store.parent_path());
    ASSERT_TRUE(tc.Programs().toka4700.WriteProgramFile(store));
    const std::string before = ReadAll(store);
    EXPECT_EQ(Ctl({"upload", "--installation", "1", "--model", "4700", "--out", store.string()}), 1);
    EXPECT_TRUE(ReadAll(store) == before);
    // Also not under another spelling of the same file.
    const auto other = ctx.paths.Root() / "." / "program2.prg";
    // The path differs by a "." component and by lower case, so a plain comparison of path strings
    // would let it through.
    EXPECT_EQ(Ctl({"upload", "--installation", "1", "--model", "4700", "--out", other.string()}), 1);
    EXPECT_TRUE(ReadAll(store) == before);
}

}  // namespace
}  // namespace kalvent

#endif
