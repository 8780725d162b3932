#pragma once

#include <filesystem>

namespace kalvent {

// What the protocol page has chosen in its list and what it shows. "Drucken", "Zeige Graphik" and
// the time grid act on the protocol shown; a new choice clears what is shown until it is opened,
// so that neither printing nor a new grid ever takes a file the operator has not looked at.
class ProtocolPageState {
  public:
    struct Buttons {
        bool open = false;
        bool print = false;
        bool graph = false;
        bool report = false;
    };

    // A click in the list: the file now selected (empty when the click left none selected).
    void Choose(std::filesystem::path file);
    // The list was made anew (installation, day, "Zeige Alle", search): nothing chosen or shown.
    void Clear();
    // The chosen file was read and is shown now.
    void Opened();

    const std::filesystem::path& Chosen() const { return chosen_; }
    // Empty while nothing is shown.
    const std::filesystem::path& Shown() const { return shown_; }
    bool Loaded() const { return !shown_.empty(); }
    Buttons Enabled() const;

  private:
    std::filesystem::path chosen_;
    std::filesystem::path shown_;
};

}  // namespace kalvent
