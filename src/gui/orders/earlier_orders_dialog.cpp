/*
 * Lists a customer's earlier orders, handed in by the caller, so that one can be picked. Enter or
 * a double-click on the grid takes the current row into picked_ and accepts the dialog; with no
 * current row the dialog stays open.
 */
#include "gui/orders/earlier_orders_dialog.h"
#include "core/framework/record_table_model.h"
#include "gui/masterdata/list_grid.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TF_EARLIER_ORDERS::TF_EARLIER_ORDERS(const QString &customer, const QList<QSqlRecord> &orders, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_EARLIER_ORDERS"));
    setWindowTitle(QStringLiteral("이전 수주"));
    constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
    constexpr auto centre = Qt::AlignCenter;
    constexpr auto left = Qt::AlignLeft | Qt::AlignVCenter;
    // Each column names its field, title, alignment and width in characters; quantity and unit
    // price also carry a number format.
    orders_ = new RecordTableModel({{"ilja", "일자", centre, {}, false, 10},
                                    {"seq", "순번", centre, {}, false, 4},
                                    {"v_station", "현  장  명", left, {}, false, 22},
                                    {"v_rule", "규  격", centre, {}, false, 10},
                                    {"order_m3", "수주량", right, {}, false, 8, QStringLiteral("#,##0.00")},
                                    {"danga", "단  가", right, {}, false, 9, QStringLiteral("#,##0.###")},
                                    {"memo", "메  모", left, {}, false, 18}},
                                   this);
    order_grid = new QTableView;
    order_grid->setObjectName(QStringLiteral("order_grid"));
    set_up_list_grid(order_grid, orders_);
    // The filter catches Return and Enter on the grid before the view handles them.
    order_grid->installEventFilter(this);
    show_rows(order_grid, orders);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(new QLabel(QStringLiteral("%1: 새 순번으로 가져올 수주를 고르십시오 (Enter)").arg(customer)));
    layout->addWidget(order_grid);
    resize(760, 420);

    connect(order_grid, &QAbstractItemView::doubleClicked, this, &TF_EARLIER_ORDERS::take);
}

void TF_EARLIER_ORDERS::take()
{
    picked_ = current_record(order_grid);
    // An empty record, as with no current row, keeps the dialog open.
    if (!picked_.isEmpty())
        accept();
}

bool TF_EARLIER_ORDERS::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == order_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            take();
            // The key is consumed; other keys and objects go on to the base filter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
