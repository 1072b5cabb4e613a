/*
 * Lists the plant's operators in a grid and sends every administrator change through run, which
 * hands a job to a DbWorker: the job sets the clicking operator's session and change-log author on
 * the database it is given, calls the change, turns an ActionError into a refusal, and reads the
 * operator list again. The answer comes back on the window's thread, where show_operators refills
 * the grid with the clicked row still selected, set_busy releases the buttons, and the handler's
 * done callback clears its boxes and reports. While busy_ is set, the click handlers return at
 * once and reject and closeEvent keep the window open. The constructor's run has no change, so it
 * only reads the list.
 */
#include "gui/data/operators_window.h"
#include "core/data/change_log.h"
#include "core/data/data_module.h"
#include "core/data/schema.h"
#include "core/data/session.h"
#include "core/framework/db_worker.h"
#include "core/framework/guarded.h"
#include "core/framework/prompter.h"
#include "gui/data/app_context.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

using operators::Credentials;
using operators::Operator;

namespace {
QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    // Auto-default is off so that Enter in a name or password box does not press a button of the
    // dialog.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *password_box(const char *name)
{
    auto *box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    // With the input method off, the box takes keys as typed and never composes text through an
    // input method.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

QComboBox *role_choice(const char *name)
{
    auto *box = new QComboBox;
    box->setObjectName(QString::fromLatin1(name));
    for (session::Role r : session::roles())
        box->addItem(session::role_text(r), int(r));
    return box;
}

QString state_text(bool active)
{
    return active ? QStringLiteral("사용") : QStringLiteral("중지");
}

// What a change's job hands back: the operators as they are after it, and
// its refusal (nothing changed then).
struct Answer {
    QList<Operator> all;
    QString refused;
};
}

TF_OPERATORS::TF_OPERATORS(AppContext &ctx, QWidget *parent)
    : QDialog(parent), ctx_(ctx), worker_(new DbWorker(ctx.dbm->db(), QStringLiteral("operators"), this))
{
    setObjectName(QStringLiteral("F_OPERATORS"));
    setWindowTitle(QStringLiteral("사용자 관리"));
    resize(760, 520);

    // Five columns, in the order of the cells array in show_operators.
    oper_grid = new QTableWidget(0, 5);
    oper_grid->setObjectName(QStringLiteral("oper_grid"));
    oper_grid->setHorizontalHeaderLabels({QStringLiteral("이름"), QStringLiteral("역할"), QStringLiteral("상태"),
                                          QStringLiteral("만든 때"), QStringLiteral("만든 사람")});
    // The grid is read-only: an operator is changed only through the buttons below it.
    oper_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    oper_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Only one row can be selected, so selected() needs only the first range's top row.
    oper_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    oper_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    oper_grid->verticalHeader()->hide();
    oper_grid->verticalHeader()->setDefaultSectionSize(oper_grid->fontMetrics().height() + 6);

    name_edit = new QLineEdit;
    name_edit->setObjectName(QStringLiteral("name_edit"));
    // A name longer than the operators table's name column cannot be typed.
    name_edit->setMaxLength(schema::width("operators", "name"));
    role_combo = role_choice("role_combo");
    pw_edit = password_box("pw_edit");
    pw2_edit = password_box("pw2_edit");
    add_btn = button("add_btn", QStringLiteral("추  가"));
    auto *add_box = new QGroupBox(QStringLiteral("새 사용자"));
    auto *add_grid = new QGridLayout(add_box);
    add_grid->addWidget(new QLabel(QStringLiteral("이름")), 0, 0);
    add_grid->addWidget(name_edit, 0, 1);
    add_grid->addWidget(new QLabel(QStringLiteral("역할")), 0, 2);
    add_grid->addWidget(role_combo, 0, 3);
    add_grid->addWidget(new QLabel(QStringLiteral("암호")), 1, 0);
    add_grid->addWidget(pw_edit, 1, 1);
    add_grid->addWidget(new QLabel(QStringLiteral("암호 확인")), 1, 2);
    add_grid->addWidget(pw2_edit, 1, 3);
    add_grid->addWidget(add_btn, 1, 4);

    new_role_combo = role_choice("new_role_combo");
    role_btn = button("role_btn", QStringLiteral("역할 변경"));
    active_btn = button("active_btn", QStringLiteral("사용 중지"));
    new_pw_edit = password_box("new_pw_edit");
    new_pw2_edit = password_box("new_pw2_edit");
    pw_btn = button("pw_btn", QStringLiteral("암호 변경"));
    auto *change_box = new QGroupBox(QStringLiteral("선택한 사용자"));
    auto *change_grid = new QGridLayout(change_box);
    change_grid->addWidget(new QLabel(QStringLiteral("역할")), 0, 0);
    change_grid->addWidget(new_role_combo, 0, 1);
    change_grid->addWidget(role_btn, 0, 2);
    change_grid->addWidget(active_btn, 0, 4);
    change_grid->addWidget(new QLabel(QStringLiteral("새 암호")), 1, 0);
    change_grid->addWidget(new_pw_edit, 1, 1);
    change_grid->addWidget(new QLabel(QStringLiteral("암호 확인")), 1, 2);
    change_grid->addWidget(new_pw2_edit, 1, 3);
    change_grid->addWidget(pw_btn, 1, 4);

    state_label = new QLabel;
    state_label->setObjectName(QStringLiteral("state_label"));
    cls_btn = button("cls_btn", QStringLiteral("닫  기"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(state_label, 1);
    bottom->addWidget(cls_btn);

    auto *page = new QVBoxLayout(this);
    page->addWidget(oper_grid, 1);
    page->addWidget(add_box);
    page->addWidget(change_box);
    page->addLayout(bottom);

    connect(add_btn, &QPushButton::clicked, this, &TF_OPERATORS::add_btnClick);
    connect(role_btn, &QPushButton::clicked, this, &TF_OPERATORS::role_btnClick);
    connect(active_btn, &QPushButton::clicked, this, &TF_OPERATORS::active_btnClick);
    connect(pw_btn, &QPushButton::clicked, this, &TF_OPERATORS::pw_btnClick);
    // A close through this button also goes through closeEvent, so it is ignored while a job is on
    // its way.
    connect(cls_btn, &QPushButton::clicked, this, &QDialog::close);
    connect(oper_grid, &QTableWidget::itemSelectionChanged, this, &TF_OPERATORS::show_selected);

    // Nothing is selected yet, so this disables the change box until a row is chosen.
    show_selected();
    // No change and no done: the first job only reads the operators into the grid.
    run(QStringLiteral("사용자를 읽는 중입니다…"), {}, {});
}

// The worker waits for a job running when it goes: the window does not
// close while one is on its way.
TF_OPERATORS::~TF_OPERATORS() = default;

void TF_OPERATORS::reject()
{
    // Escape ends up here; while busy it is ignored, because the job's answer still calls back
    // into this window.
    if (!busy_)
        QDialog::reject();
}

void TF_OPERATORS::closeEvent(QCloseEvent *event)
{
    if (busy_)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void TF_OPERATORS::set_busy(bool busy)
{
    busy_ = busy;
    // The close button waits as well, so the window cannot be closed while an answer is due.
    for (QPushButton *b : {add_btn, role_btn, active_btn, pw_btn, cls_btn})
        b->setEnabled(!busy);
    // busy_ is stored first because show_selected reads it; it then disables role_btn, active_btn
    // and pw_btn again when no row is selected, since the loop above enabled them regardless.
    if (!busy)
        show_selected();
}

void TF_OPERATORS::run(const QString &doing, Change change, std::function<void()> done)
{
    // Who the operator logged in is at the moment of the click.
    const session::Session s = session::of(ctx_.dbm->db());
    const Credentials by{s.name, s.proof};
    const ChangeAuthor author{s.name, ChangeAuthor::this_station()};
    const std::optional<Operator> current = selected();
    // The selected operator's name lets the refilled grid select the same operator even when its
    // row has moved, for example after an add sorts a new name above it.
    const QString select = current ? current->name : QString();
    // The buttons are locked before the job is handed over, so a second click cannot start another
    // job meanwhile.
    set_busy(true);
    state_label->setText(doing);
    worker_->ask<Answer>(
        this, QString(),
        [s, by, author, change = std::move(change)](const Database &db) {
            // The session and author were captured on the window's thread; setting them on the
            // job's database makes operators:: and the change log act for the operator who
            // clicked.
            session::set(db, s);
            change_log::set_author(db, author);
            Answer a;
            if (change) {
                try {
                    change(db, by);
                } catch (const ActionError &e) {
                    a.refused = e.message();
                }
            }
            a.all = operators::list(db);
            return a;
        },
        [this, select, doing, done = std::move(done)](const Answer &a) {
            // The grid and shown_ are refilled before set_busy(false), so the show_selected it
            // calls sees the new rows.
            show_operators(a.all, select);
            set_busy(false);
            state_label->clear();
            if (!a.refused.isEmpty()) {
                ctx_.prompter->error(this, a.refused);
                // After a refusal done is not called, so the boxes keep what was typed and can be
                // corrected.
                return;
            }
            if (done)
                done();
        },
        [this](const DbError &e) {
            // After a database error the grid and shown_ stay as they were before the click.
            set_busy(false);
            state_label->clear();
            ctx_.prompter->error(this, e.message());
        });
}

void TF_OPERATORS::show_operators(const QList<Operator> &all, const QString &select)
{
    // selected() indexes shown_ by grid row, so it must be replaced together with the rows.
    shown_ = all;
    // Signals are blocked so that clearing and re-selecting rows does not call show_selected while
    // busy; set_busy(false) calls it afterwards.
    const QSignalBlocker quiet(oper_grid);
    oper_grid->clearSelection();
    oper_grid->setRowCount(int(all.size()));
    int select_row = -1;
    for (int r = 0; r < all.size(); ++r) {
        const Operator &o = all[r];
        const QString cells[5] = {o.name, session::role_text(o.role), state_text(o.active), o.made_at, o.made_by};
        for (int c = 0; c < 5; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (!o.active)
                item->setForeground(Qt::gray);
            oper_grid->setItem(r, c, item);
        }
        if (o.name == select)
            select_row = r;
    }
    // When no row was selected, or the selected operator is gone, the grid is left without a
    // selection.
    if (select_row >= 0)
        oper_grid->selectRow(select_row);
}

std::optional<Operator> TF_OPERATORS::selected() const
{
    const QList<QTableWidgetSelectionRange> ranges = oper_grid->selectedRanges();
    if (ranges.isEmpty())
        return std::nullopt;
    const int row = ranges.first().topRow();
    // The row is checked against shown_ so that a grid and list of different lengths never index
    // past the list.
    if (row < 0 || row >= shown_.size())
        return std::nullopt;
    return shown_[row];
}

void TF_OPERATORS::show_selected()
{
    const std::optional<Operator> op = selected();
    for (QWidget *w : std::initializer_list<QWidget *>{new_role_combo, role_btn, active_btn, new_pw_edit, new_pw2_edit, pw_btn})
        w->setEnabled(op && !busy_);
    if (!op)
        return;
    new_role_combo->setCurrentIndex(new_role_combo->findData(int(op->role)));
    // The button offers the opposite of the operator's state: an active one can be stopped, a
    // stopped one resumed.
    active_btn->setText(op->active ? QStringLiteral("사용 중지") : QStringLiteral("다시 사용"));
}

bool TF_OPERATORS::typed_twice(QLineEdit *first, QLineEdit *second)
{
    if (first->text() == second->text())
        return true;
    ctx_.prompter->error(this, QStringLiteral("두 번 입력한 암호가 서로 다릅니다."));
    // Only the second box is cleared and focused; the first password stays, to be typed again
    // once.
    second->clear();
    second->setFocus();
    return false;
}

void TF_OPERATORS::add_btnClick()
{
    // The buttons are disabled while busy, but these handlers are public and can be called
    // directly, so busy_ is checked here too.
    if (busy_ || !typed_twice(pw_edit, pw2_edit))
        return;
    Operator op;
    op.name = name_edit->text();
    op.role = static_cast<session::Role>(role_combo->currentData().toInt());
    const QString password = pw_edit->text();
    // The first operator turns the passwords on from the next login; this
    // run goes on as it started until someone logs in.
    const bool first = !session::accounts_on();
    run(QStringLiteral("사용자 %1을(를) 추가하는 중입니다…").arg(op.name),
        [op, password](const Database &db, const Credentials &by) { operators::add(db, op, password, by); },
        [this, name = op.name, first] {
            for (QLineEdit *box : {name_edit, pw_edit, pw2_edit})
                box->clear();
            state_label->setText(first ? QStringLiteral("사용자 %1을(를) 추가했습니다. 이제부터 로그인에 암호가 필요합니다:"
                                                        " [S] 사용자 변경으로 로그인하십시오.")
                                             .arg(name)
                                       : QStringLiteral("사용자 %1을(를) 추가했습니다.").arg(name));
        });
}

void TF_OPERATORS::role_btnClick()
{
    const std::optional<Operator> op = selected();
    if (busy_ || !op)
        return;
    const auto role = static_cast<session::Role>(new_role_combo->currentData().toInt());
    run(QStringLiteral("%1의 역할을 바꾸는 중입니다…").arg(op->name),
        [name = op->name, role](const Database &db, const Credentials &by) { operators::set_role(db, name, role, by); },
        [this, name = op->name, role] {
            // The operator logged in may do what the new role may, from now on.
            session::Session s = session::of(ctx_.dbm->db());
            if (s.name == name) {
                s.role = role;
                session::set(ctx_.dbm->db(), s);
            }
            state_label->setText(QStringLiteral("%1의 역할을 '%2'(으)로 바꿨습니다.").arg(name, session::role_text(role)));
        });
}

void TF_OPERATORS::active_btnClick()
{
    const std::optional<Operator> op = selected();
    if (busy_ || !op)
        return;
    // The job asks for the opposite state: for a stopped operator active is true and the message
    // reads "다시 사용하는 중입니다…".
    const bool active = !op->active;
    run(QStringLiteral("%1을(를) %2하는 중입니다…").arg(op->name, active ? QStringLiteral("다시 사용") : QStringLiteral("중지")),
        [name = op->name, active](const Database &db, const Credentials &by) { operators::set_active(db, name, active, by); },
        [this, name = op->name, active] {
            state_label->setText(QStringLiteral("%1: %2").arg(name, state_text(active)));
        });
}

void TF_OPERATORS::pw_btnClick()
{
    const std::optional<Operator> op = selected();
    if (busy_ || !op || !typed_twice(new_pw_edit, new_pw2_edit))
        return;
    const QString password = new_pw_edit->text();
    // A new password of the operator logged in makes the session's proof
    // an old one: the session takes the new proof, or the next change here
    // would be refused.
    const bool own = op->name == session::of(ctx_.dbm->db()).name;
    // The job runs on the worker and done on the window's thread; the shared optional carries the
    // new session from one to the other, and done runs only after the job has returned.
    auto renewed = std::make_shared<std::optional<session::Session>>();
    run(QStringLiteral("%1의 암호를 바꾸는 중입니다…").arg(op->name),
        [name = op->name, password, own, renewed](const Database &db, const Credentials &by) {
            operators::set_password(db, name, password, by);
            // When set_password throws, this login is never reached, renewed stays empty and done
            // is not called.
            if (own)
                *renewed = operators::log_in(db, name, password);
        },
        [this, name = op->name, renewed] {
            // Empty when the password was someone else's or log_in gave no session; the session
            // then stays as it is.
            if (*renewed)
                session::set(ctx_.dbm->db(), **renewed);
            for (QLineEdit *box : {new_pw_edit, new_pw2_edit})
                box->clear();
            state_label->setText(QStringLiteral("%1의 암호를 바꿨습니다.").arg(name));
        });
}
