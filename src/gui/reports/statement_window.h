#pragma once
#include "core/reports/statement.h"

#include <QDialog>
#include <functional>

struct AppContext;
class DateBox;
class DbWorker;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordTableModel;

// "거래명세서": a period's delivery statements, of one customer or all; the
// statement at the cursor with its lines; what needs a look before they go
// out.  Read off the window's thread.
class TF_STATEMENT : public QDialog {
    Q_OBJECT
public:
    // The month of `day`.
    TF_STATEMENT(AppContext &ctx, const QDate &day, QWidget *parent = nullptr);
    ~TF_STATEMENT() override;

    DateBox *first_date, *last_date;
    QLineEdit *grcd_edit, *name_edit;  // the customer; empty: all
    QPushButton *sel_btn, *pre_btn, *prn_btn, *excel_btn, *pdf_btn, *sum_btn, *sum_excel_btn, *cls_btn;
    QTableView *statement_grid, *line_grid, *check_grid;
    RecordTableModel *statement_query, *line_query, *check_query;
    QLabel *total_label;
    // The save dialogs (a test's answers): a workbook's path, a folder for
    // the PDF files; empty: cancelled.
    std::function<QString(const QString &proposed)> ask_export_path;
    std::function<QString()> ask_folder;

    void sel_btnClick();
    void pre_btnClick();
    void prn_btnClick();
    void excel_btnClick();
    void pdf_btnClick();
    void sum_btnClick();
    void sum_excel_btnClick();

    int reading() const;
    const QList<statement::Statement> &statements() const { return statements_; }
    const QList<statement::Check> &checks() const { return checks_; }

private:
    struct Answer {
        QList<statement::Statement> statements;
        QList<statement::Check> checks;
        QString plant;
    };
    void show_answer(const Answer &a);
    void show_lines();
    // The statement at the cursor, or none (said to the operator).
    const statement::Statement *current() const;

    AppContext &ctx_;
    DbWorker *worker_;
    QList<statement::Statement> statements_;
    QList<statement::Check> checks_;
    QString plant_;
    QString shown_first_, shown_last_;  // the period the statements shown are of
};
