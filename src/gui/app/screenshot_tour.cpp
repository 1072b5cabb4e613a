/*
 * Walks the console through a fixed list of windows and saves a PNG of each into a folder, driven
 * by a 100 ms timer whose poll() runs a phase machine. In the Login phase it captures the login
 * window and submits a name. Once the console is settled with no window over it, it captures the
 * console and starts the list. Each step has a file, an action that opens a window, and optionally
 * a prepare action run on that window and a nested action that opens a further window over it.
 * poll() watches the active modal widget: it waits for the window, lets it settle, grabs it, then
 * closes modals until none is left. After the last step it stops the timer and closes the console.
 */
#include "gui/app/screenshot_tour.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace {
constexpr int settle_ticks = 6;  // 100 ms each: layouts, grids and fonts settled

// Looks for a descendant of root by object name. It returns null when there is none or the type
// differs, so the actions built on it do nothing in that case.
template <typename T>
T *named(QObject *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Tries an action of that name first, then a button, so menu entries and toolbar buttons share one
// helper. If neither exists, nothing opens and the step times out in Opening.
std::function<void()> trigger(QMainWindow &console, const char *name)
{
    return [&console, name] {
        if (auto *a = named<QAction>(&console, name))
            a->trigger();
        else if (auto *b = named<QAbstractButton>(&console, name))
            b->click();
    };
}

std::function<void(QWidget *)> click(const char *name)
{
    return [name](QWidget *w) {
        if (auto *b = named<QAbstractButton>(w, name))
            b->click();
    };
}

std::function<void(QWidget *)> tab(int index, const char *tabs_name = "chart_tabs")
{
    return [index, tabs_name](QWidget *w) {
        if (auto *tabs = named<QTabWidget>(w, tabs_name))
            tabs->setCurrentIndex(index);
    };
}
}

ScreenshotTour::ScreenshotTour(QMainWindow &console, const QString &folder)
    : QObject(&console), console_(console), folder_(folder), timer_(new QTimer(this))
{
    QDir().mkpath(folder_);
    QMainWindow &c = console_;
    // The order here is the order of the shots. The second element opens from the console, the
    // third prepares the shown window, and the fourth opens the window that is grabbed. For
    // status_preview, B1 opens the window, sel_btn is clicked on it, and pre_btn opens the
    // preview.
    steps_ = {
        {QStringLiteral("suju.png"), trigger(c, "suju_btn")},
        {QStringLiteral("customer.png"), trigger(c, "N1")},
        {QStringLiteral("site.png"), trigger(c, "N2")},
        {QStringLiteral("spec.png"), trigger(c, "N3")},
        {QStringLiteral("vehicle.png"), trigger(c, "N4")},
        {QStringLiteral("shipment_editor.png"), trigger(c, "manual_btn")},
        {QStringLiteral("hand_ticket.png"), trigger(c, "E1")},
        {QStringLiteral("auto_ticket.png"), trigger(c, "auto_btn")},
        {QStringLiteral("status.png"), trigger(c, "B1"), click("sel_btn")},
        {QStringLiteral("status_preview.png"), trigger(c, "B1"), click("sel_btn"), click("pre_btn")},
        {QStringLiteral("statement.png"), trigger(c, "statement_act"), click("sel_btn")},
        {QStringLiteral("statement_preview.png"), trigger(c, "statement_act"), click("sel_btn"), click("pre_btn")},
        {QStringLiteral("statement_summary.png"), trigger(c, "statement_act"), click("sel_btn"), click("sum_btn")},
        {QStringLiteral("chart_hourly.png"), trigger(c, "chart_act")},
        {QStringLiteral("chart_orders.png"), trigger(c, "chart_act"), tab(1)},
        {QStringLiteral("chart_trips.png"), trigger(c, "chart_act"), tab(2)},
        {QStringLiteral("chart_period.png"), trigger(c, "chart_act"), tab(3)},
        // The demo plant's loads were never printed: the register's "미발행".
        {QStringLiteral("changelog.png"), trigger(c, "changelog_act"),
         [](QWidget *w) {
             click("sel_btn")(w);
             tab(1, "log_tabs")(w);
             click("unprinted_chk")(w);
         }},
        {QStringLiteral("comm_settings.png"), trigger(c, "comm_menu")},
        {QStringLiteral("option_settings.png"), trigger(c, "N9")},
        // The link switched on: a port that cannot be opened is said in a box.
        {QStringLiteral("link_fault.png"), trigger(c, "comm_switch")},
    };
    connect(timer_, &QTimer::timeout, this, &ScreenshotTour::poll);
    timer_->start(100);
}

void ScreenshotTour::console_ready()
{
    // Only the first two phases go back to WaitConsole, so a late call never restarts steps
    // already under way. Clearing ticks gives the console a full settle.
    if (phase_ == WaitConsole || phase_ == Login)
        phase_ = WaitConsole, ticks_ = 0;
}

void ScreenshotTour::grab(QWidget *w, const QString &file)
{
    const QString path = QDir(folder_).filePath(file);
    if (w->grab().save(path))
        fprintf(stderr, "%s\n", qPrintable(path));
    else
        fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void ScreenshotTour::close_modals()
{
    // Closes only the topmost modal per call; Closing calls again on later ticks until none is
    // left.
    if (QWidget *top = QApplication::activeModalWidget()) {
        if (auto *d = qobject_cast<QDialog *>(top))
            d->reject();
        else
            top->close();
    }
}

void ScreenshotTour::next_step()
{
    ++step_;
    ticks_ = 0;
    if (step_ >= steps_.size()) {
        phase_ = Done;
        timer_->stop();
        console_.close();
        return;
    }
    phase_ = Opening;
    // Cleared so that Opening and Nested judge only this step's windows.
    shown_ = nullptr;
    // The window's exec() runs inside this call: later ticks come from its loop.
    QTimer::singleShot(0, this, [this] { steps_[step_].open(); });
}

void ScreenshotTour::poll()
{
    QWidget *top = QApplication::activeModalWidget();
    ++ticks_;
    switch (phase_) {
    case Login:
        // The login window over the console, before the day is loaded.
        if (top && top->objectName() == QLatin1String("F_PASS") && ticks_ > settle_ticks) {
            grab(top, QStringLiteral("login.png"));
            if (auto *name = named<QLineEdit>(top, "useredt")) {
                name->setText(QStringLiteral("홍길동"));
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(name, &enter);
            }
            // If the login window stays up, the next grab and Return wait another settle.
            ticks_ = 0;
        }
        return;
    case WaitConsole:
        if (!top && ticks_ > settle_ticks) {
            grab(&console_, QStringLiteral("console.png"));
            next_step();
        }
        return;
    case Opening:
        // The console itself never counts as the step's window.
        if (top && top != &console_) {
            shown_ = top;
            if (steps_[step_].prepare)
                steps_[step_].prepare(top);
            phase_ = Settling;
            ticks_ = 0;
        } else if (ticks_ > 50) {
            fprintf(stderr, "no window for %s\n", qPrintable(steps_[step_].file));
            next_step();
        }
        return;
    case Settling:
        if (ticks_ <= settle_ticks)
            return;
        if (steps_[step_].nested) {
            // Deferred like open() so that the nested window's exec() does not block inside
            // poll(). shown_ is captured so it still names the window underneath.
            QTimer::singleShot(0, this, [this, w = shown_] { steps_[step_].nested(w); });
            phase_ = Nested;
            ticks_ = 0;
            return;
        }
        // Prefers whatever modal is on top now; falls back to the window first seen.
        grab(top ? top : shown_, steps_[step_].file);
        phase_ = Closing;
        ticks_ = 0;
        return;
    case Nested:
        // Needs a modal other than the step's own window, then a settle. After 50 ticks it gives
        // up without a shot and closes what is open.
        if (top && top != shown_ && ticks_ > settle_ticks) {
            grab(top, steps_[step_].file);
            phase_ = Closing;
            ticks_ = 0;
        } else if (ticks_ > 50) {
            fprintf(stderr, "no window over %s\n", qPrintable(steps_[step_].file));
            phase_ = Closing;
        }
        return;
    case Closing:
        // One modal per tick; the next step starts only once the console is bare.
        if (top)
            close_modals();
        else
            next_step();
        return;
    case Done:
        return;
    }
}
