/*
 * Checks the byte layout of the frames send_frame::build makes for a plant unit, the three-digit
 * quantity field, the refusal of loads that would shift later bytes, and the 21-byte site name.
 * Each data function feeds rows through QTest columns to its test function, so every row is one
 * case. The helpers at the top assemble expected frames from STX, ETX and runs of zeros and
 * spaces. A refusal arrives as ActionError, and its message must name the unit and slot the caller
 * passed.
 */
#include "core/framework/guarded.h"
#include "core/framework/korean_text.h"
#include "core/plantlink/send_frame.h"

#include <QTest>

using send_frame::SlotLoad;
// Registers SlotLoad with the meta-type system so addColumn<SlotLoad> and QFETCH can carry it in
// the data table.
Q_DECLARE_METATYPE(SlotLoad)

// The controllers read the frame by byte positions: every byte counts.
class TestSendFrame : public QObject {
    Q_OBJECT

    static QByteArray stx() { return QByteArray(1, send_frame::STX); }
    static QByteArray etx() { return QByteArray(1, send_frame::ETX); }
    static QByteArray zeros(int n) { return QByteArray(n, '0'); }
    static QByteArray spaces(int n) { return QByteArray(n, ' '); }

private Q_SLOTS:
    void frames_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<SlotLoad>("slot1");
        QTest::addColumn<SlotLoad>("slot2");
        QTest::addColumn<SlotLoad>("slot3");
        QTest::addColumn<QByteArray>("expected");

        // A default SlotLoad counts as empty and goes out as eleven '0' bytes.
        const SlotLoad none;
        QTest::newRow("unit 1, all slots empty") << 1 << none << none << none
            << stx() + zeros(44) + spaces(63) + etx();
        // Quantity 6 becomes 600 in hundredths, so slot 1 reads 1004, 600, 1234: eleven bytes from
        // byte 1.
        QTest::newRow("unit 2, slot 1 complete") << 2 << SlotLoad{"1004", "6", "1234"} << none << none
            << stx() + "1004" + "600" + "1234" + zeros(33) + etx();
        // Slot 2 starts at byte 23, not 12. Bytes 12 to 22 are zeros in every row here, so 22
        // zeros come before it, and slot 3 follows at byte 34.
        QTest::newRow("unit 2, slots 2 and 3") << 2 << none << SlotLoad{"1001", "6.5", "0007"} << SlotLoad{"9001", "0.5", "0007"}
            << stx() + zeros(22) + "10016500007" + "90010500007" + etx();
        // A vehicle number that is not four characters makes the slot incomplete, as a missing
        // quantity does. The slot is then sent as zeros, not refused.
        QTest::newRow("vehicle number of 3 characters") << 2 << SlotLoad{"1004", "6", "123"} << none << none
            << stx() + zeros(44) + etx();
        QTest::newRow("vehicle number of 5 characters") << 2 << SlotLoad{"1004", "6", "12345"} << none << none
            << stx() + zeros(44) + etx();
        QTest::newRow("order without quantity") << 2 << SlotLoad{"1004", "", "1234"} << none << none
            << stx() + zeros(44) + etx();
        // Unit 1 carries the same 44 slot bytes and then 63 spaces before ETX: 1 + 44 + 63 + 1 =
        // 109 bytes, against 46 for unit 2.
        QTest::newRow("unit 1 with a load") << 1 << SlotLoad{"1004", "6", "1234"} << none << none
            << stx() + "10046001234" + zeros(33) + spaces(63) + etx();
    }

    void frames()
    {
        QFETCH(int, unit);
        QFETCH(SlotLoad, slot1);
        QFETCH(SlotLoad, slot2);
        QFETCH(SlotLoad, slot3);
        QFETCH(QByteArray, expected);
        const QByteArray frame = send_frame::build(unit, {slot1, slot2, slot3});
        QCOMPARE(frame, expected);
        QCOMPARE(frame.size(), unit == 1 ? 109 : 46);
    }

    void quantity_digits_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QByteArray>("digits");  // empty: refused
        // The field is the quantity times 100 in three digits, so it covers 0 to 9.99: 6.5 gives
        // 650 and 0.5 gives 050.
        QTest::newRow("6") << "6" << QByteArray("600");
        QTest::newRow("6.5") << "6.5" << QByteArray("650");
        QTest::newRow("0.5") << "0.5" << QByteArray("050");
        QTest::newRow("0") << "0" << QByteArray("000");
        QTest::newRow("9.99") << "9.99" << QByteArray("999");
        // Rounding is half to even: 0.125 is 12.5 hundredths and goes down to 012, while 0.375 is
        // 37.5 and goes up to 038.
        QTest::newRow("half to even, down") << "0.125" << QByteArray("012");
        QTest::newRow("half to even, up") << "0.375" << QByteArray("038");
        QTest::newRow("blanks around") << " 7 " << QByteArray("700");
        // From 10 up the value needs four digits and the leading one would be lost, so 12 is
        // refused rather than sent as 200.
        QTest::newRow("12 would go out as 2.00") << "12" << QByteArray();
        QTest::newRow("10") << "10" << QByteArray();
        QTest::newRow("below 0") << "-1" << QByteArray();
        QTest::newRow("not a number") << "6m3" << QByteArray();
    }

    void quantity_digits()
    {
        QFETCH(QString, quantity);
        QFETCH(QByteArray, digits);
        if (digits.isEmpty()) {
            try {
                // The last two arguments are unit 1 and slot 2. The message must name both,
                // together with the quantity as it was typed.
                send_frame::quantity_digits(quantity, 1, 2);
                QFAIL("accepted");
            } catch (const ActionError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("1호기 예약2")), qPrintable(e.message()));
                QVERIFY(e.message().contains(quantity));
            }
        } else {
            QCOMPARE(send_frame::quantity_digits(quantity, 1, 1), digits);
        }
    }

    // Whatever is typed as a quantity, the frame has its normal length or
    // is not made: "nan" once went out eight bytes too long with
    // "-2147483648" in the quantity's place.
    void typed_quantities_make_a_whole_frame_or_none_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QByteArray>("digits");  // empty: refused
        // None of these is a plain decimal in range: non-finite values, an exponent, a comma, a
        // sign, and 10 are all refused.
        for (const char *text : {"nan", "NaN", "inf", "-inf", "1e3", "6,5", "-6", "10", "+6"})
            QTest::newRow(text) << QString::fromLatin1(text) << QByteArray();
        QTest::newRow("' 6'") << " 6" << QByteArray("600");
        // A trailing point is accepted and counts as 6.
        QTest::newRow("'6.'") << "6." << QByteArray("600");
        QTest::newRow("9.99") << "9.99" << QByteArray("999");
        QTest::newRow("0.5") << "0.5" << QByteArray("050");
    }

    void typed_quantities_make_a_whole_frame_or_none()
    {
        QFETCH(QString, quantity);
        QFETCH(QByteArray, digits);
        for (int unit : {1, 2}) {
            // The typed quantity goes into slot 2, between a complete slot 1 and an empty slot 3,
            // and the case runs for both units.
            const std::array<SlotLoad, 3> loads{SlotLoad{"1004", "6", "1234"}, SlotLoad{"1001", quantity, "0007"}, SlotLoad{}};
            if (digits.isEmpty()) {
                try {
                    send_frame::build(unit, loads);
                    QFAIL("a frame was made");
                } catch (const ActionError &e) {
                    QVERIFY2(e.message().contains(QStringLiteral("%1호기 예약2의 수량").arg(unit)), qPrintable(e.message()));
                }
                // quantity_problem must agree with build and report a non-empty problem for each
                // quantity that build refuses.
                QVERIFY(!send_frame::quantity_problem(quantity, unit, 2).isEmpty());
            } else {
                const QByteArray frame = send_frame::build(unit, loads);
                QCOMPARE(frame.size(), unit == 1 ? 109 : 46);
                // Slot 2 occupies bytes 23 to 33 whatever the unit.
                QCOMPARE(frame.mid(23, 11), "1001" + digits + "0007");
            }
        }
    }

    void a_product_code_that_would_shift_the_frame_is_refused_data()
    {
        QTest::addColumn<QString>("product");
        QTest::newRow("3 characters") << "100";
        QTest::newRow("5 characters") << "10045";
        // '가' is two bytes in CP949, so these four characters make five bytes and would move every
        // byte after the product code.
        QTest::newRow("4 characters of 5 bytes") << "가123";
    }

    void a_product_code_that_would_shift_the_frame_is_refused()
    {
        QFETCH(QString, product);
        // A complete slot with a product code of the wrong width throws instead of producing a
        // frame.
        QVERIFY_THROWS_EXCEPTION(ActionError, send_frame::build(2, {SlotLoad{}, SlotLoad{product, "6", "1234"}, SlotLoad{}}));
        // Not complete: no load, nothing to refuse.
        QCOMPARE(send_frame::build(2, {SlotLoad{product, "6", "12"}, SlotLoad{}, SlotLoad{}}).size(), 46);
    }

    void site_names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // Spaces and the tab are trimmed. 동탄 현장 is four two-byte characters and one space, 9 bytes
        // in all, so 12 spaces pad it to 21.
        QTest::newRow("short, trimmed") << "  동탄 현장\t" << QStringLiteral("동탄 현장") + QString(12, ' ');
        QTest::newRow("exactly 21 bytes") << "123456789012345678901" << "123456789012345678901";
        // 20 ASCII bytes, then a Korean character whose first byte is byte 21.
        QTest::newRow("22 bytes, byte 21 starts a character") << "12345678901234567890가" << "12345678901234567890 ";
        // Twelve characters make 24 bytes. Byte 21 would be the first half of the eleventh
        // character, so that character is dropped and a space fills byte 21.
        QTest::newRow("Korean only, 24 bytes") << "가나다라마바사아자차카타" << "가나다라마바사아자차 ";
        // With a leading ASCII byte, A plus ten characters ends exactly at byte 21, so no padding
        // is needed.
        QTest::newRow("odd cut of mixed text") << "A가나다라마바사아자차카" << "A가나다라마바사아자차";
        QTest::newRow("empty") << "" << QString(21, ' ');
    }

    void site_names()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const send_frame::SiteName n = send_frame::normalise_site_name(name);
        QCOMPARE(n.text, text);
        QCOMPARE(n.bytes.size(), 21);
        // The bytes must be the CP949 encoding of the returned text, padding included, and must be
        // exactly 21 long.
        QCOMPARE(n.bytes, cp949::encode(text));
    }
};

QTEST_GUILESS_MAIN(TestSendFrame)
#include "tst_send_frame.moc"
