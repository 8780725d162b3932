#include "gui/GuiOperator.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QThread>
#include <mutex>

#include "core/StderrOperator.h"
#include "gui/ModalRunner.h"
#include "gui/QtText.h"

namespace kalvent {

namespace {

std::mutex gHookMutex;
GuiOperator::Hook gHook;

QString ToQ(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

bool OnGuiThread() {
    auto* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void GuiOperator::SetTestHook(Hook hook) {
    std::lock_guard lock(gHookMutex);
    gHook = std::move(hook);
}

bool GuiOperator::Run(const Request& request) {
    Hook hook;
    {
        std::lock_guard lock(gHookMutex);
        hook = gHook;
    }
    if (hook)
        return hook(request);
    if (ModalRunner::Ending()) {
        // Ended from outside: nobody may be at the screen, so the text goes to the log stream
        // and a question counts as No.
        StderrOperator log;
        log.ShowMessage(ToU16(request.caption), ToU16(request.text), request.icon);
        return false;
    }
    return MakeBox(request)->exec() == QMessageBox::Yes;
}

std::unique_ptr<QMessageBox> GuiOperator::MakeBox(const Request& request) {
    // Standard buttons: their texts come from the toolkit's translation of the program's language.
    auto box = std::make_unique<QMessageBox>(
        BoxIcon(request.icon), request.caption, request.text,
        request.question ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok);
    if (request.question)
        box->setDefaultButton(QMessageBox::No);
    return box;
}

void GuiOperator::ShowMessage(std::u16string_view caption, std::u16string_view text, MessageIcon icon) {
    Request request{ToQ(caption), ToQ(text), icon, false};
    if (OnGuiThread()) {
        Run(request);
        return;
    }
    auto* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    // A worker reports and goes on; the box appears when the user-interface thread gets to it.
    QMetaObject::invokeMethod(
        app, [request] { Run(request); }, Qt::QueuedConnection);
}

bool GuiOperator::AskYesNo(std::u16string_view caption, std::u16string_view text) {
    Request request{ToQ(caption), ToQ(text), MessageIcon::Question, true};
    if (OnGuiThread())
        return Run(request);
    // Waiting for the operator would stall the link; a worker's question counts as No.
    return false;
}

}  // namespace kalvent
