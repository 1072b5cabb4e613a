/*
 * Tests the hand ticket window that ConsoleFixture owns. It covers filling the window from an
 * r_suju record, moving between fields by keyboard, looking up trucks, and printing to PDF files
 * whose words are then located on the page. Bench seeds two orders of one day, their r_size rows
 * and three trucks, two of which share number 2222, so one lookup resolves at once and another
 * opens a pick list. Printed positions are the design places shifted by the top and left margin
 * settings, compared within a tolerance. The last test shows the console's E1 and N6 actions using
 * this same window instance.
 */
#include "gui/framework/board_grid.h"
#include "gui/console/navigation.h"
#include "gui/console/order_board.h"
#include "console_fixture.h"
#include "gui/framework/date_box.h"
#include "gui/framework/decimal_box.h"
#include "core/framework/korean_text.h"
#include "core/framework/record_table_model.h"
#include "gui/framework/time_box.h"
#include "report_check.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

// Lets HandSpecParts serve as a column type in QTest data tables.
Q_DECLARE_METATYPE(HandSpecParts)

namespace {
// How far a printed word's edge may lie from its design place plus the margin.
constexpr double tolerance = 0.5;  // mm

// The hand ticket window of a plant with two orders of 2026-03-02 and the
// trucks 1111 (one) and 2222 (two, so a list opens).
struct Bench : ConsoleFixture {
    Bench()
    {
        // Order 01's specification 25-240-15 has nine characters and is split into three parts.
        // Order 02's 25-240-8 has eight and is not split, which the fill test relies on.
        plant.exec(QStringLiteral(
            "insert into r_suju (ilja, seq, v_inout, v_station, remi_code, v_rule, order_m3, v_state,"
            " con, gravel, cement, japum) values"
            " ('2026-03-02', '01', '한빛건설', '새솔아파트', '1004', '25-240-15', 30, 'YES', '보통', '쇄석', '포틀랜드', 'AE제'),"
            " ('2026-03-02', '02', '대한토건', '동탄현장', '1005', '25-240-8', 12, 'YES', '고강도', '강자갈', '조강', '감수제')"));
        // Both specifications are marked KS, so filling from either order ticks the KS box.
        plant.exec(QStringLiteral("insert into r_size (remi_code, standard, rul_ks) values"
                                  " ('1004', '25-240-15', 'KS'), ('1005', '25-240-8', 'KS')"));
        // Two trucks share the number 2222, so entering it opens a list; 1111 matches exactly one
        // truck.
        plant.exec(QStringLiteral("insert into car_code (code, scode, name, c_state) values"
                                  " ('81-1111-1', '1111', '김기사', 'YES'), ('81-2222-2', '2222', '이기사', 'YES'),"
                                  " ('81-2222-3', '2222', '박기사', 'YES')"));
    }
    TF_HANDPRINT &w() { return *handprint; }

    // Returns an empty QSqlRecord when the sequence is absent, which fill() treats as no order and
    // uses to empty the order fields.
    QSqlRecord order(const char *seq) const
    {
        QSqlQuery q = plant.db().query(QStringLiteral("select * from r_suju where ilja = '2026-03-02' and seq = :s"),
                                       {{":s", QString::fromLatin1(seq)}});
        return q.next() ? q.record() : QSqlRecord();
    }

    // Activated and waited on, because the keyboard tests need the window to hold focus.
    void show_active()
    {
        w().show();
        w().activateWindow();
        QTRY_VERIFY(w().isActiveWindow());
    }

    // Reads the last file in printed()'s order, and returns an empty list when nothing has been
    // printed.
    QList<PdfWord> last_ticket() const
    {
        const QStringList files = printed();
        if (files.isEmpty())
            return {};
        return pdf_words(QDir(pdf_folder).filePath(files.last()));
    }
};

// Selects all first, so the text replaces the field's content.
void type_into(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Closes the window that fill_hand_ticket / E1 show, once it is up.
void close_when_shown(TF_HANDPRINT &w)
{
    // Only this window is closed; any other modal that appears first is left alone.
    on_next_modal([&w](QWidget *m) {
        if (m == &w)
            w.close();
    });
}
}

// The hand ticket: a paper-like form filled from an order, typed by hand
// and printed as a delivery ticket.
class TestHandTicket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { install_korean_fonts(); }

    // Only a nine-character specification is split, by position: characters 0-1, 3-5 and 7-8,
    // whether or not dashes sit between them. ABCDEFGHI gives AB, DEF and HI, and any other length
    // gives empty parts.
    void the_specification_is_split_only_when_nine_characters_long_data()
    {
        QTest::addColumn<QString>("v_rule");
        QTest::addColumn<HandSpecParts>("parts");
        QTest::newRow("25-240-15") << "25-240-15" << HandSpecParts{"25", "240", "15"};
        QTest::newRow("25-240-8: eight") << "25-240-8" << HandSpecParts{};
        QTest::newRow("25-1240-15: ten") << "25-1240-15" << HandSpecParts{};
        QTest::newRow("mortar") << "몰탈" << HandSpecParts{};
        QTest::newRow("nine without dashes: by position") << "ABCDEFGHI" << HandSpecParts{"AB", "DEF", "HI"};
    }
    void the_specification_is_split_only_when_nine_characters_long()
    {
        QFETCH(QString, v_rule);
        QFETCH(HandSpecParts, parts);
        QCOMPARE(split_hand_spec(v_rule), parts);
    }

    void filling_refills_the_order_and_keeps_what_was_typed()
    {
        Bench b;
        // The second argument sets the ticket date and the third fills the operator field HD21.
        b.w().fill(b.order("01"), QStringLiteral("2026-03-02"), QStringLiteral("홍길동"));
        QCOMPARE(b.w().HD02->text_date(), QStringLiteral("2026-03-02"));
        QCOMPARE(b.w().HD03->text(), QStringLiteral("한빛건설"));
        QCOMPARE(b.w().HD04->text(), QStringLiteral("새솔아파트"));
        QCOMPARE(b.w().HD07->text(), QStringLiteral("25"));
        QCOMPARE(b.w().HD09->text(), QStringLiteral("240"));
        QCOMPARE(b.w().HD11->text(), QStringLiteral("15"));
        QCOMPARE(b.w().HD13->text(), QStringLiteral("보통"));
        QCOMPARE(b.w().HD15->text(), QStringLiteral("쇄석"));
        QCOMPARE(b.w().HD17->text(), QStringLiteral("포틀랜드"));
        QCOMPARE(b.w().HD18->text(), QStringLiteral("AE제"));
        QCOMPARE(b.w().HD21->text(), QStringLiteral("홍길동"));
        // Ticked because r_size marks 25-240-15 as KS.
        QVERIFY(b.w().hd23->isChecked());

        // Typed by the operator, then the window is filled from another order.
        b.w().HD05->setText(QStringLiteral("1111"));
        // Values set as numbers come back with two decimals, so 6 reads as 6.00.
        b.w().HD08->set_value(6);
        b.w().HD10->set_value(18);
        b.w().HD12->setText(QStringLiteral("3"));
        b.w().HD14->set_time_text(QStringLiteral("14:35"));
        b.w().HD19->setText(QStringLiteral("4.5"));
        b.w().HD24->setText(QStringLiteral("0.8%"));
        // A second fill replaces the order fields but keeps everything the operator typed, HD05
        // through HD24.
        b.w().fill(b.order("02"), QStringLiteral("2026-03-03"), QStringLiteral("김반장"));
        QCOMPARE(b.w().HD02->text_date(), QStringLiteral("2026-03-03"));
        QCOMPARE(b.w().HD03->text(), QStringLiteral("대한토건"));
        // 25-240-8 has eight characters: the three parts are emptied.
        QCOMPARE(b.w().HD07->text(), QString());
        QCOMPARE(b.w().HD09->text(), QString());
        QCOMPARE(b.w().HD11->text(), QString());
        QCOMPARE(b.w().HD13->text(), QStringLiteral("고강도"));
        QCOMPARE(b.w().HD21->text(), QStringLiteral("김반장"));
        QCOMPARE(b.w().HD05->text(), QStringLiteral("1111"));
        QCOMPARE(b.w().HD08->text(), QStringLiteral("6.00"));
        QCOMPARE(b.w().HD10->text(), QStringLiteral("18.00"));
        QCOMPARE(b.w().HD12->text(), QStringLiteral("3"));
        QCOMPARE(b.w().HD14->time_text(), QStringLiteral("14:35"));
        QCOMPARE(b.w().HD19->text(), QStringLiteral("4.5"));
        QCOMPARE(b.w().HD24->text(), QStringLiteral("0.8%"));
    }

    void the_ks_box_follows_the_specification_name_data()
    {
        QTest::addColumn<QString>("rul_ks");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("KS") << "KS" << true;
        QTest::newRow("not certified") << "NO" << false;
        QTest::newRow("no such specification") << "" << false;
    }
    void the_ks_box_follows_the_specification_name()
    {
        QFETCH(QString, rul_ks);
        QFETCH(bool, ticked);
        Bench b;
        // Found by the name, not by the order's product code.
        b.plant.exec(QStringLiteral("update r_size set rul_ks = 'KS'"));
        // Order 01 keeps product code 1004, which r_size marks KS, but its specification name
        // changes. The result therefore depends only on whether a row for 30-300-18 exists and
        // what it says.
        b.plant.exec(QStringLiteral("update r_suju set remi_code = '1004', v_rule = '30-300-18' where seq = '01'"));
        if (!rul_ks.isEmpty())
            b.plant.exec(QStringLiteral("insert into r_size (remi_code, standard, rul_ks) values ('2000', '30-300-18', :k)"),
                         {{":k", rul_ks}});
        // Starts from the opposite state, so fill() must set the box either way.
        b.w().hd23->setChecked(!ticked);
        b.w().fill(b.order("01"), QStringLiteral("2026-03-02"), QString());
        QCOMPARE(b.w().hd23->isChecked(), ticked);
    }

    void no_order_at_the_cursor_empties_the_order_fields()
    {
        Bench b;
        b.w().fill(b.order("01"), QStringLiteral("2026-03-02"), QStringLiteral("홍길동"));
        b.w().fill(QSqlRecord(), QStringLiteral("2026-03-02"), QStringLiteral("홍길동"));
        for (QLineEdit *f : {b.w().HD03, b.w().HD04, b.w().HD07, b.w().HD09, b.w().HD11, b.w().HD13,
                             b.w().HD15, b.w().HD17, b.w().HD18})
            QCOMPARE(f->text(), QString());
        // With no order the KS box ends up cleared.
        QVERIFY(!b.w().hd23->isChecked());
    }

    void printing_at_the_margins_of_the_settings()
    {
        Bench b;
        // Every design place below is shifted by these margins, 12 down and 5 across.
        b.plant.dbm->settings.top_margin = QStringLiteral("12");
        b.plant.dbm->settings.left_margin = QStringLiteral("5");
        b.w().fill(b.order("01"), QStringLiteral("2026-03-02"), QStringLiteral("홍길동"));
        b.w().HD05->setText(QStringLiteral("1111"));
        // Three decimals are typed, and the ticket prints them rounded to two with a thousands
        // comma, 1,234.57.
        b.w().HD08->setText(QStringLiteral("1234.567"));
        b.w().HD10->setText(QStringLiteral("2000"));
        b.w().HD12->setText(QStringLiteral("7"));
        b.w().HD14->set_time_text(QStringLiteral("09:05"));
        b.w().BTN_PRN->click();
        QCOMPARE(b.plant.prompter.shown, QStringList());
        QCOMPARE(b.printed().size(), 1);
        // The shared ticket data is empty again after a successful print.
        QVERIFY(b.plant.dbm->ticket_data.is_empty());

        const QList<PdfWord> words = b.last_ticket();
        struct Place {
            const char *text;
            double top, x;  // x: left edge, or right edge for the right-aligned values
            bool right;
        };
        // Right-aligned places are given as left edge plus width. The quantity's right edge is
        // expected at 5 + 27.3 + 20.4 = 52.7 and its top at 12 + 83.3 = 95.3.
        const Place places[] = {
            {"1,234.57", 83.3, 27.3 + 20.4, true}, {"2,000.00", 83.3, 92.9 + 22.0, true},
            {"7", 32.0, 9.8, false},               {"2026", 38.9, 5.3, false},
            {"09", 73.6, 33.1 + 16.9, true},       {"05", 73.6, 60.6 + 5.3, true},
            {"1111", 64.8, 48.9, false},           {"한빛건설", 47.6, 5.8, false},
            {"홍길동", 145.5, 82.6, false},
        };
        for (const Place &p : places) {
            const QList<QRectF> found = find_text(words, QString::fromUtf8(p.text));
            // Each value must appear exactly once; otherwise the failure message lists all the
            // page text.
            QVERIFY2(found.size() == 1, qPrintable(QString::fromUtf8(p.text) + " in: " + all_text(words)));
            QVERIFY2(std::abs(found.first().top() - (12 + p.top)) <= tolerance, p.text);
            const double x = p.right ? found.first().right() : found.first().left();
            QVERIFY2(std::abs(x - (5 + p.x)) <= tolerance, p.text);
        }
        // The three centred specification boxes.
        for (const auto &[text, left, width] : {std::tuple{"25", 32.3, 23.5}, std::tuple{"240", 56.9, 17.7},
                                                std::tuple{"15", 75.1, 19.1}}) {
            const QList<QRectF> found = find_text(words, QString::fromUtf8(text));
            QCOMPARE(found.size(), 1);
            QVERIFY(std::abs(found.first().center().x() - (5 + left + width / 2)) <= tolerance);
            QVERIFY(std::abs(found.first().top() - (12 + 101.6)) <= tolerance);
        }
        // The KS box was ticked by the order: no not-KS marking.
        QCOMPARE(find_text(words, QStringLiteral("규격외 제품")).size(), 0);
        // Printing leaves the box's typed text as it was.
        QCOMPARE(b.w().HD08->text(), QStringLiteral("1234.567"));
    }

    // The quantity is printed as typed only when its rule takes it: "nan"
    // is refused at Enter, naming the field, and the box keeps its value.
    void a_quantity_the_rule_refuses_is_not_printed()
    {
        Bench b;
        b.show_active();
        b.w().fill(b.order("01"), QStringLiteral("2026-03-02"), QStringLiteral("홍길동"));
        b.w().HD08->set_value(6);
        b.plant.prompter.clear();
        type_into(b.w().HD08, QStringLiteral("nan"));
        // Enter applies the rule, giving one message that starts with the field's label and the
        // rejected text in quotes.
        QTest::keyClick(b.w().HD08, Qt::Key_Return);
        QCOMPARE(b.plant.prompter.shown.size(), 1);
        QVERIFY2(b.plant.prompter.last().startsWith(QStringLiteral("납품용적 'nan'")), qPrintable(b.plant.prompter.last()));
        QVERIFY(b.w().HD08->hasFocus());
        // The box keeps the 6 set before the refused text was typed.
        QCOMPARE(b.w().HD08->value(), 6.0);
        b.w().BTN_PRN->click();
        // Printing adds no message and uses the kept 6, which appears as 6.00.
        QCOMPARE(b.plant.prompter.shown.size(), 1);
        QCOMPARE(b.printed().size(), 1);
        QVERIFY(b.last_ticket().size() > 0);
        QVERIFY(!find_text(b.last_ticket(), QStringLiteral("6.00")).isEmpty());
    }

    void the_ks_box_decides_the_not_ks_marking_data()
    {
        QTest::addColumn<bool>("ks");
        QTest::newRow("ticked") << true;
        QTest::newRow("cleared") << false;
    }
    void the_ks_box_decides_the_not_ks_marking()
    {
        QFETCH(bool, ks);
        Bench b;
        // Only a customer and a quantity are filled, enough for a ticket to be printed.
        b.w().HD03->setText(QStringLiteral("한빛건설"));
        b.w().HD08->set_value(6);
        b.w().hd23->setChecked(ks);
        b.w().BTN_PRN->click();
        QCOMPARE(b.printed().size(), 1);
        const QList<PdfWord> words = b.last_ticket();
        // The not-KS marking is printed once exactly when the box is cleared.
        QCOMPARE(find_text(words, QStringLiteral("규격외 제품")).size(), ks ? 0 : 1);
        QCOMPARE(find_text(words, QStringLiteral("6.00")).size(), 1);
    }

    void a_failed_print_says_so_and_a_blank_form_prints_nothing()
    {
        Bench b;
        b.w().BTN_PRN->click();  // nothing typed but the date
        QCOMPARE(b.printed(), QStringList());
        // One message saying the ticket was not printed, and no file is written.
        QCOMPARE(b.plant.prompter.shown.size(), 1);
        QVERIFY(b.plant.prompter.last().contains(QStringLiteral("인쇄 안 됨")));

        b.plant.prompter.clear();
        b.w().HD03->setText(QStringLiteral("한빛건설"));
        // A margin that is not a number makes the print fail with an error. The ticket data still
        // holds the customer taken from the form before the failure.
        b.plant.dbm->settings.top_margin = QStringLiteral("abc");
        b.w().BTN_PRN->click();
        QCOMPARE(b.printed(), QStringList());
        QCOMPARE(b.plant.prompter.errors.size(), 1);
        QCOMPARE(b.plant.dbm->ticket_data.customer_name, QStringLiteral("한빛건설"));
    }

    void enter_and_the_page_keys_move_along_the_ticket()
    {
        Bench b;
        b.show_active();
        // HD01 has the focus as soon as the window shows.
        QTRY_VERIFY(b.w().HD01->hasFocus());
        const QList<QWidget *> order{b.w().HD01, b.w().HD02, b.w().HD03, b.w().HD04};
        // Enter moves forward one field at a time from HD01 to HD04.
        for (qsizetype i = 0; i + 1 < order.size(); ++i) {
            QTest::keyClick(order[i], Qt::Key_Return);
            QVERIFY(order[i + 1]->hasFocus());
        }
        b.w().HD21->setFocus();
        QTest::keyClick(b.w().HD21, Qt::Key_Return);
        QVERIFY(b.w().HD22->hasFocus());
        QTest::keyClick(b.w().HD22, Qt::Key_Return);
        QVERIFY(b.w().hd23->hasFocus());
        QTest::keyClick(b.w().hd23, Qt::Key_Return);
        QVERIFY(b.w().HD24->hasFocus());
        QVERIFY(!b.w().hd23->isChecked());  // Enter only moves
        QTest::keyClick(b.w().HD24, Qt::Key_Return);  // the last field: no print
        QCOMPARE(b.printed(), QStringList());

        b.w().HD09->setFocus();
        // Page Up goes back one field and Page Down goes forward one.
        QTest::keyClick(b.w().HD09, Qt::Key_PageUp);
        QVERIFY(b.w().HD08->hasFocus());
        QTest::keyClick(b.w().HD08, Qt::Key_PageDown);
        QVERIFY(b.w().HD09->hasFocus());
        // The date does not step by itself on Page Up.
        b.w().HD02->setFocus();
        const QString date = b.w().HD02->text_date();
        QTest::keyClick(b.w().HD02, Qt::Key_PageUp);
        QVERIFY(b.w().HD01->hasFocus());
        QCOMPARE(b.w().HD02->text_date(), date);
        b.w().close();
    }

    void the_vehicle_lookup_in_its_field()
    {
        Bench b;
        b.show_active();
        type_into(b.w().HD05, QStringLiteral("1111"));  // exactly one
        QTest::keyClick(b.w().HD05, Qt::Key_Return);
        QCOMPARE(b.w().HD05->text(), QStringLiteral("1111"));
        QCOMPARE(b.w().HD06->text(), QStringLiteral("김기사"));
        // A single match fills the name field and moves the focus onto it.
        QVERIFY(b.w().HD06->hasFocus());

        // Two trucks numbered 2222: the list opens; the second is picked.
        type_into(b.w().HD05, QStringLiteral("2222"));
        // Row index 2 of the list's grid is the row that gives the 81-2222-3 truck.
        on_next_modal([](QWidget *list) {
            auto *grid = list->findChild<QAbstractItemView *>(QStringLiteral("Grd_pan"));
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(2, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        });
        QTest::keyClick(b.w().HD05, Qt::Key_Return);
        QCOMPARE(b.w().HD05->text(), QStringLiteral("2222"));
        QCOMPARE(b.w().HD06->text(), QStringLiteral("박기사"));

        // No such truck, the list closed without a pick: not found.
        b.w().activateWindow();
        QTRY_VERIFY(b.w().isActiveWindow());
        type_into(b.w().HD05, QStringLiteral("9999"));
        on_next_modal([](QWidget *list) { QTest::keyClick(list, Qt::Key_Escape); });
        QTest::keyClick(b.w().HD05, Qt::Key_Return);
        QCOMPARE(b.w().HD05->text(), QStringLiteral("9999"));
        QCOMPARE(b.w().HD06->text(), QString());
        // QTRY is used because the focus comes back only after the list has closed.
        QTRY_VERIFY(b.w().HD05->hasFocus());
        b.w().close();
    }

    void the_console_shows_it_as_it_is_and_its_pop_up_fills_it()
    {
        Bench b;
        b.open();
        TF_MAIN &console = *b.console;
        // The console's operator field is what N6 later passes as the operator.
        console.dam_edit->setText(QStringLiteral("박반장"));
        b.w().HD03->setText(QStringLiteral("손으로 쓴 거래처"));
        b.w().HD05->setText(QStringLiteral("1111"));

        // [&E] 수 기 송 장: shown unfilled, the same window.
        QVERIFY(console.navigation->E1->isEnabled());
        QString shown_customer;
        // E1 shows the window modally with whatever it already holds. The handler records the
        // customer shown, sets a quantity and closes the window.
        on_next_modal([&](QWidget *m) {
            shown_customer = b.w().HD03->text();
            QCOMPARE(m, static_cast<QWidget *>(&b.w()));
            b.w().HD08->set_value(3.5);
            b.w().close();
        });
        console.navigation->E1->trigger();
        QCOMPARE(shown_customer, QStringLiteral("손으로 쓴 거래처"));
        QVERIFY(!b.w().isVisible());
        // The console's context points at the fixture's window, so both actions share one
        // instance.
        QCOMPARE(b.handprint.get(), b.plant.ctx.handprint);

        // 수기송장 on the order grid: the order at the cursor, the day, the operator.
        b.click_row(console.orders->suju_grid, 1);
        QCOMPARE(console.orders->current_seq(), QStringLiteral("02"));
        // N6 also shows the window modally, so it must be closed for trigger() to return.
        close_when_shown(b.w());
        console.navigation->N6->trigger();
        // N6 fills the window from the order at the cursor, 02, together with the console's day
        // and operator.
        QCOMPARE(b.w().HD03->text(), QStringLiteral("대한토건"));
        QCOMPARE(b.w().HD02->text_date(), QStringLiteral("2026-03-02"));
        QCOMPARE(b.w().HD21->text(), QStringLiteral("박반장"));
        QVERIFY(b.w().hd23->isChecked());
        // What was typed in the window's earlier use is still there.
        QCOMPARE(b.w().HD05->text(), QStringLiteral("1111"));
        QCOMPARE(b.w().HD08->value(), 3.5);
        // N6 is offered as an action on the order grid.
        QVERIFY(console.orders->suju_grid->actions().contains(console.navigation->N6));
    }
};

QTEST_MAIN(TestHandTicket)
#include "tst_hand_ticket_db.moc"
