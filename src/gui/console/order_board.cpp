/*
 * Builds the day's order board: a title bar with the closed-orders box, the operator field and the
 * close and refresh buttons, an order grid with a totals bar, and a grid of the loads of the order
 * under the cursor. Orders and loads are read either at once (load_orders, load_shipments) or
 * through ConsoleReads (request_orders, request_shipments). An answer is shown only if no other
 * load of the same grid came in between, which is checked against the counters orders_loaded_ and
 * shipments_loaded_. After each new set of rows, and once a minute, mark_pace works out which
 * orders are behind their pace so the model repaints their time cells. Closing, reopening and
 * recalculating first ask a database change and then ask for the orders again.
 */
#include "gui/console/order_board.h"
#include "gui/console/console_reads.h"
#include "gui/data/app_context.h"
#include "core/data/data_module.h"
#include "core/data/schema.h"
#include "gui/framework/board_grid.h"
#include "core/framework/clock.h"
#include "core/framework/record_table_model.h"
#include "core/orders/pace.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
using Col = RecordTableModel::Column;
constexpr auto right = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto centre = Qt::AlignCenter;
constexpr auto left = Qt::AlignLeft | Qt::AlignVCenter;

// Columns of the order grid. TIME_ is the cell the background callback paints for an order that is
// behind.
QList<Col> order_columns()
{
    return {
        {"SEQ", "순번", centre, {}, false, 4},
        {"v_inout", "거  래  처  명", left, {}, false, 17},
        {"v_station", "현  장  명", left, {}, false, 22},
        {"remi_code", "코드", centre, {}, false, 5},
        {"v_rule", "규  격  명", centre, Qt::red, true, 10},
        {"ORDER_M3", "예정량", right, {}, false, 6},
        {"v_OUTORDER", "출하량", right, Qt::blue, true, 6},
        {"v_REORDER", "잔  량", right, {}, false, 6},
        {"v_cCOUNT", "횟수", right, {}, false, 4},
        {"TIME_", "시간", centre, {}, false, 5},
        {"memo", "메  모", left, {}, false, 0},
    };
}

// Columns of the loads grid, with one row per load of the order under the cursor.
QList<Col> shipment_columns()
{
    return {
        {"o_count", "순번", centre, {}, false, 4},
        {"o_oTIME", "시간", centre, {}, false, 8},
        {"o_ccode", "차량번호", centre, {}, false, 6},
        {"o_outorder", "출하량", right, {}, false, 0},
    };
}
}

OrderBoard::OrderBoard(AppContext &ctx, ConsoleReads &reads, std::function<QString()> board_date, QObject *parent)
    : QObject(parent), ctx_(ctx), reads_(reads), board_date_(std::move(board_date))
{
    // Ticked, the board shows the closed orders (state NO) instead of the open ones, as
    // shown_state reports.
    makam_chk = new QCheckBox(QStringLiteral("마감보기"));
    makam_chk->setObjectName(QStringLiteral("makam_chk"));

    Panel9 = new QFrame;
    Panel9->setObjectName(QStringLiteral("Panel9"));
    Panel9->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The object-name selector keeps the dark background to this frame, and the child selector
    // keeps the white text to the labels placed directly in it.
    Panel9->setStyleSheet(QStringLiteral("QFrame#Panel9 { background: #24466e; }"
                                         " QFrame#Panel9 > QLabel { color: white; }"));
    auto *title = new QLabel(QStringLiteral("금  일   출  하   예  정"));
    title->setObjectName(QStringLiteral("Panel9_title"));
    QFont title_font = title->font();
    // The title is three points larger than the label's default font, and bold.
    title_font.setPointSizeF(title_font.pointSizeF() + 3);
    title_font.setBold(true);
    title->setFont(title_font);
    dam_edit = new QLineEdit;
    dam_edit->setObjectName(QStringLiteral("dam_edit"));
    // The operator name is capped at the width schema::width gives for change_log's op_name
    // column.
    dam_edit->setMaxLength(schema::width("change_log", "op_name"));
    // Fourteen '0' digits wide in the field's own font.
    dam_edit->setFixedWidth(dam_edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 14);
    makam_btn = new QPushButton(QStringLiteral("마 감"));
    makam_btn->setObjectName(QStringLiteral("makam_btn"));
    refresh_btn = new QPushButton(QStringLiteral("갱 신"));
    refresh_btn->setObjectName(QStringLiteral("refresh_btn"));
    // Neither button takes focus or acts as a default button, so a click leaves the focus where it
    // was and Enter does not press them.
    for (QPushButton *b : {makam_btn, refresh_btn}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(70);
    }
    auto *bar = new QHBoxLayout(Panel9);
    bar->setContentsMargins(8, 3, 8, 3);
    bar->addWidget(title);
    bar->addStretch();
    bar->addWidget(new QLabel(QStringLiteral("출하인")));
    bar->addWidget(dam_edit);
    bar->addSpacing(12);
    bar->addWidget(makam_btn);
    bar->addWidget(refresh_btn);

    suju_query = new RecordTableModel(order_columns(), this);
    suju_query->setObjectName(QStringLiteral("suju_query"));
    suju_grid = new BoardGrid(QStringLiteral("suju_grid"), suju_query);
    suju_grid->set_background(Qt::white);
    // Right-clicking the grid shows the actions added to it as its menu.
    suju_grid->setContextMenuPolicy(Qt::ActionsContextMenu);

    // Only TIME_ cells are coloured, and only for rows that behind_ flags. value(row) gives false
    // for a row past the list, so a row shown before mark_pace has run stays uncoloured.
    suju_query->set_cell_background([this](int row, const QString &field) {
        return field == QLatin1String("TIME_") && behind_.value(row) ? behind_colour() : QColor();
    });
    // An order falls behind as the day goes on, without a load to reload the board.
    auto *pace_timer = new QTimer(this);
    // Runs every 60 000 ms.
    pace_timer->setInterval(60 * 1000);
    connect(pace_timer, &QTimer::timeout, this, &OrderBoard::mark_pace);
    pace_timer->start();

    cholha_query = new RecordTableModel(shipment_columns(), this);
    cholha_query->setObjectName(QStringLiteral("cholha_query"));
    cholha_grid = new BoardGrid(QStringLiteral("cholha_grid"), cholha_query);

    total_display_bar = new QFrame;
    total_display_bar->setObjectName(QStringLiteral("total_display_bar"));
    auto *totals = new QHBoxLayout(total_display_bar);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setSpacing(2);
    // Eight panels alternate caption and value. The even indexes hold captions, and the odd ones
    // hold the figures show_orders writes: 1 ordered, 3 shipped, 5 remaining, 7 trips.
    const QStringList captions{QStringLiteral("수주량"), {}, QStringLiteral("출하량"), {},
                               QStringLiteral("잔  량"), {}, QStringLiteral("횟  수"), {}};
    for (int i = 0; i < captions.size(); ++i) {
        auto *panel = new QLabel(captions[i]);
        panel->setObjectName(QStringLiteral("total_panel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Values are right-aligned, bold and start at 0, while captions are centred.
        panel->setAlignment(i % 2 ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter);
        panel->setMinimumHeight(panel->fontMetrics().height() + 8);
        if (i % 2) {
            QFont f = panel->font();
            f.setBold(true);
            panel->setFont(f);
            panel->setText(QStringLiteral("0"));
        }
        // Values get stretch 3 against 2 for captions, so the four figures share 12 of 20 parts of
        // the bar's width.
        totals->addWidget(panel, i % 2 ? 3 : 2);
        total_panels << panel;
    }

    connect(makam_chk, &QCheckBox::clicked, this, &OrderBoard::makam_chkClick);
    connect(makam_btn, &QPushButton::clicked, this, &OrderBoard::makam_btnClick);
    connect(refresh_btn, &QPushButton::clicked, this, &OrderBoard::refresh_btnClick);
    // Both a click and a released cursor key in the order grid follow the cursor to that order's
    // loads. A double-click is passed on as the suju_gridDblClick signal.
    connect(suju_grid, &QAbstractItemView::clicked, this, &OrderBoard::follow_cursor);
    connect(suju_grid, &BoardGrid::cursor_key_released, this, &OrderBoard::follow_cursor);
    connect(suju_grid, &QAbstractItemView::doubleClicked, this, &OrderBoard::suju_gridDblClick);
}

QWidget *OrderBoard::window() const
{
    return suju_grid->window();
}

void OrderBoard::load_orders(const QString &date, const QString &state)
{
    // Reads on the calling thread with ctx_.dbm's own database.
    QSqlQuery q = orders_db::orders_of_day(ctx_.dbm->db(), date, state);
    QList<QSqlRecord> rows = all_records(q);
    const orders_db::DayTotals totals = orders_db::day_totals(ctx_.dbm->db(), date);
    // Counting this load makes any request_orders answer asked before it stale, so an older answer
    // cannot replace these rows.
    ++orders_loaded_;
    show_orders(rows, totals);
}

void OrderBoard::show_orders(const QList<QSqlRecord> &rows, const orders_db::DayTotals &t)
{
    // The new rows go in first and mark_pace runs after, so behind_ is rebuilt for exactly these
    // rows.
    suju_query->set_rows(rows);
    mark_pace();
    total_panels[1]->setText(general_number(t.order_m3));
    total_panels[3]->setText(general_number(t.shipped));
    total_panels[5]->setText(general_number(t.remaining));
    // Trips are a count and are written as a plain integer, while the three amounts go through
    // general_number.
    total_panels[7]->setText(QString::number(t.trips));
}

void OrderBoard::mark_pace()
{
    // The board date is read in ISO form (yyyy-MM-dd). Each order is judged by pace::behind
    // against this day and the current time.
    const QDate day = QDate::fromString(board_date_(), Qt::ISODate);
    // When the context has a clock, its time replaces the system time.
    const QDateTime now = ctx_.clock ? ctx_.clock->now() : QDateTime::currentDateTime();
    const QList<QSqlRecord> &rows = suju_query->rows();
    QList<bool> behind;
    behind.reserve(rows.size());
    if (!rows.isEmpty()) {
        // Every row of the day has the same columns: found once.
        const QSqlRecord &first = rows.first();
        // QSqlRecord matches field names without regard to case, so these lower-case names also
        // find fields spelled differently in the query.
        const int state = first.indexOf(QStringLiteral("v_state")), ordered = first.indexOf(QStringLiteral("order_m3")),
                  shipped = first.indexOf(QStringLiteral("v_outorder")), time = first.indexOf(QStringLiteral("time_"));
        for (const QSqlRecord &r : rows)
            behind << pace::behind({r.value(state).toString(), number_or_zero(r.value(ordered)),
                                    number_or_zero(r.value(shipped)), r.value(time).toString()},
                                   day, now);
    }
    // An unchanged set of flags repaints nothing. An empty day gives an empty list, which differs
    // from any earlier non-empty one, so old marks are still cleared.
    if (behind == behind_)
        return;
    behind_ = behind;
    suju_query->backgrounds_changed();
}

void OrderBoard::request_orders(const QString &date, const QString &state, std::function<void()> then)
{
    // Rows and totals travel in one value, so what is shown always comes from the same worker
    // call.
    struct Day {
        QList<QSqlRecord> rows;
        orders_db::DayTotals totals;
    };
    // The load count at the time of asking. For example, if this is asked at 3 and a load_orders
    // meanwhile makes the count 4, this answer is dropped.
    const int asked_at = orders_loaded_;
    reads_.ask<Day>(
        this, QStringLiteral("orders"), QStringLiteral("출하예정을 다시 읽지 못했습니다."),
        [date, state](const Database &db) {
            QSqlQuery q = orders_db::orders_of_day(db, date, state);
            Day day{all_records(q), {}};
            day.totals = orders_db::day_totals(db, date);
            return day;
        },
        [this, asked_at, then = std::move(then)](const Day &day) {
            if (orders_loaded_ != asked_at)
                return;
            // A shown answer also counts as a load, so answers asked before it are stale from now
            // on.
            ++orders_loaded_;
            show_orders(day.rows, day.totals);
            // then runs only after rows were actually shown, never for a dropped answer.
            if (then)
                then();
        });
}

void OrderBoard::find_order(const QString &date, const QString &seq)
{
    // Synchronous, and it overwrites found_order whether or not an order was found.
    found_order = orders_db::find_order(ctx_.dbm->db(), date, seq);
}

void OrderBoard::request_order(const QString &date, const QString &seq,
                               std::function<void(const orders_db::OrderSummary &)> found)
{
    reads_.ask<orders_db::OrderSummary>(
        // Every answer counts: each slot checks that it still holds the number.
        this, QString(), QStringLiteral("출하예정 순번을 찾지 못했습니다."),
        [date, seq](const Database &db) { return orders_db::find_order(db, date, seq); },
        [this, found = std::move(found)](const orders_db::OrderSummary &order) {
            // found_order keeps whichever answer arrived last, and the caller then receives the
            // same value.
            found_order = order;
            found(order);
        });
}

void OrderBoard::load_shipments(const QString &date, const QString &seq)
{
    QSqlQuery q = orders_db::shipments_of_order(ctx_.dbm->db(), date, seq);
    // Counting the load makes any pending request_shipments answer stale.
    ++shipments_loaded_;
    cholha_query->load(q);
}

void OrderBoard::request_shipments(const QString &date, const QString &seq)
{
    // Uses the same staleness rule as request_orders, applied to the loads grid's own counter.
    const int asked_at = shipments_loaded_;
    reads_.ask<QList<QSqlRecord>>(
        this, QStringLiteral("shipments"), QStringLiteral("출하내역을 다시 읽지 못했습니다."),
        [date, seq](const Database &db) {
            QSqlQuery q = orders_db::shipments_of_order(db, date, seq);
            return all_records(q);
        },
        [this, asked_at](const QList<QSqlRecord> &rows) {
            if (shipments_loaded_ != asked_at)
                return;
            ++shipments_loaded_;
            cholha_query->set_rows(rows);
        });
}

QString OrderBoard::current_seq() const
{
    return suju_query->text(suju_grid->cursor_row(), QStringLiteral("seq"));
}

QString OrderBoard::shown_state() const
{
    return makam_chk->isChecked() ? QStringLiteral("NO") : QStringLiteral("YES");
}

void OrderBoard::follow_cursor()
{
    // The board date is asked again on each move, so a changed date shows that day's loads.
    request_shipments(board_date_(), current_seq());
}

void OrderBoard::makam_chkClick()
{
    // The new tick decides three things: the state to load, the grid colour (green while closed
    // orders show), and the button's word, which is 재 개 (reopen) while ticked and 마 감 (close)
    // otherwise.
    const bool closed = makam_chk->isChecked();
    request_orders(board_date_(), shown_state());
    suju_grid->set_background(closed ? QColor(Qt::green) : QColor(Qt::white));
    makam_btn->setText(closed ? QStringLiteral("재 개") : QStringLiteral("마 감"));
}

void OrderBoard::makam_btnClick()
{
    // Ticked: the closed orders are shown, so the button reopens.
    const bool reopen = makam_chk->isChecked();
    const QString date = board_date_();
    const QString seq = current_seq();
    // The change is asked first and the reload after it. The failure text names the order's
    // number.
    reads_.change(this, reopen ? QStringLiteral("출하예정 %1번을 재개하지 못했습니다.").arg(seq)
                               : QStringLiteral("출하예정 %1번을 마감하지 못했습니다.").arg(seq),
                  [date, seq, reopen](const Database &db) {
                      // Reopening writes YES and closing writes NO, the same words shown_state
                      // uses for open and closed orders.
                      orders_db::set_order_state(db, date, seq, reopen ? QStringLiteral("YES") : QStringLiteral("NO"));
                  });
    request_orders(date, shown_state());
}

void OrderBoard::refresh_btnClick()
{
    const QString date = board_date_();
    reads_.change(this, QStringLiteral("출하량을 다시 계산하지 못했습니다."),
                  [date](const Database &db) { orders_db::recalculate_day(db, date); });
    // After the recalculation is asked, the open orders (state YES) are asked again.
    request_orders(date, QStringLiteral("YES"));
}
