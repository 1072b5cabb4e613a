/*
 * Resolves a typed code either to one matching row or to a list the operator picks from, using
 * find_codes. Each entry point runs the query, or takes an outcome run elsewhere, and hands it to
 * take_outcome. take_outcome records the kind, places and titles the list window, then either
 * copies the single row into LookupState or fills the list. take_lookup adds the modal pick, and
 * lookup_into wraps it for a code box and a name box. The area helpers size the list from the
 * caller's screen.
 */
#include "gui/masterdata/code_lookup.h"
#include "gui/data/app_context.h"
#include "core/data/data_module.h"
#include "gui/masterdata/list_window.h"
#include "core/masterdata/lookup_db.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace {
// The variables or the list from what the lookup's statements gave.
bool take_outcome(AppContext &ctx, int kind, const LookupOutcome &out, const QRect &area)
{
    LookupState &s = *ctx.lookup;
    s.lookup_kind = kind;
    // The list is placed and titled on every lookup, even when one row matched and the list will
    // not be shown.
    if (ctx.list) {
        ctx.list->setGeometry(area);
        const QString title = lookup_title(kind);
        if (!title.isEmpty())
            ctx.list->setWindowTitle(title);
    }
    if (out.found) {
        copy_lookup_row(s, kind, out.rows.first(), true);
        return true;
    }
    // Clearing the row keeps a previous lookup's columns from being read before a pick.
    s.lookup_row = QSqlRecord();
    // The list is refilled only when the statements ran, so otherwise it keeps its earlier rows.
    if (out.ran && ctx.list)
        ctx.list->fill(out.columns, out.rows);
    return false;
}
}

bool code_lookup(AppContext &ctx, int kind, int top, int left, int height, int width)
{
    const LookupOutcome out = find_codes(ctx.dbm->db(), kind, ctx.lookup->lookup_code, ctx.lookup->lookup_key);
    return take_outcome(ctx, kind, out, QRect(left, top, width, height));
}

bool take_lookup(AppContext &ctx, int kind, const LookupOutcome &out, QWidget *caller, const QRect &area)
{
    if (take_outcome(ctx, kind, out, area))
        return true;
    if (!ctx.list)
        return false;
    const bool picked = ctx.list->exec() == QDialog::Accepted;
    // The caller's window is made active again whether the list was accepted or closed.
    if (caller)
        caller->activateWindow();
    return picked;
}

bool lookup_or_pick(AppContext &ctx, int kind, QWidget *caller, const QRect &area)
{
    const LookupOutcome out = find_codes(ctx.dbm->db(), kind, ctx.lookup->lookup_code, ctx.lookup->lookup_key);
    return take_lookup(ctx, kind, out, caller, area);
}

bool lookup_into(AppContext &ctx, int kind, QLineEdit *code_box, QLineEdit *name_box)
{
    LookupState &s = *ctx.lookup;
    // Only lookup_code is set from the box; lookup_key keeps whatever an earlier caller left in
    // it.
    s.lookup_code = code_box->text();
    QWidget *caller = code_box->window();
    const bool taken = lookup_or_pick(ctx, kind, caller, narrow_list_area(caller));
    // Both boxes are written back even on false, so a list closed without a pick puts back the
    // values the variables still hold.
    code_box->setText(s.lookup_code);
    name_box->setText(s.lookup_name);
    return taken;
}

namespace {
QRect screen_area(const QWidget *caller)
{
    const QScreen *screen = caller && caller->screen() ? caller->screen() : QGuiApplication::primaryScreen();
    // 1280 by 1024 at the origin stands in when no screen is available.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
}
}

QRect narrow_list_area(const QWidget *caller)
{
    const QRect s = screen_area(caller);
    const int width = qMin(380, s.width());
    const int height = qMin(600, s.height() - 120);
    // On a 1920x1080 screen at the origin: width is 380, height is min(600, 960) = 600, x is 1919
    // - 380 - 20 = 1519 (right() is the last pixel), and y is 80.
    return {s.right() - width - 20, s.top() + 80, width, height};
}

QRect wide_list_area(const QWidget *caller)
{
    const QRect s = screen_area(caller);
    const int width = qMin(660, s.width());
    const int height = qMin(560, s.height() - 120);
    // On the same 1920x1080 screen: width is 660, x is (1920 - 660) / 2 = 630, y is 80, and height
    // is 560.
    return {s.left() + (s.width() - width) / 2, s.top() + 80, width, height};
}
