/*
 * Draws the curves of one batch into a rectangle of a page that is already being painted. The
 * samples are run through once to find the temperature range, which NiceStep rounds to even scale
 * lines. The mappings x, yTemp and yHum are fixed from that, and everything after them places
 * itself through these three. Painting goes from back to front: grid and labels, gap bands, step
 * changes, curves, and the frame last. The samples must come in ascending order of minute, since
 * the first and last one set the time axis and neighbours are compared to find gaps.
 */
#include "print/ReportChart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "reports/BatchFigures.h"

namespace kalvent {

namespace {

// A "nice" step for about the given number of scale lines: 1, 2 or 5 times a power of ten.
double NiceStep(double span, int lines) {
    // The lower bound keeps log10 away from zero. A span of 100 over 8 lines gives raw 12.5 and
    // power 10; 10 is too small, so the step is 20 and the scale has five intervals rather than
    // eight.
    const double raw = std::max(span / lines, 1e-9);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (f * power >= raw)
            return f * power;
    }
    // Ten times the power covers raw by construction; this return only catches a rounding error in
    // log10 or pow.
    return 10 * power;
}

// One line of the chart. The humidity flag picks the right-hand scale and skips the temperature
// conversion; the setpoint flag picks the thinner, dashed pen.
struct Curve {
    std::function<int(const BatchSample&)> value;
    QColor colour;
    bool setpoint;
    bool humidity;
    // A core set-point of 0 is a step without one: the line pauses there rather than drop to 0.
    bool zeroIsNone = false;
};

}  // namespace

void DrawBatchChart(QPainter& painter, const QRect& area, const std::vector<BatchSample>& samples,
                    bool fahrenheit) {
    auto unit = [fahrenheit](double c) { return fahrenheit ? ToFahrenheit(c) : c; };
    // All spacing comes from the painter's current font, so the caller must set the font before
    // the call. The plot leaves one text height above for the unit and two below for the minute
    // numbers and their title.
    const QFontMetrics fm = painter.fontMetrics();
    const int margin = fm.horizontalAdvance(QStringLiteral("0000 ")) + fm.height() / 2;
    const QRect plot = area.adjusted(margin, fm.height(), -margin, -2 * fm.height());

    // Scales: temperatures from 0 (or the lowest value) to the highest value, rounded out.
    double lo = unit(0), hi = unit(100);
    for (const BatchSample& s : samples) {
        for (int v : {s.chamberActual, s.chamberSet, s.coreActual, s.coreSet}) {
            lo = std::min(lo, unit(v));
            hi = std::max(hi, unit(v));
        }
    }
    // The range spans at least 0 to 100 °C from its starting values, so yTemp never divides by
    // zero. With a highest value of 180 the step is 50 and the scale ends at 200.
    const double tStep = NiceStep(hi - lo, 8);
    lo = std::floor(lo / tStep) * tStep;
    hi = std::ceil(hi / tStep) * tStep;
    // A sample covers the minute that ends at its number, so the axis starts one minute before the
    // first sample. The lower bound on the last minute keeps the divisor in x at 1 or more;
    // without samples an empty axis of 60 minutes is drawn.
    const long long first = samples.empty() ? 0 : samples.front().minute - 1;
    const long long last = samples.empty() ? 60 : std::max(samples.back().minute, first + 1);
    auto x = [&](double minute) {
        return plot.left() +
               (minute - static_cast<double>(first)) / static_cast<double>(last - first) * plot.width();
    };
    auto yTemp = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    auto yHum = [&](double v) { return plot.bottom() - v / 100.0 * plot.height(); };

    const int thin = std::max(1, area.width() / 2000);
    painter.save();
    // Grid and scales.
    painter.setPen(QPen(QColor(200, 200, 200), thin));
    // The half step of tolerance keeps the top line when repeated addition lands slightly above
    // hi.
    for (double v = lo; v <= hi + tStep / 2; v += tStep) {
        const double y = yTemp(v);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - fm.height() / 2.0, margin - fm.height() / 4.0, fm.height()),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(v, 'g', 4));
        painter.setPen(QPen(QColor(200, 200, 200), thin));
    }
    painter.setPen(QColor(0, 128, 0));
    for (int h = 0; h <= 100; h += 20)
        painter.drawText(
            QRectF(plot.right() + fm.height() / 4.0, yHum(h) - fm.height() / 2.0, margin, fm.height()),
            Qt::AlignLeft | Qt::AlignVCenter, QString::number(h) + QStringLiteral(" %"));
    painter.setPen(Qt::black);
    const double mStep = NiceStep(static_cast<double>(last - first), 10);
    for (double m = std::ceil(static_cast<double>(first) / mStep) * mStep; m <= static_cast<double>(last);
         m += mStep)
        painter.drawText(QRectF(x(m) - margin, plot.bottom() + fm.height() / 4.0, 2 * margin, fm.height()),
                         Qt::AlignHCenter | Qt::AlignTop, QString::number(m));
    painter.drawText(QRectF(plot.left(), plot.bottom() + fm.height(), plot.width(), fm.height()),
                     Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Minute"));
    painter.drawText(QRectF(area.left(), area.top(), margin * 2, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                     fahrenheit ? QStringLiteral("°F") : QStringLiteral("°C"));

    // Minutes without a data line: a grey band, named where it is wide enough for its name. The
    // curves break there too (below), so nothing is drawn that was not measured.
    const QColor gapColour(160, 160, 160);
    for (std::size_t k = 1; k < samples.size(); ++k) {
        // Samples at minutes 10 and 14 give from 11 and to 13. The band runs from x(10) to x(13),
        // because minute 11 begins at 10 and the sample of minute 14 covers the stretch from 13.
        const long long from = samples[k - 1].minute + 1;
        const long long to = samples[k].minute - 1;
        if (to < from)
            continue;
        const QRectF band(QPointF(x(static_cast<double>(from) - 1), plot.top()),
                          QPointF(x(static_cast<double>(to)), plot.bottom()));
        painter.fillRect(band, QBrush(gapColour, Qt::BDiagPattern));
        const QString name = from == to ? QStringLiteral("Lücke %1").arg(from)
                                        : QStringLiteral("Lücke %1-%2").arg(from).arg(to);
        if (fm.horizontalAdvance(name) < band.width())
            painter.drawText(band.adjusted(0, fm.height(), 0, 0), Qt::AlignHCenter | Qt::AlignTop, name);
    }

    // Step changes.
    painter.setPen(QPen(QColor(120, 120, 120), thin, Qt::DotLine));
    for (std::size_t k = 1; k < samples.size(); ++k) {
        if (samples[k].step == samples[k - 1].step)
            continue;
        // Half a minute back puts the line midway between the last point of the old step and the
        // first of the new one: a change seen at minute 30 is drawn at 29.5.
        const double sx = x(static_cast<double>(samples[k].minute) - 0.5);
        painter.drawLine(QPointF(sx, plot.top()), QPointF(sx, plot.bottom()));
        painter.drawText(QPointF(sx + thin * 2, plot.top() + fm.ascent()), QString::number(samples[k].step));
    }

    // Each set-point comes before its actual value, so the solid curve is painted over the dashed
    // one.
    const Curve curves[] = {
        {[](const BatchSample& s) { return s.chamberSet; }, QColor(200, 0, 0), true, false, false},
        {[](const BatchSample& s) { return s.chamberActual; }, QColor(200, 0, 0), false, false, false},
        {[](const BatchSample& s) { return s.coreSet; }, QColor(0, 0, 200), true, false, true},
        {[](const BatchSample& s) { return s.coreActual; }, QColor(0, 0, 200), false, false, false},
        {[](const BatchSample& s) { return s.humiditySet; }, QColor(0, 128, 0), true, true, false},
        {[](const BatchSample& s) { return s.humidityActual; }, QColor(0, 128, 0), false, true, false},
    };
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Curve& c : curves) {
        QPainterPath path;
        const BatchSample* previous = nullptr;
        for (const BatchSample& s : samples) {
            // The test uses the stored value, before any conversion to Fahrenheit. Clearing
            // previous makes the next sample with a set-point start a new piece of the path.
            if (c.zeroIsNone && c.value(s) == 0) {
                previous = nullptr;
                continue;
            }
            // Each line stands for the minute that ends at its Minute.
            const QPointF p(x(static_cast<double>(s.minute)),
                            c.humidity ? yHum(c.value(s)) : yTemp(unit(c.value(s))));
            // Only directly following minutes are joined; the first sample, a pause and a gap each
            // start a new piece.
            if (!previous || s.minute != previous->minute + 1)
                path.moveTo(p);
            else
                path.lineTo(p);
            previous = &s;
        }
        painter.setPen(
            QPen(c.colour, thin * (c.setpoint ? 2 : 4), c.setpoint ? Qt::DashLine : Qt::SolidLine));
        painter.drawPath(path);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The frame goes on top to cover the ends of grid lines and curves. Frame and paths rely on
    // the painter having no brush, as a new QPainter has; with one set, the frame would fill the
    // plot and hide the curves.
    painter.setPen(QPen(Qt::black, thin * 2));
    painter.drawRect(plot);
    painter.restore();
}

}  // namespace kalvent
