#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ModelFamily.h"
#include "link/LinkEvents.h"
#include "plant/Context.h"

namespace kalvent {

// The pieces the installation, calibration, relay and input/output pages share, without widgets.

// The installation combobox of a model's page: installations 1..24 whose kind belongs to the
// model, "%3d   " / "%2d   " and the kind's name.
class InstallationChoice {
  public:
    explicit InstallationChoice(ModelFamily model) : model_(model) {}

    // Refills and selects the first entry; without entries the current installation stays.
    void Fill(const Context& ctx);
    // Selects an entry of the list; false (nothing changes) for an entry that does not exist.
    bool Select(int entry);

    const std::vector<std::u16string>& Entries() const { return entries_; }
    int SelectedEntry() const { return selected_; }
    int Current() const { return current_; }  // 0..23

  private:
    ModelFamily model_;
    std::vector<std::u16string> entries_;
    std::vector<int> installations_;
    int selected_ = -1;
    int current_ = 0;
};

// Buttons of the parameter pages.
enum class ParameterButton { Initialise, Load, Save, Send, Fetch, Apply };

// Permission, controller mode and question of a button, in that order; every refusal is said
// through the operator and ends the action.
class ButtonGate {
  public:
    explicit ButtonGate(Context& ctx) : ctx_(ctx) {}

    // Below `level` says "Keine Berechtigung, bitte Passwort eingeben"; the double click and
    // "Initialisieren" show it without a caption of their own.
    bool Permitted(int level, bool ownCaption) const;
    // "PC -> TOKA" while the controller of installation i is in a mode that refuses the set.
    bool ModeRefused(int i, ParameterSet set) const;
    // The button's question; true for Yes. "Übernehmen" asks nothing.
    bool Confirmed(ParameterButton button) const;

    // The whole check of a button of the installation, calibration or relay page.
    bool Passes(ParameterButton button, int level, int i, ParameterSet set) const;

  private:
    Context& ctx_;
};

// A transfer the page asked for: the answer rebuilds the list, no answer within the time is shown
// as a status text and withdraws the request, so that a controller coming back later is not
// written with a set the operator has stopped waiting for.
class TransferWatch {
  public:
    static constexpr long long kAnswerMillis = 10000;

    void Start(int installation, ParameterSet set, long long nowMillis);
    // An accepted answer; true when it is the one awaited.
    bool Arrived(int installation, ParameterSet set);
    // The installation, once, when its awaited answer is overdue; its request bits are cleared.
    std::optional<int> Overdue(Context& ctx, long long nowMillis);
    bool Waiting() const { return waiting_.has_value(); }

  private:
    struct Waiting_ {
        int installation;
        ParameterSet set;
        long long since;
    };
    std::optional<Waiting_> waiting_;
};

// The status text of a page whose transfer got no answer.
std::u16string NoAnswerText(const TextStore& texts, int installation);

}  // namespace kalvent
