#include "shell/gui/OrderlyEnd.h"

#include <QWidget>
#include <cstdio>

#include "gui/GuiOperator.h"
#include "gui/QtText.h"
#include "plant/Context.h"
#include "plant/SettingsFiles.h"
#include "texts/MainTexts.h"

namespace kalvent {

OrderlyEnd::OrderlyEnd(Context& ctx, QWidget& window, std::function<bool()> leaveEditor)
    : QObject(&window), ctx_(ctx), window_(window), leaveEditor_(std::move(leaveEditor)) {
    timer_.setInterval(kTimerMs);
    connect(&timer_, &QTimer::timeout, this, [this] { Finish(true); });
}

void OrderlyEnd::Ask() {
    if (stopping_)
        return;
    // Unsaved program changes the operator chose to keep ("Nein" to overwriting, a refused or
    // failed write) hold the program open on the editor: ending would drop them unasked.
    if (!leaveEditor_())
        return;
    const bool yes = GuiOperator::Run({Tx(ctx_.texts, MainText::QuestionCaption),
                                       Tx(ctx_.texts, MainText::QuitQuestion), MessageIcon::Question, true});
    if (!yes)
        return;
    Stop();
}

void OrderlyEnd::Unasked() {
    if (stopping_)
        return;
    bySignal_ = true;
    // Ended from outside: the end is not held up, whatever the save's outcome.
    leaveEditor_();
    Stop();
}

void OrderlyEnd::ThreadsEnded() {
    if (stopping_)
        Finish(false);
}

void OrderlyEnd::Stop() {
    stopping_ = true;
    ctx_.linkControl.stopAll = 1;
    timer_.start();
    emit Stopping();
}

void OrderlyEnd::Finish(bool byTimer) {
    if (finished_)
        return;
    finished_ = true;
    timer_.stop();
    if (byTimer && bySignal_) {
        // Ended from outside: nobody may be at the screen to confirm a box, so the note goes to
        // the log stream and the end is not held up.
        std::fputs("Programm Ende mit Timer !\n", stderr);
    } else if (byTimer) {
        GuiOperator::Run({QString(), QStringLiteral("Programm Ende mit Timer !"), MessageIcon::None, false});
    }
    emit Finishing();
    SaveLastStatus(ctx_);
    window_.close();
}

}  // namespace kalvent
