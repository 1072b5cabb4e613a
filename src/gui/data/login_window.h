#pragma once
#include <QDialog>
#include <memory>

class DbWorker;
class LoginGuard;
class PictureButton;
class QLabel;
class QLineEdit;
class Prompter;
class TF_DBMDL;

// 사용자 암호 입력: asks for the operator's name and connects the database.
// Once the database has operators it also asks for the password, which is
// checked off the window's thread (a hash takes a noticeable time, and at
// a change of operator the console runs behind the window); five wrong
// tries for a name make it wait (`guard`, kept by the console for the run).
class TF_PASS : public QDialog {
    Q_OBJECT
public:
    // How the window ended.
    enum Outcome { LoggedIn = QDialog::Accepted + 1, LoggedOut };

    // `dam_edit` is the console's operator box that a login fills.  With
    // `handing_over` the console runs and its operator hands over: the
    // login is logged after that operator's logout, and 종료 only closes
    // the window.
    TF_PASS(TF_DBMDL &dbm, Prompter &prompter, QLineEdit *dam_edit, QWidget *parent = nullptr,
            LoginGuard *guard = nullptr, bool handing_over = false);
    ~TF_PASS() override;

    // A password being checked: the buttons wait for its answer.
    bool checking() const { return checking_; }

    QLabel *main_img;
    QLabel *company_name;
    QLineEdit *useredt;
    QLabel *pass_label;
    QLineEdit *passedt;
    PictureButton *login_btn;
    PictureButton *logout_btn;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormCreate();
    void login_btnClick();
    void logout_btnClick();
    void show_password(bool shown);
    void check_password(const QString &name);
    void logged_in(const QString &name, bool accounts);

    TF_DBMDL &dbm_;
    Prompter &prompter_;
    QLineEdit *dam_edit_;
    std::unique_ptr<LoginGuard> own_guard_;
    LoginGuard *guard_;
    bool handing_over_;
    bool checking_ = false;
    std::unique_ptr<DbWorker> worker_;
    QWidget *bevel_ = nullptr;
};
