/*
 * Builds the console's menu bar, a popup menu and five large toolbar buttons, and marks entries
 * with the right each one needs. Everything starts disabled, and wire() enables only the entries
 * it connects. A chosen entry goes through open_modal(), which does four things in turn. It builds
 * the window from a factory with the console as parent, applies the current session's rights to
 * it, runs it modally and destroys it. It then runs an optional follow-up.
 */
#include "gui/console/navigation.h"
#include "gui/data/app_context.h"
#include "gui/data/console_ops.h"
#include "gui/data/rights_ui.h"
#include "core/data/data_module.h"
#include "core/framework/guarded.h"
#include "gui/shipments/auto_ticket_window.h"
#include "gui/reports/changelog_window.h"
#include "gui/reports/chart_window.h"
#include "gui/reports/statement_window.h"
#include "gui/reports/status_window.h"

#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolButton>

// The navigation is a child QObject of the console, so it is deleted with it. Actions given no
// menu land on the bar itself, so the order of these calls sets the order across the bar.
ConsoleNavigation::ConsoleNavigation(QMainWindow &console, AppContext &ctx)
    : QObject(&console), console_(console), ctx_(ctx)
{
    QMenuBar *bar = console.menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *codes = bar->addMenu(QStringLiteral("[&A]  코 드 등 록"));
    N1 = entry(codes, "N1", QStringLiteral("거  래  처"));
    N2 = entry(codes, "N2", QStringLiteral("현       장"));
    N3 = entry(codes, "N3", QStringLiteral("규       격"));
    N4 = entry(codes, "N4", QStringLiteral("차       량"));
    B1 = entry(nullptr, "B1", QStringLiteral("[&B]  출 하 현 황"));
    chart_act = entry(nullptr, "chart_act", QStringLiteral("[&G] 출 하 그 래 프"));
    statement_act = entry(nullptr, "statement_act", QStringLiteral("[&M] 거 래 명 세 서"));
    changelog_act = entry(nullptr, "changelog_act", QStringLiteral("[&L] 변 경 이 력"));
    QMenu *settings = bar->addMenu(QStringLiteral("[&C] 설  정"));
    comm_menu = entry(settings, "comm_menu", QStringLiteral("통 신 설 정"));
    N9 = entry(settings, "N9", QStringLiteral("환 경 설 정"));
    operators_act = entry(settings, "operators_act", QStringLiteral("사 용 자 관 리"));
    E1 = entry(nullptr, "E1", QStringLiteral("[&E] 수 기 송 장"));
    user_act = entry(nullptr, "user_act", QStringLiteral("[&S] 사용자 변경"));
    N11 = entry(nullptr, "N11", QStringLiteral("[&D] 도 움 말"));
    Z1 = entry(nullptr, "Z1", QStringLiteral("[&Z] 종    료"));

    // The buttons are made without a parent and are not placed here; toolbar_buttons() hands them
    // out in this order.
    suju_btn = big_button("suju_btn", QStringLiteral("출하예정"), QStringLiteral("suju"));
    car_btn = big_button("car_btn", QStringLiteral("차량등록"), QStringLiteral("car"));
    rule_btn = big_button("rule_btn", QStringLiteral("출하현황"), QStringLiteral("status"));
    auto_btn = big_button("auto_btn", QStringLiteral("자동송장"), QStringLiteral("auto"));
    manual_btn = big_button("manual_btn", QStringLiteral("수동송장"), QStringLiteral("manual"));

    PopupMenu1 = new QMenu(&console);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N6 = entry(PopupMenu1, "N6", QStringLiteral("수기송장"));

    using session::Right;
    // B1, user_act, N11, Z1 and the status button get no mark here.
    for (QAction *a : {N1, N2, N3, N4})
        rights_ui::mark(a, Right::MasterData);
    rights_ui::mark(car_btn, Right::MasterData);
    rights_ui::mark(suju_btn, Right::OrderEntry);
    rights_ui::mark(manual_btn, Right::EditorEntry);
    rights_ui::mark(auto_btn, Right::AutoBook);
    rights_ui::mark(E1, Right::HandTicket);
    rights_ui::mark(N6, Right::HandTicket);
    rights_ui::mark(changelog_act, Right::ChangeLog);
    rights_ui::mark(chart_act, Right::StatusWindow);
    rights_ui::mark(statement_act, Right::Export);
    rights_ui::mark(comm_menu, Right::Settings);
    rights_ui::mark(N9, Right::Settings);
    rights_ui::mark(operators_act, Right::Operators);
    // A disabled entry's tip says which role it needs.
    codes->setToolTipsVisible(true);
    settings->setToolTipsVisible(true);
    PopupMenu1->setToolTipsVisible(true);

    // Windows not built yet stay visible but cannot be chosen.
    for (QAction *a : {N1, N2, N3, N4, B1, E1, N6})
        a->setEnabled(false);
    for (QToolButton *b : toolbar_buttons())
        b->setEnabled(false);

    // Closing through QWidget::close sends the console its close event rather than destroying it.
    connect(Z1, &QAction::triggered, &console, &QWidget::close);
    wire(auto_btn, [&ctx](QWidget *parent) { return std::make_unique<TF_CHOLHAAUTO>(ctx, parent); });

    // One factory serves both the B1 entry and the status button, so both open the same kind of
    // window; each connection keeps its own copy.
    const Factory status_window = [this](QWidget *parent) { return std::make_unique<TF_CUSTLIST>(ctx_, parent); };
    wire(B1, status_window);
    wire(changelog_act, [this](QWidget *parent) { return std::make_unique<TF_CHANGELOG>(ctx_, parent); });
    wire(statement_act, [this](QWidget *parent) {
        // With no console in the context, or a board date that does not parse as an ISO date, the
        // day is invalid and the window opens on today instead.
        const QDate day = ctx_.console ? QDate::fromString(ctx_.console->board_date(), Qt::ISODate) : QDate();
        return std::make_unique<TF_STATEMENT>(ctx_, day.isValid() ? day : QDate::currentDate(), parent);
    });
    wire(chart_act, [this](QWidget *parent) {
        const QDate day = ctx_.console ? QDate::fromString(ctx_.console->board_date(), Qt::ISODate) : QDate();
        return std::make_unique<TF_CHART>(ctx_, day.isValid() ? day : QDate::currentDate(), parent);
    });
    wire(rule_btn, status_window);
}

QAction *ConsoleNavigation::entry(QMenu *menu, const char *name, const QString &caption)
{
    // A null menu puts the action straight on the console's menu bar.
    QAction *a = menu ? menu->addAction(caption) : console_.menuBar()->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QToolButton *ConsoleNavigation::big_button(const char *name, const QString &caption, const QString &picture)
{
    auto *b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    // The picture name picks a resource image, for example "suju" gives ":/pictures/suju.png".
    b->setIcon(QIcon(QStringLiteral(":/pictures/%1.png").arg(picture)));
    b->setIconSize(QSize(40, 40));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(76);
    return b;
}

QList<QToolButton *> ConsoleNavigation::toolbar_buttons() const
{
    return {suju_btn, car_btn, rule_btn, auto_btn, manual_btn};
}

void ConsoleNavigation::open_modal(const Factory &make, const std::function<void()> &after)
{
    {
        // The inner scope destroys the window when exec() returns, before the follow-up runs.
        // Rights are read from the database session at every opening, so a change of operator
        // shows from the next window on.
        std::unique_ptr<QDialog> window = make(&console_);
        rights_ui::apply(window.get(), session::of(ctx_.dbm->db()));
        window->exec();
    }
    // An empty follow-up is skipped; otherwise it runs through guarded() with the prompter and the
    // console as parent.
    if (after)
        guarded(*ctx_.prompter, &console_, after);
}

void ConsoleNavigation::wire(QAction *entry, Factory make, std::function<void()> after)
{
    entry->setEnabled(true);
    // The factory and follow-up are moved into the slot. Using this as the context object ends the
    // connection when the navigation is deleted.
    connect(entry, &QAction::triggered, this,
            [this, make = std::move(make), after = std::move(after)] { open_modal(make, after); });
}

void ConsoleNavigation::wire(QAbstractButton *button, Factory make, std::function<void()> after)
{
    button->setEnabled(true);
    // The same as for menu actions, but on the button's clicked signal.
    connect(button, &QAbstractButton::clicked, this,
            [this, make = std::move(make), after = std::move(after)] { open_modal(make, after); });
}
