#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "plant/Context.h"
#include "protocols/TrendSamples.h"
#include "texts/ContextTexts.h"

class QMenu;
class QAction;

namespace kalvent {

// The live trend graph of the main window: chamber, core and humidity of the selected
// installation, each with its set-point, one sample per second, the last 540 seconds. Its
// context menu sets the colours, which curves show, and the temperature unit of the program.
// Colours and display mode live in the last-status block, so they survive a restart.
class TrendGraph : public QWidget {
    Q_OBJECT
  public:
    enum Command {
        kBackgroundColour = 32780,
        kChamberColour = 32790,
        kCoreColour = 32791,
        kHumidityColour = 32792,
        kAllAlways = 32787,
        kAlternating = 32788,
        kChamberOnly = 32793,
        kCoreOnly = 32794,
        kHumidityOnly = 32795,
        kCelsius = 32782,
        kFahrenheit = 32783,
        kCancel = 32774,
    };
    static constexpr int kWidth = 544;
    static constexpr int kHeight = 162;
    static constexpr int kAlternateMs = 5000;

    explicit TrendGraph(Context& ctx, QWidget* parent = nullptr);

    // One sample of installation i from its status record (once per supervisor second).
    void AddSample(int installation);
    // Runs a context-menu command.
    void RunCommand(int command);

    const TrendSamples& Samples() const { return samples_; }
    int DisplayMode() const { return mode_; }
    QString Caption() const { return caption_; }
    QColor BackgroundColour() const { return background_; }
    QColor PenColour(int pair) const { return pens_[pair]; }
    bool Alternating() const { return alternate_.isActive(); }
    int BottomLine() const { return height() - 1; }

    // Tests choose in the context menu and in the colour dialog here instead of a modal loop.
    // The menu hook returns the action to trigger (nullptr: the menu was closed); the colour
    // hook returns the chosen colour (invalid: cancelled).
    static void SetMenuHook(std::function<QAction*(QMenu&)> hook);
    static void SetColourHook(std::function<QColor(const QColor& initial)> hook);

  signals:
    // The caption of the curves shown, for the main window's label.
    void CaptionChanged(const QString& caption);
    // The operator chose a temperature unit (0 Celsius, 1 Fahrenheit).
    void TemperatureUnitChosen(int unit);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void ChooseColour(int offset, QColor& colour);
    void SetMode(int mode);
    void DrawPair(QPainter& p, int pair) const;
    void UpdateCaption();
    QString MenuText(ContextText entry) const;

    Context& ctx_;
    TrendSamples samples_;
    QColor background_;
    QColor pens_[3];
    int mode_ = 0;
    QString caption_;
    QTimer alternate_;
};

}  // namespace kalvent
