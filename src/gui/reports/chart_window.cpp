/*
 * Shows a day's and a period's shipments as five charts on four tabs, and prints, previews or
 * saves the tab shown as one picture. The constructor builds the widgets and draws every chart
 * once from the empty members, then asks the DbWorker for both readings. Each answer is copied
 * into the members by show_day or show_period, and the draw methods rebuild their charts only from
 * those members and the date boxes. Preview, print and picture saving all go through picture(),
 * which renders whatever tab is current.
 */
#include "gui/reports/chart_window.h"
#include "gui/data/app_context.h"
#include "gui/data/console_ops.h"
#include "core/data/data_module.h"
#include "core/framework/clock.h"
#include "core/framework/db_worker.h"
#include "core/framework/guarded.h"
#include "core/framework/number_text.h"
#include "core/framework/prompter.h"
#include "core/framework/report.h"
#include "core/framework/safe_output.h"
#include "gui/framework/date_box.h"
#include "gui/framework/grid_export.h"
#include "gui/framework/report_output.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QBoxPlotSeries>
#include <QtCharts/QBoxSet>
#include <QtCharts/QChartView>
#include <QtCharts/QDateTimeAxis>
#include <QtCharts/QHorizontalBarSeries>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

namespace {
// How many customers get a bar of their own; the rest share one bar, so 20 customers give 15 bars
// plus one for the other 5 when their total is above zero.
constexpr int customers_shown = 15;

// Each of the five views owns its own QChart, which the draw methods later empty and refill
// through fresh rather than replace.
QChartView *chart_view(const char *name)
{
    auto *view = new QChartView(new QChart);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->setFont(QFont(QStringLiteral("굴림"), 9));
    view->chart()->legend()->setAlignment(Qt::AlignBottom);
    view->setMinimumSize(420, 300);
    return view;
}

// A chart emptied for new series and axes.
QChart *fresh(QChartView *view, const QString &title)
{
    QChart *chart = view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(title);
    return chart;
}

// The top is lifted by a tenth so the tallest value does not touch the edge, e.g. 200 gives 0 to
// 220 before applyNiceNumbers rounds it; a top of zero or below gives 0 to 1 so the axis never has
// an empty range.
QValueAxis *value_axis(const QString &title, double top)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setRange(0, top > 0 ? top * 1.1 : 1);
    axis->applyNiceNumbers();
    axis->setLabelFormat(QStringLiteral("%.0f"));
    return axis;
}

// Horizontal bars: `names` up the left side (the first lowest), cubic
// metres along the bottom.
void show_bars(QChart *chart, QHorizontalBarSeries *series, const QStringList &names, double top)
{
    // The series and both axes must be in the chart before attachAxis; `names` must be in the same
    // order as the values in the series' sets.
    chart->addSeries(series);
    auto *y = new QBarCategoryAxis;
    y->append(names);
    chart->addAxis(y, Qt::AlignLeft);
    QValueAxis *x = value_axis(QStringLiteral("m³"), top);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
}

QString m3(double value)
{
    return format_number(value, QStringLiteral("#,##0.#"));
}

}

TF_CHART::TF_CHART(AppContext &ctx, const QDate &day, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      ctx_(ctx)
{
    // setAutoDefault(false) in the button helper keeps Enter in a date box from pressing the first
    // button of the dialog.
    setObjectName(QStringLiteral("F_CHART"));
    setWindowTitle(QStringLiteral("출하 그래프"));
    setFont(QFont(QStringLiteral("굴림"), 10));

    day_edit = new DateBox;
    day_edit->setObjectName(QStringLiteral("day_edit"));
    day_edit->setDate(day);
    first_edit = new DateBox;
    first_edit->setObjectName(QStringLiteral("first_edit"));
    // The period starts on the first of the month of `day` and ends on `day` itself.
    first_edit->setDate(QDate(day.year(), day.month(), 1));
    last_edit = new DateBox;
    last_edit->setObjectName(QStringLiteral("last_edit"));
    last_edit->setDate(day);
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    show_btn = button("show_btn", QStringLiteral("조  회"));
    preview_btn = button("preview_btn", QStringLiteral("미리보기"));
    print_btn = button("print_btn", QStringLiteral("출  력"));
    picture_btn = button("picture_btn", QStringLiteral("그림 저장"));
    close_btn = button("close_btn", QStringLiteral("닫  기"));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("일자")));
    bar->addWidget(day_edit);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("기간")));
    bar->addWidget(first_edit);
    bar->addWidget(new QLabel(QStringLiteral("~")));
    bar->addWidget(last_edit);
    bar->addWidget(show_btn);
    bar->addStretch();
    for (QPushButton *b : {preview_btn, print_btn, picture_btn, close_btn})
        bar->addWidget(b);

    hourly_view = chart_view("hourly_view");
    orders_view = chart_view("orders_view");
    trips_view = chart_view("trips_view");
    days_view = chart_view("days_view");
    customers_view = chart_view("customers_view");
    chart_tabs = new QTabWidget;
    chart_tabs->setObjectName(QStringLiteral("chart_tabs"));
    chart_tabs->addTab(hourly_view, QStringLiteral("시간대별 출하"));
    chart_tabs->addTab(orders_view, QStringLiteral("수주 진도"));
    chart_tabs->addTab(trips_view, QStringLiteral("차량 회전"));
    // The period tab holds two views side by side, so picture() of that tab draws both charts in
    // one image.
    auto *period = new QWidget;
    auto *period_layout = new QHBoxLayout(period);
    period_layout->setContentsMargins(0, 0, 0, 0);
    period_layout->addWidget(days_view);
    period_layout->addWidget(customers_view);
    chart_tabs->addTab(period, QStringLiteral("기간 출하"));

    status_label = new QLabel;
    status_label->setObjectName(QStringLiteral("status_label"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(chart_tabs, 1);
    layout->addWidget(status_label);
    resize(1100, 720);

    // Default save dialog, opening in the documents folder with the proposed name plus ".png"; it
    // is a public member so it can be replaced, and an empty answer means cancelled.
    ask_picture_path = [this](const QString &proposed) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(this, QStringLiteral("그림으로 저장"), QDir(folder).filePath(proposed + ".png"),
                                            QStringLiteral("PNG 그림 (*.png)"));
    };

    connect(show_btn, &QPushButton::clicked, this, &TF_CHART::show_btnClick);
    connect(preview_btn, &QPushButton::clicked, this, &TF_CHART::preview_btnClick);
    connect(print_btn, &QPushButton::clicked, this, &TF_CHART::print_btnClick);
    connect(picture_btn, &QPushButton::clicked, this, &TF_CHART::picture_btnClick);
    connect(close_btn, &QPushButton::clicked, this, &QDialog::close);
    // A load the console records shows in the day's charts.
    if (LoadNotices *notices = ctx_.console ? ctx_.console->load_notices() : nullptr)
        connect(notices, &LoadNotices::load_recorded, this, &TF_CHART::read_day);

    // The first drawing, from empty members, gives every chart its titles and axes before any
    // answer arrives.
    worker_ = new DbWorker(ctx_.dbm->db(), QStringLiteral("charts"), this);
    draw_hourly();
    draw_orders();
    draw_trips();
    draw_days();
    draw_customers();
    // Starts both readings; the charts change only when the worker's answers come back.
    show_btnClick();
}

TF_CHART::~TF_CHART()
{
    // Closing does not wait for a year's statement.
    worker_->retire();
}

int TF_CHART::reading() const
{
    // Counts the readings asked of the worker whose answers have not been handled yet.
    return worker_->pending();
}

void TF_CHART::show_btnClick()
{
    read_day();
    read_period();
}

void TF_CHART::read_day()
{
    const QDate day = day_edit->date();
    // `now` is taken once so the order query and the status text refer to the same moment.
    const QDateTime now = ctx_.clock ? ctx_.clock->now() : QDateTime::currentDateTime();
    status_label->setText(QStringLiteral("읽는 중…"));
    worker_->ask<Day>(
        this, QStringLiteral("day"),
        [day, now](const Database &db) {
            return Day{chart_db::day_production(db, day), chart_db::day_orders(db, day, now),
                       chart_db::day_round_trips(db, day)};
        },
        [this, now](const Day &d) {
            show_day(d);
            status_label->setText(QStringLiteral("%1 기준").arg(now.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
        },
        [this](const DbError &e) {
            status_label->setText(QStringLiteral("그날의 그래프를 읽지 못했습니다: %1").arg(e.message()));
        });
}

void TF_CHART::read_period()
{
    // Reversed dates are swapped so the query still reads a valid range; draw_days swaps them the
    // same way so its axis matches.
    QDate first = first_edit->date(), last = last_edit->date();
    if (first > last)
        std::swap(first, last);
    worker_->ask<Period>(
        this, QStringLiteral("period"),
        [first, last](const Database &db) {
            return Period{chart_db::per_day(db, first, last), chart_db::per_customer(db, first, last)};
        },
        [this](const Period &p) { show_period(p); },
        [this](const DbError &e) {
            status_label->setText(QStringLiteral("기간의 그래프를 읽지 못했습니다: %1").arg(e.message()));
        });
}

void TF_CHART::show_day(const Day &day)
{
    // The members are replaced first because every draw method reads only the members.
    production_ = day.production;
    orders_ = day.orders;
    trips_ = day.trips;
    draw_hourly();
    draw_orders();
    draw_trips();
}

void TF_CHART::show_period(const Period &period)
{
    days_ = period.days;
    customers_ = period.customers;
    draw_days();
    draw_customers();
}

void TF_CHART::draw_hourly()
{
    const chart_db::DayProduction &p = production_;
    // The working hours, and any hour with loads outside them.
    int first = 5, last = 20;
    // Skipped when unit[0] is empty, as in the first drawing before any answer, leaving the
    // default hours.
    for (int h = 0; h < 24 && !p.unit[0].isEmpty(); ++h)
        if (p.unit[0][h] > 0 || p.unit[1][h] > 0) {
            first = std::min(first, h);
            last = std::max(last, h);
        }
    // What is still to ship is known up to now, not for the hours to come.
    const QDateTime now = ctx_.clock ? ctx_.clock->now() : QDateTime::currentDateTime();
    // A past day shows the remaining line for every hour, a future day for none, and today up to
    // the current hour, e.g. at 14:35 for hours first through 14.
    const int known_until = day_edit->date() < now.date() ? 23 : day_edit->date() > now.date() ? -1 : now.time().hour();
    double total = 0, top = 0;
    QStringList hours;
    auto *units = new QBarSeries;
    QBarSet *sets[2] = {new QBarSet(QStringLiteral("1호기")), new QBarSet(QStringLiteral("2호기"))};
    auto *left = new QLineSeries;
    left->setName(QStringLiteral("남은 수주량"));
    for (int h = first; h <= last; ++h) {
        hours << QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
        for (int u = 0; u < 2; ++u) {
            // value(h) gives 0 for an hour the list lacks, so a missing hour draws as an empty
            // bar.
            const double v = p.unit[u].value(h);
            *sets[u] << v;
            total += v;
            top = std::max(top, v);
        }
        // The x value is h - first because a category axis places its categories at 0, 1, 2…; an
        // hour missing from still_to_ship counts the whole ordered amount as still to ship.
        if (h <= known_until)
            left->append(h - first, p.still_to_ship.value(h, p.ordered));
    }
    units->append(sets[0]);
    units->append(sets[1]);
    QChart *chart = fresh(hourly_view, QStringLiteral("%1 시간대별 출하 (합계 %2 m³, 수주 %3 m³)")
                                           .arg(day_edit->date().toString(Qt::ISODate), m3(total), m3(p.ordered)));
    chart->addSeries(units);
    chart->addSeries(left);
    auto *x = new QBarCategoryAxis;
    x->append(hours);
    x->setTitleText(QStringLiteral("시"));
    chart->addAxis(x, Qt::AlignBottom);
    // The left axis is scaled to the tallest single bar, the right one to the day's ordered amount
    // for the remaining line.
    QValueAxis *y = value_axis(QStringLiteral("m³/시간"), top);
    chart->addAxis(y, Qt::AlignLeft);
    QValueAxis *y2 = value_axis(QStringLiteral("남은 m³"), p.ordered);
    chart->addAxis(y2, Qt::AlignRight);
    units->attachAxis(x);
    units->attachAxis(y);
    left->attachAxis(x);
    left->attachAxis(y2);
}

void TF_CHART::draw_orders()
{
    // The first order at the top: a horizontal chart draws its first category lowest.
    auto *series = new QHorizontalBarSeries;
    auto *ordered = new QBarSet(QStringLiteral("수주량"));
    auto *shipped = new QBarSet(QStringLiteral("출하량"));
    ordered->setColor(QColor(190, 190, 190));
    shipped->setColor(QColor(40, 90, 170));
    shipped->setSelectedColor(QColor(220, 40, 30));
    QStringList names;
    double top = 0;
    int behind = 0;
    // Walking the orders backwards puts orders_[0] at the top; the name's index is also the bar's
    // index, which selectBar needs.
    for (qsizetype i = orders_.size() - 1; i >= 0; --i) {
        const chart_db::OrderPace &o = orders_[i];
        // Only the state "YES" counts as open; any other state gets the closed suffix in the
        // label.
        const bool open = o.state == QLatin1String("YES");
        names << QStringLiteral("%1 %2 %3%4%5")
                     .arg(o.seq, o.site.left(12), o.requested, open ? QString() : QStringLiteral(" (마감)"),
                          o.behind ? QStringLiteral(" ▲지연") : QString());
        *ordered << o.ordered;
        *shipped << o.shipped;
        // A selected bar takes the selected colour, so the shipped bar of each order behind its
        // pace stands out.
        if (o.behind) {
            shipped->selectBar(int(names.size() - 1));
            ++behind;
        }
        top = std::max({top, o.ordered, o.shipped});
    }
    series->append(ordered);
    series->append(shipped);
    QChart *chart = fresh(orders_view, QStringLiteral("%1 수주 진도 (%2건, 지연 %3건)")
                                           .arg(day_edit->date().toString(Qt::ISODate))
                                           .arg(orders_.size())
                                           .arg(behind));
    show_bars(chart, series, names, top);
}

void TF_CHART::draw_trips()
{
    // One box per site: smallest trip, first quartile, median, third quartile and largest trip.
    auto *series = new QBoxPlotSeries;
    series->setName(QStringLiteral("회전 시간 (분): 최소, 사분위, 중앙값, 최대"));
    double top = 0;
    int count = 0;
    for (const round_trips::Site &s : trips_) {
        // A sorted copy is needed because quartiles and the first and last values assume ascending
        // order; the median comes from the site as given.
        QList<double> v = s.minutes;
        std::sort(v.begin(), v.end());
        const auto [q1, q3] = round_trips::quartiles(v);
        auto *box = new QBoxSet(v.first(), q1, s.median, q3, v.last(),
                                QStringLiteral("%1 (%2회, 중앙 %3분)")
                                    .arg(s.site.isEmpty() ? QStringLiteral("(현장 없음)") : s.site.left(12))
                                    .arg(v.size())
                                    .arg(qRound(s.median)));
        series->append(box);
        top = std::max(top, v.last());
        count += int(v.size());
    }
    // With no trips at all the title says so instead of giving a count.
    QChart *chart = fresh(trips_view, count ? QStringLiteral("%1 현장별 차량 회전 시간 (%2회)")
                                                  .arg(day_edit->date().toString(Qt::ISODate))
                                                  .arg(count)
                                            : QStringLiteral("%1: 두 번 실은 차량이 없어 회전이 없습니다")
                                                  .arg(day_edit->date().toString(Qt::ISODate)));
    chart->addSeries(series);
    // createDefaultAxes builds the category and value axes; the vertical one is then reset to run
    // from zero, or to 60 minutes when there is no data.
    chart->createDefaultAxes();
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        if (auto *v = qobject_cast<QValueAxis *>(axis)) {
            v->setRange(0, top > 0 ? top * 1.1 : 60);
            v->setTitleText(QStringLiteral("회전 시간(분)"));
            v->setLabelFormat(QStringLiteral("%.0f"));
        }
    }
}

void TF_CHART::draw_days()
{
    auto *series = new QLineSeries;
    series->setName(QStringLiteral("일별 출하량"));
    // Point markers show only for 62 days or fewer, where they stay apart.
    series->setPointsVisible(days_.size() <= 62);
    double top = 0, total = 0;
    for (const chart_db::Amount &d : days_) {
        // Each day is placed at noon so its point sits in the middle of the day on the time axis;
        // an entry whose name is not an ISO date is skipped.
        const QDateTime at(QDate::fromString(d.name, Qt::ISODate), QTime(12, 0));
        if (!at.isValid())
            continue;
        series->append(double(at.toMSecsSinceEpoch()), d.m3);
        top = std::max(top, d.m3);
        total += d.m3;
    }
    QDate first = first_edit->date(), last = last_edit->date();
    if (first > last)
        std::swap(first, last);
    QChart *chart = fresh(days_view, QStringLiteral("%1 ~ %2 일별 출하량 (합계 %3 m³)")
                                         .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate), m3(total)));
    chart->addSeries(series);
    auto *x = new QDateTimeAxis;
    // The year is left out of the labels when the whole period lies in one year.
    x->setFormat(first.year() == last.year() ? QStringLiteral("MM-dd") : QStringLiteral("yyyy-MM-dd"));
    // The axis runs from midnight of the first day to 23:59 of the last, so a day with no entry
    // still takes its place.
    x->setRange(QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59)));
    chart->addAxis(x, Qt::AlignBottom);
    QValueAxis *y = value_axis(QStringLiteral("m³/일"), top);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    chart->legend()->hide();
}

void TF_CHART::draw_customers()
{
    auto *series = new QHorizontalBarSeries;
    auto *set = new QBarSet(QStringLiteral("거래처별 출하량"));
    set->setColor(QColor(60, 130, 90));
    QStringList names;
    double rest = 0, top = 0;
    // Only the first customers_shown entries set the axis top; the others are added into `rest`.
    for (qsizetype i = 0; i < customers_.size(); ++i) {
        if (i < customers_shown)
            top = std::max(top, customers_[i].m3);
        else
            rest += customers_[i].m3;
    }
    // The shared bar is appended first so it sits lowest; then the shown customers follow in
    // reverse, putting customers_[0] at the top, e.g. 18 customers give the other 3 at the bottom.
    if (rest > 0) {
        names << QStringLiteral("그 밖의 %1곳").arg(customers_.size() - customers_shown);
        *set << rest;
        top = std::max(top, rest);
    }
    for (qsizetype i = std::min<qsizetype>(customers_.size(), customers_shown) - 1; i >= 0; --i) {
        names << (customers_[i].name.isEmpty() ? QStringLiteral("(거래처 없음)") : customers_[i].name);
        *set << customers_[i].m3;
    }
    series->append(set);
    QChart *chart = fresh(customers_view, QStringLiteral("거래처별 출하량 (많은 순 %1곳)")
                                              .arg(std::min<qsizetype>(customers_.size(), customers_shown)));
    show_bars(chart, series, names, top);
    chart->legend()->hide();
}

QString TF_CHART::tab_title() const
{
    // The current tab's text, used in the printed heading and in the saved file's name.
    return chart_tabs->tabText(chart_tabs->currentIndex());
}

QImage TF_CHART::picture(const QSize &size) const
{
    // Only the current tab is drawn, so a picture of the period tab holds both of its charts.
    QWidget *shown = chart_tabs->currentWidget();
    QImage image(size, QImage::Format_ARGB32);
    // The image is filled white first because rendering with DrawChildren alone leaves the
    // background unpainted.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tab that has never been laid out has an empty size, so its size hint stands in to avoid
    // scaling by zero.
    const QSize own = shown->size().isEmpty() ? shown->sizeHint() : shown->size();
    // The widget is drawn at its own size and scaled to fill the image, e.g. an 800×500 tab into
    // 1600×1000 doubles both ways.
    painter.scale(double(size.width()) / own.width(), double(size.height()) / own.height());
    shown->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

namespace {
// One landscape A4 page: a title line and the picture under it.
report::Document chart_document(const QString &title, const QString &heading, const QImage &image)
{
    report::Document doc;
    doc.title = title;
    doc.setup.orientation = QPageLayout::Landscape;
    doc.setup.margins = QMarginsF(10, 10, 10, 10);
    // The printable width is the paper width less the two 10 margins.
    const double width = doc.setup.paper_size().width() - 20;
    report::Band head{QStringLiteral("title"), 10, {}};
    head.items << report::Text{QStringLiteral("heading"), QRectF(0, 0, width, 8), heading,
                               report::Font{QStringLiteral("굴림"), 12, true}};
    // 12 is left for the title band above the chart.
    const double room = doc.setup.body_height() - 12;
    // The chart keeps the image's proportions and is limited by the room left on the page; with a
    // width of 270 and a 1600×1000 image it would be 168.75 tall unless the room is smaller, and
    // its width is then worked back from that height.
    const double height = std::min(room, width * image.height() / image.width());
    report::Band body{QStringLiteral("chart"), height, {}};
    body.items << report::Picture{QStringLiteral("chart"), QRectF(0, 0, height * image.width() / image.height(), height),
                                  image};
    report::Page page;
    page.append(head);
    page.append(body);
    doc.pages << page;
    return doc;
}
}

void TF_CHART::preview_btnClick()
{
    // Errors thrown while building or previewing are handed to guarded, which reports them through
    // the prompter.
    guarded(*ctx_.prompter, this, [&] {
        // The picture is always 1600×1000, whatever the window's size.
        ctx_.reports->preview(chart_document(QStringLiteral("출하그래프"), QStringLiteral("출하 그래프 - %1").arg(tab_title()),
                                             picture(QSize(1600, 1000))),
                              this);
    });
}

void TF_CHART::print_btnClick()
{
    guarded(*ctx_.prompter, this, [&] {
        ctx_.reports->print(chart_document(QStringLiteral("출하그래프"), QStringLiteral("출하 그래프 - %1").arg(tab_title()),
                                           picture(QSize(1600, 1000))));
    });
}

void TF_CHART::picture_btnClick()
{
    // The proposed name joins the title, the tab's text and the day.
    const QString proposed = grid_export::file_name({QStringLiteral("출하그래프"), tab_title(), day_edit->date().toString(Qt::ISODate)});
    QString path = ask_picture_path(proposed);
    if (path.isEmpty())
        return;
    // A name typed without the extension still gets ".png".
    if (!path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        path += QLatin1String(".png");
    guarded(*ctx_.prompter, this, [&] {
        QWidget *shown = chart_tabs->currentWidget();
        // The image is encoded in memory first, so a failed encoding throws before the target file
        // is touched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Twice the tab's on-screen size, for a sharper picture than the window shows.
        if (!picture(shown->size() * 2).save(&buffer, "PNG"))
            throw ActionError(QStringLiteral("그림을 만들지 못했습니다."));
        safe_output::write(path, bytes, QStringLiteral("그림을 저장하지 못했습니다"));
    });
}
