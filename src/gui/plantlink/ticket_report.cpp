/*
 * Prints a delivery ticket from the data module's ticket_data, then records it in the ticket
 * register and keeps a PDF copy with a JSON data file beside it. print_ticket checks the
 * operator's right and parses the two margin settings before calling print. print renders the
 * document, prints it, empties ticket_data and only then writes the register. The overload taking
 * a Prompter swaps prompter_ and register_off_thread_ for a single call, so that the register is
 * written by a DbWorker and the copy is kept in that worker's answer callback. When registering
 * fails, the copy is still kept, with JSON built without the enrol data.
 */
#include "gui/plantlink/ticket_report.h"
#include <utility>
#include "core/data/data_module.h"
#include "core/data/change_log.h"
#include "core/data/session.h"
#include "core/data/ticket_register.h"
#include "core/plantlink/ticket_json.h"
#include "core/framework/database.h"
#include "core/framework/db_worker.h"
#include "core/framework/clock.h"
#include "core/framework/guarded.h"
#include "core/framework/prompter.h"
#include "core/framework/report_pdf.h"
#include "gui/framework/report_output.h"
#include "core/framework/stored_text.h"

#include <QApplication>
#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <memory>
#include <optional>

namespace {
// A margin setting in millimetres; nothing when empty or not a number.
std::optional<double> margin_mm(const QString &text)
{
    bool ok = false;
    const double mm = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(mm))
        return std::nullopt;
    return mm;
}

QString margin_error(const char *caption, const QString &value)
{
    // The caption fills both %1 places and the setting's current text fills %2, so the operator
    // sees which setting is wrong and what it holds.
    return QStringLiteral("송장 %1 설정 \"%2\"은(는) 숫자가 아닙니다. "
                          "환경 설정에서 %1을 mm 단위 숫자로 입력하십시오. (송장 인쇄 안 됨)")
        .arg(QString::fromUtf8(caption), value);
}

QWidget *box_parent()
{
    // Message boxes are parented to whichever window is active when they are shown, which may be
    // none.
    return QApplication::activeWindow();
}
}

// Both prompters start as the given one; default_prompter_ never changes, so callbacks that run
// after print_ticket(messages) has restored prompter_ still have a fixed target.
TF_QR_SONGJANG::TF_QR_SONGJANG(TF_DBMDL &dbm, Prompter &prompter, const Clock &clock,
                               const ReportOutput &output, QString copy_folder, safe_output::Readers copy_readers,
                               QObject *parent)
    : QObject(parent), dbm_(dbm), prompter_(&prompter), default_prompter_(&prompter), clock_(clock), output_(output),
      copy_folder_(std::move(copy_folder)), copy_readers_(copy_readers)
{
    setObjectName(QStringLiteral("F_QR_SONGJANG"));
}

bool TF_QR_SONGJANG::print_ticket()
{
    // Nothing printed for an operator who may not print this ticket.
    if (!guarded(*prompter_, box_parent(), [this] {
            // The required right comes from the path the ticket data came from; a refusal is
            // thrown, guarded shows it, and nothing is printed.
            session::require(dbm_.db(), ticket_register::right_of_path(dbm_.ticket_data.origin.path));
        }))
        return false;
    const PlantSettings &s = dbm_.settings;
    const std::optional<double> top = margin_mm(s.top_margin);
    // The top margin is checked before the left; the first bad one is reported, and neither is
    // stored, so the previous margins stay in force.
    if (!top) {
        prompter_->error(box_parent(), margin_error("윗여백", s.top_margin));
        return false;
    }
    const std::optional<double> left = margin_mm(s.left_margin);
    if (!left) {
        prompter_->error(box_parent(), margin_error("왼쪽여백", s.left_margin));
        return false;
    }
    // Both margins are stored only after both parse, so print() and the accessors never see a
    // mixed pair.
    top_margin_ = *top;
    left_margin_ = *left;
    return print();
}

bool TF_QR_SONGJANG::print_ticket(Prompter &messages)
{
    // Both members are restored after the call, so later plain print_ticket() calls use the
    // default prompter and write the register synchronously.
    Prompter *own = std::exchange(prompter_, &messages);
    const bool off_thread = std::exchange(register_off_thread_, true);
    const bool printed = print_ticket();
    prompter_ = own;
    register_off_thread_ = off_thread;
    return printed;
}

QString TF_QR_SONGJANG::not_registered_away_text()
{
    return QStringLiteral("송장은 인쇄했으나 데이터베이스가 응답하지 않아 송장 발행 대장에 기록하지 못했습니다.");
}

// What a printed ticket leaves: the register's entry and the copy.
struct TF_QR_SONGJANG::Printed {
    TicketData ticket;
    report::Document doc;
    QString output;
    QDateTime at;
    ChangeAuthor author;
};

namespace {
// Not a statement to wait out while the server is away: the ticket is
// printed, the register says nothing of it.  Throws ActionError.
QJsonObject register_printed(const Database &db, const TicketData &ticket, const QString &output,
                             const QDateTime &at, const ChangeAuthor &author)
{
    // The check runs before any statement, so no time is spent waiting on a server already known
    // to be away; the caller reports this and keeps an unregistered copy.
    if (Database::seems_away())
        throw ActionError(TF_QR_SONGJANG::not_registered_away_text());
    QJsonObject json;
    try {
        ticket_register::record(db, author, ticket, output, at,
                                [&db](const TicketData &t, const ticket_register::PrintFacts &f) {
                                    return ticket_json::make(t, f, read_enrol(db));
                                },
                                &json);
    } catch (const DbError &e) {
        // Wrapped as an ActionError so the operator is told that the ticket itself was printed.
        throw ActionError(QStringLiteral("송장은 인쇄했으나 송장 발행 대장에 기록하지 못했습니다. ") + e.message());
    }
    return json;
}
}

bool TF_QR_SONGJANG::print()
{
    // Shared because the worker's callbacks run after this call returns and must all see the same
    // Printed.
    auto p = std::make_shared<Printed>();
    p->ticket = dbm_.ticket_data;
    p->doc = ticket_document(p->ticket, top_margin_, left_margin_);
    // If printing fails, guarded reports it and returns false before ticket_data is cleared, so
    // the caller can print the same ticket again.
    if (!guarded(*prompter_, box_parent(), [&] { p->output = output_.print(p->doc); }))
        return false;
    // Cleared as soon as the print succeeds and before registering, so a register failure cannot
    // lead to the ticket being printed twice.
    dbm_.ticket_data.clear();

    // Registered once it printed: a print that failed is not a ticket.
    p->at = clock_.now();
    // The time and the author are taken on this thread before any of the work is handed to the
    // worker.
    p->author = change_log::author(dbm_.db());
    if (register_off_thread_) {
        // The console's print: the register is written by a thread of its
        // own, and the copy kept when it answers.  A failure then is said
        // through the program's boxes, the report that printed it long handled.
        if (!register_worker_)
            register_worker_ = new DbWorker(dbm_.db(), QStringLiteral("ticket-register"), this);
        register_worker_->ask<QJsonObject>(
            this, QString(),
            [p](const Database &db) { return register_printed(db, p->ticket, p->output, p->at, p->author); },
            [this, p](const QJsonObject &json) { keep_copy(*p, json, *default_prompter_); },
            [this, p](const DbError &e) {
                // On a database error the message goes to the default prompter, and the copy is
                // still kept, with unregistered JSON.
                default_prompter_->error(box_parent(), e.message());
                keep_copy(*p, unregistered_json(*p), *default_prompter_);
            });
        // Returns without waiting for the register; the print already counts as done.
        return true;
    }
    QJsonObject json;
    // A synchronous register failure is shown, and the copy then falls back to the unregistered
    // JSON.
    if (!guarded(*prompter_, box_parent(),
                 [&] { json = register_printed(dbm_.db(), p->ticket, p->output, p->at, p->author); }))
        json = unregistered_json(*p);
    keep_copy(*p, json, *prompter_);
    return true;
}

QJsonObject TF_QR_SONGJANG::unregistered_json(const Printed &p)
{
    // The print facts are built locally from the print time, author and output, and an empty
    // EnrolRow stands in because the database was not read.
    return ticket_json::make(p.ticket, {p.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), p.author, false, p.output},
                             EnrolRow());
}

void TF_QR_SONGJANG::keep_copy(const Printed &p, const QJsonObject &json, Prompter &messages)
{
    // With no copy folder set, nothing is written; the register entry is unaffected.
    if (copy_folder_.isEmpty())
        return;
    // A failure here is reported through `messages`, but the caller's result stays true, because
    // the ticket has already printed.
    guarded(messages, box_parent(), [&] {
        try {
            const QString pdf = copy_path(copy_folder_, p.ticket, p.at);
            report::write_pdf(p.doc, pdf, copy_readers_);
            // The data file is written after the PDF, so a failed PDF write leaves no data file
            // behind.
            ticket_json::write(json, ticket_json::path_beside(pdf), copy_readers_);
        } catch (const ActionError &e) {
            throw ActionError(QStringLiteral("송장은 인쇄했으나 사본을 남기지 못했습니다. ") + e.message());
        }
    });
}

QString TF_QR_SONGJANG::copy_path(const QString &folder, const TicketData &ticket, const QDateTime &printed)
{
    const QDate ticket_date = stored::parse_date(ticket.year + QLatin1Char('-') + ticket.month
                                                 + QLatin1Char('-') + ticket.day);
    // An invalid year-month-day from the ticket falls back to the print date.
    const QString date = stored::date(ticket_date.isValid() ? ticket_date : printed.date());

    QString order = ticket.order_no;
    // Non-alphanumeric characters are stripped: "A-12/3" becomes "A123", and anything left empty
    // becomes "00".
    order.remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]")));
    if (order.isEmpty())
        order = QStringLiteral("00");

    bool numeric = false;
    const int trip_no = ticket.trip_no.trimmed().toInt(&numeric);
    // Zero-padded to at least three digits: "7" gives "007", while "abc", "0" or "-2" give "000",
    // and 1234 stays "1234".
    const QString trip = QStringLiteral("%1").arg(numeric && trip_no > 0 ? trip_no : 0, 3, 10, QLatin1Char('0'));

    const QString base = QStringLiteral("%1_%2_%3_%4")
                             .arg(date, order, trip, printed.time().toString(QStringLiteral("HH-mm-ss")));
    // The copy goes into a subfolder named by the date; the base name and that subfolder are
    // passed to report::unused_pdf_path.
    return report::unused_pdf_path(QDir(folder).filePath(date), base);
}
