#include "protocols/ProtocolRecorder.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "core/ControllerProtocol.h"
#include "plant/JournalSetup.h"
#include "platform/FileIo.h"
#include "platform/Utf8Path.h"
#include "protocols/NewProtocolFile.h"
#include "protocols/ProtocolFormat.h"
#include "texts/ErrorTexts.h"
#include "texts/InstallationTexts.h"
#include "texts/ProtocolTitleTexts.h"
#include "texts/StepFunctionTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace fs = std::filesystem;

namespace {

constexpr std::uint8_t kProgramRunning = 3;
constexpr int kMaxBatchCounter = 999;
constexpr std::size_t kNameTableOffset = 58300;
constexpr int kCleaningProgram = 100;
constexpr int kSingleStepProgram = 150;
constexpr std::size_t kHeadLines = 5;
constexpr std::string_view kLineEnd = "\r\n";

bool ProgramEnded(std::uint8_t state) {
    return state == 0 || state == 9;
}

std::string PaddedProgramName(std::u16string_view text) {
    std::string name = ProtocolText(text, kProgramNameLength);
    name.resize(kProgramNameLength, ' ');
    return name;
}

}  // namespace

void ProtocolRecorder::Tick(int i) {
    if (i < 0 || i >= kInstallations)
        return;
    std::lock_guard lock(mutex_);
    Entry& e = At(i);
    FlushEnded(i);
    marks_.Load();
    marks_.Save();  // a change that could not be saved before
    const StatusRecord s = ctx_.Record(i).status.Load();
    if (!e.current && s.programState != kProgramRunning) {
        // The program ended while nothing recorded it (engine down, link or controller silent):
        // its protocol is done, and a later run must never go on in it. Only a real answer says
        // so; the status before the first one is all zeros.
        if (ProgramEnded(s.programState) && !marks_.Name(i).empty() && ctx_.Record(i).link.Answers() > 0)
            marks_.Set(i, {});
        return;
    }
    const int m = ctx_.clock.Now().minute;

    // The controller runs another run than the protocol's: its program ended and started again
    // while the recorder did not see it. The new run gets its own protocol.
    if (SightRegained(e, i) && s.programState == kProgramRunning && !ContinuesRun(e.run, s))
        EndBatch(i);
    if (!e.current) {
        if (!ResumeProtocol(i, s, m)) {
            e.lastStep = s.stepNumber;
            e.writeMarker = 0;
            if (!OpenProtocol(i, s))
                return;
        }
    } else {
        Flush(i, *e.current);
    }
    if (ProgramEnded(s.programState)) {
        EndBatch(i);
        return;
    }
    if (s.stepNumber != e.lastStep) {
        e.lastStep = s.stepNumber;
        e.writeMarker = 0;
        e.notedMinute = static_cast<std::uint16_t>(m);
    }
    // Steps that advance on core or chamber temperature may stand still for long; they get a
    // line once per PC minute by forcing the marker off the step minutes.
    if (m != e.notedMinute && (s.advanceFlags & 0x03)) {
        e.writeMarker = static_cast<std::uint8_t>(s.stepMinutes + 5);
    }
    if (e.writeMarker == s.stepMinutes)
        return;
    e.writeMarker = s.stepMinutes;
    e.notedMinute = static_cast<std::uint16_t>(m);
    WriteProtocolLine(i, s);
}

bool ProtocolRecorder::SightRegained(Entry& e, int i) {
    const LinkFreshness& link = ctx_.Record(i).link;
    const unsigned long long answers = link.Answers();
    const long long now = ctx_.clock.SteadyMillis();
    const bool stale = link.Load().stale;
    if (e.current && !e.unseen && (stale || (e.tickMs >= 0 && now - e.tickMs > kUnseenGapMs))) {
        e.unseen = true;
        e.answersBefore = e.answersAtTick;
    }
    e.tickMs = now;
    e.answersAtTick = answers;
    if (!e.current || !e.unseen || stale || answers <= e.answersBefore)
        return false;
    e.unseen = false;
    return true;
}

bool ProtocolRecorder::ResumeProtocol(int i, const StatusRecord& s, int minute) {
    const std::string name = marks_.Name(i);
    if (name.empty())
        return false;
    const int n = i + 1;
    const auto path = ctx_.paths.ProtocolFolder(n) / name;
    RecordedRun run;
    std::unique_ptr<AppendTarget> file;
    // When in doubt (a protocol that cannot be read or continued whole, another run) the batch
    // gets a new protocol: two runs are never glued into one.
    if (!ReadRecordedRun(path, n, run) || !ContinuesRun(run, s) || !(file = open_(path))) {
        marks_.Set(i, {});
        return false;
    }
    Entry& e = At(i);
    e.current = std::make_unique<ProtocolOutput>(path, std::move(file));
    e.run = run;
    e.unseen = false;
    const long long unrecorded = UnrecordedLines(run, s);
    e.lineCounter = static_cast<std::int32_t>(
        std::min<long long>(run.lastMinute + unrecorded, std::numeric_limits<std::int32_t>::max() - 1));
    e.lastStep = s.stepNumber;
    e.notedMinute = static_cast<std::uint16_t>(minute);
    // The line of the present position is written now, unless the protocol already holds it or
    // a step that has just begun (minute 0) is not due one yet.
    const RunPosition now = PositionOf(s);
    if (run.last && *run.last == now) {
        e.writeMarker = s.stepMinutes;
    } else if (run.last && run.last->step == now.step) {
        e.writeMarker = static_cast<std::uint8_t>(s.stepMinutes + 1);
    } else {
        e.writeMarker = 0;
    }
    Note(ctx_, JournalEvent("protocol resumed", n, UserLevel(ctx_))
                   .Set("file", path.string())
                   .Set("batch", run.batchCounter)
                   .Set("program", s.programNumber)
                   .Set("lines", run.dataLines)
                   .Set("unrecorded", unrecorded));
    return true;
}

void ProtocolRecorder::EndBatch(int i) {
    Entry& e = At(i);
    if (e.current && marks_.Name(i) == PathToUtf8(e.current->Path().filename()))
        marks_.Set(i, {});
    EndCurrent(e);
}

void ProtocolRecorder::CloseProtocol(int i) {
    if (i < 0 || i >= kInstallations)
        return;
    std::lock_guard lock(mutex_);
    EndCurrent(At(i));
    // Called every second for an installation without a controller: its kept lines are tried
    // here as they are in Tick.
    FlushEnded(i);
}

void ProtocolRecorder::CloseAll() {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < kInstallations; ++i) {
        Entry& e = At(i);
        EndCurrent(e);
        FlushEnded(i);  // the last try
        if (!e.ended.empty()) {
            // Nothing will try these lines again: the loss is told even if the fault was.
            bool told = false;
            Tell(told, e.ended.front()->Path());
            e.ended.clear();
        }
        e.toldFault = false;
        e.toldLoss = false;
    }
}

bool ProtocolRecorder::OpenProtocol(int i, const StatusRecord& s) {
    const int n = i + 1;
    Entry& e = At(i);
    const std::string titles = TitleLine(ctx_.texts.Get(ProtocolTitleText::HeadTitles));
    const std::string columns = TitleLine(ctx_.texts.Get(ProtocolTitleText::ColumnTitles));

    std::string programName = DefaultProgramName();
    const auto store = ctx_.paths.ProgramStore(n, IsToka2700(s.controllerVariant));
    std::error_code ec;
    if (std::filesystem::exists(store, ec))
        ReadProgramName(s.programNumber, i, programName, store);

    const LocalTime now = ctx_.clock.Now();
    const auto folder = ctx_.paths.ProtocolFolder(n);
    auto path = folder / ProtocolFileName(n, now);
    // A head that could not be kept would leave data lines without it: the protocol waits until
    // the kept lines leave room (the batch counter is not touched meanwhile).
    if (Kept(e) + kHeadLines > kMaxKeptLines) {
        Tell(e.toldLoss, path);
        return false;
    }
    // The folders are made at start-up; one removed while the program runs is made again rather
    // than losing every protocol of the installation.
    MakeFolder(ctx_.paths.Logs());
    MakeFolder(folder);
    // Each batch its own file: a name already in use (a start in the same second, a clock set
    // back, a restored backup, anything else in the way) moves the name on by a second; the
    // head keeps the true start.
    std::unique_ptr<AppendTarget> file;
    if (CreateProtocolFile(folder, n, now, path) == NewFileResult::Created) {
        file = open_(path);
        if (!file && fs::is_regular_file(fs::symlink_status(path, ec)) && fs::file_size(path, ec) == 0)
            fs::remove(path, ec);  // not to leave the name taken by an empty file
    }
    if (!file) {
        // Something in the way of the folder (a plain file named E<n>, a dangling link): the
        // operator hears of it, the next tick tries again.
        Tell(e.toldFault, path);
        return false;
    }
    e.current = std::make_unique<ProtocolOutput>(path, std::move(file));
    marks_.Set(i, PathToUtf8(path.filename()));

    e.lineCounter = 0;
    e.notedMinute = static_cast<std::uint16_t>(now.minute + 5);
    e.run = {};
    e.unseen = false;
    e.run.programNumber = s.programNumber;
    e.run.batchNumber = s.batchNumber;
    e.run.last = PositionOf(s);

    ProtocolHead head;
    head.installationNumber = n;
    const int type = InstallationTypeIndex(i);
    if (type >= 0)
        head.typeName = ProtocolText(ctx_.texts.Get(InstallationTypeText(type)), kTypeNameLength);
    // Once per protocol, whether or not the head reached the file yet: it is kept until it does.
    head.batchCounter = NextBatchCounter(i);
    e.run.batchCounter = head.batchCounter;
    head.opened = now;
    head.programNumber = s.programNumber;
    head.programName = programName;
    head.batchNumber = s.batchNumber;
    head.productNumber = s.productNumber;
    // The head goes out in one write (line by line only on a disk nearly full), so that a kill
    // leaves all of it or none.
    ProtocolOutput& out = *e.current;
    for (const std::string& line :
         {titles, HeadValuesLine(head), HeadBatchLine(head), std::string(), columns})
        out.Keep(line + std::string(kLineEnd));
    Flush(i, out);
    Note(ctx_, JournalEvent("protocol opened", n, UserLevel(ctx_))
                   .Set("file", path.string())
                   .Set("batch", head.batchCounter)
                   .Set("program", s.programNumber));
    return true;
}

void ProtocolRecorder::WriteProtocolLine(int i, const StatusRecord& s) {
    Entry& e = At(i);
    if (!e.current)
        return;
    ++e.lineCounter;
    e.run.last = PositionOf(s);
    Put(i, *e.current, DataLine(ctx_.texts, InstallationTypeIndex(i), e.lineCounter, s));
}

void ProtocolRecorder::Put(int i, ProtocolOutput& protocol, std::string line) {
    Entry& e = At(i);
    if (Kept(e) >= kMaxKeptLines) {
        Tell(e.toldLoss, protocol.Path());
        return;
    }
    protocol.Keep(line + std::string(kLineEnd));
    Flush(i, protocol);
}

void ProtocolRecorder::Flush(int i, ProtocolOutput& protocol) {
    if (protocol.Kept() == 0)
        return;
    const std::size_t written = protocol.Flush();
    Entry& e = At(i);
    if (protocol.Kept() > 0) {
        Tell(e.toldFault, protocol.Path());
    } else if (written > 0 && Kept(e) == 0) {
        // Everything reached its file: a later fault is news again.
        e.toldFault = false;
        e.toldLoss = false;
    }
}

void ProtocolRecorder::FlushEnded(int i) {
    Entry& e = At(i);
    for (auto& p : e.ended)
        Flush(i, *p);
    std::erase_if(e.ended, [](const auto& p) { return p->Kept() == 0; });
}

void ProtocolRecorder::EndCurrent(Entry& e) {
    if (!e.current)
        return;
    if (e.current->Kept() > 0)
        e.ended.push_back(std::move(e.current));
    e.current.reset();
}

std::size_t ProtocolRecorder::Kept(const Entry& e) {
    std::size_t n = e.current ? e.current->Kept() : 0;
    for (const auto& p : e.ended)
        n += p->Kept();
    return n;
}

void ProtocolRecorder::Tell(bool& told, const std::filesystem::path& path) {
    if (told)
        return;
    told = true;
    // The operator's implementations never block, so this is safe under the recorder's lock.
    ctx_.op.ShowMessage(ctx_.texts.Get(ErrorText::ErrorCaption),
                        FormatText(ctx_.texts.Get(ErrorText::ProtocolUnwritable), PathText(path)),
                        MessageIcon::Error);
}

bool ProtocolRecorder::ReadProgramName(int p, int i, std::string& name,
                                       const std::filesystem::path& store) const {
    if (p == 0 || i < 0 || i >= kInstallations)
        return false;
    if (p == kCleaningProgram) {
        name = PaddedProgramName(ctx_.texts.Get(Toka4700FunctionText::CleaningProgram));
        return true;
    }
    if (p == kSingleStepProgram) {
        name = PaddedProgramName(ctx_.texts.Get(Toka4700FunctionText::SingleStep));
        return true;
    }
    if (p < 0 || p > 99)
        return false;
    // Read-only: the recorder never changes the program store. Read from the start up to the
    // end of the name; a FIFO or other odd file in its place reads as unreadable.
    const std::size_t offset = kNameTableOffset + kProgramNameLength * static_cast<std::size_t>(p);
    std::vector<std::byte> bytes;
    if (ReadFilePrefix(store, offset + kProgramNameLength, bytes) != ReadStatus::Ok)
        return false;
    // A store that ends before the name names nothing: the name stays as it was.
    if (bytes.size() <= offset)
        return false;
    const std::size_t got = bytes.size() - offset;
    // The name table stores no terminator; a short name ends at its first zero byte.
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()) + offset, got);
    raw = raw.substr(0, raw.find('\0'));
    name = ProtocolBytes(raw, kProgramNameLength);
    return got == kProgramNameLength;
}

int ProtocolRecorder::BatchCounter(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(ctx_.blockLock);
    const auto& b = ctx_.batchNumberBlock;
    const auto k = static_cast<std::size_t>(2 * i);
    return b[k] | (b[k + 1] << 8);
}

int ProtocolRecorder::NextBatchCounter(int i) {
    std::array<std::uint8_t, kBatchNumberSize> copy;
    int counter;
    {
        std::lock_guard lock(ctx_.blockLock);
        auto& b = ctx_.batchNumberBlock;
        const auto k = static_cast<std::size_t>(2 * i);
        counter = (b[k] | (b[k + 1] << 8)) + 1;
        if (counter > kMaxBatchCounter)
            counter = 1;
        b[k] = static_cast<std::uint8_t>(counter & 0xFF);
        b[k + 1] = static_cast<std::uint8_t>(counter >> 8);
        copy = b;
    }
    // Saved outside the lock; a failure is told to the operator, whose implementations never
    // block, and the counter in memory keeps its new value.
    ctx_.BlockFiles().Save(copy, ctx_.paths.BatchNumberFile(), ErrorText::ParameterFileUnwritable);
    return counter;
}

int ProtocolRecorder::InstallationTypeIndex(int i) const {
    return static_cast<int>(ctx_.table.InstallationType(i)) - 1;
}

std::filesystem::path ProtocolRecorder::OpenProtocolPath(int i) const {
    if (i < 0 || i >= kInstallations)
        return {};
    std::lock_guard lock(mutex_);
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    return e.current ? e.current->Path() : std::filesystem::path{};
}

int ProtocolRecorder::LineCounter(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(mutex_);
    return entries_[static_cast<std::size_t>(i)].lineCounter;
}

std::size_t ProtocolRecorder::KeptLines(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(mutex_);
    return Kept(entries_[static_cast<std::size_t>(i)]);
}

}  // namespace kalvent
