#pragma once

#include <QLabel>

namespace kalvent {

// A sunken label that acts on a left click (delete program, initialise file, print). It takes the
// focus and Space/Return too, so the action is not reachable by mouse alone.
class ClickableLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kalvent
