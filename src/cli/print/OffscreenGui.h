#pragma once

#include <QGuiApplication>
#include <memory>

namespace kalvent::cli {

// Fonts and PDF writing need a Qt application. The command line runs on machines without a
// display, so it chooses the offscreen platform itself whatever the environment says.
class OffscreenGui {
  public:
    OffscreenGui();

  private:
    int argc_ = 1;
    char name_[11] = "kalventctl";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace kalvent::cli
