#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

namespace kalvent {

// Measures how promptly the user-interface thread answers: a short timer notes how late each of
// its ticks comes. At the end the figures go to a file (for the desktop benchmark):
// "ticks N p50_ms A p99_ms B max_ms C".
class EventLoopProbe : public QObject {
    Q_OBJECT
  public:
    static constexpr int kIntervalMs = 10;
    EventLoopProbe(const QString& file, QObject* parent = nullptr);
    ~EventLoopProbe() override;

    // Lateness of every tick in milliseconds.
    const std::vector<double>& Lateness() const { return lateness_; }
    void Write() const;

  private:
    QString file_;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    std::vector<double> lateness_;
};

}  // namespace kalvent
