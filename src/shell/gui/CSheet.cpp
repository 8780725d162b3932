#include "shell/gui/CSheet.h"

#include <QTabBar>

#include "setup/gui/CSheet_4Tab_0.h"
#include "setup/gui/CSheet_4Tab_2.h"
#include "shell/gui/PlaceholderPage.h"
#include "shell/gui/QtText.h"

namespace kalvent {

namespace {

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

}  // namespace

CSheet::CSheet(int sheet, Context& ctx, GuiLinkEvents& events, QWidget* parent)
    : QTabWidget(parent), sheet_(sheet) {
    const CText& t = ctx.texts;
    if (sheet >= 1 && sheet <= 3) {
        tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 115px; }"));
        for (int page = 0; page < 8; ++page) {
            addTab(new PlaceholderPage(QString::fromUtf8(kModelPageNotes[page])),
                   Tx(t, Section::TxtTab, 8 * (sheet - 1) + page));
        }
    } else {
        tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 239px; }"));
        addTab(new CSheet_4Tab_0(ctx, events), Tx(t, Section::TxtTab, 24));
        addTab(new PlaceholderPage, Tx(t, Section::TxtTab, 25));
        addTab(new CSheet_4Tab_2(ctx), Tx(t, Section::TxtTab, 26));
        addTab(new PlaceholderPage, Tx(t, Section::TxtTab, 27));
    }
    setCurrentIndex(0);
}

}  // namespace kalvent
