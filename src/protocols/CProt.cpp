#include "protocols/CProt.h"

#include <algorithm>
#include <system_error>

#include "plant/JournalSetup.h"
#include "platform/FileIo.h"
#include "protocols/ProtocolFormat.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

constexpr std::uint8_t kProgramRunning = 3;
constexpr int kMaxBatchCounter = 999;
constexpr std::size_t kNameTableOffset = 58300;
constexpr int kCleaningProgram = 100;
constexpr int kSingleStepProgram = 150;
constexpr std::size_t kHeadLines = 5;
constexpr int kMsgProtocolUnwritable = 30;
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

void CProt::Tick(int i) {
    if (i < 0 || i >= kInstallations)
        return;
    std::lock_guard lock(mutex_);
    Entry& e = At(i);
    FlushEnded(i);
    const StatusRecord s = ctx_.Record(i).status.Load();
    if (!e.current && s.programState != kProgramRunning)
        return;
    const int m = ctx_.clock.Now().minute;

    if (!e.current) {
        e.lastStep = s.stepNumber;
        e.writeMarker = 0;
        if (!OpenProtocol(i, s))
            return;
    } else {
        Flush(i, *e.current);
    }
    if (ProgramEnded(s.programState)) {
        EndCurrent(e);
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

void CProt::CloseProtocol(int i) {
    if (i < 0 || i >= kInstallations)
        return;
    std::lock_guard lock(mutex_);
    EndCurrent(At(i));
    // Called every second for an installation without a controller: its kept lines are tried
    // here as they are in Tick.
    FlushEnded(i);
}

void CProt::CloseAll() {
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

bool CProt::OpenProtocol(int i, const StatusRecord& s) {
    const int n = i + 1;
    Entry& e = At(i);
    const std::string titles = TitleLine(ctx_.texts.Get(Section::TxtDiag1, 0));
    const std::string columns = TitleLine(ctx_.texts.Get(Section::TxtDiag1, 1));

    std::string programName = DefaultProgramName();
    const auto store = ctx_.paths.ProgramStore(n, s.controllerVariant == 5);
    std::error_code ec;
    if (std::filesystem::exists(store, ec))
        ReadProgramName(s.programNumber, i, programName, store);

    const LocalTime now = ctx_.clock.Now();
    const auto folder = ctx_.paths.ProtocolFolder(n);
    const auto path = folder / ProtocolFileName(n, now);
    // A head that could not be kept would leave data lines without it: the protocol waits until
    // the kept lines leave room (the batch counter is not touched meanwhile).
    if (Kept(e) + kHeadLines > kMaxKeptLines) {
        Tell(e.toldLoss, path);
        return false;
    }
    // Two starts within one second share a file; an ended protocol of that file that still keeps
    // lines goes on as the new one, so that its lines land before the new head.
    auto same =
        std::find_if(e.ended.begin(), e.ended.end(), [&](const auto& p) { return p->Path() == path; });
    if (same != e.ended.end()) {
        e.current = std::move(*same);
        e.ended.erase(same);
    } else {
        // The folders are made at start-up; one removed while the program runs is made again
        // rather than losing every protocol of the installation.
        MakeFolder(ctx_.paths.Logs());
        MakeFolder(folder);
        auto file = open_(path);
        if (!file) {
            // Something in the way of the folder or the file (a plain file named E<n>, a dangling
            // link, a FIFO): the operator hears of it, the next tick tries again.
            Tell(e.toldFault, path);
            return false;
        }
        e.current = std::make_unique<ProtocolOutput>(path, std::move(file));
    }

    e.lineCounter = 0;
    e.notedMinute = static_cast<std::uint16_t>(now.minute + 5);
    ProtocolOutput& out = *e.current;
    Put(i, out, titles);

    ProtocolHead head;
    head.installationNumber = n;
    const int type = InstallationTypeIndex(i);
    if (type >= 0)
        head.typeName = ProtocolText(ctx_.texts.Get(Section::TxtAnlage, type), kTypeNameLength);
    // Once per protocol, whether or not the head reached the file yet: it is kept until it does.
    head.batchCounter = NextBatchCounter(i);
    head.opened = now;
    head.programNumber = s.programNumber;
    head.programName = programName;
    head.batchNumber = s.batchNumber;
    head.productNumber = s.productNumber;
    Put(i, out, HeadValuesLine(head));
    Put(i, out, HeadBatchLine(head));
    Put(i, out, "");
    Put(i, out, columns);
    Note(ctx_, JournalEvent("protocol opened", n, UserLevel(ctx_))
                   .Set("file", path.string())
                   .Set("batch", head.batchCounter)
                   .Set("program", s.programNumber));
    return true;
}

void CProt::WriteProtocolLine(int i, const StatusRecord& s) {
    Entry& e = At(i);
    if (!e.current)
        return;
    ++e.lineCounter;
    Put(i, *e.current, DataLine(ctx_.texts, InstallationTypeIndex(i), e.lineCounter, s));
}

void CProt::Put(int i, ProtocolOutput& protocol, std::string line) {
    Entry& e = At(i);
    if (Kept(e) >= kMaxKeptLines) {
        Tell(e.toldLoss, protocol.Path());
        return;
    }
    protocol.Keep(line + std::string(kLineEnd));
    Flush(i, protocol);
}

void CProt::Flush(int i, ProtocolOutput& protocol) {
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

void CProt::FlushEnded(int i) {
    Entry& e = At(i);
    for (auto& p : e.ended)
        Flush(i, *p);
    std::erase_if(e.ended, [](const auto& p) { return p->Kept() == 0; });
}

void CProt::EndCurrent(Entry& e) {
    if (!e.current)
        return;
    if (e.current->Kept() > 0)
        e.ended.push_back(std::move(e.current));
    e.current.reset();
}

std::size_t CProt::Kept(const Entry& e) {
    std::size_t n = e.current ? e.current->Kept() : 0;
    for (const auto& p : e.ended)
        n += p->Kept();
    return n;
}

void CProt::Tell(bool& told, const std::filesystem::path& path) {
    if (told)
        return;
    told = true;
    // The operator's implementations never block, so this is safe under the recorder's lock.
    ctx_.op.ShowMessage(ctx_.texts.Get(Section::TxtError, 10),
                        FormatText(ctx_.texts.Get(Section::TxtError, kMsgProtocolUnwritable), PathText(path)),
                        MessageIcon::Error);
}

bool CProt::ReadProgramName(int p, int i, std::string& name, const std::filesystem::path& store) const {
    if (p == 0 || i < 0 || i >= kInstallations)
        return false;
    if (p == kCleaningProgram) {
        name = PaddedProgramName(ctx_.texts.Get(Section::TxtTK4Fkt, 141));
        return true;
    }
    if (p == kSingleStepProgram) {
        name = PaddedProgramName(ctx_.texts.Get(Section::TxtTK4Fkt, 140));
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

int CProt::BatchCounter(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(ctx_.blockLock);
    const auto& b = ctx_.batchNumberBlock;
    const auto k = static_cast<std::size_t>(2 * i);
    return b[k] | (b[k + 1] << 8);
}

int CProt::NextBatchCounter(int i) {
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
    ctx_.Template().Save(copy, ctx_.paths.BatchNumberFile(), kMsgWriteParameters);
    return counter;
}

int CProt::InstallationTypeIndex(int i) const {
    return static_cast<int>(ctx_.table.InstallationType(i)) - 1;
}

std::filesystem::path CProt::OpenProtocolPath(int i) const {
    if (i < 0 || i >= kInstallations)
        return {};
    std::lock_guard lock(mutex_);
    const Entry& e = entries_[static_cast<std::size_t>(i)];
    return e.current ? e.current->Path() : std::filesystem::path{};
}

int CProt::LineCounter(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(mutex_);
    return entries_[static_cast<std::size_t>(i)].lineCounter;
}

std::size_t CProt::KeptLines(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(mutex_);
    return Kept(entries_[static_cast<std::size_t>(i)]);
}

}  // namespace kalvent
