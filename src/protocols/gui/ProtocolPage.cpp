/*
 * Builds the page's widgets and keeps list, choice and shown text in step with each other. A
 * change of installation, date or search text ends in ShowFound, which fills the list and starts
 * the seal checks; choosing a file and opening it are separate steps kept in state_, from which
 * the buttons are set. Searches and seal checks run on other threads and come back as queued calls
 * to the page, each with a ticket, so that answers for an older list or text can be told apart and
 * dropped.
 */
#include "protocols/gui/ProtocolPage.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <algorithm>
#include <optional>

#include "core/TextCodec.h"
#include "gui/Fonts.h"
#include "gui/GuiOperator.h"
#include "gui/ModalRunner.h"
#include "gui/PrinterDialogs.h"
#include "gui/QtText.h"
#include "print/PdfOutput.h"
#include "print/PrintDocument.h"
#include "print/ReportPrint.h"
#include "protocols/ProtocolPageSearch.h"
#include "protocols/ProtocolView.h"
#include "protocols/SealMark.h"
#include "reports/BatchData.h"
#include "reports/BatchFigures.h"
#include "reports/Criteria.h"
#include "reports/CriteriaFile.h"
#include "texts/BlockFile.h"
#include "texts/MainTexts.h"
#include "texts/TextFormat.h"

namespace kalvent {

namespace {

const QString kPageColour = QStringLiteral("background: rgb(255,200,150);");
constexpr int kPanelWidth = 270;

// One starter shared by all pages. It is returned by reference so that SetStarterForTests can put
// another in its place.
ProgramStarter& Starter() {
    // The laboratory program gets a single blank as its argument list.
    static ProgramStarter starter = [](const std::filesystem::path& program) {
        return QProcess::startDetached(ToQString(PathText(program)), {QStringLiteral(" ")});
    };
    return starter;
}

QPushButton* Button(QWidget* parent, const QString& text, int x, int y) {
    auto* button = new QPushButton(text, parent);
    button->setGeometry(x, y, 125, 30);
    return button;
}

// A round mark in the seal verdict's colour: green intact, red changed, grey not sealed, amber
// not closed though no longer written; white while the check runs.
QIcon SealIcon(std::optional<ProtocolVerdictState> state) {
    // Indexed by the numeric value of the state, so the order must follow ProtocolVerdictState,
    // and a further state needs a further colour here.
    const QColor colours[4] = {QColor(19, 160, 14), QColor(210, 0, 0), QColor(170, 170, 170),
                               QColor(230, 150, 0)};
    const QColor colour = state ? colours[static_cast<std::size_t>(*state)] : QColor(Qt::white);
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 10, 10);
    // Painting has to end before the icon takes its copy of the pixmap.
    painter.end();
    return QIcon(pixmap);
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, 120, 36);
    return label;
}

}  // namespace

void ProtocolPage::SetStarterForTests(ProgramStarter starter) {
    // Initialised on the first call, before the assignment below, so it keeps the real starter; an
    // empty starter passed later brings that one back.
    static const ProgramStarter real = Starter();
    Starter() = starter ? std::move(starter) : real;
}

// folder_path_ begins with folder 1, which remains the folder listed when the model has no
// installation. Signals are connected after the widgets have their first values, so setting the
// date and the grid here triggers no listing or display.
ProtocolPage::ProtocolPage(Context& ctx, ModelFamily family, QWidget* parent)
    : QWidget(parent), ctx_(ctx), family_(family), folder_path_(ctx.paths.ProtocolFolder(1)) {
    const TextStore& t = ctx_.texts;
    auto* panel = new QWidget(this);
    panel->setFixedWidth(kPanelWidth);

    installations_ = new QComboBox(panel);
    installations_->setGeometry(5, 5, 260, 24);
    folder_ = new QLineEdit(panel);
    folder_->setGeometry(5, 33, 260, 22);
    folder_->setReadOnly(true);
    count_ = new QLabel(Tx(t, MainText::ProtocolCount), panel);
    count_->setGeometry(5, 59, 260, 20);
    search_ = new QLineEdit(panel);
    search_->setGeometry(5, 81, 260, 22);
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(Tx(t, MainText::SearchHint));
    search_->setAccessibleName(Tx(t, MainText::SearchName));
    files_ = new QListWidget(panel);
    files_->setGeometry(5, 107, 260, 159);
    files_->setStyleSheet(QStringLiteral("QListWidget { %1 }").arg(kPageColour));
    files_->setSelectionMode(QAbstractItemView::SingleSelection);
    files_->setUniformItemSizes(true);
    noneFound_ = new QLabel(Tx(t, MainText::NoProtocolsFound), panel);
    // Lies over the list, inset by 10 pixels at the sides and 30 above and below; being created
    // after the list, it is drawn on top of it.
    noneFound_->setGeometry(files_->geometry().adjusted(10, 30, -10, -30));
    noneFound_->setAlignment(Qt::AlignCenter);
    noneFound_->setWordWrap(true);
    noneFound_->setFont(Fonts::Heavy(16));
    noneFound_->hide();

    Caption(panel, Tx(t, MainText::ProtocolDate), 5, 268);
    date_ = new QDateEdit(QDate::currentDate(), panel);
    date_->setGeometry(130, 274, 135, 24);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Caption(panel, Tx(t, MainText::TimeGrid), 5, 302);
    grid_ = new QSpinBox(panel);
    grid_->setGeometry(130, 308, 60, 24);
    grid_->setRange(1, 20);
    grid_->setValue(5);
    showAll_ = Button(panel, Tx(t, MainText::ShowAllProtocols), 5, 342);
    open_ = Button(panel, Tx(t, MainText::OpenProtocol), 140, 342);
    print_ = Button(panel, Tx(t, MainText::PrintProtocol), 5, 376);
    graph_ = Button(panel, Tx(t, MainText::ShowGraph), 140, 376);
    report_ = Button(panel, Tx(t, MainText::Report), 5, 410);
    // Fits the page area of the main window (about 450 pixels high).
    panel->setMinimumHeight(446);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setStyleSheet(QStringLiteral("QPlainTextEdit { %1 }").arg(kPageColour));
    text_->setTabStopDistance(8 * text_->fontMetrics().averageCharWidth());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 5, 5);
    layout->addWidget(panel, 0, Qt::AlignTop);
    layout->addWidget(text_, 1);

    // activated comes from the operator's choice and not from setCurrentIndex, so
    // FillInstallations can select the first entry without coming back through ChooseInstallation.
    connect(installations_, &QComboBox::activated, this, &ProtocolPage::ChooseInstallation);
    connect(date_, &QDateEdit::dateChanged, this, [this] {
        Reset();
        ListDay();
    });
    connect(showAll_, &QPushButton::clicked, this, &ProtocolPage::ListAll);
    connect(files_, &QListWidget::itemSelectionChanged, this, &ProtocolPage::ChooseFile);
    connect(files_, &QListWidget::itemDoubleClicked, this, &ProtocolPage::ShowChosen);
    connect(open_, &QPushButton::clicked, this, &ProtocolPage::ShowChosen);
    // The new grid is shown once the spin box has finished its own update.
    connect(grid_, &QSpinBox::valueChanged, this,
            [this] { QMetaObject::invokeMethod(this, &ProtocolPage::Redisplay, Qt::QueuedConnection); });
    connect(print_, &QPushButton::clicked, this, &ProtocolPage::Print);
    connect(graph_, &QPushButton::clicked, this, &ProtocolPage::StartGraph);
    connect(report_, &QPushButton::clicked, this, &ProtocolPage::Report);
    // The file names are searched at once; a database is asked once the typing pauses.
    searchPause_.setSingleShot(true);
    searchPause_.setInterval(kSearchPauseMillis);
    connect(&searchPause_, &QTimer::timeout, this, &ProtocolPage::ShowListed);
    connect(search_, &QLineEdit::textChanged, this, [this] {
        // An answer still to come is for a text the operator has changed since: it is dropped.
        tickets_.Issue();
        // The pause applies when a database would be asked. An emptied search field goes straight
        // to ShowListed, as the whole list needs no query.
        if (ctx_.databaseWrite && ctx_.databaseAdmin && !search_->text().isEmpty())
            searchPause_.start();
        else
            ShowListed();
    });
    // The runner's thread only posts the answer here; the page takes it on its own thread.
    runner_ =
        std::make_unique<ProtocolSearchRunner>([this](std::uint64_t ticket, ProtocolSearchResult found) {
            QMetaObject::invokeMethod(
                this, [this, ticket, found = std::move(found)] { SearchDone(ticket, found); },
                Qt::QueuedConnection);
        });

    // As with the search, the mark is carried to the page's thread by a queued call, because
    // ShowMark touches widgets.
    marks_ = std::make_unique<SealMarkRunner>([this](std::uint64_t ticket, std::size_t index, SealMark mark) {
        QMetaObject::invokeMethod(
            this, [this, ticket, index, mark = std::move(mark)] { ShowMark(ticket, index, mark); },
            Qt::QueuedConnection);
    });

    // These come last: FillInstallations lists the day at once, which uses the buttons, the list
    // and both runners.
    Reset();
    FillInstallations();
}

// Members go in reverse order, marks_ before runner_, and both before the QWidget base. A call
// posted while they finish therefore still has an object to go to, and is discarded with that
// object.
ProtocolPage::~ProtocolPage() = default;

void ProtocolPage::FillInstallations() {
    installations_->clear();
    // Entry n of the combo box belongs to desk_[n]; the two are filled together, and the other
    // methods look up the installation by the box's current index.
    desk_ = DeskInstallations(ctx_.table, ctx_.texts, static_cast<int>(family_));
    for (const auto& d : desk_)
        installations_->addItem(ToQString(d.text));
    if (!desk_.empty()) {
        installations_->setCurrentIndex(0);
        // Folders are numbered from 1 and installations from 0: index 0 has folder 1. With no
        // installation the former folder path stays.
        folder_path_ = ctx_.paths.ProtocolFolder(desk_.front().index + 1);
    }
    folder_->setText(ToQString(PathText(folder_path_)));
    ListDay();
}

void ProtocolPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The installation table may have changed on the system sheet meanwhile.
    const auto now = DeskInstallations(ctx_.table, ctx_.texts, static_cast<int>(family_));
    // Compares number and text, so a renamed installation counts as a change too; differing
    // lengths compare unequal. When nothing changed, the choice and the protocol shown survive a
    // switch between pages.
    const bool same =
        std::equal(now.begin(), now.end(), desk_.begin(), desk_.end(),
                   [](const auto& a, const auto& b) { return a.index == b.index && a.text == b.text; });
    if (!same) {
        Reset();
        FillInstallations();
    }
}

void ProtocolPage::ChooseInstallation(int entry) {
    if (entry < 0 || entry >= static_cast<int>(desk_.size()))
        return;
    // The choice and the text belong to the former folder, so they are cleared before the new one
    // is listed.
    Reset();
    folder_path_ = ctx_.paths.ProtocolFolder(desk_[static_cast<std::size_t>(entry)].index + 1);
    folder_->setText(ToQString(PathText(folder_path_)));
    ListDay();
}

// Clears the choice, the text shown and the buttons that depend on them; the list itself is left
// as it is. The buttons come last because they are set from the cleared state.
void ProtocolPage::Reset() {
    state_.Clear();
    text_->clear();
    MirrorButtons();
}

void ProtocolPage::MirrorButtons() {
    const ProtocolPageState::Buttons on = state_.Enabled();
    open_->setEnabled(on.open);
    print_->setEnabled(on.print);
    graph_->setEnabled(on.graph);
    report_->setEnabled(on.report);
}

void ProtocolPage::ListDay() {
    const QDate d = date_->date();
    List(LocalTime{d.year(), d.month(), d.day()});
}

void ProtocolPage::ListAll() {
    Reset();
    List(std::nullopt);
}

void ProtocolPage::List(const std::optional<LocalTime>& day) {
    // Kept without the search applied, so a changed search text narrows these names again without
    // reading the folder.
    listed_ = ListProtocols(folder_path_, day);
    ShowListed();
}

void ProtocolPage::ShowListed() {
    // ShowListed is also reached directly, for example by a new date. A pause still running would
    // then start the same search a second time.
    searchPause_.stop();
    // Issued even when the answer is found right here without the runner: a database answer still
    // under way for an earlier text thereby becomes outdated.
    const std::uint64_t ticket = tickets_.Issue();
    const std::string text = search_->text().toStdString();
    ProtocolSearchSource source;
    const int entry = installations_->currentIndex();
    // Without database writing or a valid installation the source stays empty, and the search
    // below is limited to the names listed. The installation number passed on counts from 1, like
    // the folders.
    if (ctx_.databaseWrite && entry >= 0 && entry < static_cast<int>(desk_.size())) {
        source = {ctx_.databaseAdmin, ctx_.databaseUrl, desk_[static_cast<std::size_t>(entry)].index + 1};
    }
    if (!source.database || text.empty()) {
        ShowFound(SearchProtocols(listed_, text, source));
        return;
    }
    // The list shown stays until the answer comes; an older answer coming meanwhile is dropped.
    count_->setText(Tx(ctx_.texts, MainText::SearchRunning));
    runner_->Run(ticket, listed_, text, source);
}

void ProtocolPage::SearchDone(std::uint64_t ticket, const ProtocolSearchResult& found) {
    // The ticket is compared on the page's thread, where tickets are also issued, so no newer
    // search can slip in between this test and the display.
    if (!tickets_.Newest(ticket))
        return;
    ShowFound(found);
    // The names found are shown even if the database failed; outage_ decides whether the operator
    // is also told of it.
    if (outage_.TellAfter(found))
        TellSearchDatabaseDown(ctx_.texts, ctx_.op, found.databaseError);
}

void ProtocolPage::ShowFound(const ProtocolSearchResult& found) {
    // The choice goes with the list it was made in.
    Reset();
    // Set anew with each result, so the note on a database failure disappears with the next search
    // that succeeds.
    search_->setToolTip(found.databaseError.empty()
                            ? QString()
                            : ToQString(FormatText(ctx_.texts.Get(MainText::SearchDatabaseNote),
                                                   FromUtf8(found.databaseError))));
    const std::vector<std::string>& names = found.names;
    // Clearing the list could change the selection and so call ChooseFile in the middle of
    // refilling. The block lasts to the end of the method.
    const QSignalBlocker block(files_);
    files_->setUpdatesEnabled(false);
    files_->clear();
    // The seals are checked on the runner's thread; each mark is filled in when it comes.
    std::vector<std::filesystem::path> protocols;
    const QString checking = QStringLiteral("Siegel: wird geprüft");
    for (const auto& name : names) {
        auto* item = new QListWidgetItem(SealIcon(std::nullopt), QString::fromStdString(name));
        item->setSizeHint(QSize(130, 17));
        item->setData(kSealRole, kSealPending);
        item->setToolTip(checking);
        item->setData(Qt::AccessibleDescriptionRole, checking);
        files_->addItem(item);
        protocols.push_back(folder_path_ / std::filesystem::path(name));
    }
    files_->setUpdatesEnabled(true);
    // Protocols are in the order of the rows, so a mark's index is its row. The ticket is raised
    // on this thread before the run starts, and marks arrive by queued calls, hence after the
    // items exist. An empty list is sent as well, which replaces the checks of the list before.
    marks_->Run(++markTicket_, std::move(protocols), ctx_.paths);
    noneFound_->setVisible(names.empty());
    count_->setText(ToQString(ProtocolCountText(ctx_.texts, names.size())));
}

void ProtocolPage::ShowMark(std::uint64_t ticket, std::size_t index, const SealMark& mark) {
    // A mark of a list shown before is for another item.
    if (ticket != markTicket_ || index >= static_cast<std::size_t>(files_->count()))
        return;
    QListWidgetItem* item = files_->item(static_cast<int>(index));
    item->setIcon(SealIcon(mark.state));
    // The verdict is kept as a number beside the words, so it can be read from the item without
    // interpreting text or colour; it replaces kSealPending.
    item->setData(kSealRole, static_cast<int>(mark.state));
    item->setToolTip(ToQString(mark.text));
    item->setData(Qt::AccessibleDescriptionRole, ToQString(mark.text));
}

void ProtocolPage::ChooseFile() {
    const auto selected = files_->selectedItems();
    // A selection that was taken away counts as no choice, and the text and buttons go with it.
    if (selected.isEmpty()) {
        Reset();
        return;
    }
    // What was shown goes with the choice of another file: "Drucken" and the grid would act on
    // the new one before it was ever opened.
    state_.Choose(folder_path_ / std::filesystem::path(ToU16(selected.front()->text())));
    text_->clear();
    // Written on choosing, not on opening: StartGraph names no protocol to the laboratory program,
    // so the hand-off has to be in place before its button is pressed.
    WriteLabHandOff(ctx_.paths, state_.Chosen(), ctx_.texts, ctx_.op);
    MirrorButtons();
}

void ProtocolPage::Redisplay() {
    // This call was queued, and the choice may have changed since the grid did; with no protocol
    // shown there is nothing to draw again.
    if (state_.Loaded())
        ShowChosen();
}

void ProtocolPage::ShowChosen() {
    if (files_->selectedItems().isEmpty()) {
        Reset();
        return;
    }
    const std::filesystem::path& chosen = state_.Chosen();
    // Takes the grid and the temperature unit as they are now; Print builds the same options, so
    // paper and page agree as long as neither is changed.
    const ProtocolViewOptions view{grid_->value(), ctx_.temperatureUnit.load() == 1};
    QString shown;
    // A line break goes before each line but the first, so the text gets no empty last line. A
    // flag is used because a first line that is empty would leave the string empty too.
    bool first = true;
    // The size is tested before any line is read. Lines are gathered in a string of their own, so
    // a read that fails halfway leaves the text, the state and the buttons as they were.
    const bool read =
        !ProtocolTooLarge(chosen) && ListProtocolFile(chosen, view, [&](const std::string& line) {
            if (!first)
                shown += QLatin1Char('\n');
            first = false;
            // Latin-1 turns each byte into one character, so no byte can fail to decode and
            // columns keep their width.
            shown += QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        });
    if (!read) {
        TellProtocolUnreadable(ctx_.texts, ctx_.op);
        return;
    }
    // Marks the chosen file as the one shown, which Print and Redisplay ask for; MirrorButtons has
    // to follow it to see the new state.
    state_.Opened();
    MirrorButtons();
    text_->setPlainText(shown);
}

void ProtocolPage::Print() {
    if (!state_.Loaded())
        return;
    const ProtocolViewOptions view{grid_->value(), ctx_.temperatureUnit.load() == 1};
    const PrintEnvironment env{ctx_.texts, ctx_.op, ctx_.paths, ctx_.lastStatus.HeaderText()};
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Kalvent2 Protocol"));
    // Prints the protocol shown, not merely chosen. The printer is asked for through the callback,
    // from inside PrintProtocol, and lives in this method so that the pointer handed back stays
    // valid while printing.
    const PrintResult result = PrintProtocol(state_.Shown(), view, env, [&]() -> QPagedPaintDevice* {
        return ChoosePrinter(ctx_, printer, this);
    });
    if (result == PrintResult::NoDataLines)
        TellNothingToPrint(ctx_.texts, ctx_.op);
}

void ProtocolPage::Report() {
    const TextStore& t = ctx_.texts;
    const QString caption = Tx(t, MainText::Report);
    // Works from the chosen file, which need not have been opened: the batch is read from disk
    // here, independently of the text on the page.
    const std::filesystem::path& protocol = state_.Chosen();
    BatchData batch;
    if (!ReadBatchFile(protocol, batch)) {
        TellProtocolUnreadable(ctx_.texts, ctx_.op);
        return;
    }
    CriteriaTable criteria;
    if (!LoadPlantCriteria(ctx_.paths, criteria)) {
        GuiOperator::Run({caption, Tx(t, MainText::CriteriaUnreadable), MessageIcon::Error, false});
        return;
    }
    const BatchFigures figures = ComputeFigures(batch, criteria);
    // Holds pointers to batch and figures, so both must live until RenderReport has finished on
    // either path below.
    const ReportPage page{ctx_.lastStatus.HeaderText(), &batch, &figures, ctx_.temperatureUnit.load() == 1};
    // Yes leads to the PDF file, no to the printer.
    const bool toPdf = GuiOperator::Run({caption, Tx(t, MainText::ReportAsPdf), MessageIcon::Question, true});
    if (!toPdf) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Kalvent2 Batch Report"));
        // A null printer means none was chosen and ends quietly; the message is for a report that
        // could not be rendered.
        if (QPrinter* chosen = ChoosePrinter(ctx_, printer, this); chosen && !RenderReport(*chosen, page))
            GuiOperator::Run({caption, Tx(t, MainText::ReportNotPrinted), MessageIcon::Error, false});
        return;
    }
    QFileDialog dialog(this, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Proposes the protocol's name with its last extension replaced: "12.txt" becomes "12.pdf".
    dialog.selectFile(ToQString(PathText(protocol.stem())) + QStringLiteral(".pdf"));
    if (ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    PdfFile file(std::filesystem::path(ToU16(dialog.selectedFiles().front())),
                 QStringLiteral("Kalvent2 Batch Report"));
    QPagedPaintDevice* device = file.Device();
    // Stops at the first step that fails, so Commit is reached only after the whole report was
    // rendered. A missing device, a failed rendering and a failed commit give the same message.
    if (!device || !RenderReport(*device, page) || !file.Commit())
        GuiOperator::Run({caption, Tx(t, MainText::ReportNotSaved), MessageIcon::Error, false});
}

void ProtocolPage::StartGraph() {
    // The starter is fetched at each press, so one set by SetStarterForTests also takes effect on
    // pages that already exist.
    StartLabProgram(ctx_.paths, ctx_.texts, ctx_.op, Starter());
}

}  // namespace kalvent
