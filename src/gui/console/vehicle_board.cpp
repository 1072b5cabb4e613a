/*
 * Keeps the console's grid of waiting vehicles and a small trip list for the vehicle under the
 * cursor. The plain methods run their statements on the console's thread, while the request_
 * methods hand them to reads_ and apply the answer later. vehicles_loaded_ counts the grid's
 * loads, so an answer asked before a newer load is dropped. A click or key on the grid asks for
 * that vehicle's trips into RGrid, and a double-click either toggles the vehicle's service
 * (car_chk checked) or calls send_to_slot. trip_list_suppressed makes the click that follows a
 * double-click hide the trip list rather than show it.
 */
#include "gui/console/vehicle_board.h"
#include "gui/console/console_reads.h"
#include "gui/data/app_context.h"
#include "core/data/data_module.h"
#include "gui/framework/board_grid.h"
#include "core/framework/record_table_model.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {
using Col = RecordTableModel::Column;
QList<Col> vehicle_columns()
{
    return {
        {"c_STATE", "ON", Qt::AlignCenter, {}, false, 4},
        {"scode", "번  호", Qt::AlignCenter, {}, false, 5},
        {"c_dsum", "일합", Qt::AlignRight | Qt::AlignVCenter, {}, false, 4},
        {"c_msum", "월합", Qt::AlignRight | Qt::AlignVCenter, {}, false, 4},
        {"c_station", "현 장  명", Qt::AlignLeft | Qt::AlignVCenter, {}, false, 0},
    };
}
}

VehicleBoard::VehicleBoard(AppContext &ctx, ConsoleReads &reads, std::function<QString()> board_date, QObject *parent)
    : QObject(parent), ctx_(ctx), reads_(reads), board_date_(std::move(board_date))
{
    car_chk = new QCheckBox(QStringLiteral("운행차량선택"));
    car_chk->setObjectName(QStringLiteral("car_chk"));
    car_yes_btn = new QPushButton(QStringLiteral("모든차량(YES)"));
    car_yes_btn->setObjectName(QStringLiteral("car_yes_btn"));
    car_yes_btn->setAutoDefault(false);
    car_yes_btn->setFocusPolicy(Qt::NoFocus);

    car_query = new RecordTableModel(vehicle_columns(), this);
    car_query->setObjectName(QStringLiteral("car_query"));
    car_grid = new BoardGrid(QStringLiteral("car_grid"), car_query);

    // The trip list starts empty and hidden, and car_gridClick shows it over the other widgets.
    // Widths are counted in digit widths: with a 7-pixel '0', the time column is 70 pixels, the
    // customer column 112, and the site column takes what is left.
    RGrid = new QTableWidget(0, 3);
    RGrid->setObjectName(QStringLiteral("RGrid"));
    RGrid->setHorizontalHeaderLabels({QStringLiteral("시간"), QStringLiteral("거래처"), QStringLiteral("현장")});
    RGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    RGrid->verticalHeader()->hide();
    RGrid->verticalHeader()->setDefaultSectionSize(RGrid->fontMetrics().height() + 4);
    const int char_w = RGrid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    RGrid->setColumnWidth(0, 10 * char_w);
    RGrid->setColumnWidth(1, 16 * char_w);
    RGrid->horizontalHeader()->setStretchLastSection(true);
    RGrid->setFrameStyle(QFrame::Box | QFrame::Plain);
    RGrid->hide();

    // double_click_released also runs car_gridClick: after car_gridDblClick sets
    // trip_list_suppressed, that call hides the list and clears the flag instead of reopening it.
    connect(car_grid, &QAbstractItemView::clicked, this, &VehicleBoard::car_gridClick);
    connect(car_grid, &BoardGrid::key_released, this, &VehicleBoard::car_gridKeyUp);
    connect(car_grid, &QAbstractItemView::doubleClicked, this, &VehicleBoard::car_gridDblClick);
    connect(car_grid, &BoardGrid::double_click_released, this, &VehicleBoard::car_gridClick);
    connect(car_chk, &QCheckBox::clicked, this, &VehicleBoard::car_chkClick);
    connect(car_yes_btn, &QPushButton::clicked, this, &VehicleBoard::car_yes_btnClick);
}

// Runs on the console's thread; counting this load makes any request_vehicles answer still pending
// stale.
void VehicleBoard::load_vehicles(const QString &state)
{
    QSqlQuery q = vehicles_db::vehicles(ctx_.dbm->db(), state);
    ++vehicles_loaded_;
    car_query->load(q);
}

void VehicleBoard::request_vehicles(const QString &state, int cursor_row)
{
    // Example: the request is asked when the count is 3; if load_vehicles runs meanwhile the count
    // becomes 4 and the answer is dropped. A shown answer raises the count too, so among requests
    // asked at the same count only the first answer to arrive is shown.
    const int asked_at = vehicles_loaded_;
    reads_.ask<QList<QSqlRecord>>(
        this, QStringLiteral("vehicles"), QStringLiteral("대기차량을 다시 읽지 못했습니다."),
        [state](const Database &db) {
            QSqlQuery q = vehicles_db::vehicles(db, state);
            return all_records(q);
        },
        [this, asked_at, cursor_row](const QList<QSqlRecord> &rows) {
            if (vehicles_loaded_ != asked_at)
                return;
            ++vehicles_loaded_;
            car_query->set_rows(rows);
            // The cursor is set after the new rows, so the row number refers to them; -1 skips
            // placing it.
            if (cursor_row >= 0)
                car_grid->set_cursor_row(cursor_row);
        });
}

void VehicleBoard::recount_all_vehicles(const QString &date)
{
    vehicles_db::recount_all_vehicles(ctx_.dbm->db(), date);
}

void VehicleBoard::request_recount_all(const QString &date)
{
    reads_.change(this, QStringLiteral("차량의 일합과 월합을 다시 세지 못했습니다."),
                  [date](const Database &db) { vehicles_db::recount_all_vehicles(db, date); });
}

void VehicleBoard::recount_vehicle(const QString &date, const QString &vehicle_code,
                                   const QString &site_name)
{
    vehicles_db::recount_vehicle(ctx_.dbm->db(), date, vehicle_code, site_name);
}

void VehicleBoard::show_vehicle_trips(const QString &vehicle_code)
{
    show_trips(vehicles_db::vehicle_trips(ctx_.dbm->db(), vehicle_code, board_date_()));
}

void VehicleBoard::request_trips(const QString &vehicle_code)
{
    const QString date = board_date_();
    reads_.ask<QList<vehicles_db::Trip>>(
        this, QStringLiteral("trips"), QStringLiteral("차량의 출하 내역을 읽지 못했습니다."),
        [vehicle_code, date](const Database &db) { return vehicles_db::vehicle_trips(db, vehicle_code, date); },
        [this](const QList<vehicles_db::Trip> &trips) { show_trips(trips); });
}

void VehicleBoard::show_trips(const QList<vehicles_db::Trip> &trips)
{
    // Emptying first drops the previous vehicle's items, even in rows the new count keeps.
    RGrid->setRowCount(0);
    RGrid->setRowCount(trips.size());
    for (int i = 0; i < trips.size(); ++i) {
        RGrid->setItem(i, 0, new QTableWidgetItem(trips[i].time));
        RGrid->setItem(i, 1, new QTableWidgetItem(trips[i].customer));
        RGrid->setItem(i, 2, new QTableWidgetItem(trips[i].site));
    }
}

QString VehicleBoard::shown_state() const
{
    // Checked shows every vehicle (empty state) so that their service can be toggled; unchecked
    // shows only those in the "YES" state.
    return car_chk->isChecked() ? QString() : QStringLiteral("YES");
}

QString VehicleBoard::current_code() const
{
    return car_query->text(car_grid->cursor_row(), QStringLiteral("code"));
}

QString VehicleBoard::current_number() const
{
    return car_query->text(car_grid->cursor_row(), QStringLiteral("scode"));
}

void VehicleBoard::car_gridClick()
{
    if (trip_list_suppressed) {
        RGrid->hide();
        trip_list_suppressed = false;
    } else {
        RGrid->show();
        RGrid->raise();
    }
    // The trips are asked for whether the list was just shown or just hidden.
    request_trips(current_code());
}

void VehicleBoard::car_gridKeyUp()
{
    request_trips(current_code());
}

void VehicleBoard::car_gridDblClick()
{
    if (car_chk->isChecked()) {
        const QString code = current_code();
        // The vehicle's current state goes with its code so that toggle_service can flip it. The
        // grid is then reloaded with every vehicle, and the cursor stays on the same row.
        const QString state = car_query->text(car_grid->cursor_row(), QStringLiteral("c_state"));
        reads_.change(this, QStringLiteral("차량 %1의 운행 여부를 바꾸지 못했습니다.").arg(current_number()),
                      [code, state](const Database &db) { vehicles_db::toggle_service(db, code, state); });
        request_vehicles(QString(), car_grid->cursor_row());
    } else if (send_to_slot) {
        send_to_slot();
    }
    // Hidden after either branch; the flag makes the double_click_released call that follows keep
    // it hidden.
    RGrid->hide();
    trip_list_suppressed = true;
}

void VehicleBoard::car_chkClick()
{
    request_vehicles(shown_state());
}

void VehicleBoard::car_yes_btnClick()
{
    reads_.change(this, QStringLiteral("모든 차량을 운행으로 바꾸지 못했습니다."),
                  [](const Database &db) { vehicles_db::put_all_in_service(db); });
    request_vehicles(QStringLiteral("YES"));
}
