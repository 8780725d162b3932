#include "cli/print/OffscreenGui.h"

namespace kalvent::cli {

namespace {

QtMessageHandler previousHandler = nullptr;

// Qt's notes about the session (no runtime folder, no display) mean nothing to a command run
// from a service shell; its critical messages still reach stderr.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if ((type == QtCriticalMsg || type == QtFatalMsg) && previousHandler)
        previousHandler(type, context, text);
}

}  // namespace

OffscreenGui::OffscreenGui() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietMessages);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
}

}  // namespace kalvent::cli
