/*
 * Fills an empty database with a demonstration plant and writes a starter settings file. fill
 * builds every row from the fixed tables below and today's date, cycling through them by index
 * arithmetic, so the same date always gives the same rows. It inserts in dependency order inside
 * one transaction: the enrol row, sales staff, haulers, distance rates, specifications, customers
 * with their sites, trucks, the contracts and monthly ledger rows of K and L customers' sites, and
 * finally today's fifteen orders with their first loads. write_default_settings gives a fresh
 * installation settings whose mortar code matches the mortar row among the specifications.
 */
#include "core/data/demo_data.h"
#include "core/data/plant_settings.h"
#include "core/framework/database.h"
#include "core/framework/stored_text.h"

#include <QFileInfo>
#include <QStringList>

namespace demo {
namespace {

// One customer row; grcd is split on insert into its first letter (cust_set) and the number after
// it (cust_seq), so "B007" gives "B" and 7.
struct Customer {
    const char *grcd;
    const char *name;
    const char *kawn_sa;
    const char *vat;
    const char *misu;
    const char *rank;
    const char *julsa;
};

// Thirty customers; those whose kawn_sa is "K" or "L" get contracts and ledger rows, and their
// orders are priced at the kwan price.
const Customer customers[] = {
    {"A001", "대한건설(주)", "S", "V", "H", "A", "10"},
    {"A002", "한빛종합건설", "S", "V", "H", "A", "0"},
    {"A003", "동양토건(주)", "T", "N", "G", "B", "100"},
    {"A004", "서해개발", "S", "V", "H", "C", "1"},
    {"A005", "삼정주택", "T", "V", "G", "B", "10"},
    {"A006", "O'Neil 건설", "S", "X", "H", "A", "0"},
    {"A007", "우리산업개발", "S", "V", "H", "F", "10"},
    {"A008", "태평양건설(주)", "T", "N", "H", "A", "100"},
    {"A009", "금강레미콘상사", "S", "V", "G", "B", "0"},
    {"A010", "미래이엔씨", "S", "V", "H", "A", "10"},
    {"B001", "청솔건설", "T", "V", "H", "B", "1"},
    {"B002", "한결주택건설", "S", "N", "H", "C", "10"},
    {"B003", "신성토목(주)", "S", "V", "G", "A", "100"},
    {"B004", "대성산업", "T", "X", "H", "B", "0"},
    {"B005", "동부종합건설", "S", "V", "H", "A", "10"},
    {"B006", "효성건업", "S", "V", "H", "F", "0"},
    {"B007", "성원개발(주)", "T", "N", "G", "A", "10"},
    {"B008", "남해건설", "S", "V", "H", "B", "1"},
    {"C001", "경기도 도로관리사업소", "K", "V", "H", "A", "10"},
    {"C002", "충청남도 건설본부", "K", "V", "H", "A", "100"},
    {"C003", "한국토지주택공사", "L", "V", "H", "A", "10"},
    {"C004", "화성시청 도로과", "K", "N", "H", "A", "0"},
    {"C005", "평택시 상하수도사업소", "K", "V", "G", "A", "10"},
    {"C006", "한국도로공사 수원지사", "L", "V", "H", "A", "100"},
    {"C007", "오산시청 건설과", "L", "X", "H", "A", "1"},
    {"C008", "국토관리청 수원국토사무소", "K", "V", "H", "A", "10"},
    {"D001", "홍길동(개인)", "S", "N", "H", "C", "0"},
    {"D002", "김철수 전원주택", "T", "N", "H", "B", "0"},
    {"D003", "50%현장 시공사", "S", "V", "H", "B", "10"},
    {"D004", "이영희 창고신축", "T", "X", "G", "C", "0"},
};

// Fifteen site names, handed out in turn across all customers.
const char *sites[] = {
    "화성 동탄2 아파트 신축공사", "평택 고덕 물류센터", "오산 세교 초등학교 증축",
    "수원 영통 오피스텔", "안성 공도 공장 신축", "용인 기흥 주상복합",
    "화성 향남 제약단지", "평택항 부두 확장공사", "오산 궐동 근린생활시설",
    "수원 권선 도로 확포장", "화성 봉담 교량 보수", "평택 안중 하수처리장",
    "안성 미양 농수로 정비", "용인 처인 물류창고", "화성 남양 택지개발",
};

// Five sales staff; site n is assigned staff[n % 5].
const char *staff[][2] = {{"001", "박영업"}, {"002", "최현수"}, {"003", "정민호"},
                          {"004", "강수진"}, {"005", "윤재석"}};

// kwan is the unit price for K and L customers' orders and contracts, sa for all others; code1
// goes only to the ledger rows.
struct Spec {
    const char *code;
    const char *standard;
    const char *ks;
    const char *gubun;
    const char *kind;
    double kwan;
    double sa;
    const char *code1;
};

// Today's orders use only entries 0, 5 and 10 ((i * 5) % 15); contracts use entries 2, 3, 5 and
// 14; the last entry, 9001, is the mortar code the default settings name.
const Spec specs[] = {
    {"1001", "25-180-8", "KS", "0", "보통", 61000, 64000, "R181"},
    {"1002", "25-180-12", "KS", "0", "보통", 62000, 65000, "R182"},
    {"1003", "25-210-8", "KS", "2", "보통", 63500, 66500, "R211"},
    {"1004", "25-210-12", "KS", "2", "보통", 64500, 67500, "R212"},
    {"1005", "25-210-15", "KS", "0", "보통", 65000, 68000, "R213"},
    {"1006", "25-240-12", "KS", "2", "보통", 67000, 70000, "R241"},
    {"1007", "25-240-15", "KS", "0", "보통", 67500, 70500, "R242"},
    {"1008", "25-270-15", "KS", "0", "보통", 70000, 73500, "R271"},
    {"1009", "25-300-15", "KS", "0", "고강도", 73000, 77000, "R301"},
    {"1010", "20-240-12", "KS", "0", "보통", 68000, 71000, "R201"},
    {"1011", "40-180-8", "비KS", "0", "포장", 60000, 62500, "R401"},
    {"1012", "25-180-5", "비KS", "0", "무근", 58000, 61000, "R185"},
    {"1013", "25-350-18", "KS", "0", "고강도", 78000, 82000, "R351"},
    {"1014", "25-160-8", "비KS", "0", "버림", 55000, 58000, "R161"},
    {"1015", "25-210-18", "KS", "2", "유동화", 66000, 69500, "R218"},
    {"9001", "몰탈", "비KS", "0", "몰탈", 70000, 72000, "M001"},
};

// Twenty drivers, one for each truck.
const char *drivers[] = {"김기사", "이운전", "박상철", "최동진", "정민수", "강호석", "조영훈",
                         "윤태식", "장세훈", "임재호", "한승우", "오경환", "서민철", "신동욱",
                         "권오성", "황인호", "안재현", "송기철", "류성민", "전병수"};

// Truck i is run by hauler i % 4.
const char *haulers[][2] = {{"01", "자사운송"}, {"02", "대한운수"}, {"03", "한길물류"}, {"04", "동진레미콘운송"}};

}

void fill(const Database &db, const QDate &today)
{
    // Only customer and r_suju are counted; rows in either make fill refuse before anything is
    // written.
    const double existing = number_or_zero(db.scalar(QStringLiteral(
        "select (select count(*) from customer) + (select count(*) from r_suju)")));
    if (existing > 0)
        throw DbError(QStringLiteral("데모 자료는 빈 데이터베이스에만 넣을 수 있습니다."));

    // Today in its stored form, shared by the loads, orders and carry rows.
    const QString day = stored::date(today);
    // Every insert below belongs to this one transaction, committed at the end.
    Transaction tx(db);

    db.exec(QStringLiteral("insert into enrol (name, japum) values (:n, :j)"),
            {{":n", QStringLiteral("베달로레미콘(주) 대표 김대표")},
             {":j", QStringLiteral("레디믹스트 콘크리트")}});

    for (const auto &s : staff)
        db.exec(QStringLiteral("insert into youngup (code, man) values (:c, :m)"),
                {{":c", QString::fromUtf8(s[0])}, {":m", QString::fromUtf8(s[1])}});

    for (const auto &h : haulers)
        db.exec(QStringLiteral("insert into car_cust (code, name) values (:c, :n)"),
                {{":c", QString::fromUtf8(h[0])}, {":n", QString::fromUtf8(h[1])}});

    // Sixty distance rates, 1 to 60 km: 1 km gives 18,900 and 60 km gives 72,000.
    for (int km = 1; km <= 60; ++km)
        db.exec(QStringLiteral("insert into carry (code, dis_kum) values (:c, :k)"),
                {{":c", QString::number(km)}, {":k", 18000 + km * 900}});

    // Every specification dates from three years before today.
    for (const Spec &s : specs)
        db.exec(QStringLiteral("insert into r_size (remi_code, standard, rul_ks, ilja, gubun, kind,"
                               " kwan_danga, sa_danga, remi_code1) values"
                               " (:c, :s, :k, :i, :g, :kind, :kw, :sa, :c1)"),
                {{":c", QString::fromUtf8(s.code)}, {":s", QString::fromUtf8(s.standard)},
                 {":k", QString::fromUtf8(s.ks)}, {":i", stored::date(today.addYears(-3))},
                 {":g", QString::fromUtf8(s.gubun)}, {":kind", QString::fromUtf8(s.kind)},
                 {":kw", s.kwan}, {":sa", s.sa}, {":c1", QString::fromUtf8(s.code1)}});

    // Sites: one to three per customer, in turn from the list above.
    struct SiteRef {
        // What the contracts and orders later need of a site, kept in insertion order.
        QString grcd, code, name, cust_name, kawn_sa;
    };
    QList<SiteRef> site_refs;
    // site_no runs across all customers, so the site names, staff and phone numbers keep cycling
    // from one customer to the next.
    int site_no = 0;
    int cust_no = 0;
    for (const Customer &c : customers) {
        const QString grcd = QString::fromUtf8(c.grcd);
        db.exec(QStringLiteral("insert into customer (saup, cust_set, cust_seq, grcd, name, kawn_sa,"
                               " vat, misu, rank, julsa) values"
                               " ('AA', :set, :seq, :g, :n, :k, :v, :m, :r, :j)"),
                {{":set", grcd.left(1)}, {":seq", grcd.mid(1).toInt()}, {":g", grcd},
                 {":n", QString::fromUtf8(c.name)}, {":k", QString::fromUtf8(c.kawn_sa)},
                 {":v", QString::fromUtf8(c.vat)}, {":m", QString::fromUtf8(c.misu)},
                 {":r", QString::fromUtf8(c.rank)}, {":j", QString::fromUtf8(c.julsa)}});
        // Customers get 1, 2, 3, 1, 2, 3 ... sites in turn: 60 sites for the 30 customers.
        const int count = 1 + (cust_no++ % 3);
        for (int i = 1; i <= count; ++i) {
            const auto &man = staff[site_no % 5];
            // Site codes restart at 001 for each customer.
            const QString code = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            // Sites 0 to 14 take the plain names; from 15 on a section number site_no / 15 + 1 is
            // added, so site 16 is section 2 and site 45 section 4.
            const QString name = QString::fromUtf8(sites[site_no % 15])
                                 + (site_no >= 15 ? QStringLiteral(" %1공구").arg(site_no / 15 + 1) : QString());
            // grcode joins customer and site code ("A001" and "002" give "A001002"); order_nul
            // runs 87.5 to 91.5; only K and L customers get their name as gover; ilja lies one to
            // twelve months back.
            db.exec(QStringLiteral("insert into r_hyunjang (saup, grcd, code, name, man_code, man_name,"
                                   " misu, grcd_name, grcode, kawn_sa, office_tel, ground_tel, memo,"
                                   " order_nul, build, gover, gover_num, ilja) values"
                                   " ('AA', :g, :c, :n, :mc, :mn, 'H', :gn, :gc, :k, :ot, :gt, '', :on,"
                                   " :b, :gv, :gvn, :i)"),
                    {{":g", grcd}, {":c", code}, {":n", name}, {":mc", QString::fromUtf8(man[0])},
                     {":mn", QString::fromUtf8(man[1])}, {":gn", QString::fromUtf8(c.name)},
                     {":gc", grcd + code}, {":k", QString::fromUtf8(c.kawn_sa)},
                     {":ot", QStringLiteral("031-%1-%2").arg(200 + site_no).arg(1000 + site_no * 37)},
                     {":gt", QStringLiteral("010-%1-%2").arg(3000 + site_no * 11).arg(5000 + site_no * 7)},
                     {":on", 87.5 + (site_no % 5)}, {":b", QString::fromUtf8(c.name)},
                     {":gv", QString::fromUtf8(c.kawn_sa)[0] == QLatin1Char('K') || QString::fromUtf8(c.kawn_sa)[0] == QLatin1Char('L') ? QString::fromUtf8(c.name) : QString()},
                     {":gvn", QStringLiteral("%1-%2").arg(today.year()).arg(site_no + 100)},
                     {":i", stored::date(today.addMonths(-(site_no % 12) - 1))}});
            // site_refs[k] is the site inserted k-th.
            site_refs << SiteRef{grcd, code, name, QString::fromUtf8(c.name), QString::fromUtf8(c.kawn_sa)};
            ++site_no;
        }
    }

    // truck_codes and truck_numbers are parallel lists indexed by truck number.
    QStringList truck_codes, truck_numbers;
    for (int i = 0; i < 20; ++i) {
        // For these 20 trucks i * 137 never reaches 8800, so scode is simply 1101 + 137i: 1101 for
        // truck 0, 3704 for truck 19.
        const QString scode = QStringLiteral("%1").arg(1101 + i * 137 % 8800, 4, 10, QLatin1Char('0'));
        // Truck 0 gets "80-1101-1", truck 12 "82-2745-4".
        const QString code = QStringLiteral("%1-%2-%3").arg(80 + i % 10).arg(scode).arg(1 + i % 9);
        truck_codes << code;
        truck_numbers << scode;
        // Trucks 0 to 9, 10 to 15 and 16 to 19 form three company groups; every fifth truck
        // carries 7 m3 instead of 6, and every third has sudang "1".
        const char *company = i < 10 ? "자사" : (i < 16 ? "지입" : "타사");
        db.exec(QStringLiteral("insert into car_code (saup, code, scode, name, m3, wight, carco, company,"
                               " gubun, sudang, c_bool, c_otime, c_state, c_dsum, c_msum, c_station)"
                               " values ('AA', :c, :s, :n, :m3, :w, :co, :cp, :g, :su, 'Y', '00:00',"
                               " 'YES', 0, 0, '')"),
                {{":c", code}, {":s", scode}, {":n", QString::fromUtf8(drivers[i])},
                 {":m3", i % 5 == 4 ? 7.0 : 6.0}, {":w", 11800 + i * 35},
                 {":co", QString::fromUtf8(haulers[i % 4][0])}, {":cp", QString::fromUtf8(company)},
                 {":g", i < 10 ? QStringLiteral("A") : QStringLiteral("B")},
                 {":su", i % 3 == 0 ? QStringLiteral("1") : QStringLiteral("0")}});
    }

    // Contracts and ledger rows of the government customers' sites.
    const QString period_start = stored::date(QDate(today.year(), 1, 1));
    // The contract period runs from 1 January of this year to 1 January of the next.
    const QString period_end = stored::date(QDate(today.year() + 1, 1, 1));
    int contract_no = 0;
    // Only K and L customers' sites get a contract.
    for (const SiteRef &s : site_refs) {
        if (s.kawn_sa != QLatin1String("K") && s.kawn_sa != QLatin1String("L"))
            continue;
        // Contracts cycle through four specifications by contract number: entries 2, 3, 5, 14,
        // then 2 again.
        const Spec &spec = specs[(contract_no % 4) == 0 ? 2 : ((contract_no % 4) == 1 ? 3 : ((contract_no % 4) == 2 ? 5 : 14))];
        // Contracted amounts grow by 150 a contract: 800, 950, 1,100 ...
        const double amount = 800 + contract_no * 150;
        db.exec(QStringLiteral("insert into r_hyun_order (grcd, code, remi_code, kind, standard, demand1,"
                               " demand2, amount, cost, order_num, delivery, memo) values"
                               " (:g, :c, :r, :k, :s, :d1, :d2, :a, :cost, :o, :dl, :m)"),
                {{":g", s.grcd}, {":c", s.code}, {":r", QString::fromUtf8(spec.code)},
                 {":k", QString::fromUtf8(spec.kind)}, {":s", QString::fromUtf8(spec.standard)},
                 {":d1", period_start}, {":d2", period_end}, {":a", amount}, {":cost", spec.kwan},
                 {":o", QStringLiteral("조달-%1-%2").arg(today.year()).arg(4100 + contract_no)},
                 {":dl", stored::date(today.addMonths(3))}, {":m", QStringLiteral("연간단가계약")}});
        // One ledger row for each month before the current one, at most six; none in January. Day
        // 28 exists in every month, February included.
        for (int m = 1; m < today.month() && m <= 6; ++m) {
            // 40 to 99 m3 a month; the value added tax is a tenth of kum and the total kum × 1.1.
            const double m3 = 40 + (contract_no * 13 + m * 7) % 60;
            const double kum = m3 * spec.kwan;
            db.exec(QStringLiteral("insert into r_mast (grcd, code, remi_code, remi_code1, standard, kind,"
                                   " ilja, m3, kum, vatkum, hap) values"
                                   " (:g, :c, :r, :r1, :s, :k, :i, :m3, :kum, :vat, :hap)"),
                    {{":g", s.grcd}, {":c", s.code}, {":r", QString::fromUtf8(spec.code)},
                     {":r1", QString::fromUtf8(spec.code1)}, {":s", QString::fromUtf8(spec.standard)},
                     {":k", QString::fromUtf8(spec.kind)},
                     {":i", stored::date(QDate(today.year(), m, 28))}, {":m3", m3}, {":kum", kum},
                     {":vat", kum / 10}, {":hap", kum * 1.1}});
        }
        ++contract_no;
    }

    // Today's orders, and the first loads of the earliest ones.
    const char *cements[] = {"보통포틀랜드", "고로슬래그", "보통포틀랜드", "조강"};
    const char *admixtures[] = {"AE감수제", "고성능감수제", "AE제", "유동화제"};
    // Fifteen orders, seq "01" to "15".
    for (int i = 0; i < 15; ++i) {
        // Sites are picked in steps of 7 from site 3; with 60 sites no site is picked twice.
        const SiteRef &s = site_refs[(i * 7 + 3) % site_refs.size()];
        const Spec &spec = specs[(i * 5) % 15];
        const QString seq = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        // Order quantities run from 18 to 137 m3.
        const double order_m3 = 18 + (i * 23) % 120;
        // Only the first five orders have loads: 3, 2, 1, 3, 2; the rest have none yet.
        const int loads = i < 5 ? 3 - i % 3 : 0;
        double shipped = 0;
        // The 08 o'clock loads are the first trucks back from their trips.
        static const int trucks[5][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {1, 2, 0}, {4, 3, 5}};
        for (int t = 0; t < loads; ++t) {
            const int truck = trucks[i][t];
            const double qty = 6.0;
            shipped += qty;
            // Orders 0 to 2 are loaded in the 07 hour and 3 and 4 in the 08 hour; each load
            // carries 6 m3, and loads alternate between units 1 and 2.
            db.exec(QStringLiteral("insert into cholha (o_date, o_fdate, o_otime, o_scode, o_count,"
                                   " o_carnum, o_hogi, o_outorder, o_moltal, o_ccode, o_return) values"
                                   " (:d, :d, :t, :s, :c, :car, :h, :q, 0, :cc, '**')"),
                    {{":d", day},
                     {":t", QStringLiteral("%1:%2:%3").arg(7 + i / 3, 2, 10, QLatin1Char('0'))
                                .arg((t * 17 + i * 3) % 60, 2, 10, QLatin1Char('0'))
                                .arg((t * 29 + 11) % 60, 2, 10, QLatin1Char('0'))},
                     {":s", seq}, {":c", QStringLiteral("%1").arg(t + 1, 3, 10, QLatin1Char('0'))},
                     {":car", truck_codes[truck]}, {":h", QString::number(1 + t % 2)},
                     {":q", qty}, {":cc", truck_numbers[truck]}});
        }
        // Order times start at 07:00 in half-hour steps (order 3 at 08:30); shipped and remaining
        // quantities follow the loads above, the remainder never below zero; names are cut to 30,
        // 40 and 50 characters.
        db.exec(QStringLiteral("insert into r_suju (ilja, seq, grcd, v_inout, code, v_station, time_, saup,"
                               " dist, v_okno, memo, ground, remi_code, v_rule, order_m3, danga, vat,"
                               " v_outorder, v_reorder, v_ccount, v_ftime, v_ltime, v_nocarin, v_cincout,"
                               " v_state, kind, cement, gravel, japum, con, v_hon, ondo, yeom, kong)"
                               " values (:i, :seq, :g, :n, :c, :st, :t, 'AA', :dist, '도선아님', :memo,"
                               " :ground, :rc, :rule, :m3, :danga, :vat, :out, :re, :cnt, '00:00',"
                               " '00:00', '0', '00:00', 'YES', :kind, :cem, '25mm 쇄석', :jap,"
                               " '레디믹스트', :hon, 12, '0.3 이하', '4.5±1.5')"),
                {{":i", day}, {":seq", seq}, {":g", s.grcd}, {":n", s.cust_name.left(30)},
                 {":c", s.code}, {":st", s.name.left(40)},
                 {":t", QStringLiteral("%1:%2").arg(7 + i / 2, 2, 10, QLatin1Char('0')).arg(i % 2 ? 30 : 0, 2, 10, QLatin1Char('0'))},
                 {":dist", 5 + (i * 7) % 40},
                 {":memo", QStringLiteral("010-%1-%2").arg(2100 + i * 37).arg(4400 + i * 91)},
                 {":ground", s.name.left(50)}, {":rc", QString::fromUtf8(spec.code)},
                 {":rule", QString::fromUtf8(spec.standard)}, {":m3", order_m3},
                 {":danga", s.kawn_sa == QLatin1String("K") || s.kawn_sa == QLatin1String("L") ? spec.kwan : spec.sa},
                 {":vat", QStringLiteral("V")}, {":out", shipped},
                 {":re", qMax(0.0, order_m3 - shipped)}, {":cnt", loads},
                 {":kind", QString::fromUtf8(spec.kind)}, {":cem", QString::fromUtf8(cements[i % 4])},
                 {":jap", QString::fromUtf8(admixtures[i % 4])},
                 {":hon", QStringLiteral("C×%1%").arg(0.8 + (i % 3) * 0.2, 0, 'f', 1)}});
        // Orders 1, 5, 9 and 13 get a carry price of 21,000 + 500 × i.
        if (i % 4 == 1)
            db.exec(QStringLiteral("insert into cont_carry (ilja, seq, gubun, danga) values (:i, :s, :g, :d)"),
                    {{":i", day}, {":s", seq}, {":g", QStringLiteral("A")}, {":d", 21000 + i * 500}});
    }
    tx.commit();
}

// An existing file is left untouched and false returned; otherwise the result is whether the write
// succeeded.
bool write_default_settings(const QString &settings_path)
{
    if (QFileInfo::exists(settings_path))
        return false;
    PlantSettings s;
    s.comm1_port = QStringLiteral("1");
    s.comm1_speed = QStringLiteral("9600");
    s.comm2_port = QStringLiteral("2");
    s.comm2_speed = QStringLiteral("9600");
    // The mortar specification's code in fill's table.
    s.mortar_code = QStringLiteral("9001");
    s.mortar_qty = QStringLiteral("0.5");
    s.cement_text = QStringLiteral("보통포틀랜드");
    s.gravel_text = QStringLiteral("25mm 쇄석");
    s.admixture_text = QStringLiteral("AE감수제");
    s.concrete_text = QStringLiteral("레디믹스트");
    s.person_in_charge = QStringLiteral("홍길동");
    s.chloride_text = QStringLiteral("0.3 이하");
    s.air_text = QStringLiteral("4.5±1.5");
    s.remark_text = QString();
    s.top_margin = QStringLiteral("2");
    s.left_margin = QStringLiteral("1");
    // Written in PlantSettings' read order.
    return s.write(settings_path, PlantSettings::read_order());
}

}
