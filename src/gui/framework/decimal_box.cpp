/*
 * A line edit for a number that keeps its exact value in plain_ and shows it through format_number
 * while out of focus, and as plain text while being edited. Built with a typed_number::Field, any
 * text may be typed and it is read by the field's rule at confirm or when focus leaves the
 * window's field; a refusal is reported through the prompter and the box returns to plain_. Built
 * without one, a regular-expression validator limits the typing and the text is only normalised on
 * focus out. confirm_all confirms boxes in order and stops at the first refusal.
 */
#include "gui/framework/decimal_box.h"
#include "core/framework/number_text.h"
#include "core/framework/prompter.h"

#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpressionValidator>

namespace {
// "0012.50" -> "12.5", "" -> "0", "7." -> "7".
QString normalised(QString raw)
{
    // Commas are dropped, so "1,200" becomes "1200".
    raw.remove(QLatin1Char(','));
    if (raw.contains(QLatin1Char('.'))) {
        while (raw.endsWith(QLatin1Char('0')))
            raw.chop(1);
        if (raw.endsWith(QLatin1Char('.')))
            raw.chop(1);
    }
    // The loop stops before a zero that is followed by the point, so "0.50" becomes "0.5" and
    // "000" becomes "0".
    while (raw.size() > 1 && raw.startsWith(QLatin1Char('0')) && raw.at(1) != QLatin1Char('.'))
        raw.remove(0, 1);
    if (raw.startsWith(QLatin1Char('.')))
        raw.prepend(QLatin1Char('0'));
    return raw.isEmpty() ? QStringLiteral("0") : raw;
}
}

DecimalBox::DecimalBox(const typed_number::Field &field, const QString &format, Prompter &prompter, QWidget *parent)
    : QLineEdit(parent), format_(format), field_(field), prompter_(&prompter)
{
    // Any text may be typed: the rule reads all of it when it is confirmed,
    // so "6,5" is refused, not taken as 65 with its comma dropped.
    setMaxLength(24);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // edited_ is set only by the operator's typing, never by setText from this code.
    connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
    show_formatted();
}

DecimalBox::DecimalBox(const QString &format, int decimals, int max_chars, QWidget *parent)
    : QLineEdit(parent), format_(format)
{
    // With 2 decimals and 5 characters the pattern accepts "12345.67" and refuses a third decimal;
    // it allows no sign and no comma.
    const QString pattern = decimals > 0 ? QStringLiteral("[0-9]{0,%1}(\\.[0-9]{0,%2})?").arg(max_chars).arg(decimals)
                                         : QStringLiteral("[0-9]{0,%1}").arg(max_chars);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    show_formatted();
}

QString DecimalBox::plain() const
{
    // Without a field, a box in focus answers with its normalised text and one out of focus with
    // held().
    if (!field_)
        return hasFocus() ? normalised(text()) : held();
    if (!edited_ && text() == format_number(plain_.toDouble(), format_))
        return plain_;
    const typed_number::Reading typed = typed_number::read(text(), *field_);
    // Typing the rule does not take leaves the answer at the last accepted value.
    return typed.taken() && typed.value ? typed.text : plain_;
}

QString DecimalBox::held() const
{
    // The display may be rounded; while it shows plain_ the exact value is plain_.
    return text() == format_number(plain_.toDouble(), format_) ? plain_ : normalised(text());
}

void DecimalBox::set_plain(const QString &number)
{
    plain_ = normalised(number);
    // A value set from code drops any typing that was not yet confirmed.
    edited_ = false;
    if (hasFocus())
        setText(plain_);
    else
        show_formatted();
}

void DecimalBox::set_value(double value)
{
    set_plain(plain_number(value));
}

bool DecimalBox::confirm()
{
    if (!field_ || !edited_)
        return true;
    // Cleared before reading, so a refusal is not reported again when focus leaves.
    edited_ = false;
    const typed_number::Reading typed = typed_number::read(text(), *field_);
    if (typed.taken() && typed.value) {
        plain_ = typed.text;
        if (!hasFocus())
            show_formatted();
        return true;
    }
    if (hasFocus()) {
        // In focus the last accepted value is put back and selected, ready to be typed over.
        setText(plain_);
        selectAll();
    } else {
        show_formatted();
    }
    prompter_->information(window(), typed.problem);
    return false;
}

namespace {
// Focus that goes to a box or list opened over the window comes back to
// the field: the operator has not left it.
bool stays_in_window(const QFocusEvent *event)
{
    // A window activation or a popup takes focus without the operator leaving the field.
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}
}

void DecimalBox::focusInEvent(QFocusEvent *event)
{
    // Typing is kept when focus comes back from a popup or another window; otherwise the box loads
    // its exact value.
    if (!field_ || !(edited_ && stays_in_window(event))) {
        plain_ = field_ ? plain() : held();
        edited_ = false;
        // A zero is shown empty so that typing does not append to "0".
        setText(plain_ == QLatin1String("0") ? QString() : plain_);
    }
    QLineEdit::focusInEvent(event);
}

void DecimalBox::focusOutEvent(QFocusEvent *event)
{
    if (field_) {
        QLineEdit::focusOutEvent(event);
        // Focus lost to a popup or another window does not confirm the typing.
        if (stays_in_window(event))
            return;
        if (edited_) {
            confirm();
        } else {
            plain_ = plain();  // a number set while the box had the focus
            show_formatted();
        }
        return;
    }
    // Without a field, empty text becomes "0" before it is shown formatted.
    plain_ = normalised(text());
    QLineEdit::focusOutEvent(event);
    show_formatted();
}

void DecimalBox::show_formatted()
{
    setText(format_number(plain_.toDouble(), format_));
}

bool confirm_all(std::initializer_list<DecimalBox *> boxes)
{
    // Boxes after the first refusal are left unconfirmed; an empty list gives true.
    for (DecimalBox *box : boxes)
        if (!box->confirm())
            return false;
    return true;
}
