/*
 * Handles a window's entry-field keys through one event filter. add fixes the movement order and
 * installs the filter. on_enter, on_char and digits_only register per-field behaviour keyed by the
 * widget. For each key press the filter first confirms a DecimalBox on Enter, PageUp or PageDown.
 * It then runs the Enter step or moves the focus, and finally applies the character handler and
 * the digit rule to printable keys.
 */
#include "gui/masterdata/field_keys.h"
#include "core/framework/prompter.h"
#include "gui/framework/decimal_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

// Parented to the window, so it is deleted with it.
FieldKeys::FieldKeys(Prompter &prompter, QWidget *window)
    : QObject(window), prompter_(prompter), window_(window)
{
}

void FieldKeys::add(QWidget *field)
{
    // The order of add calls is the order Enter and the Page keys move through.
    order_ << field;
    field->installEventFilter(this);
}

void FieldKeys::on_enter(QWidget *field, Step step)
{
    // A second on_enter for the same field replaces the first.
    enter_.insert(field, std::move(step));
}

void FieldKeys::digits_only(QLineEdit *field)
{
    digits_.insert(field);
    // Also keeps pasted text to digits.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void FieldKeys::on_char(QWidget *field, std::function<bool(QChar)> handler)
{
    chars_.insert(field, std::move(handler));
}

void FieldKeys::focus_next(QWidget *field) const
{
    step_from(field, 1);
}

void FieldKeys::focus_previous(QWidget *field) const
{
    step_from(field, -1);
}

void FieldKeys::step_from(QWidget *field, int direction) const
{
    // A field never added is ignored.
    const qsizetype at = order_.indexOf(field);
    if (at < 0)
        return;
    // Disabled and hidden fields are skipped. There is no wrap-around, so PageDown on the last
    // field leaves the focus where it is.
    for (qsizetype i = at + direction; i >= 0 && i < order_.size(); i += direction) {
        if (order_[i]->isEnabled() && order_[i]->isVisible()) {
            // As Tab does: the field's text selected, a masked field from its start.
            order_[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool FieldKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // watched may not be a widget; field is then null and every lookup below simply misses.
    auto *field = qobject_cast<QWidget *>(watched);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // A number is taken before anything reads it or the focus moves on;
        // a refused one keeps the focus.
        if (auto *number = qobject_cast<DecimalBox *>(field); number && !number->confirm())
            return true;
        break;
    default:
        break;
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const auto step = enter_.find(field); step != enter_.end())
            (*step)();
        else
            focus_next(field);
        // Enter is always consumed here, so it never reaches the dialog's default button.
        return true;
    case Qt::Key_PageUp:
        focus_previous(field);
        return true;
    case Qt::Key_PageDown:
        focus_next(field);
        return true;
    default:
        break;
    }
    const QString text = key->text();
    // Control and Alt combinations and non-printing keys pass through, which leaves the button
    // bar's Alt mnemonics working.
    if (text.isEmpty() || !text.at(0).isPrint() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = text.at(0);
    // A handler that returns false lets the digit rule below still apply.
    if (const auto handler = chars_.find(field); handler != chars_.end() && (*handler)(c))
        return true;
    // The validator refuses other characters without a word; this check tells the operator why.
    if (digits_.contains(field) && !(c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
        prompter_.information(window_, QStringLiteral("숫자만 등록하시오."));
        return true;
    }
    return false;
}
