/*
 * Shows on menu entries and buttons whether the session's operator has the right they need. mark
 * stores the needed right on the object as a dynamic property and guards its enabled state: a
 * QAction through its enabledChanged signal, a widget through one shared event filter. apply walks
 * a root and all its descendants; an entry the session may not use is disabled with a tip naming
 * the role it needs, its own tip kept in a second property and a refused flag set, which the
 * guards read to turn it off again whenever the window's code enables it. Entries must be marked
 * before apply can see them.
 */
#include "gui/data/rights_ui.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

namespace rights_ui {
namespace {
constexpr const char *right_key = "veldaro_right";
constexpr const char *refused_key = "veldaro_refused";
constexpr const char *tip_key = "veldaro_tip";

QString tip_of(const QObject *o)
{
    if (const auto *a = qobject_cast<const QAction *>(o))
        return a->toolTip();
    if (const auto *w = qobject_cast<const QWidget *>(o))
        return w->toolTip();
    return {};
}

void set(QObject *o, bool enabled, const QString &tip)
{
    if (auto *a = qobject_cast<QAction *>(o)) {
        // Anything that is neither a QAction nor a QWidget is left untouched.
        a->setEnabled(enabled);
        a->setToolTip(tip);
    } else if (auto *w = qobject_cast<QWidget *>(o)) {
        w->setEnabled(enabled);
        w->setToolTip(tip);
    }
}

bool refused(const QObject *o)
{
    return o->property(refused_key).toBool();
}

// Puts back the refusal of a widget that its window's code enabled.
class Keeper : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // EnabledChange comes after the change, so a refused widget just enabled by its window is
        // turned off again.
        if (e->type() == QEvent::EnabledChange && refused(o))
            if (auto *w = qobject_cast<QWidget *>(o); w && w->isEnabled())
                w->setEnabled(false);
        // Returning false lets every event, this one included, reach the widget as usual.
        return false;
    }
};

Keeper &keeper()
{
    // One filter object serves every marked widget for the run.
    static Keeper k;
    return k;
}

void apply_one(QObject *o, const session::Session &s)
{
    const QVariant right = o->property(right_key);
    // Objects without a right mark are skipped.
    if (!right.isValid())
        return;
    const auto r = static_cast<session::Right>(right.toInt());
    const bool was_refused = refused(o);
    if (!s.may(r)) {
        // The tip is kept only at the first refusal, so another apply does not replace the entry's
        // own tip with the needs text.
        if (!was_refused) {
            o->setProperty(tip_key, tip_of(o));
            o->setProperty(refused_key, true);
        }
        set(o, false, needs_text(r));
    } else if (was_refused) {
        // The flag is cleared before enabling, or the guard would disable the entry again at once.
        o->setProperty(refused_key, false);
        set(o, true, o->property(tip_key).toString());
    }
}
}

void mark(QObject *entry, session::Right right)
{
    entry->setProperty(right_key, static_cast<int>(right));
    if (auto *a = qobject_cast<QAction *>(entry))
        QObject::connect(a, &QAction::enabledChanged, a, [a](bool enabled) {
            if (enabled && refused(a))
                a->setEnabled(false);
        });
    else
        entry->installEventFilter(&keeper());
}

void apply(QObject *root, const session::Session &s)
{
    apply_one(root, s);
    // findChildren searches all descendants, not only direct children.
    for (QObject *o : root->findChildren<QObject *>())
        apply_one(o, s);
}

QString needs_text(session::Right right)
{
    return QStringLiteral("%1 권한이 필요합니다").arg(session::role_text(session::needed(right)));
}

}
