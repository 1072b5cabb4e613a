/*
 * Exercises the order window TF_SUJU on one day's orders in r_suju. fill adds customers, sites,
 * sales people, specifications and distance fees, and add_order writes orders straight into the
 * table, standing in for saves from elsewhere. The tests move the window through browse, new,
 * edit, delete, cancel and query. Confirming a code with Enter runs its lookup, which fills names
 * and classes, proposes a price and moves focus on. setText changes a field without that lookup,
 * leaving it unconfirmed for the save's checks. Results are read from the stored row, the grid
 * column texts, focus, and the prompter's messages, questions and queued answers. Most tests call
 * begin_new first: it sets the clock to the fixture day, opens the window and starts a new order.
 */
#include "gui/framework/date_box.h"
#include "core/framework/record_table_model.h"
#include "gui/framework/time_box.h"
#include "gui/masterdata/list_window.h"
#include "gui/framework/decimal_box.h"
#include "gui/orders/earlier_orders_dialog.h"
#include "gui/orders/suju_window.h"
#include "window_support.h"
#include "window_test.h"
#include "xlsx_check.h"

#include <QLabel>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

// 수주관리: orders of a day entered, changed and deleted, with the
// customer, site and specification looked up and a price proposed.
class TestSujuWindow : public QObject {
    Q_OBJECT

    static constexpr const char *day = "2026-03-02";

    // Four customers: A001, the government customer K001 used by the price tests, F001 with rank
    // F, and X001 with vat code Z. Sites carry an order percentage in order_nul (95, 93.3, 100,
    // 80), which the proposed price uses. Site 002 of A001 names sales person 009, who is not in
    // youngup. Specification 0101 has kwan_danga 68000 and sa_danga 70000. carry holds fees only
    // for distances 12 and 20.
    static void fill(const WindowPlant &p)
    {
        p.exec("insert into customer (saup, grcd, name, kawn_sa, vat, misu, rank, julsa) values"
               " ('AA', 'A001', '대한건설(주)', 'S', 'V', 'H', 'A', '10'),"
               " ('AA', 'K001', '조달청 ''서울''', 'K', 'N', 'G', 'B', '0'),"
               " ('AA', 'F001', '부실건설', 'T', 'X', 'G', 'F', '1'),"
               " ('AA', 'X001', '미분류', 'Q', 'Z', 'Q', 'C', '1')");
        p.exec("insert into r_hyunjang (saup, grcd, code, name, man_code, man_name, misu, memo, ground_tel,"
               " order_nul, build, gover, gover_num, ilja) values"
               " ('AA', 'A001', '001', '동탄 2지구', '001', '박영업', 'H', '야간 타설', '031-111-2222',"
               "  95, '대한시공', '', '', '2026-01-05'),"
               " ('AA', 'A001', '002', '오산 물류', '009', '없는사람', 'G', '', '', 93.3, '', '', '', ''),"
               " ('AA', 'K001', '001', '세종 청사', '002', '최현수', 'G', '', '', 100, '', '행복청', 'G-77', ''),"
               " ('AA', 'F001', '001', '부실 현장', '001', '박영업', 'G', '', '', 80, '', '', '', ''),"
               " ('AA', 'X001', '001', '미분류 현장', '001', '박영업', 'G', '', '', 100, '', '', '', '')");
        p.exec("insert into youngup (code, man) values ('001', '박영업'), ('002', '최현수')");
        p.exec("insert into r_size (remi_code, standard, kind, gubun, kwan_danga, sa_danga) values"
               " ('0101', '25-24-150', '보통', '2', 68000, 70000),"
               " ('0102', '25-30-150', '고강도', '0', 71000, 80000)");
        p.exec("insert into carry (code, dis_kum) values ('12', 5000), ('20', 8000)");
    }

    // Writes an order with fixed texts for everything except its number, customer, site, quantity,
    // shipped quantity, price and date. The remaining quantity v_reorder is the ordered quantity
    // minus the shipped one, so 30 ordered with 12 shipped leaves 18.
    static void add_order(const WindowPlant &p, const QString &seq, const QString &grcd, const QString &code,
                          double m3, double shipped, double danga = 66000, const QString &date = day)
    {
        p.exec("insert into r_suju (ilja, seq, grcd, v_inout, code, v_station, time_, saup, dist, v_okno,"
               " memo, ground, remi_code, v_rule, order_m3, danga, vat, v_outorder, v_reorder, v_ccount,"
               " v_state, kind, cement, gravel, japum, con, v_hon) values (:d, :s, :g, '거래처', :c, '현장',"
               " '08:30', 'AA', 12, '도선아님', '메모', '3동', '0101', '25-24-150', :m, :p, 'V', :o, :r, 0,"
               " 'YES', '보통', '보통시멘트', '쇄석', '일반', '레미콘', '0.5')",
               {{":d", date}, {":s", seq}, {":g", grcd}, {":c", code}, {":m", m3}, {":p", danga},
                {":o", shipped}, {":r", m3 - shipped}});
    }

    // Reads only orders dated on the fixture day, and returns an empty record when the number is
    // not there.
    static QSqlRecord order(const WindowPlant &p, const QString &seq)
    {
        QSqlQuery q = p.db().query("select * from r_suju where ilja = :d and seq = :s", {{":d", day}, {":s", seq}});
        return q.next() ? q.record() : QSqlRecord();
    }

    static int count(const WindowPlant &p, const char *sql)
    {
        // Runs a count query and turns the result into an int for the comparisons.
        return int(number_or_zero(p.db().scalar(QString::fromLatin1(sql))));
    }

    // Focuses the field first so the keys reach it. Only line edits are cleared; other widgets,
    // such as the time box, take the keys over what they hold.
    static void type_into(QWidget *field, const QString &ascii)
    {
        field->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->clear();
        QTest::keyClicks(field, ascii);
    }

    // Return is what confirms a field and runs its lookup.
    static void enter(QWidget *field, const QString &ascii)
    {
        type_into(field, ascii);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The window open on the fixture's day, a new order begun and its
    // number proposed.
    static void begin_new(WindowPlant &p, TF_SUJU &w)
    {
        // The window takes its day from the clock, so the clock must be set before opening.
        p.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        click(w.newbtn);
        // Enter on the date leads to the proposed number in HY02, which then holds the focus.
        press_enter(w.HY01);
    }

    // Customer A001, site 001, specification 0101 confirmed with Enter.
    static void enter_codes(TF_SUJU &w, const QString &grcd = "A001", const QString &site = "001")
    {
        // Enter on each code fills the looked-up texts and moves focus on. The price is proposed
        // once the specification is confirmed.
        enter(w.HY03, grcd);
        enter(w.HY05, site);
        enter(w.HY29, "0101");
    }

private Q_SLOTS:
    void opening_shows_the_day_in_browse_state()
    {
        WindowPlant plant;
        fill(plant);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        // Two orders on the fixture day and one on the day before. Only the day's two are listed,
        // in number order.
        add_order(plant, "02", "A001", "001", 30, 0);
        add_order(plant, "01", "K001", "001", 12.5, 0);
        add_order(plant, "01", "A001", "001", 9, 0, 1, "2026-03-01");
        TF_SUJU w(plant.ctx);
        QVERIFY(open_active(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("수주관리"));
        QCOMPARE(w.HY01->text_date(), QString::fromLatin1(day));
        QCOMPARE(w.PageControl1->currentWidget(), w.TabSheet3);
        QCOMPARE(grid_column(w.gridhord3, 0), (QStringList{"01", "02"}));
        // Column 5 is the quantity in #,##0.00, so 12.5 is shown as 12.50.
        QCOMPARE(grid_column(w.gridhord3, 5), (QStringList{"12.50", "30.00"}));
        QCOMPARE(w.suju_query->columns().size(), 12);
        QVERIFY(w.newbtn->isEnabled() && w.edtbtn->isEnabled() && w.delbtn->isEnabled());
        QVERIFY(!w.savbtn->isEnabled() && !w.canbtn->isEnabled());
        // Browse locks the entry fields, although hy36 stays enabled.
        QVERIFY(!w.HY03->isEnabled() && !w.HY31->isEnabled() && w.hy36->isEnabled());
        // The cement list fills off the window's thread, so QTRY_COMPARE retries until its single
        // item arrives.
        QTRY_COMPARE(w.hy20->count(), 1);
        QCOMPARE(w.hy20->itemText(0), QStringLiteral("보통시멘트"));
        QCOMPARE(w.hy37->currentText(), QStringLiteral("NO"));
        QCOMPARE(w.HY24->text(), QStringLiteral("00:00"));
        // TabSheet1 and TabSheet2 exist as children even though TabSheet3 is the current page.
        QVERIFY(w.findChild<QWidget *>("TabSheet1") && w.findChild<QWidget *>("TabSheet2"));
    }

    void the_next_number_is_proposed_data()
    {
        // The proposal is the day's highest number plus one, padded to two digits: none gives 01
        // and 09 gives 10. After 99 it wraps to 00.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("proposal");
        QTest::newRow("empty day") << QStringList{} << "01";
        QTest::newRow("after 09") << QStringList{"01", "09"} << "10";
        QTest::newRow("after 99") << QStringList{"98", "99"} << "00";
    }

    // The lists are read off the window's thread: a text put into a list's
    // field before they come stays in it.
    void value_lists_come_without_taking_what_was_typed()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 6, 0);
        TF_SUJU w(plant.ctx);
        w.show();
        // The text is set while the list is still loading. The list's item is added, but the
        // current text stays as typed.
        w.hy20->setEditText(QStringLiteral("조강"));
        QTRY_COMPARE(w.hy20->count(), 1);
        QCOMPARE(w.hy20->itemText(0), QStringLiteral("보통시멘트"));
        QCOMPARE(w.hy20->currentText(), QStringLiteral("조강"));
    }

    void the_next_number_is_proposed()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, proposal);
        WindowPlant plant;
        fill(plant);
        for (const QString &seq : existing)
            add_order(plant, seq, "A001", "001", 6, 0);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        QCOMPARE(w.HY02->text(), proposal);
        QVERIFY(w.HY02->hasFocus());
        QCOMPARE(w.entry_mode(), 1);
    }

    void a_new_order_is_stored_with_the_proposed_price()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // A new order starts with the cement text from the settings.
        QCOMPARE(w.hy20->currentText(), plant.dbm->settings.cement_text);
        press_enter(w.HY02);
        QVERIFY(w.HY03->hasFocus());  // no such order: on to the customer
        enter(w.HY03, "A001");
        // Confirming A001 fills its name and two class texts, and hy36 shows its vat code V.
        QCOMPARE(w.hy04->text(), QStringLiteral("대한건설(주)"));
        QCOMPARE(w.HY07->text(), QStringLiteral("민수1"));
        QCOMPARE(w.HY13->text(), QStringLiteral("별도"));
        QCOMPARE(w.hy36->text(), QStringLiteral("V"));
        QVERIFY(w.HY05->hasFocus());
        enter(w.HY05, "001");
        // Site 001 brings its name, its sales person from youngup, its class text, its date and
        // its percentage of 95.
        QCOMPARE(w.HY06->text(), QStringLiteral("동탄 2지구"));
        QCOMPARE(w.HY08->text(), QStringLiteral("박영업"));
        QCOMPARE(w.HY10->text(), QStringLiteral("현장별"));
        QCOMPARE(w.HY12->text(), QStringLiteral("2026-01-05"));
        QCOMPARE(w.hy14->text(), QStringLiteral("95"));
        QVERIFY(w.HY24->hasFocus());
        // Four digits typed into the time mask give 07:30.
        type_into(w.HY24, "0730");
        QTest::keyClick(w.HY24, Qt::Key_Return);
        QVERIFY(w.HY25->hasFocus());
        enter(w.HY25, "12");
        QCOMPARE(w.HY25->plain(), QStringLiteral("12"));
        QVERIFY(w.HY29->hasFocus());
        enter(w.HY29, "0101");
        QCOMPARE(w.HY30->text(), QStringLiteral("25-24-150"));
        QCOMPARE(w.hy38->text(), QStringLiteral("보통"));
        QCOMPARE(w.HY32->text(), QStringLiteral("66,500"));  // 95 % of 70,000, cut to hundreds
        QVERIFY(w.HY31->hasFocus());
        // 6.125 uses all three decimals allowed for the quantity.
        enter(w.HY31, "6.125");
        // Both kinds of quote in the memo must be stored unchanged.
        w.HY27->setText(QStringLiteral("50% '선불' \"확인\""));
        w.e_hon->setText(QStringLiteral("0.8"));
        w.HY25->set_plain(QStringLiteral("12.7"));  // typed without Enter
        w.HY28->setText(QString(60, QChar(0xB3D9)));  // longer than the column
        click(w.savbtn);
        QVERIFY2(plant.prompter.shown.isEmpty(), qPrintable(plant.prompter.shown.join('|')));
        const QSqlRecord row = order(plant, "01");
        QCOMPARE(row.value("grcd").toString(), QStringLiteral("A001"));
        QCOMPARE(row.value("v_station").toString(), QStringLiteral("동탄 2지구"));
        QCOMPARE(row.value("time_").toString(), QStringLiteral("07:30"));
        // The stored distance is the 12 confirmed with Enter, not the 12.7 put into the box
        // afterwards.
        QCOMPARE(row.value("dist").toDouble(), 12.0);
        QCOMPARE(row.value("order_m3").toDouble(), 6.125);
        // A new order has shipped nothing, so the remaining quantity equals the ordered one and
        // the shipped quantity is 0.
        QCOMPARE(row.value("v_reorder").toDouble(), 6.125);
        QCOMPARE(row.value("v_outorder").toDouble(), 0.0);
        QCOMPARE(row.value("danga").toDouble(), 66500.0);
        QCOMPARE(row.value("vat").toString(), QStringLiteral("V"));
        QCOMPARE(row.value("v_state").toString(), QStringLiteral("YES"));
        QCOMPARE(row.value("memo").toString(), QStringLiteral("50% '선불' \"확인\""));
        QCOMPARE(row.value("v_hon").toString(), QStringLiteral("0.8"));
        QCOMPARE(row.value("v_rule").toString(), QStringLiteral("25-24-150"));
        // The 60-character text is stored cut to 50 characters.
        QCOMPARE(row.value("ground").toString(), QString(50, QChar(0xB3D9)));
        // Back to browse with the list reloaded.
        QVERIFY(!w.savbtn->isEnabled() && w.newbtn->isEnabled() && !w.HY03->isEnabled());
        QCOMPARE(grid_column(w.gridhord3, 0), QStringList{"01"});
        // After the save the form is cleared.
        QVERIFY(w.hy04->text().isEmpty());
    }

    void an_earlier_price_wins_over_the_computed_one_data()
    {
        // The latest earlier order of the same customer and site wins when its price is not zero:
        // 2026-02-01 at 64250 shows as 64,250. When that latest price is 0, the computed 66,500 is
        // shown, not the older 61,000. So only the latest order is looked at. For K001, whose site
        // has 100 %, the computed price is 68,000.
        QTest::addColumn<QString>("grcd");
        QTest::addColumn<double>("earlier");
        QTest::addColumn<QString>("shown");
        QTest::newRow("earlier price") << "A001" << 64250.0 << "64,250";
        QTest::newRow("earlier price 0") << "A001" << 0.0 << "66,500";
        QTest::newRow("government customer") << "K001" << 0.0 << "68,000";
    }

    void an_earlier_price_wins_over_the_computed_one()
    {
        QFETCH(QString, grcd);
        QFETCH(double, earlier);
        QFETCH(QString, shown);
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", grcd, "001", 6, 0, 61000, "2025-12-01");
        add_order(plant, "01", grcd, "001", 6, 0, earlier, "2026-02-01");
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter_codes(w, grcd);
        QCOMPARE(w.HY32->text(), shown);
    }

    void a_bad_number_or_missing_code_saves_nothing_data()
    {
        QTest::addColumn<QString>("seq");
        QTest::addColumn<QString>("skip");  // what is left unconfirmed
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row leaves exactly one thing wrong and names the expected message and focus. The
        // number must be two digits and not 00. A code set with setText after its lookup is
        // unconfirmed. A quantity of 0 is refused, and two digits in the time box are half typed.
        QTest::newRow("00") << "00" << "" << "6" << "순번을 확인하세요" << "HY02";
        QTest::newRow("one digit") << "7" << "" << "6" << "순번을 확인하세요" << "HY02";
        QTest::newRow("empty number") << "" << "" << "6" << "순번을 확인하세요" << "HY02";
        QTest::newRow("customer typed over") << "01" << "customer" << "6" << "거래처를 확인하세요" << "HY03";
        QTest::newRow("site typed over") << "01" << "site" << "6" << "현장을 확인하세요" << "HY05";
        QTest::newRow("specification typed over") << "01" << "spec" << "6" << "규격을 확인하세요" << "HY29";
        QTest::newRow("no quantity") << "01" << "" << "0" << "수주량을 확인하세요" << "HY31";
        QTest::newRow("half-typed time") << "01" << "time" << "6" << "첫차시간을 확인하세요" << "HY24";
    }

    void a_bad_number_or_missing_code_saves_nothing()
    {
        QFETCH(QString, seq);
        QFETCH(QString, skip);
        QFETCH(QString, quantity);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter_codes(w);
        enter(w.HY31, quantity);
        // Set after the Enter lookups, so the confirmed codes stay and only the number may be
        // wrong.
        w.HY02->setText(seq);
        if (skip == "customer")
            w.HY03->setText("K001");
        if (skip == "site")
            w.HY05->setText("002");
        if (skip == "spec")
            w.HY29->setText("0102");
        if (skip == "time")
            type_into(w.HY24, "12");
        click(w.savbtn);
        QCOMPARE(plant.prompter.shown, QStringList{message});
        // Nothing was stored, and the window is still in entry.
        QCOMPARE(count(plant, "select count(*) from r_suju"), 0);
        QVERIFY(w.savbtn->isEnabled());  // still entering
        // Focus goes to the field named by the message.
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    }

    // A number box takes what is typed only as its rule does.  Refused where
    // it is typed (Enter, or the save asked for by its key while the text is
    // still in the box), naming the field; the box shows its previous value
    // again and nothing of the text is stored.
    void a_number_the_rule_refuses_is_not_stored_data()
    {
        // Texts refused by both quantity and price: nan, inf, a negative number, exponent notation
        // and a comma as the decimal sign. 100000 is above the quantity's maximum of 99999.999.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("by_save_key");
        for (const char *text : {"nan", "inf", "-6", "1e3", "6,5"}) {
            QTest::addRow("quantity %s", text) << "HY31" << text << "수주량" << false;
            QTest::addRow("price %s", text) << "HY32" << text << "단가" << false;
        }
        QTest::newRow("quantity 100000") << "HY31" << "100000" << "수주량" << false;
        QTest::newRow("distance nan") << "HY25" << "nan" << "거리" << false;
        // This row saves with the save button while the refused text is still in the box.
        QTest::newRow("quantity nan, saved by its key") << "HY31" << "nan" << "수주량" << true;
    }

    void a_number_the_rule_refuses_is_not_stored()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, by_save_key);
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter_codes(w);
        enter(w.HY31, "6");
        auto *number = w.findChild<DecimalBox *>(box);
        QVERIFY(number);
        // The value the box must return to after refusing the text.
        const QString before = number->plain();
        // Earlier messages are cleared so the count below sees only the refusal.
        plant.prompter.clear();

        type_into(number, typed);
        if (by_save_key) {
            w.savbtn->click();  // as its key [&5] does: the focus stays in the box
            // The refused text stops the save before anything is written.
            QCOMPARE(count(plant, "select count(*) from r_suju"), 0);
        } else {
            QTest::keyClick(number, Qt::Key_Return);
        }
        QCOMPARE(plant.prompter.shown.size(), 1);
        // The message starts with the field name and the typed text in quotes, for example 수주량
        // 'nan'.
        QVERIFY2(plant.prompter.last().startsWith(name + QStringLiteral(" '") + typed + QLatin1Char('\'')),
                 qPrintable(plant.prompter.last()));
        // Focus stays in the box, and both texts show the old value in plain form because the box
        // is focused.
        QVERIFY(number->hasFocus());
        QCOMPARE(number->plain(), before);
        QCOMPARE(number->text(), before);

        // A second save goes through with the old values and adds no message. The distance, never
        // confirmed, is stored as 0.
        click(w.savbtn);
        QVERIFY2(plant.prompter.shown.size() == 1, qPrintable(plant.prompter.shown.join('|')));
        const QSqlRecord row = order(plant, "01");
        QCOMPARE(row.value("order_m3").toDouble(), 6.0);
        QCOMPARE(row.value("v_reorder").toDouble(), 6.0);
        QCOMPARE(row.value("danga").toDouble(), 66500.0);
        QCOMPARE(row.value("dist").toDouble(), 0.0);
    }

    void saving_an_existing_number_asks_before_updating_data()
    {
        // Order 01 has 30 ordered, then 18 are shipped while it is being edited. Cancel keeps 30
        // remaining. OK with 40 leaves 40 − 18 = 22. OK with 10 leaves 0, not −8.
        QTest::addColumn<bool>("answer");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("remaining");
        QTest::newRow("cancel") << false << 30.0 << 30.0;
        QTest::newRow("ok, more than shipped") << true << 40.0 << 22.0;
        QTest::newRow("ok, less than shipped") << true << 10.0 << 0.0;
    }

    void saving_an_existing_number_asks_before_updating()
    {
        QFETCH(bool, answer);
        QFETCH(double, quantity);
        QFETCH(double, remaining);
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 30, 0);
        TF_SUJU w(plant.ctx);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        click_row(w.gridhord3, 0);
        QCOMPARE(w.HY02->text(), QStringLiteral("01"));
        click(w.edtbtn);
        QVERIFY(!w.HY02->isEnabled() && w.HY31->isEnabled());
        // A load recorded meanwhile: the update reads the shipped quantity anew.
        plant.exec("update r_suju set v_outorder = 18");
        enter(w.HY31, QString::number(quantity));
        plant.prompter.answers = {answer};
        click(w.savbtn);
        // The question has a \r line break in it, exactly as shown to the operator.
        QCOMPARE(plant.prompter.questions, QStringList{QStringLiteral("자료가 이미 존재합니다.\r 갱신하시겠습니까?")});
        const QSqlRecord row = order(plant, "01");
        QCOMPARE(row.value("order_m3").toDouble(), answer ? quantity : 30.0);
        QCOMPARE(row.value("v_reorder").toDouble(), remaining);
        // The update never changes the shipped quantity itself.
        QCOMPARE(row.value("v_outorder").toDouble(), 18.0);
        // Only an accepted update leaves entry and resets the quantity box to 0. Cancel keeps the
        // typed value in place.
        QCOMPARE(w.savbtn->isEnabled(), !answer);
        QCOMPARE(w.HY31->plain(), answer ? QStringLiteral("0") : QString::number(quantity));
    }

    void a_new_order_never_replaces_one_data()
    {
        // Whether the proposal 02 is kept or the existing 01 is typed, the save finds its number
        // taken. It stores the order under the next free number, 03, and says so with a message.
        QTest::addColumn<QString>("typed");  // "" keeps the proposal
        QTest::addColumn<QString>("message");
        QTest::newRow("proposal taken by another PC meanwhile")
            << "" << "순번 02는 다른 곳에서 먼저 사용하여 03으로 저장했습니다.";
        QTest::newRow("an existing number typed") << "01" << "순번 01은 다른 곳에서 먼저 사용하여 03으로 저장했습니다.";
    }

    void a_new_order_never_replaces_one()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "K001", "001", 30, 0);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        QCOMPARE(w.HY02->text(), QStringLiteral("02"));
        if (!typed.isEmpty())
            enter(w.HY02, typed);  // brings that order's fields
        else
            press_enter(w.HY02);
        enter_codes(w);
        enter(w.HY31, "6");
        add_order(plant, "02", "K001", "001", 12, 0);  // saved on another PC
        click(w.savbtn);
        // Unlike an edit, a new order never asks to update an existing one.
        QCOMPARE(plant.prompter.questions, QStringList());
        QCOMPARE(plant.prompter.shown, QStringList{message});
        // Neither existing order is touched: 01 and 02 keep their quantities and customer.
        QCOMPARE(order(plant, "01").value("order_m3").toDouble(), 30.0);
        QCOMPARE(order(plant, "02").value("order_m3").toDouble(), 12.0);
        QCOMPARE(order(plant, "02").value("grcd").toString(), QStringLiteral("K001"));
        const QSqlRecord stored = order(plant, "03");
        QCOMPARE(stored.value("grcd").toString(), QStringLiteral("A001"));
        QCOMPARE(stored.value("order_m3").toDouble(), 6.0);
        QCOMPARE(stored.value("v_reorder").toDouble(), 6.0);
        // The grid is reloaded with all three orders, and the window is back in browse.
        QCOMPARE(grid_column(w.gridhord3, 0), (QStringList{"01", "02", "03"}));
        QVERIFY(!w.savbtn->isEnabled() && w.newbtn->isEnabled());
    }

    // "이전 수주": the customer's earlier orders newest first; the one picked
    // fills the new order, its price proposed again and the earlier one
    // shown beside it; saved under the next free number, also when another
    // PC took the number meanwhile.
    void a_repeat_order_takes_an_earlier_one_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("the next number") << false;
        QTest::newRow("the number taken by another PC meanwhile") << true;
    }

    void a_repeat_order_takes_an_earlier_one()
    {
        QFETCH(bool, taken);
        WindowPlant plant;
        fill(plant);
        // Two earlier A001 orders on different days, plus a K001 order on the fixture day that
        // takes number 01.
        add_order(plant, "01", "A001", "001", 20, 0, 61000, "2026-02-20");
        add_order(plant, "03", "A001", "001", 30, 0, 64000, "2026-02-27");
        add_order(plant, "01", "K001", "001", 12, 0);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // The repeat button is enabled during a new order.
        QVERIFY(w.prvbtn->isEnabled());
        QCOMPARE(w.HY02->text(), QStringLiteral("02"));
        press_enter(w.HY02);
        enter(w.HY03, "A001");
        QStringList listed;
        // The dialog lists A001's orders newest first. Down then Return picks the second row, the
        // 2026-02-20 order priced at 61000.
        on_next_modal([&](QWidget *m) {
            auto *list = qobject_cast<TF_EARLIER_ORDERS *>(m);
            QVERIFY(list);
            listed = grid_column(list->order_grid, 0);
            QTest::keyClick(list->order_grid, Qt::Key_Down);
            QTest::keyClick(list->order_grid, Qt::Key_Return);
        });
        click(w.prvbtn);
        QCOMPARE(listed, (QStringList{"2026-02-27", "2026-02-20"}));
        QCOMPARE(plant.prompter.shown, QStringList());
        QCOMPARE(w.HY05->text(), QStringLiteral("001"));
        QCOMPARE(w.HY06->text(), QStringLiteral("동탄 2지구"));
        QCOMPARE(w.HY29->text(), QStringLiteral("0101"));
        QCOMPARE(w.HY30->text(), QStringLiteral("25-24-150"));
        QCOMPARE(w.HY27->text(), QStringLiteral("메모"));
        QCOMPARE(w.hy20->currentText(), QStringLiteral("보통시멘트"));
        // The rule proposes the last price of that site and specification.
        QCOMPARE(w.HY32->text(), QStringLiteral("64,000"));
        QCOMPARE(w.prev_price->text(), QStringLiteral("이전 단가 61,000"));
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.HY24));  // the time next, once the window is active again
        // Time and quantity are not copied from the picked order; they start at 00:00 and 0.
        QCOMPARE(w.HY24->time_text(), QStringLiteral("00:00"));
        QCOMPARE(w.HY31->value(), 0.0);
        type_into(w.HY24, "0800");
        enter(w.HY31, "7");
        if (taken)
            add_order(plant, "02", "K001", "001", 5, 0);  // saved on another PC
        click(w.savbtn);
        const QString seq = taken ? QStringLiteral("03") : QStringLiteral("02");
        QCOMPARE(plant.prompter.shown,
                 taken ? QStringList{"순번 02는 다른 곳에서 먼저 사용하여 03으로 저장했습니다."} : QStringList());
        const QSqlRecord stored = order(plant, seq);
        QCOMPARE(stored.value("grcd").toString(), QStringLiteral("A001"));
        QCOMPARE(stored.value("code").toString(), QStringLiteral("001"));
        QCOMPARE(stored.value("remi_code").toString(), QStringLiteral("0101"));
        QCOMPARE(stored.value("danga").toDouble(), 64000.0);
        QCOMPARE(stored.value("order_m3").toDouble(), 7.0);
        QCOMPARE(stored.value("time_").toString(), QStringLiteral("08:00"));
        // Ground, distance, admixture rate and v_okno come from the picked order.
        QCOMPARE(stored.value("ground").toString(), QStringLiteral("3동"));
        QCOMPARE(stored.value("dist").toDouble(), 12.0);
        QCOMPARE(stored.value("v_hon").toString(), QStringLiteral("0.5"));
        QCOMPARE(stored.value("v_okno").toString(), QStringLiteral("도선아님"));
        // After the save the earlier price label is cleared and the repeat button is disabled
        // again.
        QVERIFY(w.prev_price->text().isEmpty());
        QVERIFY(!w.prvbtn->isEnabled());
    }

    void a_repeat_order_needs_the_customer_first()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // Without a customer the button only shows a message. K001 has no earlier orders, so the
        // second click says that instead.
        click(w.prvbtn);
        QCOMPARE(plant.prompter.shown, QStringList{"거래처를 먼저 입력하십시오."});
        enter(w.HY03, "K001");
        click(w.prvbtn);
        QCOMPARE(plant.prompter.shown.last(), QStringLiteral("이 거래처의 이전 수주가 없습니다."));
    }

    void an_order_with_loads_is_not_deleted()
    {
        WindowPlant plant;
        fill(plant);
        // Order 01 has two load rows in cholha and one fee row in cont_carry.
        add_order(plant, "01", "A001", "001", 30, 12);
        plant.exec("insert into cholha (o_date, o_fdate, o_scode, o_count, o_carnum, o_outorder) values"
                   " ('2026-03-02', '2026-03-02', '01', '001', '81-1111-1', 6),"
                   " ('2026-03-02', '2026-03-02', '01', '002', '81-1111-1', 6)");
        plant.exec("insert into cont_carry (ilja, seq, gubun, danga) values ('2026-03-02', '01', 'A', 3000)");
        TF_SUJU w(plant.ctx);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        click_row(w.gridhord3, 0);
        click(w.delbtn);
        QCOMPARE(plant.prompter.questions, QStringList{QStringLiteral("삭제하겠습니까?")});
        // The delete asks its question first and then refuses, naming the two loads. The order and
        // its fee row both stay.
        QCOMPARE(plant.prompter.last(), QStringLiteral("출하된 자료가 2건 있어 삭제할 수 없습니다."));
        QCOMPARE(count(plant, "select count(*) from r_suju"), 1);
        QCOMPARE(count(plant, "select count(*) from cont_carry"), 1);
    }

    void deleting_removes_the_fee_rows_and_returns_to_browse()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 30, 0);
        add_order(plant, "02", "A001", "001", 30, 0);
        plant.exec("insert into cont_carry (ilja, seq, gubun, danga) values ('2026-03-02', '01', 'A', 3000),"
                   " ('2026-03-02', '01', 'B', 500), ('2026-03-02', '02', 'A', 3000)");
        TF_SUJU w(plant.ctx);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        click_row(w.gridhord3, 0);
        click(w.edtbtn);
        // The first delete is cancelled. The second finds no queued answer and goes ahead.
        plant.prompter.answers = {false};
        click(w.delbtn);
        QCOMPARE(count(plant, "select count(*) from r_suju"), 2);
        click(w.delbtn);
        QCOMPARE(count(plant, "select count(*) from r_suju where seq = '01'"), 0);
        // Deleting 01 also removes its two fee rows, leaving only the fee row of 02.
        QCOMPARE(count(plant, "select count(*) from cont_carry where seq = '01'"), 0);
        QCOMPARE(count(plant, "select count(*) from cont_carry"), 1);
        QCOMPARE(grid_column(w.gridhord3, 0), QStringList{"02"});
        // A second 저장 cannot store an empty order under the deleted number.
        QVERIFY(!w.savbtn->isEnabled() && w.newbtn->isEnabled());
        QVERIFY(!w.HY03->isEnabled() && w.HY02->text().isEmpty());
    }

    void a_row_click_loads_the_order_with_its_classes()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 30, 0);
        add_order(plant, "02", "X001", "001", 30, 0);
        add_order(plant, "03", "A001", "002", 30, 0);  // its sales person is unknown
        plant.exec("update r_suju set v_hon = '1.2' where seq = '02'");
        TF_SUJU w(plant.ctx);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        click_row(w.gridhord3, 0);
        // A row click fills the same texts that the Enter lookups would give for A001 and site
        // 001.
        QCOMPARE(w.HY07->text(), QStringLiteral("민수1"));
        QCOMPARE(w.HY13->text(), QStringLiteral("별도"));
        QCOMPARE(w.HY10->text(), QStringLiteral("현장별"));
        QCOMPARE(w.HY08->text(), QStringLiteral("박영업"));
        QCOMPARE(w.HY24->time_text(), QStringLiteral("08:30"));
        click_row(w.gridhord3, 1);
        QCOMPARE(w.HY02->text(), QStringLiteral("02"));
        QCOMPARE(w.hy04->text(), QStringLiteral("미분류"));
        QCOMPARE(w.HY07->text(), QStringLiteral("민수1"));
        // X001 gives other texts than A001 (무시 and 현장통합), while cust_vat and cust_julsa hold its
        // codes Z and 1.
        QCOMPARE(w.HY13->text(), QStringLiteral("무시"));
        QCOMPARE(w.HY10->text(), QStringLiteral("현장통합"));
        QCOMPARE(w.cust_vat(), QStringLiteral("Z"));
        QCOMPARE(w.cust_julsa(), QStringLiteral("1"));
        QCOMPARE(w.e_hon->text(), QStringLiteral("1.2"));
        click_row(w.gridhord3, 2);
        QCOMPARE(w.HY02->text(), QStringLiteral("03"));
        QCOMPARE(w.HY06->text(), QStringLiteral("오산 물류"));
        // The unknown sales person 009 leaves HY08 empty, and the rest of the site still loads.
        QVERIFY(w.HY08->text().isEmpty());
        QCOMPARE(w.hy14->text(), QStringLiteral("93.3"));
    }

    void a_loaded_number_brings_its_admixture_rate()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 30, 0);
        add_order(plant, "02", "A001", "001", 30, 0);
        plant.exec("update r_suju set v_hon = '1.2' where seq = '02'");
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // Clicking a row during a new order loads that order's rate of 0.5.
        click_row(w.gridhord3, 0);
        QCOMPARE(w.e_hon->text(), QStringLiteral("0.5"));
        // Typing 2 is padded to 02. Because that order exists, its fields are loaded, bringing the
        // rate 1.2.
        enter(w.HY02, "2");
        QCOMPARE(w.HY02->text(), QStringLiteral("02"));
        QCOMPARE(w.e_hon->text(), QStringLiteral("1.2"));
    }

    void an_f_rank_customer_is_announced()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter(w.HY03, "F001");
        QCOMPARE(plant.prompter.shown, QStringList{QStringLiteral("이 거래처의 등급은 F입니다.")});
        // Rank F is shown in HY15 and announced once, and focus still moves on to the site.
        QCOMPARE(w.HY15->text(), QStringLiteral("F"));
        QCOMPARE(w.HY07->text(), QStringLiteral("민수2"));
        QVERIFY(w.HY05->hasFocus());
        enter(w.HY05, "001");
        enter(w.HY29, "0101");
        // 70,000 is sa_danga as it stands, not the 56,000 that this site's 80 % would give.
        QCOMPARE(w.HY32->text(), QStringLiteral("70,000"));  // VAT ignored: the base price
    }

    void a_list_closed_without_a_pick_is_not_found()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // A001 exists, so this Enter opens no list.
        enter(w.HY03, "A001");
        // B999 is no customer, so the list opens and is closed with Escape without a pick.
        on_next_modal([&](QWidget *) { QTest::keyClick(plant.list->Grd_pan, Qt::Key_Escape); });
        enter(w.HY03, "B999");
        QCOMPARE(w.HY03->text(), QStringLiteral("B999"));
        QVERIFY(w.hy04->text().isEmpty() && w.HY07->text().isEmpty() && w.HY13->text().isEmpty());
        QTRY_VERIFY(w.HY03->hasFocus());
        on_next_modal([&](QWidget *) { QTest::keyClick(plant.list->Grd_pan, Qt::Key_Escape); });
        enter(w.HY29, "9999");
        // An unknown specification also leaves its name empty, returns focus to the code and keeps
        // the price at 0.
        QVERIFY(w.HY30->text().isEmpty());
        QTRY_VERIFY(w.HY29->hasFocus());
        QCOMPARE(w.HY32->plain(), QStringLiteral("0"));
    }

    void a_site_is_looked_up_among_the_customers_sites()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // K001 has only site 001 in fill.
        enter(w.HY03, "K001");
        QStringList listed;
        on_next_modal([&](QWidget *) {
            listed = grid_column(plant.list->Grd_pan, 1);
            QTest::keyClick(plant.list->Grd_pan, Qt::Key_Return);
        });
        // Site 002 is not among K001's sites, so the list opens with only 세종 청사. Return picks it,
        // setting code 001 and bringing its gover text 행복청.
        enter(w.HY05, "002");
        QCOMPARE(listed, QStringList{QStringLiteral("세종 청사")});
        QCOMPARE(w.HY05->text(), QStringLiteral("001"));
        QCOMPARE(w.HY17->text(), QStringLiteral("행복청"));
        QTRY_VERIFY(w.HY24->hasFocus());
    }

    void a_date_from_the_calendar_lists_its_day()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 30, 0, 66000, "2026-03-01");
        add_order(plant, "02", "A001", "001", 30, 0, 66000, "2026-03-01");
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter(w.HY03, "A001");
        // Before the pick, the grid shows no orders for 2026-03-02.
        QCOMPARE(w.gridhord3->model()->rowCount(), 0);
        w.HY01->setDate(QDate(2026, 3, 1));
        // Emitting calendar_picked, as the calendar would, lists 2026-03-01 and clears the
        // customer texts.
        emit w.HY01->calendar_picked(QDate(2026, 3, 1));
        QCOMPARE(grid_column(w.gridhord3, 0), (QStringList{"01", "02"}));
        QVERIFY(w.hy04->text().isEmpty());
        QCOMPARE(w.HY02->text(), QStringLiteral("01"));  // no new number proposed
    }

    void enter_and_the_page_keys_follow_the_entry_path()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        // Enter must walk exactly this order; PageUp and PageDown then step back and forth within
        // it.
        const QList<QWidget *> path{w.hy20, w.hy21, w.hy22, w.hy23, w.e_hon, w.HY24, w.HY25};
        path.first()->setFocus();
        for (int i = 1; i < path.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), path[i]->objectName());
        }
        // From HY25, PageUp goes back to the time box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(QApplication::focusWidget(), w.HY24);
        QTest::keyClick(w.HY24, Qt::Key_PageDown);
        QCOMPARE(QApplication::focusWidget(), w.HY25);
        press_enter(w.HY25);  // distance 0: no fee lookup
        QCOMPARE(QApplication::focusWidget(), w.HY29);
        // Enter on hy36, the last field, moves focus to the save button without any message.
        press_enter(w.hy36);
        QCOMPARE(QApplication::focusWidget(), w.savbtn);
        QVERIFY(plant.prompter.shown.isEmpty());
    }

    void cancel_and_query_states()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "01", "A001", "001", 30, 0);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter(w.HY03, "A001");
        click(w.canbtn);
        QVERIFY(w.HY02->text().isEmpty() && w.hy04->text().isEmpty());
        QVERIFY(!w.savbtn->isEnabled() && w.newbtn->isEnabled() && w.newbtn->hasFocus());
        QCOMPARE(w.cust_vat(), QStringLiteral("V"));  // kept for the next order
        // BitBtn3 switches to query, where only the date and cancel are usable.
        click(w.BitBtn3);
        QCOMPARE(w.entry_mode(), 4);
        QVERIFY(w.HY01->isEnabled() && !w.HY02->isEnabled() && w.canbtn->isEnabled() && !w.newbtn->isEnabled());
        // Enter on the date lists the day and shows 02, the number after the day's 01, while focus
        // stays on the date.
        press_enter(w.HY01);
        QCOMPARE(w.HY02->text(), QStringLiteral("02"));
        QVERIFY(w.HY01->hasFocus());
    }

    // Distances missing from the fee table are common: Enter always moves
    // on to the specification unless the distance is no whole number.
    void a_distance_without_a_fee_moves_on_data()
    {
        // 12 has a fee row, so focus moves on without a list. 7 has none, so the fee list opens:
        // closing it keeps 7, while picking row 1 sets 20. 2.5 is no whole number, so one error is
        // recorded and focus stays on the distance.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("picked");  // row picked in the list, -1: closed without a pick
        QTest::addColumn<QString>("distance");
        QTest::addColumn<bool>("moves_on");
        QTest::newRow("in the table") << "12" << -1 << "12" << true;
        QTest::newRow("not in the table, list closed") << "7" << -1 << "7" << true;
        QTest::newRow("not in the table, a row picked") << "7" << 1 << "20" << true;
        QTest::newRow("no whole number, list closed") << "2.5" << -1 << "2.5" << false;
    }

    void a_distance_without_a_fee_moves_on()
    {
        QFETCH(QString, typed);
        QFETCH(int, picked);
        QFETCH(QString, distance);
        QFETCH(bool, moves_on);
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        on_next_modal([&](QWidget *) {
            if (picked < 0) {
                QTest::keyClick(plant.list->Grd_pan, Qt::Key_Escape);
                return;
            }
            plant.list->Grd_pan->setCurrentIndex(plant.list->Grd_pan->model()->index(picked, 0));
            // pick_from_list is called directly once the current row is set.
            plant.list->pick_from_list();
        });
        enter(w.HY25, typed);
        QCOMPARE(w.HY25->plain(), distance);
        QTRY_COMPARE(QApplication::focusWidget(), moves_on ? static_cast<QWidget *>(w.HY29) : w.HY25);
        // Errors are recorded apart from the shown messages.
        QCOMPARE(plant.prompter.errors.size(), moves_on ? 0 : 1);
    }

    // A change of customer, site or specification on an order with loads
    // says how many tickets keep the old texts; other changes ask as usual.
    void changing_an_order_with_loads_says_what_stays_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("question");
        // With two loads, a change of customer, site or specification asks a question that counts
        // the loads and tickets and names what stays old. A customer change that also needs a new
        // site names both.
        const QString usual = QStringLiteral("자료가 이미 존재합니다.\r 갱신하시겠습니까?");
        const QString with_loads = QStringLiteral("이 수주에 출하된 자료가 2건 있습니다.\r발행된 송장 2장에는 이전 %1이(가) "
                                                  "그대로 남습니다.\r 갱신하시겠습니까?");
        QTest::newRow("quantity only") << "quantity" << usual;
        QTest::newRow("site") << "site" << with_loads.arg(QStringLiteral("현장"));
        QTest::newRow("specification") << "spec" << with_loads.arg(QStringLiteral("규격"));
        QTest::newRow("customer and site") << "customer" << with_loads.arg(QStringLiteral("거래처, 현장"));
    }

    void changing_an_order_with_loads_says_what_stays()
    {
        QFETCH(QString, change);
        QFETCH(QString, question);
        WindowPlant plant;
        fill(plant);
        // A second K001 site, 002, so the customer change can confirm a site that exists.
        plant.exec("insert into r_hyunjang (saup, grcd, code, name, misu, order_nul) values"
                   " ('AA', 'K001', '002', '세종 도로', 'G', 100)");
        add_order(plant, "01", "A001", "001", 30, 12);
        // Two loads of order 01, which give the count of 2 in the question.
        plant.exec("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count, o_carnum, o_outorder) values"
                   " ('2026-03-02', '2026-03-02', '08:00:00', '01', '001', '80-1', 6),"
                   " ('2026-03-02', '2026-03-02', '09:00:00', '01', '002', '80-1', 6)");
        TF_SUJU w(plant.ctx);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        click_row(w.gridhord3, 0);
        click(w.edtbtn);
        if (change == QLatin1String("site")) {
            enter(w.HY05, "002");
        } else if (change == QLatin1String("spec")) {
            enter(w.HY29, "0102");
        } else if (change == QLatin1String("customer")) {
            enter(w.HY03, "K001");
            enter(w.HY05, "002");
        }
        enter(w.HY31, "40");
        w.HY32->set_plain(QStringLiteral("66000"));
        // Cancel the question, so the row keeps its quantity of 30 and its site 001, and the
        // window stays in entry.
        plant.prompter.answers = {false};
        click(w.savbtn);
        QCOMPARE(plant.prompter.questions, QStringList{question});
        const QSqlRecord row = order(plant, "01");
        QCOMPARE(row.value("order_m3").toDouble(), 30.0);
        QCOMPARE(row.value("code").toString(), QStringLiteral("001"));
        QVERIFY(w.savbtn->isEnabled());
    }

    void a_zero_price_asks_before_saving_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }

    void a_zero_price_asks_before_saving()
    {
        QFETCH(bool, answer);
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter_codes(w);
        enter(w.HY31, "6");
        // set_plain puts in 0 without Enter, so only the save's question catches it.
        w.HY32->set_plain(QStringLiteral("0"));
        plant.prompter.answers = {answer};
        click(w.savbtn);
        QCOMPARE(plant.prompter.questions, QStringList{QStringLiteral("단가가 0원입니다.\r 저장하시겠습니까?")});
        QCOMPARE(count(plant, "select count(*) from r_suju"), answer ? 1 : 0);
        // After Cancel the window stays in entry and moves focus back to the price.
        if (!answer) {
            QVERIFY(w.savbtn->isEnabled());
            QTRY_VERIFY(w.HY32->hasFocus());
        }
    }

    // The price follows another site or customer picked after the
    // specification; a site picked again as it was keeps a typed price.
    void the_price_follows_a_later_site_or_customer()
    {
        WindowPlant plant;
        fill(plant);
        TF_SUJU w(plant.ctx);
        begin_new(plant, w);
        enter_codes(w);
        QCOMPARE(w.HY32->text(), QStringLiteral("66,500"));  // 95 % of 70,000
        enter(w.HY05, "002");
        // 93.3 % of 70,000 is 65,310, which becomes 65,300 when cut down to hundreds.
        QCOMPARE(w.HY32->text(), QStringLiteral("65,300"));  // 93.3 %, cut to hundreds
        w.HY32->set_plain(QStringLiteral("64000"));
        // Confirming the same site again keeps the typed 64,000.
        enter(w.HY05, "002");
        QCOMPARE(w.HY32->text(), QStringLiteral("64,000"));
        enter(w.HY03, "K001");
        enter(w.HY05, "001");
        QCOMPARE(w.HY32->text(), QStringLiteral("68,000"));  // the government price
        // An order loaded from the database: its specification's prices are read.
        add_order(plant, "05", "A001", "001", 10, 0, 1);
        click(w.canbtn);
        // Reloading the day lists the new order 05, priced at 1, as row 0.
        w.load_day_orders();
        click_row(w.gridhord3, 0);
        QCOMPARE(w.HY32->text(), QStringLiteral("1"));
        click(w.edtbtn);
        enter(w.HY05, "002");
        // Site 002 has no earlier order, so its computed 65,300 is shown again.
        QCOMPARE(w.HY32->text(), QStringLiteral("65,300"));
        enter(w.HY05, "001");
        QCOMPARE(w.HY32->text(), QStringLiteral("1"));  // the earlier order of that site wins
    }

    // "엑셀": the day's orders as a workbook, codes as texts, quantities
    // and prices as numbers, the totals under them.
    void the_day_list_saves_a_workbook()
    {
        WindowPlant plant;
        fill(plant);
        add_order(plant, "02", "A001", "001", 30, 0);
        add_order(plant, "01", "K001", "001", 12.5, 0, 68000);
        TF_SUJU w(plant.ctx);
        plant.clock.set(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        QVERIFY(open_active(&w));
        const QString path = plant.dir.filePath(QStringLiteral("day.xlsx"));
        QString proposed;
        // ask_export_path receives the proposed file name and returns the path to write, in place
        // of a file dialog.
        w.ask_export_path = [&](const QString &name) {
            proposed = name;
            return path;
        };
        click(w.excel_btn);
        QCOMPARE(plant.prompter.shown, QStringList());
        QCOMPARE(proposed, QStringLiteral("금일수주현황_2026-03-02"));
        const XlsxSheet x = read_xlsx(path);
        // Row 0 holds the title, row 1 the date, row 3 the headings and row 4 the first order.
        // Orders come in number order, so 01 is first.
        QCOMPARE(x.texts(0), QStringList{"[금일 수주 현황]"});
        QCOMPARE(x.texts(1), QStringList{"일자 : 2026-03-02"});
        QCOMPARE(x.texts(3).mid(0, 7), (QStringList{"순번", "거래처명", "현장명", "규격코드", "규격명", "수주량", "단가"}));
        // The customer and site columns show the v_inout and v_station texts that add_order
        // stored, and the price 68000 is written without grouping.
        QCOMPARE(x.texts(4).mid(0, 7), (QStringList{"01", "거래처", "현장", "0101", "25-24-150", "12.5", "68000"}));
        // Number and specification code stay text cells, keeping their leading zeros, while
        // quantity and price are numeric cells carrying the grid's formats.
        QVERIFY(!x.rows[4][0].number && !x.rows[4][3].number && x.rows[4][5].number && x.rows[4][6].number);
        QCOMPARE(x.rows[4][5].format, QStringLiteral("#,##0.00"));
        QCOMPARE(x.rows[4][6].format, QStringLiteral("#,##0"));
        // The totals row counts 2 orders and sums the quantity: 30 + 12.5 = 42.5.
        QCOMPARE(x.texts(6).mid(0, 6), (QStringList{"합계", "2", "", "", "", "42.5"}));
    }
};

QTEST_MAIN(TestSujuWindow)
#include "tst_suju_window_db.moc"
