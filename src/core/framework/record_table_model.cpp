/*
 * Serves rows copied out as QSqlRecords to Qt views through the table model interface, with each
 * Column picking its field by name. Rows arrive whole (load, set_rows) or in pages: load_in_pages
 * keeps a RowSource in pending_, read_page pulls up to page_rows_ rows from it, and the view's
 * canFetchMore/fetchMore calls append further pages until the source ends or throws. Footer texts
 * and the current-row marker are served as header data, and cell backgrounds come from a callback
 * consulted in data().
 */
#include "core/framework/record_table_model.h"

#include <QFont>
#include <QSqlField>
#include <QSqlError>
#include <QSqlQuery>
#include "core/framework/database.h"
#include <algorithm>
#include <limits>

QString display_text(const QVariant &value, const QString &format)
{
    // A null value shows as empty text whatever the format.
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return format_number(value.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Integers show as their plain text unless the column has a format; then they are
        // formatted as a double.
        return format.isEmpty() ? value.toString() : format_number(value.toDouble(), format);
    default:
        if (!format.isEmpty()) {
            // Numeric columns that a driver hands over as text (PostgreSQL's
            // numeric, SQLite sums) still take the column's format.
            bool ok = false;
            // For example "12.50" with "#,##0.00" parses to 12.5 and is formatted; text that does
            // not parse as a number is shown as it is.
            const double d = value.toString().toDouble(&ok);
            if (ok)
                return format_number(d, format);
        }
        return value.toString();
    }
}

RecordTableModel::RecordTableModel(QList<Column> columns, QObject *parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

RecordTableModel::~RecordTableModel() = default;

QList<QSqlRecord> all_records(QSqlQuery &query)
{
    QList<QSqlRecord> rows;
    // Reads from the statement's current position to its end.
    while (query.next())
        rows << query.record();
    return rows;
}

void RecordTableModel::load(QSqlQuery &query)
{
    set_rows(all_records(query));
}

void RecordTableModel::load_in_pages(QSqlQuery query, int page_rows)
{
    // Held by a shared pointer, so every copy of the std::function shares the one statement and
    // cursor, and the statement lives as long as the source.
    auto q = std::make_shared<QSqlQuery>(std::move(query));
    load_in_pages(
        [q](QSqlRecord &row) {
            // next() returns false both at the end and on an error; the error is thrown so
            // read_page reports it through fetch_failed.
            if (!q->next()) {
                if (q->lastError().isValid())
                    throw DbError(describe_error(q->lastError()));
                return false;
            }
            row = q->record();
            return true;
        },
        page_rows);
}

void RecordTableModel::load_in_pages(RowSource next_row, int page_rows)
{
    failed_ = false;
    // At least one row per page, so a page size of 0 or below still makes progress.
    page_rows_ = std::max(1, page_rows);
    pending_ = std::move(next_row);
    QString failure;
    QList<QSqlRecord> first = read_page(&failure);
    // set_rows clears pending_ and failed_, so both are set aside before the reset and restored
    // after it; without this the rest of the rows would be dropped.
    RowSource rest = std::move(pending_);
    const bool failed = failed_;
    set_rows(std::move(first));
    pending_ = std::move(rest);
    failed_ = failed;
    // Emitted after the reset, so listeners already see the rows that were read.
    if (!failure.isEmpty())
        Q_EMIT fetch_failed(failure);
}

QList<QSqlRecord> RecordTableModel::read_page(QString *failure)
{
    QList<QSqlRecord> page;
    try {
        QSqlRecord row;
        // A short page means the source ran out. With 200 rows per page and 150 left, 150 are read
        // and pending_ is cleared; with exactly 200 left, pending_ stays and the next fetchMore
        // reads none and then clears it.
        while (page.size() < page_rows_ && pending_(row))
            page << row;
        if (page.size() < page_rows_)
            pending_ = {};  // the end: its statements are released
    } catch (const DbError &e) {
        pending_ = {};
        failed_ = true;
        *failure = e.message();
    } catch (const std::exception &e) {
        pending_ = {};
        failed_ = true;
        *failure = QString::fromUtf8(e.what());
    }
    return page;
}

bool RecordTableModel::canFetchMore(const QModelIndex &parent) const
{
    // A flat table: only the root can fetch, and only while a source is pending.
    return !parent.isValid() && pending_;
}

void RecordTableModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !pending_)
        return;
    QString failure;
    const QList<QSqlRecord> page = read_page(&failure);
    if (!page.isEmpty()) {
        // Rows are appended after the existing ones; an empty page inserts nothing, since
        // beginInsertRows needs last >= first.
        beginInsertRows(QModelIndex(), rows_.size(), rows_.size() + page.size() - 1);
        rows_ += page;
        endInsertRows();
    }
    if (!failure.isEmpty())
        Q_EMIT fetch_failed(failure);
}

bool RecordTableModel::fetch_all()
{
    const int page = page_rows_;
    // With the largest page size, one fetchMore reads until the end or a failure; the page size is
    // restored afterwards.
    page_rows_ = std::numeric_limits<int>::max();
    fetchMore(QModelIndex());
    page_rows_ = page;
    return !failed_;
}

void RecordTableModel::set_rows(QList<QSqlRecord> rows)
{
    pending_ = {};
    failed_ = false;
    beginResetModel();
    rows_ = std::move(rows);
    // The cursor goes to the first row, or -1 when there are none.
    current_ = rows_.isEmpty() ? -1 : 0;
    endResetModel();
}

void RecordTableModel::set_columns(QList<Column> columns)
{
    beginResetModel();
    columns_ = std::move(columns);
    // Footer texts are kept by column position, so new columns start without any.
    footer_.clear();
    endResetModel();
}

void RecordTableModel::clear()
{
    set_rows({});
}

QVariant RecordTableModel::value(int row, const QString &field) const
{
    if (row < 0 || row >= rows_.size())
        return {};
    return rows_[row].value(field);
}

double RecordTableModel::sum(const QString &field) const
{
    double total = 0;
    for (const QSqlRecord &r : rows_)
        total += r.value(field).toDouble();
    return total;
}

void RecordTableModel::set_footer(const QString &field, const QString &text)
{
    for (int i = 0; i < columns_.size(); ++i) {
        // Fields match case-insensitively, and every matching column gets the text; footer_ is
        // padded with empty texts up to that position. With no match nothing changes.
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        while (footer_.size() <= i)
            footer_ << QString();
        footer_[i] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, i, i);
    }
}

void RecordTableModel::clear_footer()
{
    footer_.clear();
    if (!columns_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columns_.size() - 1);
}

void RecordTableModel::set_current_row(int row)
{
    // Only the old and new rows' headers are refreshed; a row outside rows_ is still stored but
    // not signalled.
    if (row == current_)
        return;
    const int old = current_;
    current_ = row;
    if (old >= 0 && old < rows_.size())
        Q_EMIT headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < rows_.size())
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_.size();
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_.size();
}

QSqlRecord make_record(const QList<std::pair<QString, QVariant>> &fields)
{
    QSqlRecord r;
    for (const auto &[name, value] : fields) {
        // The field's type comes from the value itself; each field is appended in the given order.
        QSqlField f(name, value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond rows_ give no data.
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const Column &c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip repeats the display text, so a cut-off cell can be read whole.
    case Qt::ToolTipRole:  // the whole text where the column cuts it
        return display_text(rows_[index.row()].value(c.field), c.format);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::BackgroundRole:
        // With no callback, or an invalid colour from it, the view's default background is used.
        if (background_) {
            const QColor colour = background_(index.row(), c.field);
            if (colour.isValid())
                return colour;
        }
        return {};
    default:
        return {};
    }
}

void RecordTableModel::set_cell_background(CellBackground background)
{
    background_ = std::move(background);
    backgrounds_changed();
}

void RecordTableModel::backgrounds_changed()
{
    // The whole table's background role is refreshed at once; nothing is sent when there are no
    // rows or no columns.
    if (!rows_.isEmpty() && !columns_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, int(columns_.size()) - 1), {Qt::BackgroundRole});
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == current_ ? QStringLiteral("▶") : QString();
        return {};
    }
    if (section < 0 || section >= columns_.size())
        return {};
    const Column &c = columns_[section];
    switch (role) {
    case FooterRole:
        return footer_.value(section);
    case Qt::DisplayRole:
        return c.title;
    case Qt::ForegroundRole:
        return c.title_color.isValid() ? QVariant(c.title_color) : QVariant();
    case Qt::FontRole:
        if (c.title_bold) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Titles are always centred, whatever the column's cell alignment.
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}
