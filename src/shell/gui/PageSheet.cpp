#include "shell/gui/PageSheet.h"

#include <QProxyStyle>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "gui/QtText.h"
#include "journal/JournalView.h"
#include "parameters/gui/CSheet_1Tab_2.h"
#include "parameters/gui/CSheet_1Tab_3.h"
#include "parameters/gui/CSheet_1Tab_4.h"
#include "parameters/gui/CSheet_1Tab_5.h"
#include "parameters/gui/CSheet_2Tab_2.h"
#include "parameters/gui/CSheet_2Tab_3.h"
#include "parameters/gui/CSheet_2Tab_4.h"
#include "parameters/gui/CSheet_2Tab_5.h"
#include "parameters/gui/CSheet_3Tab_2.h"
#include "parameters/gui/CSheet_3Tab_3.h"
#include "parameters/gui/CSheet_3Tab_4.h"
#include "parameters/gui/CSheet_3Tab_5.h"
#include "programs/gui/CSheet_1Tab_0.h"
#include "programs/gui/CSheet_2Tab_0.h"
#include "programs/gui/CSheet_3Tab_0.h"
#include "protocols/gui/CSheet_1Tab_1.h"
#include "protocols/gui/CSheet_2Tab_1.h"
#include "protocols/gui/CSheet_3Tab_1.h"
#include "system/gui/DatabasePage.h"
#include "system/gui/JournalPage.h"
#include "system/gui/SystemPage.h"

namespace kalvent {

namespace {

// Programs, protocols, relay table, installation and calibration parameters, input/output states.
constexpr int kModelSheetPages = 6;

// The platform style leaves more room beside a tab's caption than the eight tabs of a model sheet
// can afford on the sheet's width; half of it is enough to set the caption apart.
class NarrowTabStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? std::min(value, kCaptionRoom) : value;
    }

  private:
    static constexpr int kCaptionRoom = 12;
};

// Tabs are at least as wide as the sheet asks and wider where the caption needs it.
class MinimumWidthTabBar : public QTabBar {
  public:
    MinimumWidthTabBar(int minimumWidth, QWidget* parent) : QTabBar(parent), minimumWidth_(minimumWidth) {
        auto* style = new NarrowTabStyle;
        style->setParent(this);
        setStyle(style);
    }

  protected:
    QSize tabSizeHint(int index) const override {
        QSize size = QTabBar::tabSizeHint(index);
        size.setWidth(std::max(size.width(), minimumWidth_));
        return size;
    }

  private:
    int minimumWidth_;
};

ProgramPage* MakeProgramEditor(int sheet, Context& ctx, ProgramDesk& desk) {
    switch (sheet) {
        case 1:
            return new CSheet_1Tab_0(ctx, desk);
        case 2:
            return new CSheet_2Tab_0(ctx, desk);
        default:
            return new CSheet_3Tab_0(ctx, desk);
    }
}

QWidget* ProtocolPageOf(int sheet, Context& ctx) {
    if (sheet == 1)
        return new CSheet_1Tab_1(ctx);
    if (sheet == 2)
        return new CSheet_2Tab_1(ctx);
    return new CSheet_3Tab_1(ctx);
}

RelayPage* RelayPageOf(int sheet, Context& ctx, GuiLinkEvents& events) {
    if (sheet == 1)
        return new CSheet_1Tab_2(ctx, events);
    if (sheet == 2)
        return new CSheet_2Tab_2(ctx, events);
    return new CSheet_3Tab_2(ctx, events);
}

IoPage* IoPageOf(int sheet, Context& ctx, GuiLinkEvents& events) {
    if (sheet == 1)
        return new CSheet_1Tab_5(ctx, events);
    if (sheet == 2)
        return new CSheet_2Tab_5(ctx, events);
    return new CSheet_3Tab_5(ctx, events);
}

ParameterPage* ParameterPageOf(int sheet, int tab, Context& ctx, GuiLinkEvents& events) {
    if (tab == 3) {
        if (sheet == 1)
            return new CSheet_1Tab_3(ctx, events);
        if (sheet == 2)
            return new CSheet_2Tab_3(ctx, events);
        return new CSheet_3Tab_3(ctx, events);
    }
    if (sheet == 1)
        return new CSheet_1Tab_4(ctx, events);
    if (sheet == 2)
        return new CSheet_2Tab_4(ctx, events);
    return new CSheet_3Tab_4(ctx, events);
}

}  // namespace

PageSheet::PageSheet(int sheet, Context& ctx, GuiLinkEvents& events, ProgramDesk& desk, QWidget* parent)
    : QTabWidget(parent), sheet_(sheet) {
    const TextStore& t = ctx.texts;
    setTabBar(new MinimumWidthTabBar(MinimumTabWidth(sheet), this));
    if (sheet >= 1 && sheet <= 3) {
        programEditor_ = MakeProgramEditor(sheet, ctx, desk);
        addTab(programEditor_, Tx(t, Section::TxtTab, 8 * (sheet - 1)));
        // The language file names eight tabs per model sheet; the last two have no page and are
        // not shown.
        for (int page = 1; page < kModelSheetPages; ++page) {
            QWidget* widget = nullptr;
            if (page == 1) {
                widget = ProtocolPageOf(sheet, ctx);
            } else if (page == 5) {
                ioPage_ = IoPageOf(sheet, ctx, events);
                widget = ioPage_;
            } else if (page == 2) {
                relayPage_ = RelayPageOf(sheet, ctx, events);
                widget = relayPage_;
            } else {
                parameterPages_[static_cast<std::size_t>(page - 3)] =
                    ParameterPageOf(sheet, page, ctx, events);
                widget = parameterPages_[static_cast<std::size_t>(page - 3)];
            }
            addTab(widget, Tx(t, Section::TxtTab, 8 * (sheet - 1) + page));
        }
    } else {
        // Of the system sheet's four named tabs the last has no page.
        addTab(new SystemPage(ctx, events), Tx(t, Section::TxtTab, 24));
        addTab(new JournalPage(ctx), ToQString(JournalPageTitle(t.Get(Section::TxtTab, 25))));
        addTab(new DatabasePage(ctx), Tx(t, Section::TxtTab, 26));
    }
    setCurrentIndex(0);
    connect(this, &QTabWidget::currentChanged, this, &PageSheet::TabChanged);
}

void PageSheet::TabChanged(int index) {
    // The tab is already switched when this runs; the save still comes before anything is done
    // on the new page. An unsaved change the operator chose to keep holds the sheet on the editor:
    // the switch is undone before the new page is painted.
    if (shownTab_ == 0 && index != 0 && !LeaveProgramEditor()) {
        QSignalBlocker block(this);
        setCurrentIndex(0);
        return;
    }
    shownTab_ = index;
}

void PageSheet::RefillPages() {
    if (relayPage_)
        relayPage_->Refill();
    if (ioPage_)
        ioPage_->Refill();
    for (auto* page : parameterPages_) {
        if (page)
            page->Refill();
    }
}

bool PageSheet::LeaveProgramEditor() {
    return programEditor_ == nullptr || programEditor_->Leave();
}

}  // namespace kalvent
