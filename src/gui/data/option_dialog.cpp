/*
 * Builds the option window from a table of rows, one labelled line edit per setting, each row
 * naming the PlantSettings member the box stands for. boxes_ pairs each box with that member
 * pointer, so FormShow fills every box from dbm_.settings each time the window is shown, and
 * But_SetingClick copies every box back into a copy of the settings. That copy is saved through
 * dbm_ with PlantSettings::option_keys(), and the window is accepted only when the mortar quantity
 * is readable and the save succeeds.
 */
#include "gui/data/option_dialog.h"
#include "core/data/data_module.h"
#include "core/data/number_fields.h"
#include "core/data/schema.h"
#include "core/framework/prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TF_OPTION::TF_OPTION(TF_DBMDL &dbm, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      dbm_(dbm), prompter_(prompter)
{
    setObjectName(QStringLiteral("F_OPTION"));
    setWindowTitle(QStringLiteral("옵션"));

    // One row per setting: box is the address of the member pointer that gets the created
    // QLineEdit, and field is the PlantSettings member it edits.
    struct Row {
        QLineEdit **box;
        const char *name;
        const char *label;
        QString PlantSettings::*field;
        // The column the setting ends up in, whose width limits the box.
        const char *table = nullptr;
        const char *column = nullptr;
    };
    // The grid shows the rows in this order, one grid row each.
    const Row rows[] = {
        {&mol_code_edit, "mol_code_edit", "몰탈코드", &PlantSettings::mortar_code, "r_size", "remi_code"},
        {&mol_m3_edit, "mol_m3_edit", "몰탈수량", &PlantSettings::mortar_qty},
        {&cement_edit, "cement_edit", "시멘트", &PlantSettings::cement_text, "r_suju", "cement"},
        {&gravel_edit, "gravel_edit", "골   재", &PlantSettings::gravel_text, "r_suju", "gravel"},
        {&japum_edit, "japum_edit", "혼화제", &PlantSettings::admixture_text, "r_suju", "japum"},
        {&con_edit, "con_edit", "콘크리트", &PlantSettings::concrete_text, "r_suju", "con"},
        {&dam_edit, "dam_edit", "담당자", &PlantSettings::person_in_charge, "change_log", "op_name"},
        {&yum_edit, "yum_edit", "염분함량", &PlantSettings::chloride_text},
        {&kong_edit, "kong_edit", "공 기 량", &PlantSettings::air_text},
        {&bigo_edit, "bigo_edit", "메   모", &PlantSettings::remark_text, "yu_suju", "ysu_hon"},
        {&edt_top, "edt_top", "윗여백", &PlantSettings::top_margin},
        {&edt_left, "edt_left", "왼쪽여백", &PlantSettings::left_margin},
    };

    auto *grid = new QGridLayout;
    int i = 0;
    for (const Row &r : rows) {
        auto *box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(r.name));
        box->setMinimumWidth(200);
        // A row without a table and column gets no length limit.
        if (r.table)
            box->setMaxLength(schema::width(r.table, r.column));
        *r.box = box;
        // boxes_ is the only link between a box and its setting for FormShow and But_SetingClick.
        boxes_ << qMakePair(box, r.field);
        auto *label = new QLabel(QString::fromUtf8(r.label));
        label->setBuddy(box);
        grid->addWidget(label, i, 0);
        grid->addWidget(box, i, 1);
        ++i;
    }

    But_Seting = new QPushButton(QStringLiteral("설정 확인"));
    But_Seting->setObjectName(QStringLiteral("But_Seting"));
    But_Seting->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(But_Seting, 0, Qt::AlignHCenter);

    connect(But_Seting, &QPushButton::clicked, this, &TF_OPTION::But_SetingClick);
}

void TF_OPTION::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each show refills the boxes from the stored settings, so text typed and not saved is gone
    // when the window opens again.
    FormShow();
}

void TF_OPTION::FormShow()
{
    for (const auto &[box, field] : boxes_)
        box->setText(dbm_.settings.*field);
    // The window is centred on the available area of its screen; without a screen it stays where
    // it is.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TF_OPTION::But_SetingClick()
{
    // The mortar button puts the quantity into a slot: one the frame could
    // not carry is refused here, and the box shows the setting again.
    const typed_number::Reading mortar = typed_number::read(mol_m3_edit->text(), number_fields::mortar_quantity());
    if (!mortar.taken()) {
        prompter_.information(this, mortar.problem);
        mol_m3_edit->setText(dbm_.settings.mortar_qty);
        mol_m3_edit->setFocus();
        mol_m3_edit->selectAll();
        return;
    }
    // Starting from a copy keeps every setting that has no box here as it is.
    PlantSettings next = dbm_.settings;
    for (const auto &[box, field] : boxes_)
        next.*field = box->text();
    // The loop copied the box's raw text; the quantity is overwritten with the text the reader
    // took.
    next.mortar_qty = mortar.text;
    QString error;
    if (!dbm_.save_settings(next, PlantSettings::option_keys(), &error)) {
        prompter_.error(this, error);
        return;
    }
    // Only a successful save closes the window; after an error it stays open with the typed
    // values.
    accept();
}
