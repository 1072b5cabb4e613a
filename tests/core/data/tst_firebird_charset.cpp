/*
 * Inserts orders through order_db into Firebird test databases created in KSC_5601 and UTF8 and
 * reads the stored text back with scalar queries. plant creates the database, connects a TF_DBMDL
 * and resets the schema, or returns null when the test server is absent so the case can skip. In
 * KSC_5601, Korean outside the 2,350 common syllables must round-trip unchanged, while a character
 * the set lacks raises a DbError naming the field, the character and the set, and leaves the table
 * unchanged.
 */
#include "core/orders/order_db.h"
#include "test_support.h"

#include <QTest>

// A plant's Firebird database in the Korean character set (KSC_5601) as
// other office software made it: Korean names go in and come out as typed,
// and a character the set cannot hold is refused with its field named,
// never stored as something else.
class TestFirebirdCharset : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Every field given to insert_order gets a fixed value; only seq, customer and site vary
    // between calls.
    static order_db::OrderEntry order(const QString &seq, const QString &customer, const QString &site)
    {
        order_db::OrderEntry o;
        o.ilja = QStringLiteral("2026-03-02");
        o.seq = seq;
        o.grcd = QStringLiteral("K001");
        o.v_inout = customer;
        o.code = QStringLiteral("001");
        o.v_station = site;
        o.time_ = QStringLiteral("08:00");
        o.remi_code = QStringLiteral("0101");
        o.v_rule = QStringLiteral("25-24-150");
        o.order_m3 = QStringLiteral("10");
        o.danga = QStringLiteral("66000");
        o.vat = QStringLiteral("V");
        return o;
    }

    std::unique_ptr<TF_DBMDL> plant(const QString &name, const QString &charset) const
    {
        // The third argument is the character set the database is created in.
        const auto c = test_server_database(QStringLiteral("firebird"), name, charset);
        if (!c)
            return nullptr;
        auto m = std::make_unique<TF_DBMDL>(dir_.filePath(QStringLiteral("Vorn.Ini")), *c);
        m->connect_database();
        // reset_schema clears rows left by earlier runs, so the counts below start at zero.
        reset_schema(m->db());
        return m;
    }

private Q_SLOTS:
    void korean_round_trips_and_what_the_set_cannot_hold_is_refused()
    {
        const auto ksc = plant(QStringLiteral("rc_ksc"), QStringLiteral("KSC_5601"));
        if (!ksc)
            QSKIP("needs the test script's Firebird server");
        const Database &db = ksc->db();
        // trimmed is needed because Firebird pads the set's name with blanks.
        QCOMPARE(db.scalar(QStringLiteral("select rdb$character_set_name from rdb$database")).toString().trimmed(),
                 QStringLiteral("KSC_5601"));
        // 똠 is outside KS X 1001's 2,350 syllables; the set holds all 11,172.
        const QString customer = QStringLiteral("똠방각하 건설(주)");
        const QString site = QStringLiteral("읍내 ㄱ동 현장");
        // insert_order returns the sequence it stored.
        QCOMPARE(order_db::insert_order(db, order(QStringLiteral("01"), customer, site)), QStringLiteral("01"));
        QCOMPARE(order_db::day_orders(db, QStringLiteral("2026-03-02")).size(), 1);
        QCOMPARE(db.scalar(QStringLiteral("select v_inout from r_suju where seq = '01'")).toString(), customer);
        QCOMPARE(db.scalar(QStringLiteral("select v_station from r_suju where seq = '01'")).toString(), site);
        // A bound parameter finds the row, so the stored text compares equal to the QString, not
        // just displays the same.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from r_suju where v_station = :s"), {{":s", site}}).toInt(), 1);

        const struct {
            const char *site;
            const char *character;
        } refused[] = {{"현장 😀", "😀"}, {"Café 현장", "é"}, {"丟 현장", "丟"}};
        for (const auto &r : refused) {
            try {
                order_db::insert_order(db, order(QStringLiteral("02"), customer, QString::fromUtf8(r.site)));
                QFAIL(r.site);
            } catch (const DbError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("v_station"))
                             && e.message().contains(QString::fromUtf8(r.character))
                             && e.message().contains(QStringLiteral("KSC_5601")),
                         qPrintable(e.message()));
                // Not marked retry-later: the same insert would be refused again.
                QVERIFY(!e.retry_later());
            }
        }
        // Only the first order is stored; no refused insert left a row.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from r_suju")).toInt(), 1);
    }

    void a_utf8_database_takes_every_character()
    {
        const auto utf8 = plant(QStringLiteral("rc_utf8"), QStringLiteral("UTF8"));
        if (!utf8)
            QSKIP("needs the test script's Firebird server");
        // The same three kinds of character that KSC_5601 refused are all kept in UTF8.
        const QString site = QStringLiteral("Café 현장 😀");
        order_db::insert_order(utf8->db(), order(QStringLiteral("01"), QStringLiteral("거래처"), site));
        QCOMPARE(utf8->db().scalar(QStringLiteral("select v_station from r_suju")).toString(), site);
    }
};

QTEST_GUILESS_MAIN(TestFirebirdCharset)
#include "tst_firebird_charset.moc"
