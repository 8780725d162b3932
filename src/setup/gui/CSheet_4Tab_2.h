#pragma once

#include <QWidget>

#include "plant/Context.h"

class QLineEdit;

namespace kalvent {

// The database information page: what the separately installed database program needs, and the
// two server names kept in the last-status block. It starts no database work; its buttons and
// the server fields stay disabled.
class CSheet_4Tab_2 : public QWidget {
    Q_OBJECT
  public:
    explicit CSheet_4Tab_2(Context& ctx, QWidget* parent = nullptr);

    QLineEdit* LocalServer() const { return local_; }
    QLineEdit* NetworkServer() const { return network_; }

  private:
    Context& ctx_;
    QLineEdit* local_;
    QLineEdit* network_;
};

}  // namespace kalvent
