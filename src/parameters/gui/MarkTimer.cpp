/*
 * Calls a page's take function at a fixed interval, starting and stopping with the page's Show and
 * Hide events.
 */
#include "parameters/gui/MarkTimer.h"

#include <QEvent>
#include <QWidget>

namespace kalvent {

MarkTimer::MarkTimer(QWidget& page, int intervalMillis, std::function<void()> take)
    : QObject(&page), take_(std::move(take)) {
    timer_.setInterval(intervalMillis);
    connect(&timer_, &QTimer::timeout, this, [this] { take_(); });
    page.installEventFilter(this);
    // A page already visible may get no further Show event, so the timer starts here.
    if (page.isVisible())
        timer_.start();
}

bool MarkTimer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        take_();
        timer_.start();
    } else if (event->type() == QEvent::Hide) {
        timer_.stop();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kalvent
