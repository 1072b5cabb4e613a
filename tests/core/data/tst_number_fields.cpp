#include "core/data/number_fields.h"
#include "core/framework/guarded.h"

#include <QTest>

#include <cmath>
#include <limits>

using typed_number::Field;

// What a person may type into the boxes that take a number: one rule, each
// field with its own range.  QString::toDouble takes every one of "nan",
// "inf" and "1e3"; none of them may reach a frame or the database.
class TestNumberFields : public QObject {
    Q_OBJECT

    static Field field(const QString &name)
    {
        if (name == QLatin1String("slot"))
            return number_fields::slot_quantity(2, 1);
        if (name == QLatin1String("order quantity"))
            return number_fields::order_quantity();
        if (name == QLatin1String("order price"))
            return number_fields::order_price();
        if (name == QLatin1String("editor quantity"))
            return number_fields::load_quantity();
        qFatal("no field %s", qPrintable(name));
    }

    static constexpr double refused = std::numeric_limits<double>::quiet_NaN();

private Q_SLOTS:
    void typed_texts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("taken");  // NaN: refused

        // Every field refuses what is no plain decimal number.
        const QStringList fields{"slot", "order quantity", "order price", "editor quantity"};
        for (const QString &f : fields) {
            for (const char *text : {"nan", "NaN", "inf", "-inf", "1e3", "6,5", "-6", "+6", "6.5.1", "0x10", "６", "-", "."})
                QTest::addRow("%s: %s", qPrintable(f), text) << f << QString::fromUtf8(text) << refused;
            // Blanks around the number and a point with nothing after it are
            // what a person means: taken.
            QTest::addRow("%s: ' 6'", qPrintable(f)) << f << " 6" << 6.0;
            QTest::addRow("%s: '6.'", qPrintable(f)) << f << "6." << 6.0;
            QTest::addRow("%s: '.5'", qPrintable(f)) << f << ".5" << 0.5;
            QTest::addRow("%s: 0.5", qPrintable(f)) << f << "0.5" << 0.5;
            QTest::addRow("%s: 9.99", qPrintable(f)) << f << "9.99" << 9.99;
            QTest::addRow("%s: 06", qPrintable(f)) << f << "06" << 6.0;
        }
        // What the controller's frame can carry: 0 to 9.99 m3.
        QTest::newRow("slot: empty") << "slot" << "" << refused;
        QTest::newRow("slot: blanks only") << "slot" << "   " << refused;
        QTest::newRow("slot: 10") << "slot" << "10" << refused;
        QTest::newRow("slot: 9.995") << "slot" << "9.995" << refused;
        QTest::newRow("slot: 0") << "slot" << "0" << 0.0;
        QTest::newRow("slot: third decimal") << "slot" << "0.125" << 0.125;
        QTest::newRow("slot: fourth decimal") << "slot" << "0.1255" << refused;
        QTest::newRow("slot: -0") << "slot" << "-0" << refused;
        // A form's empty number box is 0; its window then asks for the value.
        QTest::newRow("order quantity: empty") << "order quantity" << "" << 0.0;
        QTest::newRow("order quantity: 10") << "order quantity" << "10" << 10.0;
        QTest::newRow("order quantity: 99999.999") << "order quantity" << "99999.999" << 99999.999;
        QTest::newRow("order quantity: 100000") << "order quantity" << "100000" << refused;
        QTest::newRow("order quantity: 400 digits") << "order quantity" << QString(400, QLatin1Char('9')) << refused;
        QTest::newRow("order price: empty") << "order price" << "" << 0.0;
        QTest::newRow("order price: 10") << "order price" << "10" << 10.0;
        QTest::newRow("order price: 66500.125") << "order price" << "66500.125" << 66500.125;
        QTest::newRow("order price: four decimals") << "order price" << "66500.1255" << refused;
        QTest::newRow("editor quantity: empty") << "editor quantity" << "" << 0.0;
        QTest::newRow("editor quantity: 10") << "editor quantity" << "10" << 10.0;
        QTest::newRow("editor quantity: 600 for 6.00") << "editor quantity" << "600" << refused;
        QTest::newRow("editor quantity: third decimal") << "editor quantity" << "6.125" << refused;
    }

    void typed_texts()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(double, taken);
        const Field f = TestNumberFields::field(field);
        const typed_number::Reading r = typed_number::read(typed, f);
        if (std::isnan(taken)) {
            QVERIFY2(!r.taken(), qPrintable(r.text));
            QVERIFY(!r.value);
            // The operator is told which field and what was typed.
            QVERIFY2(r.problem.startsWith(f.name), qPrintable(r.problem));
            QVERIFY2(r.problem.contains(typed.trimmed()), qPrintable(r.problem));
            QVERIFY_THROWS_EXCEPTION(ActionError, typed_number::required(typed, f));
        } else {
            QVERIFY2(r.taken(), qPrintable(r.problem));
            QCOMPARE(*r.value, taken);
            QCOMPARE(r.text.toDouble(), taken);
            QVERIFY(!r.text.contains(QLatin1Char('e')));
            QCOMPARE(typed_number::required(typed, f), taken);
        }
    }

    // A number that reaches an operation some other way (a journal, a
    // setting, a caller that did not ask the rule) is checked again.
    void numbers_that_reach_an_operation_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("kept");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
        QTest::newRow("Inf") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("-Inf") << -std::numeric_limits<double>::infinity() << false;
        QTest::newRow("-6") << -6.0 << false;
        QTest::newRow("10") << 10.0 << false;
        QTest::newRow("9.99") << 9.99 << true;
        QTest::newRow("0") << 0.0 << true;
    }

    void numbers_that_reach_an_operation()
    {
        QFETCH(double, value);
        QFETCH(bool, kept);
        const Field slot = number_fields::slot_quantity(1, 1);
        QCOMPARE(typed_number::problem(value, slot).isEmpty(), kept);
        if (!kept)
            QVERIFY_THROWS_EXCEPTION(ActionError, typed_number::required(value, slot));
    }

    void the_message_names_the_slot_and_the_range()
    {
        const typed_number::Reading r = typed_number::read(QStringLiteral("12"), number_fields::slot_quantity(2, 3));
        QCOMPARE(r.problem, QStringLiteral("2호기 예약3의 수량 '12'은(는) 입력할 수 있는 범위를 벗어났습니다.\n"
                                           "0 ~ 9.99 m3 사이의 숫자를 입력하십시오."));
    }

    // The mortar setting may stay empty (a plant without mortar); the slot
    // it is put into may not.
    void an_empty_mortar_setting_is_kept_empty()
    {
        const typed_number::Reading r = typed_number::read(QString(), number_fields::mortar_quantity());
        QVERIFY(r.taken());
        QVERIFY(!r.value);
        QVERIFY(r.text.isEmpty());
        QVERIFY(!typed_number::read(QStringLiteral("nan"), number_fields::mortar_quantity()).taken());
    }
};

QTEST_GUILESS_MAIN(TestNumberFields)
#include "tst_number_fields.moc"
