#pragma once

#include <QLabel>

#include "gui/ShownText.h"

namespace kalvent {

// A one-line label that always keeps its whole text: drawn elided ("…") when the text is wider
// than the label, with the whole text as its tool tip then. Assistive tools read the given name
// and the whole text as its value.
class ShownTextLabel : public QLabel, public ShownText {
    Q_OBJECT
  public:
    explicit ShownTextLabel(const QString& name, QWidget* parent = nullptr);

    // Sets the text and tells listening assistive tools.
    void SetFullText(const QString& text);
    QString FullText() const { return text(); }
    // The text as drawn at the label's present width.
    QString DrawnText() const;
    bool Elided() const { return DrawnText() != text(); }

    QString ShownName() const override { return name_; }
    QString ShownValue() const override { return text(); }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QString name_;
};

}  // namespace kalvent
