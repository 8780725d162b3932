#include "protocols/CProt.h"

#include <fstream>
#include <system_error>

#include "platform/FileIo.h"
#include "protocols/ProtocolFormat.h"

namespace kalvent {

namespace {

constexpr std::uint8_t kProgramRunning = 3;
constexpr int kMaxBatchCounter = 999;
constexpr std::streamoff kNameTableOffset = 58300;
constexpr int kCleaningProgram = 100;
constexpr int kSingleStepProgram = 150;
constexpr std::string_view kLineEnd = "\r\n";

bool ProgramEnded(std::uint8_t state) {
    return state == 0 || state == 9;
}

void AppendLine(AppendFile& file, const std::string& line) {
    // The recorder does not test whether a line reached the file: a full disk must not stop
    // the supervisor's cycle.
    file.Append(line + std::string(kLineEnd));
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
    Entry& e = entries_[static_cast<std::size_t>(i)];
    const StatusRecord s = ctx_.Record(i).status.Load();
    if (!e.file.IsOpen() && s.programState != kProgramRunning)
        return;
    const int m = ctx_.clock.Now().minute;

    if (!e.file.IsOpen()) {
        e.lastStep = s.stepNumber;
        e.writeMarker = 0;
        e.file = OpenProtocol(i, s);
        if (!e.file.IsOpen())
            return;
    }
    if (ProgramEnded(s.programState)) {
        e.file.Close();
        e.path.clear();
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
    WriteProtocolLine(e.file, i, s);
}

void CProt::CloseProtocol(int i) {
    if (i < 0 || i >= kInstallations)
        return;
    std::lock_guard lock(mutex_);
    Entry& e = entries_[static_cast<std::size_t>(i)];
    e.file.Close();
    e.path.clear();
}

void CProt::CloseAll() {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_) {
        e.file.Close();
        e.path.clear();
    }
}

AppendFile CProt::OpenProtocol(int i, const StatusRecord& s) {
    const int n = i + 1;
    const std::string titles = TitleLine(ctx_.texts.Get(Section::TxtDiag1, 0));
    const std::string columns = TitleLine(ctx_.texts.Get(Section::TxtDiag1, 1));

    std::string programName = DefaultProgramName();
    const auto store = ctx_.paths.ProgramStore(n, s.controllerVariant == 5);
    std::error_code ec;
    if (std::filesystem::exists(store, ec))
        ReadProgramName(s.programNumber, i, programName, store);

    const LocalTime now = ctx_.clock.Now();
    const auto folder = ctx_.paths.ProtocolFolder(n);
    // The folders are made at start-up; one removed while the program runs is made again rather
    // than losing every protocol of the installation.
    MakeFolder(ctx_.paths.Logs());
    MakeFolder(folder);
    const auto path = folder / ProtocolFileName(n, now);
    AppendFile file;
    if (!file.Open(path))
        return file;

    Entry& e = entries_[static_cast<std::size_t>(i)];
    e.path = path;
    e.lineCounter = 0;
    e.notedMinute = static_cast<std::uint16_t>(now.minute + 5);

    AppendLine(file, titles);

    ProtocolHead head;
    head.installationNumber = n;
    const int type = InstallationTypeIndex(i);
    if (type >= 0)
        head.typeName = ProtocolText(ctx_.texts.Get(Section::TxtAnlage, type), kTypeNameLength);
    head.batchCounter = NextBatchCounter(i);
    head.opened = now;
    head.programNumber = s.programNumber;
    head.programName = programName;
    head.batchNumber = s.batchNumber;
    head.productNumber = s.productNumber;
    AppendLine(file, HeadValuesLine(head));
    AppendLine(file, HeadBatchLine(head));
    AppendLine(file, "");
    AppendLine(file, columns);
    return file;
}

void CProt::WriteProtocolLine(AppendFile& file, int i, const StatusRecord& s) {
    Entry& e = entries_[static_cast<std::size_t>(i)];
    ++e.lineCounter;
    AppendLine(file, DataLine(ctx_.texts, InstallationTypeIndex(i), e.lineCounter, s));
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
    // Read-only: the recorder never changes the program store.
    std::ifstream in(store, std::ios::binary);
    if (!in)
        return false;
    in.seekg(kNameTableOffset + static_cast<std::streamoff>(kProgramNameLength) * p);
    if (!in)
        return false;
    char bytes[kProgramNameLength] = {};
    in.read(bytes, static_cast<std::streamsize>(kProgramNameLength));
    const auto got = static_cast<std::size_t>(in.gcount());
    // A store that ends before the name names nothing: the name stays as it was.
    if (got == 0)
        return false;
    // The name table stores no terminator; a short name ends at its first zero byte.
    std::string_view raw(bytes, got);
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
    return entries_[static_cast<std::size_t>(i)].path;
}

int CProt::LineCounter(int i) const {
    if (i < 0 || i >= kInstallations)
        return 0;
    std::lock_guard lock(mutex_);
    return entries_[static_cast<std::size_t>(i)].lineCounter;
}

}  // namespace kalvent
