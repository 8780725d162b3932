#pragma once

#include <QTimer>
#include <QWidget>
#include <string>

#include "alarms/AlarmPageState.h"
#include "alarms/AlarmService.h"
#include "core/Operator.h"
#include "core/UserLevels.h"
#include "plant/Context.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kalvent {

// The alarm page of the system sheet: the listed alarms, what needs the operator first, with
// "Quittieren" (a note of the corrective action) and "Zurückstellen" (hours and a reason) for the
// selected one, and the rules file for user level 3. It reads the alarms on a short timer on the
// user-interface thread, so a raise shows within the second; the read never waits for the
// engine. What the buttons do is journalled as the engine journals the alarms' own changes.
// Without alarms (null) the list stays empty.
class AlarmPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kRefreshMs = 250;

    AlarmPage(Context& ctx, AlarmService* alarms, QWidget* parent = nullptr);

    // Reads the alarms and the user level: the list and the buttons follow them.
    void Refresh();

    QTableWidget* List() const { return list_; }
    // "Quittieren" or "Zurückstellen".
    QPushButton* ActionButton(AlarmAction action) const {
        return action == AlarmAction::Shelve ? shelve_ : acknowledge_;
    }
    QPushButton* RulesButton() const { return rules_; }
    // The selected alarm whole, below the list.
    QLabel* Details() const { return details_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void ShowRows();
    void ShowOffers();
    // waiting: the row's alarm waits for an acknowledgement.
    QFont CellFont(AlarmColumn column, bool waiting) const;
    // "Quittieren" and "Zurückstellen": what the person adds, then the request.
    void Ask(AlarmAction action);
    void Apply(const AlarmRequest& request);
    void EditRules();
    bool SaveRules(const std::string& before, const std::string& after);
    // The selected alarm's cells with their heads, for the line below the list and the dialogs.
    QString SelectedAlarm(const QString& separator) const;
    AlarmActor Actor() const;
    void Tell(const QString& text, MessageIcon icon);

    Context& ctx_;
    AlarmService* alarms_;
    const AlarmTexts defaultTexts_;
    const AlarmTexts& texts_;
    AlarmPageState state_;
    QTableWidget* list_ = nullptr;
    QPushButton* acknowledge_ = nullptr;
    QPushButton* shelve_ = nullptr;
    QPushButton* rules_ = nullptr;
    QLabel* details_ = nullptr;
    QTimer refresh_;
};

}  // namespace kalvent
