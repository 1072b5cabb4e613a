#pragma once
#include "core/orders/order_queries.h"

#include <QColor>
#include <QList>
#include <QSqlRecord>
#include <QObject>
#include <functional>

struct AppContext;
class BoardGrid;
class ConsoleReads;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordTableModel;

// The day's orders with their totals, and the loads of the order under the
// cursor.  Its widgets are placed by the console window.
class OrderBoard : public QObject {
    Q_OBJECT
public:
    OrderBoard(AppContext &ctx, ConsoleReads &reads, std::function<QString()> board_date, QObject *parent = nullptr);

    // Operations offered to the rest of the program; they throw DbError.
    void load_orders(const QString &date, const QString &state);
    void find_order(const QString &date, const QString &seq);
    void load_shipments(const QString &date, const QString &seq);

    // The same asked off the console's thread: shown when the answer
    // comes, unless the board was loaded again meanwhile.  `then` runs
    // after the orders are shown.
    void request_orders(const QString &date, const QString &state, std::function<void()> then = {});
    void request_shipments(const QString &date, const QString &seq);
    void request_order(const QString &date, const QString &seq,
                       std::function<void(const orders_db::OrderSummary &)> found);

    // The order number under the cursor, empty on an empty day.
    QString current_seq() const;
    // The state shown: "NO" while closed orders are shown, else "YES".
    QString shown_state() const;

    // The colour of the time cell of an order behind its pace.
    static QColor behind_colour() { return QColor(255, 170, 150); }

    // The four texts the last find_order found.
    orders_db::OrderSummary found_order;

    QCheckBox *makam_chk;
    QFrame *Panel9;
    QLineEdit *dam_edit;
    QPushButton *makam_btn;
    QPushButton *refresh_btn;
    BoardGrid *suju_grid;
    QFrame *total_display_bar;
    QList<QLabel *> total_panels;  // the bar's eight panels
    BoardGrid *cholha_grid;
    RecordTableModel *suju_query;
    RecordTableModel *cholha_query;

    void makam_chkClick();
    void makam_btnClick();
    void refresh_btnClick();

Q_SIGNALS:
    void suju_gridDblClick();

private:
    QWidget *window() const;
    void follow_cursor();
    void show_orders(const QList<QSqlRecord> &rows, const orders_db::DayTotals &totals);
    // Which orders are behind their pace now; their time cells are marked.
    void mark_pace();

    AppContext &ctx_;
    ConsoleReads &reads_;
    std::function<QString()> board_date_;
    // Loads of each grid so far: an answer asked before the last load is stale.
    int orders_loaded_ = 0;
    int shipments_loaded_ = 0;
    QList<bool> behind_;  // a row of suju_query each
};
