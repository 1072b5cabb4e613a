#pragma once
#include "core/masterdata/vehicle_queries.h"

#include <QObject>
#include <functional>

struct AppContext;
class BoardGrid;
class ConsoleReads;
class QCheckBox;
class QPushButton;
class QTableWidget;
class RecordTableModel;

// The waiting vehicles with their trip counts, the service switching and a
// truck's trips of the day.  Its widgets are placed by the console window.
class VehicleBoard : public QObject {
    Q_OBJECT
public:
    VehicleBoard(AppContext &ctx, ConsoleReads &reads, std::function<QString()> board_date, QObject *parent = nullptr);

    // Operations offered to the rest of the program; they throw DbError.
    void load_vehicles(const QString &state);
    void recount_all_vehicles(const QString &date);
    void recount_vehicle(const QString &date, const QString &vehicle_code, const QString &site_name);
    void show_vehicle_trips(const QString &vehicle_code);

    // The same asked off the console's thread, shown when the answer comes
    // unless the board was loaded again meanwhile.  `cursor_row` (when not
    // -1) is where the cursor goes on the new rows.
    void request_vehicles(const QString &state, int cursor_row = -1);
    void request_recount_all(const QString &date);
    void request_trips(const QString &vehicle_code);
    // The state shown: empty while every vehicle is shown, else "YES".
    QString shown_state() const;

    // The vehicle under the cursor: its code and number, empty without one.
    QString current_code() const;
    QString current_number() const;

    // Run by a double-click in the in-service mode: the console sends the
    // vehicle to a reservation slot.
    std::function<void()> send_to_slot;

    QCheckBox *car_chk;
    QPushButton *car_yes_btn;
    BoardGrid *car_grid;
    RecordTableModel *car_query;
    QTableWidget *RGrid;
    bool trip_list_suppressed = false;

    void car_gridClick();
    void car_gridKeyUp();
    void car_gridDblClick();
    void car_chkClick();
    void car_yes_btnClick();

private:
    void show_trips(const QList<vehicles_db::Trip> &trips);

    AppContext &ctx_;
    ConsoleReads &reads_;
    std::function<QString()> board_date_;
    // Loads of the grid so far: an answer asked before the last load is stale.
    int vehicles_loaded_ = 0;
};
