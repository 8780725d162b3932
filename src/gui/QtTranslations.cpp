/*
 * Keeps at most one toolkit translator installed, swapping it on each call.
 */
#include "gui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace kalvent {

namespace {
// Owned here rather than by the application object, so that a later call can take it back.
std::unique_ptr<QTranslator>& Current() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}
}  // namespace

bool InstallQtTranslations(const std::string& language) {
    // Comes before the early returns: going from "de" to "en" must drop the German texts, and a
    // failed load falls back to English.
    if (Current()) {
        QCoreApplication::removeTranslator(Current().get());
        Current().reset();
    }
    const QLocale locale(QString::fromStdString(language));
    // QLocale turns a tag it does not know into the C locale, which gives false here.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return locale.language() == QLocale::English;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    // installTranslator takes no ownership, so the translator must outlive this call.
    Current() = std::move(translator);
    return true;
}

}  // namespace kalvent
