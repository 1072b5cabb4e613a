#pragma once
#include <QLineEdit>
#include "core/framework/number_text.h"
#include "core/framework/typed_number.h"

#include <initializer_list>
#include <optional>

class Prompter;

// A number field: holds the number exactly as typed or
// loaded (plain decimal text, never a grouping comma) and shows it in its
// display format while it is not being edited.
class DecimalBox : public QLineEdit {
    Q_OBJECT
public:
    // A box a person types into.  What is typed counts only once the
    // field's rule takes it (confirm(): on Enter in the window's handlers
    // and when the box is left); a text the rule refuses is said through
    // `prompter`, naming the field, and the box shows its previous value
    // again, so the text is never read, sent or stored.
    DecimalBox(const typed_number::Field &field, const QString &format, Prompter &prompter,
               QWidget *parent = nullptr);
    // A box that shows a figure the window works out: `format` as
    // format_number takes it ("#,##0.00"); `decimals` is how many the
    // operator may type (0: whole numbers only).
    DecimalBox(const QString &format, int decimals, int max_chars, QWidget *parent = nullptr);

    // The plain decimal text ("66500", "12.7"); "0" for an empty field.
    QString plain() const;
    double value() const { return plain().toDouble(); }
    void set_plain(const QString &number);
    void set_value(double value);

    // Takes what was typed when the rule does; otherwise says why, shows the
    // previous value again (selected, when the box has the focus) and
    // gives false.
    bool confirm();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void show_formatted();
    QString held() const;
    QString format_;
    QString plain_ = QStringLiteral("0");  // the exact value behind a rounded display
    std::optional<typed_number::Field> field_;
    Prompter *prompter_ = nullptr;
    bool edited_ = false;                  // typed into since last taken
};

// confirm() of each box in turn; false at the first refused.
bool confirm_all(std::initializer_list<DecimalBox *> boxes);
