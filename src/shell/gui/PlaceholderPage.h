#pragma once

#include <QWidget>

namespace kalvent {

// A page of a property sheet: empty, or naming the page that a later part of the program fills.
class PlaceholderPage : public QWidget {
    Q_OBJECT
  public:
    explicit PlaceholderPage(const QString& note = QString(), QWidget* parent = nullptr);
    QString Note() const { return note_; }

  private:
    QString note_;
};

}  // namespace kalvent
