#pragma once

#include <QWidget>

#include "gui/ShownText.h"

namespace kalvent {

// The arrow that runs across the transfer dialog while blocks move: green to the right for an
// upload (controller to PC), red to the left for a download, on a yellow field. Drawn, not a
// picture; assistive tools read the direction's text.
class TransferArrow : public QWidget, public ShownText {
    Q_OBJECT
  public:
    static constexpr int kWidth = 60;
    static constexpr int kHeight = 25;
    static constexpr int kStep = 7;

    explicit TransferArrow(QWidget* parent = nullptr);

    // Shows the arrow at its starting edge: the left one for an upload, the right one for a
    // download. `text` names the direction.
    void Begin(bool upload, const QString& text);
    // One step on, starting over at the other edge after leaving the strip.
    void Step();
    int X() const { return x_; }
    bool Upload() const { return upload_; }

    QString ShownName() const override { return text_; }
    QString ShownValue() const override { return text_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool upload_ = true;
    bool running_ = false;
    int x_ = -kWidth;
    QString text_;
};

}  // namespace kalvent
