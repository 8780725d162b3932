/*
 * Both print functions ask for the device, load the margins and hand a job to the renderer, in
 * that order. A page count above 0 from the renderer becomes Printed, anything else DeviceFailed.
 * A protocol is read and checked before the device is asked for.
 */
#include "print/PrintDocument.h"

#include "print/ProgramPrint.h"
#include "print/ProtocolPrint.h"
#include "protocols/PrintSetup.h"
#include "protocols/ProtocolDesk.h"

namespace kalvent {

namespace {

PageMargins RememberedMargins(const PrintEnvironment& env) {
    PrintSetupFiles files(env.paths, env.texts, env.op);
    return files.LoadPageSetup(true).Margins();
}

}  // namespace

PrintResult PrintProtocol(const std::filesystem::path& path, const ProtocolViewOptions& options,
                          const PrintEnvironment& env, const DeviceSource& device) {
    // The size is tested before the file is read, and kept because both failures show the same
    // message but return different results.
    const bool tooLarge = ProtocolTooLarge(path);
    PrintProtocolText text;
    if (tooLarge || !PrintProtocolFile(path, options, text)) {
        TellProtocolUnreadable(env.texts, env.op);
        return tooLarge ? PrintResult::TooLarge : PrintResult::Unreadable;
    }
    if (text.dataLines == 0)
        return PrintResult::NoDataLines;
    QPagedPaintDevice* target = device();
    if (!target)
        return PrintResult::Cancelled;
    // The job only points to the text, which must therefore live until RenderProtocol returns.
    ProtocolPrintJob job{&text, env.header, options.grid, RememberedMargins(env)};
    return RenderProtocol(*target, job, env.texts) > 0 ? PrintResult::Printed : PrintResult::DeviceFailed;
}

PrintResult PrintProgram(const ShownProgram& program, const LocalTime& today, const PrintEnvironment& env,
                         const DeviceSource& device) {
    QPagedPaintDevice* target = device();
    if (!target)
        return PrintResult::Cancelled;
    ProgramPrintJob job{&program, env.header, today, RememberedMargins(env)};
    return RenderProgram(*target, job, env.texts) > 0 ? PrintResult::Printed : PrintResult::DeviceFailed;
}

}  // namespace kalvent
