#pragma once
#include "core/data/operators.h"

#include <QDialog>
#include <functional>

struct AppContext;
class Database;
class DbWorker;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// 사용자 관리: the plant's operators (never a hash), and an administrator's
// changes of them: add one, change a role, stop or resume one, set a new
// password.  Every change is made by operators:: in the name and with the
// proof of the operator logged in, on a worker of its own: a hash takes
// its time, and the console's thread must not wait for it.
class TF_OPERATORS : public QDialog {
    Q_OBJECT
public:
    explicit TF_OPERATORS(AppContext &ctx, QWidget *parent = nullptr);
    ~TF_OPERATORS() override;

    QTableWidget *oper_grid;  // name, role, state, made at, made by
    QLineEdit *name_edit;     // a new operator's
    QComboBox *role_combo;
    QLineEdit *pw_edit;
    QLineEdit *pw2_edit;      // the same once more
    QPushButton *add_btn;
    QComboBox *new_role_combo;  // the selected operator's
    QPushButton *role_btn;
    QPushButton *active_btn;    // "사용 중지" or "다시 사용", as the selected one is
    QLineEdit *new_pw_edit;
    QLineEdit *new_pw2_edit;
    QPushButton *pw_btn;
    QPushButton *cls_btn;
    QLabel *state_label;        // what is on its way, or what was done

    // A change or a reading is on its way: the buttons wait for it.
    bool busy() const { return busy_; }

    void add_btnClick();
    void role_btnClick();
    void active_btnClick();
    void pw_btnClick();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Runs `change` on the worker in the name of the operator logged in,
    // then reads the operators again; `done` (on this thread) when the
    // change was made.  A refusal is shown, and nothing was changed.
    using Change = std::function<void(const Database &db, const operators::Credentials &by)>;
    void run(const QString &doing, Change change, std::function<void()> done);
    void show_operators(const QList<operators::Operator> &all, const QString &select);
    void show_selected();
    void set_busy(bool busy);
    // The operator of the grid's selected row; nothing without one.
    std::optional<operators::Operator> selected() const;
    // Both boxes hold the same password; says so when not.
    bool typed_twice(QLineEdit *first, QLineEdit *second);

    AppContext &ctx_;
    DbWorker *worker_;
    QList<operators::Operator> shown_;
    bool busy_ = false;
};
