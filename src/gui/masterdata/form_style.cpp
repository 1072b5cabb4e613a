/*
 * Builds the widgets the master-data windows share: the title bar, the black entry panel,
 * fixed-width text boxes, a left-aligned row, bar buttons, and a filter that swallows Escape on a
 * dialog. Each builder returns a new widget without a parent, and the layout it is placed in takes
 * ownership.
 */
#include "gui/masterdata/form_style.h"
#include "core/data/schema.h"

#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel *make_title_bar(const QString &heading)
{
    auto *title = new QLabel(heading);
    title->setObjectName(QStringLiteral("title_pan"));
    QFont big(QStringLiteral("굴림"), 15);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    title->setMinimumHeight(40);
    // The style sheet fixes the colours regardless of the palette.
    title->setStyleSheet(QStringLiteral("color: white; background: navy; border: 1px solid black;"));
    return title;
}

QFrame *make_entry_panel()
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("entry_pan"));
    // Locked boxes still show their row legibly.
    panel->setStyleSheet(QStringLiteral("QFrame#entry_pan { background: black; }"
                                        " QLabel { color: white; background: black; }"
                                        " QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled"
                                        " { color: #202020; background: #c8c8c8; }"));
    return panel;
}

QLineEdit *make_text_box(const char *name, int chars, int width)
{
    auto *box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    // Longer text, typed or set, is cut to chars characters.
    box->setMaxLength(chars);
    box->setFixedWidth(width);
    return box;
}

QLineEdit *make_column_box(const char *name, const char *table, const char *column, int width)
{
    // The column's width from schema::width becomes the character limit, so a 40-wide column
    // allows at most 40 characters.
    return make_text_box(name, schema::width(table, column), width);
}

QWidget *side_by_side(const QList<QWidget *> &widgets)
{
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    // The trailing stretch keeps the widgets pressed to the left.
    layout->addStretch();
    return line;
}

QPushButton *add_bar_button(QHBoxLayout *bar, const char *name, const char *caption)
{
    // Captions are UTF-8 because of their Korean text; the '&' makes the next letter an Alt
    // mnemonic.
    auto *button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(30);
    bar->addWidget(button);
    return button;
}

namespace {
class EscapeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only Escape presses are consumed, before the dialog can reject on them; every other
        // event passes on. The filter is parented to the dialog and dies with it.
        return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    }
};
}

void keep_open_on_escape(QDialog *dialog)
{
    dialog->installEventFilter(new EscapeKeeper(dialog));
}
