#include "shell/gui/CSheet.h"

#include <QProxyStyle>
#include <QTabBar>
#include <algorithm>

#include "gui/QtText.h"
#include "programs/gui/CSheet_1Tab_0.h"
#include "programs/gui/CSheet_2Tab_0.h"
#include "programs/gui/CSheet_3Tab_0.h"
#include "protocols/gui/CSheet_1Tab_1.h"
#include "protocols/gui/CSheet_2Tab_1.h"
#include "protocols/gui/CSheet_3Tab_1.h"
#include "setup/gui/CSheet_4Tab_0.h"
#include "setup/gui/CSheet_4Tab_2.h"
#include "shell/gui/PlaceholderPage.h"

namespace kalvent {

namespace {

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

// The model pages that later parts of the program build, in tab order.
const char* const kModelPageNotes[8] = {
    "Programm-Editor (in Vorbereitung)",
    "Protokolle (in Vorbereitung)",
    "Relais-Parameter (in Vorbereitung)",
    "Anlagen-Parameter (in Vorbereitung)",
    "Kalibrier-Parameter (in Vorbereitung)",
    "Ein-/Ausgänge (in Vorbereitung)",
    "",
    "",
};

ProgramEditorPage* MakeProgramEditor(int sheet, Context& ctx, ProgramDesk& desk) {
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

}  // namespace

CSheet::CSheet(int sheet, Context& ctx, GuiLinkEvents& events, ProgramDesk& desk, QWidget* parent)
    : QTabWidget(parent), sheet_(sheet) {
    const CText& t = ctx.texts;
    setTabBar(new MinimumWidthTabBar(MinimumTabWidth(sheet), this));
    if (sheet >= 1 && sheet <= 3) {
        programEditor_ = MakeProgramEditor(sheet, ctx, desk);
        addTab(programEditor_, Tx(t, Section::TxtTab, 8 * (sheet - 1)));
        for (int page = 1; page < 8; ++page) {
            addTab(page == 1 ? ProtocolPageOf(sheet, ctx)
                             : new PlaceholderPage(QString::fromUtf8(kModelPageNotes[page])),
                   Tx(t, Section::TxtTab, 8 * (sheet - 1) + page));
        }
    } else {
        addTab(new CSheet_4Tab_0(ctx, events), Tx(t, Section::TxtTab, 24));
        addTab(new PlaceholderPage, Tx(t, Section::TxtTab, 25));
        addTab(new CSheet_4Tab_2(ctx), Tx(t, Section::TxtTab, 26));
        addTab(new PlaceholderPage, Tx(t, Section::TxtTab, 27));
    }
    setCurrentIndex(0);
    connect(this, &QTabWidget::currentChanged, this, &CSheet::TabChanged);
}

void CSheet::TabChanged(int index) {
    // The tab is already switched when this runs; the save still comes before anything is done
    // on the new page.
    if (shownTab_ == 0 && index != 0)
        LeaveProgramEditor();
    shownTab_ = index;
}

void CSheet::LeaveProgramEditor() {
    if (programEditor_)
        programEditor_->Leave();
}

}  // namespace kalvent
