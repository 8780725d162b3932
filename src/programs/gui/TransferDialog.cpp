/*
 * Runs one program transfer at a time from a dialog and shows how it goes. Upload() and Download()
 * ask transfer_ to start; only if it agrees does Started() lock the buttons and start the timer.
 * From then on each Tick() reads the transfer's state, refreshes arrow, counter and progress, and
 * polls for completion. Completion and Abort() both end in Finished(), which stops the timer and
 * unlocks the buttons. Prepare() sets the installation and origin that the next start uses, so it
 * has to come before it.
 */
#include "programs/gui/TransferDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ControllerProtocol.h"
#include "gui/Fonts.h"
#include "gui/ModalRunner.h"
#include "gui/QtText.h"
#include "gui/ShownTextLabel.h"
#include "plant/Context.h"
#include "programs/gui/TransferArrow.h"
#include "texts/ErrorTexts.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {
// Also sets the arrow's speed: one 7-pixel step each 20 ms is about 350 pixels a second.
constexpr int kTickMs = 20;
constexpr int kCounterPixels = 28;

QString TimeOfDay(const LocalTime& t) {
    return QString::asprintf("%02d:%02d:%02d", t.hour, t.minute, t.second);
}
// Rounds up to whole seconds, so 0:00 appears only when nothing is left: 1 ms gives 0:01, and
// 61001 ms gives 62 seconds, shown as 1:02.
QString Duration(long long ms) {
    const long long seconds = (ms + 999) / 1000;
    return QString::asprintf("%lld:%02lld", seconds / 60, seconds % 60);
}
}  // namespace

// The widgets must exist before Prepare() writes the installation number and counter into them.
// CustomizeWindowHint turns off the default title bar buttons.
TransferDialog::TransferDialog(Context& ctx, ProgramImages& images, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), ctx_(ctx), transfer_(ctx, images, true) {
    BuildWidgets();
    monitor_.setInterval(kTickMs);
    connect(&monitor_, &QTimer::timeout, this, [this] { Tick(); });
    Prepare(0, TransferOrigin::Toka4700);
}

TransferDialog::~TransferDialog() {
    if (transfer_.Running())
        transfer_.Abort();
}

void TransferDialog::BuildWidgets() {
    const TextStore& t = ctx_.texts;
    setObjectName(QStringLiteral("upDownDialog"));
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Otherwise Return would press whichever button has the focus. With this off it goes to
        // the default button, end_, and cannot start a transfer.
        b->setAutoDefault(false);
        return b;
    };
    upload_ = button(Tx(t, MainText::Upload), "upload");
    abort_ = button(Tx(t, MainText::AbortTransfer), "abort");
    download_ = button(Tx(t, MainText::Download), "download");
    end_ = button(Tx(t, MainText::EndTransfer), "end");
    end_->setDefault(true);
    connect(upload_, &QPushButton::clicked, this, &TransferDialog::Upload);
    connect(abort_, &QPushButton::clicked, this, &TransferDialog::Abort);
    connect(download_, &QPushButton::clicked, this, &TransferDialog::Download);
    // accept() does not pass through the check in reject(). What keeps this way out closed during
    // a transfer is that Started() disables the button.
    connect(end_, &QPushButton::clicked, this, &QDialog::accept);

    arrow_ = new TransferArrow(this);
    arrow_->setObjectName(QStringLiteral("arrow"));

    status_ = new ShownTextLabel(QString(), this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setAlignment(Qt::AlignCenter);
    status_->setMinimumHeight(34);
    status_->setAutoFillBackground(true);
    QPalette yellow = status_->palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    yellow.setColor(QPalette::WindowText, Qt::black);
    status_->setPalette(yellow);

    const QString blocksText = Tx(t, MainText::TransferredBlocks);
    const QString installationText = Tx(t, MainText::TransferInstallation);
    auto* blocksLabel = new QLabel(blocksText, this);
    blocksLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    counter_ = new ShownTextLabel(blocksText, this);
    counter_->setObjectName(QStringLiteral("counter"));
    counter_->setAlignment(Qt::AlignCenter);
    counter_->setFont(Fonts::Heavy(kCounterPixels));
    // Reserves room for four digits, so the row does not shift as the count grows from 9 to 10 or
    // 99 to 100.
    counter_->setMinimumWidth(QFontMetrics(counter_->font()).horizontalAdvance(QStringLiteral("0000")));
    auto* installationLabel = new QLabel(installationText, this);
    installationLabel->setAlignment(Qt::AlignCenter);
    number_ = new ShownTextLabel(installationText, this);
    number_->setObjectName(QStringLiteral("installationNumber"));
    number_->setAlignment(Qt::AlignCenter);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    // A range of 0 to 0 would make Qt show a busy indicator, so the idle bar gets a maximum of 1.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QStringLiteral("%v / %m"));
    progress_->setAccessibleName(blocksText);
    note_ = new ShownTextLabel(QString(), this);
    note_->setObjectName(QStringLiteral("progressNote"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(upload_);
    buttons->addStretch();
    buttons->addWidget(abort_);
    buttons->addStretch();
    buttons->addWidget(download_);
    buttons->addStretch();

    auto* counters = new QHBoxLayout;
    counters->addWidget(blocksLabel, 3);
    counters->addWidget(counter_, 2);
    counters->addWidget(installationLabel, 1);
    counters->addWidget(number_, 1);
    counters->addStretch(2);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(note_, 1);
    bottom->addWidget(end_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(arrow_);
    layout->addWidget(status_);
    layout->addLayout(counters);
    layout->addWidget(progress_);
    layout->addLayout(bottom);
    resize(480, sizeHint().height());
}

void TransferDialog::Prepare(int installation, TransferOrigin origin) {
    if (transfer_.Running())
        return;  // the running transfer keeps its installation
    installation_ = installation;
    origin_ = origin;
    // Installations count from 0 inside and from 1 for the operator: index 0 shows as 1, index 23
    // as 24.
    number_->SetFullText(QString::number(installation + 1));
    counter_->SetFullText(QStringLiteral("0"));
}

// When the start is refused, nothing in the dialog changes: buttons stay enabled and the timer
// stays off.
void TransferDialog::Upload() {
    if (transfer_.StartUpload(installation_, origin_))
        Started();
}

void TransferDialog::Download() {
    // Refused (with the operator told) while the controller is in program entry or automatic.
    if (transfer_.StartDownload(installation_, origin_))
        Started();
}

// Progress state is restarted before ShowProgress() reads it, so no figures of an earlier transfer
// appear. The time of last progress begins as the start time, which is what the note names if the
// transfer stalls before its first block.
void TransferDialog::Started() {
    upload_->setEnabled(false);
    download_->setEnabled(false);
    end_->setEnabled(false);
    arrowShown_ = false;
    progressState_.Start(ctx_.clock.SteadyMillis());
    lastProgressAt_ = ctx_.clock.Now();
    status_->SetFullText(ToQString(transfer_.StatusLine()));
    counter_->SetFullText(QStringLiteral("0"));
    note_->SetFullText(QString());
    ShowProgress();
    monitor_.start();
}

void TransferDialog::Tick() {
    const LinkControl& g = ctx_.linkControl;
    if (g.transferActive.load() != 0) {
        const bool upload = transfer_.Direction() == TransferDirection::Upload;
        // The first tick that finds the transfer active places the arrow at its starting edge;
        // later ticks move it. While the transfer stands still the arrow stops too, but the
        // counter is still refreshed.
        if (!arrowShown_) {
            arrow_->Begin(upload, Tx(ctx_.texts, upload ? MainText::Upload : MainText::Download));
            arrowShown_ = true;
        } else if (!progressState_.StandsStill()) {
            arrow_->Step();
        }
        // Shown before the completion below resets it, so the last block of a transfer shows too.
        counter_->SetFullText(QString::asprintf("%ld", static_cast<long>(transfer_.BlocksShown())));
    }
    ShowProgress();
    if (!transfer_.Poll())
        return;
    // Completed here, on the user-interface thread: file written or image imported by Poll.
    progress_->setValue(progress_->maximum());
    status_->SetFullText(ToQString(transfer_.StatusLine()));
    // Only an upload changes the image, so only then does a page need to reload. Directly
    // connected slots run before Finished() unlocks the buttons.
    if (transfer_.Direction() == TransferDirection::Upload)
        emit UploadFinished(static_cast<int>(origin_));
    Finished();
}

bool TransferDialog::ChannelServing() const {
    const LinkControl& g = ctx_.linkControl;
    // Installations whose address ends in the gateway octet share the gateway's slot; each other
    // one uses the slot of its own index.
    const int slot = ctx_.table.IpOctet(installation_) == kGatewayOctet ? kGatewaySlot : installation_;
    const auto s = static_cast<std::size_t>(slot);
    // A thread that still runs but has its stop field at 1 already counts as not serving.
    return g.threadRunning[s].load() != 0 && g.threadStop[s].load() != 1;
}

void TransferDialog::ShowProgress() {
    const int variant = ctx_.Record(installation_).status.Load().controllerVariant;
    // Update() returning true marks progress, and the wall-clock time is kept for the note. Its
    // own timing uses the steady clock, which a change of the PC's time does not disturb.
    if (progressState_.Update(ctx_.clock.SteadyMillis(), variant, transfer_.Phase(), transfer_.BlocksShown(),
                              ChannelServing()))
        lastProgressAt_ = ctx_.clock.Now();
    // The maximum goes first because QProgressBar ignores a value outside its range: 5 blocks done
    // against the initial maximum of 1 would not show.
    progress_->setMaximum(progressState_.Total());
    progress_->setValue(progressState_.Done());
    QString note;
    if (progressState_.StandsStill()) {
        note = ToQString(
            FormatText(ctx_.texts.Get(ErrorText::TransferStandsStill), ToU16(TimeOfDay(lastProgressAt_))));
    } else if (progressState_.MillisLeft() >= 0) {
        note = ToQString(FormatText(ctx_.texts.Get(ErrorText::TransferTimeLeft),
                                    ToU16(Duration(progressState_.MillisLeft()))));
    }
    note_->SetFullText(note);
    note_->setStyleSheet(progressState_.StandsStill()
                             ? QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;")
                             : QString());
}

void TransferDialog::Abort() {
    // Read before the abort, which ends the running state. Without a transfer, Escape also comes
    // here, and the status line then keeps its text.
    const bool running = transfer_.Running();
    transfer_.Abort();
    if (running)
        status_->SetFullText(ToQString(transfer_.StatusLine()));
    Finished();
}

// Status line, counter and bar are left alone, so the outcome stays readable until the next start;
// only the note is cleared, as its time no longer applies.
void TransferDialog::Finished() {
    monitor_.stop();
    upload_->setEnabled(true);
    download_->setEnabled(true);
    end_->setEnabled(true);
    note_->SetFullText(QString());
    note_->setStyleSheet(QString());
}

void TransferDialog::keyPressEvent(QKeyEvent* event) {
    // Escape aborts a transfer and leaves the dialog open.
    if (event->matches(QKeySequence::Cancel)) {
        // Not passed on to QDialog, which would answer Escape with reject(); so the key does not
        // close the dialog even when no transfer runs.
        Abort();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TransferDialog::reject() {
    // Closing by the window is refused while a transfer runs ("Ende" is disabled then too), unless
    // the program is being ended from outside: then the transfer is aborted and the dialog goes.
    if (transfer_.Running()) {
        if (!ModalRunner::Ending())
            return;
        // Also stops the timer through Finished(), so no tick follows once the dialog has closed.
        Abort();
    }
    QDialog::reject();
}

}  // namespace kalvent
