#pragma once
#include "core/reports/chart_db.h"

#include <QDialog>
#include <QImage>
#include <functional>

struct AppContext;
class DateBox;
class DbWorker;
class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QTabWidget;

// "출하 그래프": the day's production by hour and batch unit with what is
// still to ship, the day's orders against their pace, the trucks' round
// trips per site, and a period's cubic metres per day and per customer.
// Read off the window's thread; follows the loads the console records.
class TF_CHART : public QDialog {
    Q_OBJECT
public:
    // Opens on `day` (the console's) with the month up to it as the period.
    TF_CHART(AppContext &ctx, const QDate &day, QWidget *parent = nullptr);
    ~TF_CHART() override;

    DateBox *day_edit, *first_edit, *last_edit;
    QPushButton *show_btn, *preview_btn, *print_btn, *picture_btn, *close_btn;
    QTabWidget *chart_tabs;
    QChartView *hourly_view, *orders_view, *trips_view, *days_view, *customers_view;
    QLabel *status_label;
    // The save dialog of "그림 저장" (a test's answer); empty: cancelled.
    std::function<QString(const QString &proposed)> ask_picture_path;

    // Reads the day and the period again; the charts follow when they come.
    void show_btnClick();
    void preview_btnClick();
    void print_btnClick();
    void picture_btnClick();

    // Answers asked and not shown yet (tests wait for none).
    int reading() const;
    // What the charts show now.
    const chart_db::DayProduction &production() const { return production_; }
    const QList<chart_db::OrderPace> &orders() const { return orders_; }
    const QList<round_trips::Site> &trips() const { return trips_; }
    const QList<chart_db::Amount> &days() const { return days_; }
    const QList<chart_db::Amount> &customers() const { return customers_; }

    // The charts of the tab shown, drawn as one picture (printing, PNG).
    QImage picture(const QSize &size) const;

private:
    struct Day {
        chart_db::DayProduction production;
        QList<chart_db::OrderPace> orders;
        QList<round_trips::Site> trips;
    };
    struct Period {
        QList<chart_db::Amount> days, customers;
    };
    void read_day();
    void read_period();
    void show_day(const Day &day);
    void show_period(const Period &period);
    void draw_hourly();
    void draw_orders();
    void draw_trips();
    void draw_days();
    void draw_customers();
    QString tab_title() const;

    AppContext &ctx_;
    DbWorker *worker_ = nullptr;
    chart_db::DayProduction production_;
    QList<chart_db::OrderPace> orders_;
    QList<round_trips::Site> trips_;
    QList<chart_db::Amount> days_, customers_;
};
