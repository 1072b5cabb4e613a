/*
 * A frameless login dialog that either opens the run or, with handing_over, changes the operator.
 * Pressing login connects the database and learns once per run whether operators exist. When they
 * do, it reveals the password row and checks name and password on a DbWorker while the button is
 * disabled. LoginGuard, owned here or passed in, holds a name back after failed tries. The dialog
 * ends with done(LoggedIn) after writing the name into dam_edit_, or with done(LoggedOut) from the
 * second button.
 */
#include "gui/data/login_window.h"
#include "core/framework/database.h"
#include "core/data/data_files.h"
#include "core/data/data_module.h"
#include "core/data/login_guard.h"
#include "core/data/operators.h"
#include "core/data/schema.h"
#include "core/data/session.h"
#include "core/framework/db_worker.h"
#include "core/framework/guarded.h"
#include "gui/framework/picture_button.h"
#include "core/framework/prompter.h"

#include <QFrame>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

namespace {
// The soft oval behind the operator's caption.
class Ellipse : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The ellipse is inset by 2 pixels so its 2-pixel pen is not clipped at the widget's edges;
    // the fill is mostly transparent so the picture shows through.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 255, 255, 200), 2));
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawEllipse(rect().adjusted(2, 2, -2, -2));
    }
};
}

namespace {
// Where the rows stand; the password row only while the database has operators.
constexpr int name_top = 168;
// The 44-pixel gap between the two rows is what show_password adds to the frame, the button row
// and the dialog's height.
constexpr int password_top = 212;
}

TF_PASS::TF_PASS(TF_DBMDL &dbm, Prompter &prompter, QLineEdit *dam_edit, QWidget *parent, LoginGuard *guard,
                 bool handing_over)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), dbm_(dbm), prompter_(prompter),
      dam_edit_(dam_edit), own_guard_(guard ? nullptr : std::make_unique<LoginGuard>()),
      guard_(guard ? guard : own_guard_.get()), handing_over_(handing_over)
{
    setObjectName(QStringLiteral("F_PASS"));
    setWindowTitle(QStringLiteral("사용자 암호 입력"));
    setFixedSize(520, 330);

    main_img = new QLabel(this);
    main_img->setObjectName(QStringLiteral("main_img"));
    main_img->setScaledContents(true);
    main_img->setStyleSheet(QStringLiteral("background: #2b4a6f;"));

    auto *ellipse = new Ellipse(this);
    ellipse->setObjectName(QStringLiteral("Shape1"));
    ellipse->setGeometry(40, 28, 440, 96);

    company_name = new QLabel(QStringLiteral("베 달 로 레 미 콘"), this);
    company_name->setObjectName(QStringLiteral("company_name"));
    QFont big(QStringLiteral("굴림"));
    big.setPointSize(24);
    big.setBold(true);
    company_name->setFont(big);
    company_name->setAlignment(Qt::AlignCenter);
    company_name->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    company_name->setGeometry(40, 28, 440, 96);

    auto *bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    bevel->setLineWidth(2);
    bevel->setStyleSheet(QStringLiteral("QFrame#Bevel1 { border: 2px groove #dfe6ee; border-radius: 4px;"
                                        " background: rgba(255,255,255,40); }"));
    bevel->setGeometry(40, 150, 440, 70);
    bevel_ = bevel;

    auto *label = new QLabel(QStringLiteral("사용자 이름"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont label_font(QStringLiteral("굴림"));
    label_font.setPointSize(12);
    label_font.setBold(true);
    label->setFont(label_font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setGeometry(60, name_top + 2, 120, 30);

    useredt = new QLineEdit(this);
    useredt->setObjectName(QStringLiteral("useredt"));
    QFont edit_font(QStringLiteral("굴림"));
    edit_font.setPointSize(12);
    useredt->setFont(edit_font);
    useredt->setGeometry(190, name_top, 270, 34);
    // The name goes into the change log with every change made.
    useredt->setMaxLength(schema::width("change_log", "op_name"));
    label->setBuddy(useredt);

    pass_label = new QLabel(QStringLiteral("암       호"), this);
    pass_label->setObjectName(QStringLiteral("pass_label"));
    pass_label->setFont(label_font);
    pass_label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    pass_label->setGeometry(60, password_top + 2, 120, 30);
    passedt = new QLineEdit(this);
    passedt->setObjectName(QStringLiteral("passedt"));
    passedt->setFont(edit_font);
    passedt->setEchoMode(QLineEdit::Password);
    passedt->setMaxLength(256);
    passedt->setGeometry(190, password_top, 270, 34);
    pass_label->setBuddy(passedt);

    login_btn = new PictureButton(this);
    login_btn->setObjectName(QStringLiteral("login_btn"));
    login_btn->set_picture(QPixmap(QStringLiteral(":/pictures/login.png")));
    login_btn->setToolTip(QStringLiteral("로그인"));
    login_btn->setGeometry(150, 240, 100, 64);
    // The tooltips follow handing_over_; the clicks run the same slots either way.
    if (handing_over_)
        login_btn->setToolTip(QStringLiteral("사용자 변경"));

    logout_btn = new PictureButton(this);
    logout_btn->setObjectName(QStringLiteral("logout_btn"));
    logout_btn->set_picture(QPixmap(QStringLiteral(":/pictures/logout.png")));
    logout_btn->setToolTip(handing_over_ ? QStringLiteral("취소") : QStringLiteral("종료"));
    logout_btn->setGeometry(270, 240, 100, 64);

    // The picture was created first but is resized to cover the whole dialog, so it is kept behind
    // every other child.
    main_img->lower();
    connect(login_btn, &PictureButton::clicked, this, &TF_PASS::login_btnClick);
    connect(logout_btn, &PictureButton::clicked, this, &TF_PASS::logout_btnClick);
    // Enter on the name moves on to the password while that row is shown, and otherwise logs in
    // directly.
    connect(useredt, &QLineEdit::returnPressed, this, [this] {
        if (passedt->isVisible())
            passedt->setFocus();
        else
            login_btnClick();
    });
    connect(passedt, &QLineEdit::returnPressed, this, &TF_PASS::login_btnClick);

    // At a change of operator the run already knows whether there are
    // operators; at the start the first try asks the database.
    show_password(session::accounts_on());
    FormCreate();
}

TF_PASS::~TF_PASS() = default;

void TF_PASS::show_password(bool shown)
{
    pass_label->setVisible(shown);
    passedt->setVisible(shown);
    // Example: shown adds 44, so the frame is 114 high, the buttons sit at y 284 and the dialog is
    // 520 by 374; hidden restores 70, 240 and 330.
    const int extra = shown ? password_top - name_top : 0;
    bevel_->setGeometry(40, 150, 440, 70 + extra);
    login_btn->move(login_btn->x(), 240 + extra);
    logout_btn->move(logout_btn->x(), 240 + extra);
    setFixedSize(520, 330 + extra);
}

void TF_PASS::FormCreate()
{
    const QString path = data_file(QStringLiteral("image/pass.jpg"));
    QImageReader reader(path);
    const QImage image = reader.read();
    // Without the picture, the error is shown and main_img keeps its flat background colour; login
    // still works.
    if (image.isNull()) {
        prompter_.error(this, QStringLiteral("로그인 그림을 읽을 수 없습니다.\n%1\n%2")
                                  .arg(path, reader.errorString()));
        return;
    }
    main_img->setPixmap(QPixmap::fromImage(image));
}

void TF_PASS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // At the start the name is prefilled with the person in charge; at a change of operator the
    // field is left as typed.
    if (!handing_over_)
        useredt->setText(dbm_.settings.person_in_charge);
    useredt->setFocus();
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TF_PASS::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // main_img covers the dialog at every size, including after show_password changes the fixed
    // size.
    main_img->setGeometry(rect());
}

void TF_PASS::login_btnClick()
{
    // While a check is still running on the worker, further presses (Enter included) are ignored.
    if (checking_)
        return;
    bool damaged = false;
    // guarded returning false means the connection failed with something other than a damaged
    // file, and the press ends there.
    const bool connected = guarded(prompter_, this, [this, &damaged] {
        try {
            dbm_.connect_database();
        } catch (const DbError &e) {
            // The console tells a damaged file with its backup, and keeps
            // the loads meanwhile: the plant is not stopped at the login.
            if (!e.damaged())
                throw;
            damaged = true;
        }
    });
    if (!connected)
        return;
    const QString name = useredt->text().trimmed();
    // The first try of the run learns whether there are operators (one
    // short statement, as the connection itself); a change of operator
    // knows it already.  A damaged file cannot tell: the plant goes on.
    if (!handing_over_ && !damaged) {
        bool accounts = false;
        if (!guarded(prompter_, this, [this, &accounts] { accounts = operators::accounts_on(dbm_.db()); }))
            return;
        session::set_accounts_on(accounts);
    }
    // A damaged file or a run without operators logs in on the untrimmed typed name with accounts
    // false, which leaves the console's name field editable.
    if (damaged || (!handing_over_ && !session::accounts_on())) {
        logged_in(useredt->text(), false);
        return;
    }
    // With operators, the first press only reveals the password row. A press with an empty
    // password does the same, so no check is sent without one.
    if (session::accounts_on() && (!passedt->isVisible() || passedt->text().isEmpty())) {
        show_password(true);
        passedt->setFocus();
        return;
    }
    // At a change of operator without operators known, the worker asks
    // whether the first was made meanwhile (in "사용자 관리" or on another PC).
    check_password(name);
}

void TF_PASS::check_password(const QString &name)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A name still held back by earlier failures is refused here without asking the database.
    if (const int wait = guard_->wait_left(name, now); wait > 0) {
        prompter_.error(this, LoginGuard::wait_text(wait));
        return;
    }
    // One worker is made on first use and reused for later tries.
    if (!worker_)
        worker_ = std::make_unique<DbWorker>(dbm_.db(), QStringLiteral("login"));
    checking_ = true;
    login_btn->setEnabled(false);
    const QString password = passedt->text();
    // At a change of operator, the name now in dam_edit_ is passed along as the previous operator.
    const QString previous = handing_over_ && dam_edit_ ? dam_edit_->text() : QString();
    worker_->ask<operators::Attempt>(
        this, QString(),
        [name, password, previous](const Database &db) { return operators::attempt_login(db, name, password, previous); },
        [this, name](const operators::Attempt &a) {
            checking_ = false;
            login_btn->setEnabled(true);
            // The typed password is cleared on every answer, accepted or not.
            passedt->clear();
            switch (a.outcome) {
            case operators::Attempt::Accepted:
                guard_->succeeded(name);
                session::set(dbm_.db(), a.session);
                logged_in(name, true);
                return;
            case operators::Attempt::NoAccounts:
                // The worker found no operators: the run remembers that and logs in on the typed
                // name without a password.
                session::set_accounts_on(false);
                logged_in(useredt->text(), false);
                return;
            case operators::Attempt::PasswordMissing:
                // The worker found operators the run did not know of: the password row is revealed
                // for another try, and this does not count as a failure.
                session::set_accounts_on(true);
                show_password(true);
                passedt->setFocus();
                return;
            case operators::Attempt::Refused:
                break;
            }
            // Only a refusal counts as a failure. failed returns the wait before the next try, and
            // the message includes it when it is above zero.
            const int wait = guard_->failed(name, QDateTime::currentDateTimeUtc());
            prompter_.error(this, wait > 0 ? operators::wrong_text() + QLatin1Char('\n') + LoginGuard::wait_text(wait)
                                           : operators::wrong_text());
            passedt->setFocus();
        },
        [this](const DbError &e) {
            // A statement error keeps the typed password and counts no failure.
            checking_ = false;
            login_btn->setEnabled(true);
            prompter_.error(this, QStringLiteral("암호를 확인하지 못했습니다. 로그인하지 않았습니다.\n") + e.message());
        });
}

void TF_PASS::logged_in(const QString &name, bool accounts)
{
    // With no dam_edit_, the dialog only reports its result.
    if (dam_edit_) {
        dam_edit_->setText(name);
        // Only a login changes who the changes are logged under.
        dam_edit_->setReadOnly(accounts);
    }
    done(LoggedIn);
}

void TF_PASS::logout_btnClick()
{
    // Ends the dialog with LoggedOut both at the start and at a change of operator; the caller
    // decides what that means.
    done(LoggedOut);
}
