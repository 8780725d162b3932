#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <string>

#include "plant/Context.h"
#include "system/DatabasePageState.h"
#include "texts/SqlTexts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kalvent {

// The database page: which protocol database every protocol line is copied to (the local file or
// a network server, one box per column), the server's name, the tables of each database created
// or dropped, and the criteria file the batch reports judge by. Every change needs user level 3;
// below it the page only shows. The choice takes effect at the next start of the program, which
// is when the recorder opens its copy to the database; the server's name is written to
// LASTSTATUS_S as soon as the operator stops typing or leaves the field.
class DatabasePage : public QWidget {
    Q_OBJECT
  public:
    // The server's name is written this long after the last keystroke (at once on leaving the field).
    static constexpr int kServerPauseMillis = 1000;

    explicit DatabasePage(Context& ctx, QWidget* parent = nullptr);
    ~DatabasePage() override;

    // Enables the controls for the user level now logged in.
    void Refresh();

    // The local database's folder, for reading only.
    QLineEdit* LocalServer() const { return local_; }
    QLineEdit* NetworkServer() const { return network_; }
    // column 0 the network server, 1 the local PC
    QCheckBox* WriteBox(int column) const { return columns_[static_cast<std::size_t>(column)].write; }
    QPushButton* CreateButton(int column) const { return columns_[static_cast<std::size_t>(column)].create; }
    QPushButton* DropButton(int column) const { return columns_[static_cast<std::size_t>(column)].drop; }
    QPushButton* ConnectButton(int column) const {
        return columns_[static_cast<std::size_t>(column)].connect;
    }
    QPushButton* CreateLocalButton() const { return createLocal_; }
    QPlainTextEdit* CriteriaText() const { return criteria_; }
    QPushButton* CriteriaSaveButton() const { return saveCriteria_; }
    QLabel* CriteriaState() const { return criteriaState_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    struct Column {
        QCheckBox* write = nullptr;
        QPushButton* create = nullptr;
        QPushButton* drop = nullptr;
        QPushButton* connect = nullptr;
        QLabel* head = nullptr;
    };

    void Tick(int column, bool ticked);
    void MirrorTicks();
    void SaveServer();
    void Tables(int column, bool create);
    void Connect(int column);
    // The database of a column as the page names it; false (the operator told) when the network
    // column names no server.
    bool ColumnUrl(int column, std::string& url);
    void LoadCriteria();
    void SaveCriteria();
    bool Allowed() const;
    void Tell(const QString& text, MessageIcon icon);
    // The message with its "%s" filled.
    QString Said(SqlText message, const std::string& detail) const;

    Context& ctx_;
    DatabaseChoice choice_;
    std::array<Column, 2> columns_;
    QPushButton* createLocal_ = nullptr;
    QLineEdit* local_;
    QLineEdit* network_;
    QPlainTextEdit* criteria_;
    QPushButton* saveCriteria_;
    QLabel* criteriaState_;
    QTimer serverPause_;
    std::u16string savedServer_;  // the name LASTSTATUS_S holds (or was last tried with)
};

}  // namespace kalvent
