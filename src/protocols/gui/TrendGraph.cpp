/*
 * Draws stored samples as pairs of lines and lets a context menu change colours, curves and
 * temperature unit. One number, mode_, drives the painting, the caption, the menu's check marks
 * and the timer: 0 shows the three pairs together, 1 to 3 step through them by timer, 4 to 6 hold
 * one. Menu choices go through RunCommand, which changes the widget and the last-status block
 * together; a unit choice is only passed on as a signal. Painting reads samples_ and the members
 * alone, so a change shows once update() has been called.
 */
#include "protocols/gui/TrendGraph.h"

#include <QActionGroup>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

namespace kalvent {

namespace {

// The curves in the order of the one-curve display modes: modes 1..3 show them in turn, modes
// 4..6 one of them only.
constexpr ContextText kCurves[] = {ContextText::Chamber, ContextText::Core, ContextText::Humidity};
constexpr ContextText kOneCurveModes[] = {ContextText::ChamberOnly, ContextText::CoreOnly,
                                          ContextText::HumidityOnly};

// One hook serves every graph in the process. While it is empty, the real modal menu or dialog
// runs.
std::function<QAction*(QMenu&)>& MenuHook() {
    static std::function<QAction*(QMenu&)> hook;
    return hook;
}
std::function<QColor(const QColor&)>& ColourHook() {
    static std::function<QColor(const QColor&)> hook;
    return hook;
}

// Colours are stored as 0x00BBGGRR.
QColor FromColourRef(std::int32_t value) {
    // The unsigned copy keeps the shifts well defined for a negative stored value. For example
    // 0x000080FF gives red 255, green 128, blue 0.
    auto v = static_cast<std::uint32_t>(value);
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                  static_cast<int>((v >> 16) & 0xFF));
}
// Inverse of FromColourRef; the alpha channel is not stored.
std::int32_t ToColourRef(const QColor& c) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(c.red()) |
                                     (static_cast<std::uint32_t>(c.green()) << 8) |
                                     (static_cast<std::uint32_t>(c.blue()) << 16));
}

// Same order as pens_ and the sample pairs, so one index 0..2 selects the curve, its pen and its
// stored colour.
constexpr int kColourOffsets[3] = {LastStatus::kColourChamber, LastStatus::kColourCore,
                                   LastStatus::kColourHumidity};

QString ToQ(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void TrendGraph::SetMenuHook(std::function<QAction*(QMenu&)> hook) {
    MenuHook() = std::move(hook);
}
void TrendGraph::SetColourHook(std::function<QColor(const QColor&)> hook) {
    ColourHook() = std::move(hook);
}

TrendGraph::TrendGraph(Context& ctx, QWidget* parent) : QWidget(parent), ctx_(ctx) {
    setFixedSize(kWidth, kHeight);
    // Qt no longer clears the widget before painting, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    background_ = FromColourRef(ctx_.lastStatus.Int(LastStatus::kGraphSetting1));
    for (int k = 0; k < 3; ++k)
        pens_[k] = FromColourRef(ctx_.lastStatus.Int(kColourOffsets[k]));
    mode_ = ctx_.lastStatus.Int(LastStatus::kGraphSetting2);
    // The mode indexes the curve tables without further checks, so a stored value outside 0..6
    // falls back to showing all curves.
    if (mode_ < 0 || mode_ > 6)
        mode_ = 0;
    alternate_.setInterval(kAlternateMs);
    connect(&alternate_, &QTimer::timeout, this, [this] {
        // Runs 1, 2, 3 and back to 1. Each step is stored, so a restart resumes at the curve last
        // shown.
        mode_ = mode_ >= 3 ? 1 : mode_ + 1;
        ctx_.lastStatus.SetInt(LastStatus::kGraphSetting2, mode_);
        UpdateCaption();
        update();
    });
    if (mode_ >= 1 && mode_ <= 3)
        alternate_.start();
    // Nothing can be connected to CaptionChanged during construction; a label has to take its
    // first text from Caption().
    UpdateCaption();
}

void TrendGraph::AddSample(int installation) {
    if (installation < 0 || installation >= kInstallations)
        return;
    // The record is looked up only after the range check. The stale flag goes along with the
    // status, so the sample store can tell old values from fresh ones.
    const InstallationRecord& r = ctx_.Record(installation);
    samples_.AddSample(installation, r.status.Load(), r.link.Load().stale);
    update();
}

QString TrendGraph::MenuText(ContextText entry) const {
    return ToQ(ctx_.texts.Get(entry));
}

void TrendGraph::UpdateCaption() {
    QString caption;
    if (mode_ == 0) {
        caption = MenuText(ContextText::Chamber) + QStringLiteral(" + ") + MenuText(ContextText::Core) +
                  QStringLiteral(" + ") + MenuText(ContextText::Humidity);
    } else if (mode_ >= 1 && mode_ <= 3) {
        caption = MenuText(kCurves[mode_ - 1]) + QStringLiteral(" ....");
    } else {
        caption = MenuText(kOneCurveModes[mode_ - 4]);
    }
    // Emits only on a real change, so choosing the mode already shown does not signal again.
    if (caption != caption_) {
        caption_ = caption;
        emit CaptionChanged(caption_);
    }
}

// Draws two rows per pair, pair 1 for example using rows 2 and 3. Sample k sits at x = k - 50, and
// its value counts pixels upwards from the bottom line: with a height of 162, the value 100 lands
// at y = 61.
void TrendGraph::DrawPair(QPainter& p, int pair) const {
    p.setPen(QPen(pens_[pair], 1));
    const int bottom = BottomLine();
    const int end = samples_.Position();
    for (int r = 0; r < 2; ++r) {
        auto row = static_cast<TrendSamples::Row>(pair * 2 + r);
        for (int k = TrendSamples::kFirstX; k < end; ++k) {
            // A sample that is not joined to its predecessor leaves a break instead of a line
            // across it.
            if (!samples_.Joined(k))
                continue;
            p.drawLine(k - 51, bottom - samples_.Value(row, k - 1), k - 50, bottom - samples_.Value(row, k));
        }
    }
}

void TrendGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_);
    if (mode_ == 0) {
        for (int pair = 0; pair < 3; ++pair)
            DrawPair(p, pair);
    } else if (mode_ >= 1 && mode_ <= 3) {
        DrawPair(p, mode_ - 1);
    } else {
        DrawPair(p, mode_ - 4);
    }
}

// Expects a mode of 0..6 and does not check it. Choosing the alternating display again goes back
// to the first curve and restarts the full interval, because start() on a running timer begins
// anew.
void TrendGraph::SetMode(int mode) {
    mode_ = mode;
    ctx_.lastStatus.SetInt(LastStatus::kGraphSetting2, mode_);
    if (mode_ >= 1 && mode_ <= 3) {
        alternate_.start();
    } else {
        alternate_.stop();
    }
    UpdateCaption();
    update();
}

// The colour is a reference to the member to change and offset is its place in the last-status
// block; both must name the same colour, or a restart brings back a different one.
void TrendGraph::ChooseColour(int offset, QColor& colour) {
    QColor chosen;
    if (ColourHook()) {
        chosen = ColourHook()(colour);
    } else {
        chosen = QColorDialog::getColor(colour, this);
    }
    // An invalid colour means cancelled: neither the member nor the stored value changes.
    if (!chosen.isValid())
        return;
    colour = chosen;
    ctx_.lastStatus.SetInt(offset, ToColourRef(chosen));
    update();
}

void TrendGraph::RunCommand(int command) {
    switch (command) {
        case kBackgroundColour:
            ChooseColour(LastStatus::kGraphSetting1, background_);
            break;
        case kChamberColour:
        case kCoreColour:
        case kHumidityColour: {
            // Relies on the three colour commands being consecutive: 32792 - 32790 gives pair 2,
            // humidity.
            int pair = command - kChamberColour;
            ChooseColour(kColourOffsets[pair], pens_[pair]);
            break;
        }
        case kAllAlways:
            SetMode(0);
            break;
        case kAlternating:
            SetMode(1);
            break;
        case kChamberOnly:
        case kCoreOnly:
        case kHumidityOnly:
            // Maps consecutive commands to modes 4..6, for example 4 + 32794 - 32793 = 5 for the
            // core alone.
            SetMode(4 + command - kChamberOnly);
            break;
        case kCelsius:
            // The graph keeps no unit of its own; the receiver of the signal has to put the choice
            // into force.
            emit TemperatureUnitChosen(0);
            break;
        case kFahrenheit:
            emit TemperatureUnitChosen(1);
            break;
        // kCancel ends here too and changes nothing.
        default:
            break;
    }
}

void TrendGraph::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    auto add = [&](QMenu* target, ContextText entry, int command) {
        QAction* action = target->addAction(MenuText(entry));
        // The command number travels in the action's data, which is how the choice is recognised
        // after the menu closes.
        action->setData(command);
        return action;
    };
    // The curves shown and the unit in force carry a check mark.
    auto addChoice = [&](QMenu* target, QActionGroup* group, ContextText entry, int command, bool inForce) {
        QAction* action = add(target, entry, command);
        action->setCheckable(true);
        action->setChecked(inForce);
        group->addAction(action);
    };
    add(&menu, ContextText::BackgroundColour, kBackgroundColour);
    QMenu* lines = menu.addMenu(MenuText(ContextText::LineColour));
    add(lines, ContextText::Chamber, kChamberColour);
    add(lines, ContextText::Core, kCoreColour);
    add(lines, ContextText::Humidity, kHumidityColour);
    QMenu* order = menu.addMenu(MenuText(ContextText::DisplayOrder));
    // An action group is exclusive by default, so one entry at a time is checked. The submenu owns
    // the group and takes it along when the menu is destroyed.
    auto* modes = new QActionGroup(order);
    addChoice(order, modes, ContextText::AllAlways, kAllAlways, mode_ == 0);
    addChoice(order, modes, ContextText::Alternating, kAlternating, mode_ >= 1 && mode_ <= 3);
    addChoice(order, modes, ContextText::ChamberOnly, kChamberOnly, mode_ == 4);
    addChoice(order, modes, ContextText::CoreOnly, kCoreOnly, mode_ == 5);
    addChoice(order, modes, ContextText::HumidityOnly, kHumidityOnly, mode_ == 6);
    QMenu* unit = menu.addMenu(MenuText(ContextText::TemperatureUnit));
    auto* units = new QActionGroup(unit);
    // Any unit other than 1 is marked as Celsius.
    const bool fahrenheit = ctx_.temperatureUnit.load() == 1;
    addChoice(unit, units, ContextText::Celsius, kCelsius, !fahrenheit);
    addChoice(unit, units, ContextText::Fahrenheit, kFahrenheit, fahrenheit);
    add(&menu, ContextText::CancelGraphMenu, kCancel);
    // exec() runs its own event loop, so the timer may move mode_ on while the menu is open; the
    // check marks stay right because modes 1..3 share one entry. The chosen action belongs to the
    // menu, so its data is read before the menu goes out of scope.
    QAction* chosen = MenuHook() ? MenuHook()(menu) : menu.exec(event->globalPos());
    if (chosen != nullptr)
        RunCommand(chosen->data().toInt());
}

}  // namespace kalvent
