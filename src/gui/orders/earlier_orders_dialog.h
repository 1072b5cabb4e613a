#pragma once
#include <QDialog>
#include <QList>
#include <QSqlRecord>

class QTableView;
class RecordTableModel;

// "이전 수주": a customer's earlier orders, newest first, to take one as
// the new order's model.  Enter or a double click takes the row under the
// cursor; Escape takes none.
class TF_EARLIER_ORDERS : public QDialog {
    Q_OBJECT
public:
    TF_EARLIER_ORDERS(const QString &customer, const QList<QSqlRecord> &orders, QWidget *parent = nullptr);

    QTableView *order_grid;
    // The order taken (an empty record until one is).
    QSqlRecord picked() const { return picked_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void take();

    RecordTableModel *orders_;
    QSqlRecord picked_;
};
