#include "shell/gui/PageSheet.h"

#include <QProxyStyle>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>

#include "programs/gui/ProgramPage.h"
#include "shell/gui/PageTable.h"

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

}  // namespace

PageSheet::PageSheet(int sheet, Context& ctx, GuiLinkEvents& events, ProgramDesk& desk, QWidget* parent)
    : QTabWidget(parent) {
    setTabBar(new MinimumWidthTabBar(MinimumTabWidth(sheet), this));
    const PageInputs in{ctx, events, desk, *this};
    for (const PageRow& row : PageTable()) {
        if (row.sheet == sheet)
            addTab(row.make(in, row.family), row.tabText(ctx.texts));
    }
    programEditor_ = FirstPage<ProgramPage>();
    setCurrentIndex(0);
    connect(this, &QTabWidget::currentChanged, this, &PageSheet::TabChanged);
}

void PageSheet::TabChanged(int index) {
    // The tab is already switched when this runs; the save still comes before anything is done
    // on the new page. An unsaved change the operator chose to keep holds the sheet on the editor:
    // the switch is undone before the new page is painted.
    const int editor = indexOf(programEditor_);  // -1 on the system sheet
    if (shownTab_ == editor && index != editor && !LeaveProgramEditor()) {
        QSignalBlocker block(this);
        setCurrentIndex(editor);
        return;
    }
    shownTab_ = index;
}

bool PageSheet::LeaveProgramEditor() {
    return programEditor_ == nullptr || programEditor_->Leave();
}

}  // namespace kalvent
