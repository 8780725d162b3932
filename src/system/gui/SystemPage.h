#pragma once

#include <QStringList>
#include <QWidget>

#include "plant/Context.h"

class QTableWidget;
class QLineEdit;
class QLabel;
class QPushButton;
class QTimer;

namespace kalvent {

class GuiLinkEvents;

// The system page: the installation table with its channel indicators, Sichern / Laden /
// Connect, the login that sets the user level, and the header-text dialog.
class SystemPage : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kNone = 1000;

    SystemPage(Context& ctx, GuiLinkEvents& events, QWidget* parent = nullptr);

    // The operations of the installation selection dialog, for the selected row.
    void SetInstallationType(int row, int choice);
    void SetInterfaceType(int row, int interfaceType);

    void BuildTable();
    // Repaints the indicator column from the channel states.
    void RefreshIndicators();
    // The login as the core has it now: taken, or waiting with the seconds counted down.
    void ShowLoginState();

    QTableWidget* Table() const { return table_; }
    QTableWidget* Indicators() const { return leds_; }
    QLineEdit* PassCodeEntry() const { return passCode_; }
    QLabel* LevelLabel() const { return level_; }
    QPushButton* SaveButton() const { return save_; }
    QPushButton* LoadButton() const { return load_; }
    QPushButton* ConnectButton() const { return connect_; }
    QPushButton* LoginButton() const { return login_; }
    QPushButton* LogoutButton() const { return logout_; }
    QPushButton* PrinterButton() const { return printer_; }
    QPushButton* HeaderTextButton() const { return headerText_; }
    // What the login has to say: a damaged pass-code file, the wait after wrong codes.
    QLabel* LoginNote() const { return loginNote_; }
    int SelectedRow() const { return selectedRow_; }
    int SelectedColumn() const { return selectedColumn_; }
    QColor IndicatorColour(int row) const;

  signals:
    // The installation table changed: the main window derives the kinds and refills its lists.
    void TableChanged();

  private:
    bool Permitted(const QString& refusalCaption);
    void Login();
    void Logout();
    void Save();
    void Load();
    void Reconnect();
    void OpenSelection(int row, int column);
    void OpenHeaderText();
    void ShowLevel();
    void FitColumns(const QStringList& titles);

    Context& ctx_;
    GuiLinkEvents& events_;
    QTableWidget* table_;
    QTableWidget* leds_;
    QLineEdit* passCode_;
    QLabel* level_;
    QPushButton* save_;
    QPushButton* load_;
    QPushButton* connect_;
    QPushButton* login_;
    QPushButton* logout_;
    QPushButton* printer_;
    QPushButton* headerText_;
    QLabel* loginNote_;
    QTimer* loginWait_;
    int selectedRow_ = kNone;
    int selectedColumn_ = kNone;
};

}  // namespace kalvent
