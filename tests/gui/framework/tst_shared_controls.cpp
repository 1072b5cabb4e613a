/*
 * Tests the shared controls directly, outside any window. It checks text made by format_number
 * from picture and %.Nn formats, time texts accepted by valid_time_text and the masked TimeBox,
 * and DecimalBox's rule for taking typed numbers. It also checks RecordTableModel formatting and
 * sums, and a GridFooter that follows its grid. Controls are driven with QTest key clicks, focus
 * changes and setters, and the tests compare display text, plain text, value or the messages a
 * prompter records. In the number box test, the count of recorded messages shows exactly when a
 * refusal was reported.
 */
#include "gui/framework/decimal_box.h"
#include "gui/framework/grid_footer.h"
#include "core/framework/prompter.h"
#include "core/framework/number_text.h"
#include "core/framework/record_table_model.h"
#include "gui/framework/time_box.h"

#include <QLineEdit>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Builds a one-field record whose field type comes from the value's meta type, so a double gives a
// numeric field. grid_formats_and_footer then appends a string-typed field, so the model also sees
// a number arriving as text.
QSqlRecord record(const QString &field, const QVariant &value)
{
    QSqlRecord r;
    QSqlField f(field, value.metaType());
    f.setValue(value);
    r.append(f);
    return r;
}
}

class TestSharedControls : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Picture formats use 0 for a forced digit, # for an optional one and a comma for thousands
    // grouping. %.Nn asks for N decimals with grouping, and an empty format asks for the general
    // form. For example, 1234.5 with #,##0 rounds to 1,235, and 70000 with #,##0.## drops both
    // optional zeros to 70,000.
    void number_formats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouped, two decimals") << 1234.5 << "#,##0.00" << "1,234.50";
        QTest::newRow("grouped whole") << 1234.5 << "#,##0" << "1,235";
        QTest::newRow("optional decimals dropped") << 1234.5 << "#,##0.###" << "1,234.5";
        QTest::newRow("optional decimals all zero") << 70000.0 << "#,##0.##" << "70,000";
        QTest::newRow("three decimals kept") << 2.0 << "#,##0.000" << "2.000";
        QTest::newRow("no grouping") << 1234.25 << "0.##" << "1234.25";
        QTest::newRow("%.2n") << 1234567.891 << "%.2n" << "1,234,567.89";
        QTest::newRow("%.0n") << 66500.0 << "%.0n" << "66,500";
        QTest::newRow("%.3n") << 12.0 << "%.3n" << "12.000";
        // As a double, 2.675 lies just below 2.675, yet 2.68 is expected. So rounding must work
        // half up on the decimal value, not on the binary one.
        QTest::newRow("a decimal half rounds up") << 2.675 << "#,##0.00" << "2.68";
        QTest::newRow("negative") << -1234.5 << "#,##0.0" << "-1,234.5";
        // -0.001 rounds to 0.00 at two decimals, and the expected text has no minus sign. So a
        // sign appears only when the rounded value is not zero.
        QTest::newRow("negative zero") << -0.001 << "#,##0.00" << "0.00";
        QTest::newRow("general") << 12.5 << "" << "12.5";
    }
    void number_formats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(format_number(value, format), shown);
    }

    // An empty stored text means valid_time_text refused the input. Hours run 00 to 23 and minutes
    // 00 to 59, which is why 24:00 and 12:60 are refused. A one-digit hour is padded, so 8:05
    // becomes 08:05, and a seconds form refuses a time without seconds.
    void typed_times_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<QString>("stored");
        QTest::newRow("hh:mm") << "08:05" << false << "08:05";
        QTest::newRow("one-digit hour") << "8:05" << false << "08:05";
        QTest::newRow("hh:mm:ss") << "23:59:59" << true << "23:59:59";
        QTest::newRow("hour 24") << "24:00" << false << "";
        QTest::newRow("minute 60") << "12:60" << false << "";
        QTest::newRow("half typed") << "12:6" << false << "";
        QTest::newRow("no seconds in a seconds box") << "12:30" << true << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void typed_times()
    {
        QFETCH(QString, typed);
        QFETCH(bool, seconds);
        QFETCH(QString, stored);
        // The boolean column picks the form: true for hh:mm:ss and false for hh:mm.
        QCOMPARE(valid_time_text(typed, seconds ? TimeBox::Form::HoursMinutesSeconds : TimeBox::Form::HoursMinutes),
                 stored);
    }

    // What the operator types into the mask is only ever a whole time.
    void the_time_box_never_yields_a_half_typed_mask()
    {
        TimeBox box;
        box.show();
        // A new box is blank and yields an empty string, not the mask's placeholder characters.
        QVERIFY(box.is_blank());
        QCOMPARE(box.time_text(), QString());
        box.setFocus();
        // home puts the cursor at the start of the mask, so the clicked digits fill the hour
        // first.
        box.home(false);
        QTest::keyClicks(&box, "123");
        QCOMPARE(box.time_text(), QString());  // "12:3_"
        // While half typed, time_text stays empty but is_blank is already false. This lets callers
        // tell a partly typed time apart from no time at all.
        QVERIFY(!box.is_blank());
        QTest::keyClicks(&box, "0");
        QCOMPARE(box.time_text(), QStringLiteral("12:30"));
        box.set_time_text(QStringLiteral("07:45:12"));  // a stored shipment time into an hh:mm box
        // Text with more parts than the form is cut to hours and minutes rather than refused. An
        // impossible time such as 99:99 leaves the box blank.
        QCOMPARE(box.time_text(), QStringLiteral("07:45"));
        box.set_time_text(QStringLiteral("99:99"));
        QVERIFY(box.is_blank());

        // A seconds box keeps all three parts of a valid time.
        TimeBox seconds(TimeBox::Form::HoursMinutesSeconds);
        seconds.set_time_text(QStringLiteral("14:35:12"));
        QCOMPARE(seconds.time_text(), QStringLiteral("14:35:12"));
    }

    // A number box takes what is typed only as its rule does, when it is
    // confirmed or left, and never yields a number the rule refuses; a box
    // opened over the window is not leaving it.
    void the_number_box_takes_only_what_its_rule_takes()
    {
        // The prompter appends each message it shows to shown. Its size is how the test tells
        // whether, and when, a refusal was reported.
        FakePrompter prompter;
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        // The rule is built from the field name, the bounds 0 and 99999.999, three decimals and a
        // unit. The second argument is the display format, which the box uses while it does not
        // have focus.
        auto *box = new DecimalBox({QStringLiteral("수주량"), 0, 99999.999, 3, QStringLiteral("m3"),
                                    typed_number::Empty::Zero},
                                   QStringLiteral("#,##0.00"), prompter);
        auto *other = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(other);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Focus starts in the other field, so set_plain is seen from outside the box: 1234 is
        // shown as 1,234.00.
        other->setFocus();
        box->set_plain(QStringLiteral("1234"));
        QCOMPARE(box->text(), QStringLiteral("1,234.00"));
        // Clears the box and types into it after a tab focus-in, like an operator tabbing into the
        // field.
        const auto type = [box](const char *text) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, QString::fromLatin1(text));
        };

        type("nan");
        QCOMPARE(box->value(), 1234.0);  // never NaN, not even while typed
        // Tabbing away counts as leaving the box. The refusal is reported once, and both the
        // display text and the plain text return to the last accepted value, 1234.
        other->setFocus(Qt::TabFocusReason);
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY2(prompter.last().startsWith(QStringLiteral("수주량 'nan'은(는) 숫자가 아닙니다.")), qPrintable(prompter.last()));
        QCOMPARE(box->text(), QStringLiteral("1,234.00"));
        QCOMPARE(box->plain(), QStringLiteral("1234"));

        // Leaving by mouse also takes the text. The leading space and the bare trailing point are
        // accepted, so 7 is stored with no new prompt.
        type(" 7.");
        other->setFocus(Qt::MouseFocusReason);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(box->plain(), QStringLiteral("7"));
        QCOMPARE(box->text(), QStringLiteral("7.00"));

        // "6,5" is not 65 with its comma dropped.
        type("6,5");
        // Another window taking activation moves focus out of w but is not leaving the box. No
        // prompt is shown, and the raw 6,5 stays in place, even after w is active again.
        QWidget over;
        over.show();
        over.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&over));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(box->text(), QStringLiteral("6,5"));
        over.close();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(box->text(), QStringLiteral("6,5"));
        // confirm refuses the text and reports it as the second prompt. It keeps focus in the box
        // and restores the accepted 7, shown plain because the box still has focus.
        QVERIFY(!box->confirm());
        QCOMPARE(prompter.shown.size(), 2);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->text(), QStringLiteral("7"));
        QCOMPARE(box->value(), 7.0);
    }

    // The grid shows each column in its format; the footer under it follows
    // the columns and shows the texts the window set.
    void grid_formats_and_footer()
    {
        // Each column spec holds the field name, header text, alignment and, last, its display
        // format: #,##0.00 for m3 and #,##0 for kum.
        RecordTableModel model({{QStringLiteral("m3"), QStringLiteral("수량"), Qt::AlignRight, {}, false, 0,
                                 QStringLiteral("#,##0.00")},
                                {QStringLiteral("kum"), QStringLiteral("금액"), Qt::AlignRight, {}, false, 0,
                                 QStringLiteral("#,##0")}});
        QList<QSqlRecord> rows;
        for (double m3 : {1234.5, 6.0}) {
            QSqlRecord r = record(QStringLiteral("m3"), m3);
            QSqlField k(QStringLiteral("kum"), QMetaType(QMetaType::QString));
            k.setValue(QString::number(m3 * 1000));  // a numeric that a driver hands over as text
            r.append(k);
            rows << r;
        }
        model.set_rows(rows);
        QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("1,234.50"));
        // Row 1's kum holds the text 6000 (6 × 1000), yet it is shown as 6,000. So the format also
        // applies to numbers that arrive as text.
        QCOMPARE(model.data(model.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("6,000"));
        // sum adds the m3 column over all rows: 1234.5 + 6.0 = 1240.5.
        QCOMPARE(model.sum(QStringLiteral("m3")), 1240.5);

        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *grid = new QTableView;
        // The footer's object name is expected to be this name with _footer appended.
        grid->setObjectName(QStringLiteral("gridhord2"));
        grid->setModel(&model);
        layout->addWidget(grid);
        auto *footer = new GridFooter(grid);
        layout->addWidget(footer);
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The footer text is set on the model under a key and read back through the footer's own
        // model, as header data for section 0 in FooterRole.
        model.set_footer(QStringLiteral("M3"), format_number(model.sum(QStringLiteral("m3")), QStringLiteral("%.2n")));
        QCOMPARE(footer->model()->headerData(0, Qt::Horizontal, RecordTableModel::FooterRole).toString(),
                 QStringLiteral("1,240.50"));
        QCOMPARE(footer->objectName(), QStringLiteral("gridhord2_footer"));
        // A grid column resize must be mirrored by the footer. QTRY_COMPARE keeps retrying until
        // the footer catches up, and section 1 must then start at the same viewport position in
        // both headers.
        grid->horizontalHeader()->resizeSection(0, 137);
        QTRY_COMPARE(footer->sectionSize(0), 137);
        QCOMPARE(footer->sectionViewportPosition(1), grid->horizontalHeader()->sectionViewportPosition(1));
    }
};

QTEST_MAIN(TestSharedControls)
#include "tst_shared_controls.moc"
