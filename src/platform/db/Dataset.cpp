/*
 * Keeps the rows of one query result in memory. Rows are read from the source in batches only when
 * navigation, lookups or a grid need them, and one row at a time can be edited in a separate
 * buffer. Fields are rebuilt from the source's columns at each open, and their display settings
 * carry over by name. A post either writes the row at once through the update object or, with
 * cached updates, records it in the update cache for applyUpdates and commitUpdates. Bookmarks
 * given out survive a close and reopen through the row's key or position.
 */
#include "Dataset.h"

#include "DbError.h"
#include "LargeBlocks.h"
#include "RowStore.h"
#include "UpdateCache.h"
#include "UpdateSql.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <algorithm>

namespace db {

namespace {

// Rows read per step when navigation or a grid runs past the rows read so far.
constexpr int fetchBatch = 100;
// Rows read by opening: a full-height grid's first screen. A grid that shows
// more asks for the next batch itself.
constexpr int openBatch = 40;
// Walking row by row past the rows read reads 1, 2, 4, ... rows per step, up to
// this: reading the first n rows reads n + 1, reading them all costs few steps.
constexpr int maxReadAhead = 256;

using Row = DatasetRow;

// A bookmark of an earlier opening: the key of its row, or its position when
// the dataset had no key fields.
struct RememberedRow {
    // Empty when the key fields could not all be found; the row is then found again by position.
    QStringList keyNames;
    QVariantList key;
    int position = -1;
};

// Display settings kept by case-folded field name across close and open, so that a field of the
// same name gets them back.
struct FieldSettings {
    QString displayFormat;
    QString displayLabel;
    bool readOnly = false;
};

const QVariant& nullVariant()
{
    // A static, so the reference returned when there is no current row stays valid.
    static const QVariant null;
    return null;
}

bool isNullValue(const QVariant& v)
{
    // An invalid QVariant and a typed null both count as null.
    return !v.isValid() || v.isNull();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Two nulls are equal and a null never equals a value; only two non-null values reach QVariant
    // comparison.
    const bool an = isNullValue(a);
    const bool bn = isNullValue(b);
    if (an || bn)
        return an == bn;
    return a == b;
}

bool sameValues(const QVariantList& a, const QVariant* b)
{
    // Reads the first a.size() entries of b, so b must hold at least that many.
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameValue(a[i], b[i]))
            return false;
    }
    return true;
}

bool matches(const QVariant& value, FieldType type, const QVariant& key, LocateOptions options)
{
    // A null key matches only null values. Case-insensitive, partial, text and untyped comparisons
    // use the text form. Otherwise numbers compare as doubles, so an Integer 7 matches the key
    // "7.0"; a key that does not convert falls back to text. A DateTime compares as a date only
    // when the key is a QDateTime. With partialKey, "ABCD" matches the key "AB".
    if (isNullValue(key))
        return isNullValue(value);
    if (isNullValue(value))
        return false;
    const bool asText = options.caseInsensitive || options.partialKey || type == FieldType::Text ||
                        type == FieldType::Unknown;
    if (!asText) {
        if (type == FieldType::Integer || type == FieldType::Float) {
            bool ok = false;
            const double k = key.toDouble(&ok);
            if (ok)
                return value.toDouble() == k;
        } else if (type == FieldType::DateTime && key.typeId() == QMetaType::QDateTime) {
            return value.toDateTime() == key.toDateTime();
        } else if (type == FieldType::Blob) {
            return value.toByteArray() == key.toByteArray();
        }
    }
    const Qt::CaseSensitivity cs =
        options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = variantToText(value);
    const QString wanted = key.typeId() == QMetaType::QString ? key.toString() : variantToText(key);
    if (options.partialKey)
        return text.startsWith(wanted, cs);
    return text.compare(wanted, cs) == 0;
}

quint64 nextLayout()
{
    // Grows by one at every open, so each opening gets its own layout number, and 0 remains the
    // layout before any open.
    static quint64 counter = 0;
    return ++counter;
}

} // namespace

struct Dataset::Private {
    DatasetState state = DatasetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields;
    QHash<QString, int> fieldIndex; // case-folded name -> index
    QHash<QString, FieldSettings> settings;
    quint64 layout = 0;

    RowStore store;
    DatasetRows rows;
    // Index of the current row into rows; -1 when there is none.
    int cur = -1;
    bool bof = true;
    bool eof = true;
    bool sourceOpen = false;
    // Number of rows the next read-ahead step asks for; reset to 1 at open and doubled by each
    // step.
    int readAhead = 1;
    // Not reset at open, so a bookmark of an earlier opening never equals a row id of this one,
    // and 0 stays free to mean "no row".
    Bookmark nextId = 1;

    QVariantList buffer; // the current row while editing or inserting
    bool modified = false;
    Bookmark returnTo = 0; // current row before an insert, for cancel

    QString keyFields;
    mutable QSet<Bookmark> handedOut;       // bookmarks given out in this opening
    QHash<Bookmark, RememberedRow> earlier; // of earlier openings, not looked up yet
    QHash<Bookmark, Bookmark> foundAgain;   // earlier bookmark -> its row in this opening

    bool cached = false;
    QPointer<UpdateSql> updateObject;
    // Works on the same store as the rows.
    UpdateCache cache{store};

    bool editing() const { return state == DatasetState::Edit || state == DatasetState::Insert; }

    int indexOf(Bookmark id) const
    {
        // Checks the current row first, as the usual case, then scans all rows; returns -1 when
        // the row is gone.
        if (cur >= 0 && cur < int(rows.size()) && rows[cur].id == id)
            return cur;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id == id)
                return int(i);
        }
        return -1;
    }

    QVariantList nullRow() const
    {
        QVariantList values;
        // One invalid QVariant per field.
        values.resize(qsizetype(fields.size()));
        return values;
    }

    std::span<const QVariant> span(const QVariant* values) const
    {
        // A null pointer gives an empty span instead of one as long as the field count.
        return {values, values ? fields.size() : 0};
    }

    void assign(QVariant* values, const QVariantList& from)
    {
        for (qsizetype i = 0; i < from.size(); ++i)
            values[i] = from[i];
    }

    // Gives back what the row holds in the store.
    void releaseValues(Row& row)
    {
        // old may be the same block as values, and a shared block is released only once.
        if (row.old != row.values)
            store.release(row.old);
        store.release(row.values);
        row.old = row.values = nullptr;
    }
};

Dataset::Dataset(QObject* parent) : QObject(parent), d(std::make_unique<Private>()) {}

Dataset::~Dataset() = default;

// --- open / close -------------------------------------------------------------

void Dataset::open()
{
    // Opening an open dataset does nothing, and beforeOpen does not run.
    if (isActive())
        return;
    if (beforeOpen)
        beforeOpen(*this);
    std::vector<ColumnInfo> columns;
    try {
        columns = openSource();
    } catch (...) {
        closeSource();
        throw;
    }
    d->fields.clear();
    d->fieldIndex.clear();
    for (size_t i = 0; i < columns.size(); ++i) {
        const ColumnInfo& c = columns[i];
        auto field = std::make_unique<Field>(this, int(i), c.name, c.type, c.size, c.scale);
        // Settings saved at the last close come back to the field of the same case-folded name.
        const auto saved = d->settings.constFind(c.name.toCaseFolded());
        if (saved != d->settings.constEnd()) {
            field->setDisplayFormat(saved->displayFormat);
            field->setDisplayLabel(saved->displayLabel);
            field->setReadOnly(saved->readOnly);
        }
        d->fieldIndex.insert(c.name.toCaseFolded(), int(i));
        d->fields.push_back(std::move(field));
    }
    d->layout = nextLayout();
    d->rows.clear();
    d->cache.clear();
    // The store is sized to the new field count before any row is read into it.
    d->store.reset(int(d->fields.size()));
    d->sourceOpen = true;
    d->readAhead = 1;
    d->state = DatasetState::Browse;
    try {
        fetchMore(openBatch);
    } catch (...) {
        // close() discards the new fields and rows, so a failed first read leaves the dataset
        // inactive.
        close();
        throw;
    }
    // After open, bof is always true and the first row is current; eof is true only when the
    // result has no rows.
    d->cur = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    emit rowsReset();
    emit stateChanged();
    emit scrolled();
    if (afterOpen)
        afterOpen(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    // The source is already closed when every row was read.
    if (d->sourceOpen) {
        d->sourceOpen = false;
        closeSource();
    }
    // Runs while rows and fields still exist, because it reads key values from them.
    rememberBookmarks();
    for (const auto& field : d->fields) {
        d->settings.insert(
            field->name().toCaseFolded(),
            {field->displayFormat(),
             field->displayLabel() == field->name() ? QString() : field->displayLabel(),
             field->isReadOnly()});
    }
    d->fields.clear();
    d->fieldIndex.clear();
    d->rows.clear();
    d->cache.clear();
    d->store.reset(0);
    // An edit in progress is dropped here, not posted.
    d->buffer.clear();
    d->modified = false;
    d->cur = -1;
    d->bof = d->eof = true;
    d->state = DatasetState::Inactive;
    emit rowsReset();
    emit stateChanged();
    if (afterClose)
        afterClose(*this);
}

DatasetState Dataset::state() const
{
    return d->state;
}

// --- fields -----------------------------------------------------------------------

int Dataset::fieldCount() const
{
    return int(d->fields.size());
}

Field* Dataset::field(int index) const
{
    if (index < 0 || index >= int(d->fields.size()))
        throw DbError(QStringLiteral("Field index out of range: %1").arg(index));
    return d->fields[size_t(index)].get();
}

Field* Dataset::findField(const QString& name) const
{
    const auto it = d->fieldIndex.constFind(name.toCaseFolded());
    return it == d->fieldIndex.constEnd() ? nullptr : d->fields[size_t(*it)].get();
}

Field* Dataset::fieldByName(const QString& name) const
{
    Field* f = findField(name);
    if (!f)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

QVariant Dataset::value(const QString& name) const
{
    return fieldByName(name)->value();
}

// --- navigation -------------------------------------------------------------------

bool Dataset::isEmpty() const
{
    if (!isActive())
        return true;
    // When no row has been read yet, one row is read, so an empty result is told apart from one
    // not read so far.
    if (d->rows.empty() && d->sourceOpen)
        const_cast<Dataset*>(this)->fetchMore(1);
    return d->rows.empty();
}

bool Dataset::bof() const
{
    return d->bof;
}

bool Dataset::eof() const
{
    return d->eof;
}

void Dataset::first()
{
    checkBrowseMode();
    // Reads only when no row has been read yet.
    if (d->rows.empty())
        fetchMore(fetchBatch);
    d->cur = d->rows.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->rows.empty();
    notifyScrolled();
}

void Dataset::last()
{
    checkBrowseMode();
    // Reads every remaining row. With no rows, cur becomes -1 and both bof and eof are true.
    while (fetchMore(fetchBatch) > 0) {
    }
    d->cur = int(d->rows.size()) - 1;
    d->eof = true;
    d->bof = d->rows.empty();
    notifyScrolled();
}

void Dataset::next()
{
    checkBrowseMode();
    // Moves when a row past the current one is already read; otherwise it does so only if a
    // read-ahead step brings at least one row.
    if (d->cur + 1 < int(d->rows.size()) || readAhead() > 0) {
        ++d->cur;
        d->bof = false;
        d->eof = false;
        notifyScrolled();
    } else {
        // At the last row with nothing more to read, only eof is set: the row stays current and no
        // scroll is reported.
        d->eof = true;
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    if (d->cur > 0) {
        --d->cur;
        d->bof = false;
        d->eof = false;
        notifyScrolled();
    } else {
        // At the first row only bof is set, without a move.
        d->bof = true;
    }
}

int Dataset::moveBy(int distance)
{
    // Returns the steps actually taken. For example, with 3 rows and the second current, moveBy(5)
    // moves once, sees eof on the next step and returns 1.
    int moved = 0;
    while (distance > 0) {
        next();
        if (d->eof)
            break;
        ++moved;
        --distance;
    }
    while (distance < 0) {
        prior();
        if (d->bof)
            break;
        --moved;
        ++distance;
    }
    return moved;
}

int Dataset::recNo() const
{
    // One-based; 0 when there is no current row.
    return d->cur + 1;
}

void Dataset::setRecNo(int recNo)
{
    checkBrowseMode();
    while (recNo > int(d->rows.size()) && fetchMore(fetchBatch) > 0) {
    }
    // A number out of range is ignored, after reading as many rows as exist.
    if (recNo < 1 || recNo > int(d->rows.size()))
        return;
    moveTo(recNo - 1);
}

int Dataset::recordCount()
{
    // Reads every remaining row before counting.
    while (fetchMore(fetchBatch) > 0) {
    }
    return int(d->rows.size());
}

int Dataset::fetchedCount() const
{
    return int(d->rows.size());
}

bool Dataset::canFetchMore() const
{
    // Stays true until a read finds no more rows, even when none are left.
    return d->sourceOpen;
}

void Dataset::notifyScrolled()
{
    emit scrolled();
    if (afterScroll)
        afterScroll(*this);
}

int Dataset::readAhead()
{
    // After the 40 rows read at open, walking forward reads 1 row, then 2, then 4, and so on,
    // capped at 256.
    const int fetched = fetchMore(d->readAhead);
    d->readAhead = std::min(d->readAhead * 2, maxReadAhead);
    return fetched;
}

int Dataset::fetchMore(int count)
{
    if (!d->sourceOpen || count <= 0)
        return 0;
    const int first = int(d->rows.size());
    int fetched = 0;
    try {
        while (fetched < count) {
            // The source closes as soon as it has no more rows.
            if (!fetchRow(d->store.raw())) {
                d->sourceOpen = false;
                closeSource();
                break;
            }
            // The values fetchRow wrote into the store's raw row are kept as this row's values.
            QVariant* values = d->store.keepRaw();
            try {
                d->rows.push_back(Row{values, nullptr, d->nextId++, UpdateStatus::Unmodified});
            } catch (...) {
                // If the row cannot be added, its values go back to the store.
                d->store.release(values);
                throw;
            }
            ++fetched;
        }
    } catch (...) {
        // The rows read so far stay; the source is not read again, as a second
        // attempt could start it over and bring its first rows twice.
        d->sourceOpen = false;
        closeSource();
        if (fetched > 0)
            emit rowsInserted(first, first + fetched - 1);
        throw;
    }
    // One signal covers the whole batch, from the first new index to the last.
    if (fetched > 0)
        emit rowsInserted(first, first + fetched - 1);
    return fetched;
}

Bookmark Dataset::currentId() const
{
    // 0 when there is no current row.
    if (d->cur < 0 || d->cur >= int(d->rows.size()))
        return 0;
    return d->rows[size_t(d->cur)].id;
}

Bookmark Dataset::bookmark() const
{
    const Bookmark id = currentId();
    // Only bookmarks given out this way, or found again, are remembered across a close.
    if (id != 0)
        d->handedOut.insert(id);
    return id;
}

bool Dataset::bookmarkValid(Bookmark bookmark)
{
    return findBookmark(bookmark) >= 0;
}

void Dataset::gotoBookmark(Bookmark bookmark)
{
    checkBrowseMode();
    const int row = findBookmark(bookmark);
    // A bookmark of a row that is gone, or was not found again after a reopen, throws here.
    if (row < 0)
        throw DbError(QStringLiteral("Record not found"));
    moveTo(row);
}

QString Dataset::keyFields() const
{
    return d->keyFields;
}

void Dataset::setKeyFields(const QString& fields)
{
    d->keyFields = fields;
}

// Before the rows go: what finds the rows of the bookmarks given out again
// after the next open. The key is the one in the database, before any change
// still pending.
void Dataset::rememberBookmarks()
{
    QHash<Bookmark, RememberedRow> keep;
    if (!d->handedOut.isEmpty() || !d->foundAgain.isEmpty()) {
        QStringList names;
        std::vector<int> keyIndexes;
        // keyFields is a ";"-separated list. If any name in it is not a field, no key is kept and
        // the row is remembered by position only.
        for (const QString& name : d->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const Field* field = findField(name.trimmed());
            if (!field) {
                names.clear();
                keyIndexes.clear();
                break;
            }
            names << field->name();
            keyIndexes.push_back(field->index());
        }
        QHash<Bookmark, int> rowOf;
        for (size_t i = 0; i < d->rows.size(); ++i)
            rowOf.insert(d->rows[i].id, int(i));
        // For example, with keyFields "CODIGO_EMPRESA", a bookmark at row index 3 whose value is
        // 10 is remembered as {CODIGO_EMPRESA, 10, 3}.
        const auto remember = [&](Bookmark bookmark, Bookmark id) {
            const auto at = rowOf.constFind(id);
            if (at == rowOf.constEnd())
                return;
            const Row& row = d->rows[size_t(*at)];
            RememberedRow remembered;
            remembered.position = *at;
            remembered.keyNames = names;
            // old, when present, holds the values before a change that is still pending.
            const QVariant* values = row.old ? row.old : row.values;
            for (int index : keyIndexes)
                remembered.key << values[index];
            keep.insert(bookmark, remembered);
        };
        for (Bookmark id : std::as_const(d->handedOut))
            remember(id, id);
        for (auto it = d->foundAgain.constBegin(); it != d->foundAgain.constEnd(); ++it)
            remember(it.key(), it.value());
    }
    // Earlier bookmarks not looked up in this opening stay remembered for the next one.
    for (auto it = d->earlier.constBegin(); it != d->earlier.constEnd(); ++it) {
        if (!keep.contains(it.key()))
            keep.insert(it.key(), it.value());
    }
    d->earlier = std::move(keep);
    d->handedOut.clear();
    d->foundAgain.clear();
}

int Dataset::findBookmark(Bookmark bookmark)
{
    if (bookmark == 0 || !isActive())
        return -1;
    // Looks in this order: rows of this opening, earlier bookmarks already found again, then
    // earlier bookmarks not yet looked up.
    const int here = d->indexOf(bookmark);
    if (here >= 0)
        return here;
    const auto found = d->foundAgain.constFind(bookmark);
    if (found != d->foundAgain.constEnd())
        return d->indexOf(*found);
    const auto it = d->earlier.constFind(bookmark);
    if (it == d->earlier.constEnd())
        return -1;
    const RememberedRow remembered = *it;
    // Looked up once: found, it follows its row; not found, it stays invalid.
    d->earlier.erase(it);
    int row = -1;
    if (remembered.keyNames.isEmpty()) {
        // Reads rows until the remembered position exists or the source ends.
        while (remembered.position >= int(d->rows.size()) && fetchMore(fetchBatch) > 0) {
        }
        if (remembered.position < int(d->rows.size()))
            row = remembered.position;
    } else {
        std::vector<int> keyIndexes;
        for (const QString& name : remembered.keyNames) {
            const Field* field = findField(name);
            if (!field)
                return -1;
            keyIndexes.push_back(field->index());
        }
        // Scans from the first row and reads further batches as needed, comparing the key against
        // the database values of each row.
        for (int i = 0; row < 0; ++i) {
            if (i >= int(d->rows.size()) && fetchMore(fetchBatch) == 0)
                break;
            const Row& candidate = d->rows[size_t(i)];
            const QVariant* values = candidate.old ? candidate.old : candidate.values;
            bool same = true;
            for (size_t k = 0; k < keyIndexes.size() && same; ++k)
                same = sameValue(values[keyIndexes[k]], remembered.key[qsizetype(k)]);
            if (same)
                row = i;
        }
    }
    if (row >= 0)
        d->foundAgain.insert(bookmark, d->rows[size_t(row)].id);
    return row;
}

bool Dataset::locate(const QString& keyFields, const QVariantList& values, LocateOptions options)
{
    checkBrowseMode();
    std::vector<Field*> keys;
    // Unknown key names throw from fieldByName.
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        keys.push_back(fieldByName(name.trimmed()));
    if (keys.empty() || qsizetype(keys.size()) != values.size())
        throw DbError(QStringLiteral("Locate needs one value per key field"));
    // Scans from the first row, reading more as needed. When nothing matches, every row has been
    // read and the current row is unchanged.
    for (int row = 0;; ++row) {
        if (row >= int(d->rows.size()) && fetchMore(fetchBatch) == 0)
            return false;
        const QVariant* rowValues = d->rows[size_t(row)].values;
        bool all = true;
        for (size_t k = 0; k < keys.size() && all; ++k) {
            all = matches(rowValues[keys[k]->index()], keys[k]->type(), values[qsizetype(k)],
                          options);
        }
        if (all) {
            moveTo(row);
            return true;
        }
    }
}

QVariant Dataset::valueAt(int row, int fieldIndex) const
{
    if (row < 0 || row >= int(d->rows.size()) || fieldIndex < 0 ||
        fieldIndex >= int(d->fields.size()))
        return QVariant();
    // The current row shows its edit buffer while it is being edited.
    if (row == d->cur && d->editing())
        return d->buffer.at(fieldIndex);
    return d->rows[size_t(row)].values[fieldIndex];
}

void Dataset::moveToRow(int row)
{
    if (row < 0 || row >= int(d->rows.size()) || row == d->cur)
        return;
    // The id is taken before checkBrowseMode, because posting or cancelling an insert can remove a
    // row and shift the indexes. The row is then found again by that id.
    const Bookmark target = d->rows[size_t(row)].id;
    checkBrowseMode();
    const int now = d->indexOf(target);
    if (now >= 0)
        moveTo(now);
}

int Dataset::currentRow() const
{
    return d->cur;
}

void Dataset::moveTo(int row)
{
    // Does no range check; callers pass an index that exists.
    d->cur = row;
    d->bof = false;
    d->eof = false;
    notifyScrolled();
}

// Leaving a row while editing keeps a changed row and drops an untouched one.
void Dataset::checkBrowseMode()
{
    // Throws on a closed dataset.
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (!d->editing())
        return;
    if (d->modified)
        post();
    else
        cancel();
}

// --- editing ------------------------------------------------------------------------

void Dataset::insert()
{
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    // The new row goes before the current row, or at index 0 when there is none.
    insertRowAt(d->cur < 0 ? 0 : d->cur);
}

void Dataset::append()
{
    checkBrowseMode();
    if (beforeInsert)
        beforeInsert(*this);
    // Reads every row first, so the new row really is the last.
    while (fetchMore(fetchBatch) > 0) {
    }
    insertRowAt(int(d->rows.size()));
}

void Dataset::insertRowAt(int row)
{
    // Remembered so that cancel can return to the row that was current.
    d->returnTo = currentId();
    d->rows.insert(d->rows.begin() + row,
                   Row{d->store.allocate(), nullptr, d->nextId++, UpdateStatus::Unmodified});
    d->cur = row;
    d->bof = d->eof = false;
    d->buffer = d->nullRow();
    d->modified = false;
    d->state = DatasetState::Insert;
    emit rowsInserted(row, row);
    emit stateChanged();
    emit scrolled();
    if (!afterInsert)
        return;
    try {
        afterInsert(*this);
    } catch (...) {
        // A new row whose defaults could not all be given (its key from a
        // sequence) is no row: left in place it would be posted without them.
        if (d->state == DatasetState::Insert)
            cancel();
        throw;
    }
}

void Dataset::edit()
{
    if (d->editing())
        return;
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // Editing an empty dataset starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    if (beforeEdit)
        beforeEdit(*this);
    const QVariant* values = d->rows[size_t(d->cur)].values;
    // The buffer copies the row; the row itself stays unchanged until post.
    d->buffer = QVariantList(values, values + d->fields.size());
    d->modified = false;
    d->state = DatasetState::Edit;
    emit stateChanged();
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::post()
{
    if (!d->editing())
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    // A throw from beforePost leaves the dataset in Edit or Insert with its buffer intact, since
    // nothing has been written yet.
    if (beforePost)
        beforePost(*this);
    Row& row = d->rows[size_t(d->cur)];
    const std::span<const QVariant> buffer(d->buffer.constData(), size_t(d->buffer.size()));
    if (d->state == DatasetState::Edit) {
        // Compares values rather than the modified flag, so a field set to its old value writes
        // nothing.
        if (sameValues(d->buffer, row.values)) {
            // Nothing changed: the row stays as it is.
        } else if (d->cached) {
            // The cache is told before the values are overwritten, so it still sees the row as it
            // was.
            d->cache.modified(row);
            d->assign(row.values, d->buffer);
        } else {
            // The update object gets the new values and the row's current ones. If it throws, the
            // row and the edit state are left as they were.
            if (d->updateObject)
                d->updateObject->applyRow(*this, UpdateKind::Modify, buffer, d->span(row.values));
            d->assign(row.values, d->buffer);
        }
    } else if (d->cached) {
        // The values are filled in before the cache records the row.
        d->assign(row.values, d->buffer);
        d->cache.inserted(row);
    } else {
        if (d->updateObject)
            d->updateObject->applyRow(*this, UpdateKind::Insert, buffer, {});
        d->assign(row.values, d->buffer);
    }
    d->buffer.clear();
    d->modified = false;
    d->state = DatasetState::Browse;
    emit stateChanged();
    emit recordChanged();
    if (afterPost)
        afterPost(*this);
}

void Dataset::cancel()
{
    if (!d->editing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    const bool inserting = d->state == DatasetState::Insert;
    d->buffer.clear();
    d->modified = false;
    d->state = DatasetState::Browse;
    if (inserting) {
        removeRowAt(d->cur);
        // Goes back to the row that was current before the insert, if it still exists; otherwise
        // removeRowAt's clamping decides the current row.
        const int back = d->returnTo ? d->indexOf(d->returnTo) : -1;
        if (back >= 0)
            d->cur = back;
        d->bof = d->eof = d->rows.empty();
    }
    emit stateChanged();
    if (inserting)
        emit scrolled();
    emit recordChanged();
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove()
{
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // Deleting a row that is still being inserted is just a cancel.
    if (d->state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (d->state == DatasetState::Edit)
        cancel();
    if (isEmpty())
        throw DbError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (beforeDelete)
        beforeDelete(*this);
    Row& row = d->rows[size_t(d->cur)];
    if (d->cached) {
        // The row goes back after the row before it that stays on cancel.
        Bookmark after = 0;
        for (int i = d->cur - 1; i >= 0; --i) {
            if (d->rows[size_t(i)].status != UpdateStatus::Inserted) {
                after = d->rows[size_t(i)].id;
                break;
            }
        }
        d->cache.deleted(row, after);
    } else if (d->updateObject) {
        // The update object gets the row's values as both the new and the old values.
        d->updateObject->applyRow(*this, UpdateKind::Delete, d->span(row.values),
                                  d->span(row.values));
    }
    removeRowAt(d->cur);
    if (d->cur >= int(d->rows.size()) && d->sourceOpen) {
        fetchMore(fetchBatch);
        d->cur = std::min(d->cur, int(d->rows.size()) - 1);
    }
    d->bof = d->eof = d->rows.empty();
    if (afterDelete)
        afterDelete(*this);
    notifyScrolled();
}

void Dataset::removeRowAt(int row)
{
    d->releaseValues(d->rows[size_t(row)]);
    d->rows.erase(d->rows.begin() + row);
    // Removing the last row makes the row before it current; removing the only row leaves cur at
    // -1.
    if (d->cur >= int(d->rows.size()))
        d->cur = int(d->rows.size()) - 1;
    emit rowsRemoved(row, row);
}

bool Dataset::isModified() const
{
    return d->modified;
}

// --- cached updates ---------------------------------------------------------------

bool Dataset::cachedUpdates() const
{
    return d->cached;
}

void Dataset::setCachedUpdates(bool on)
{
    if (on == d->cached)
        return;
    // Turning caching off while open drops any pending changes.
    if (!on && isActive())
        cancelUpdates();
    d->cached = on;
}

UpdateSql* Dataset::updateObject() const
{
    return d->updateObject;
}

void Dataset::setUpdateObject(UpdateSql* updateObject)
{
    d->updateObject = updateObject;
}

bool Dataset::updatesPending() const
{
    return !d->cache.empty();
}

UpdateStatus Dataset::updateStatus() const
{
    // A row being inserted reports Inserted even before it is posted.
    if (d->state == DatasetState::Insert)
        return UpdateStatus::Inserted;
    if (d->cur < 0)
        return UpdateStatus::Unmodified;
    return d->rows[size_t(d->cur)].status;
}

void Dataset::applyUpdates()
{
    checkBrowseMode();
    if (d->cache.empty())
        return;
    // An edit is posted first; an empty cache returns without needing an update object.
    if (!d->updateObject)
        throw DbError(QStringLiteral("Cannot apply cached updates without an update object"));
    UpdateSql& update = *d->updateObject;
    // Each pending change is applied through the update object. The cache is not cleared here:
    // that is left to commitUpdates, or to cancelUpdates to undo.
    d->cache.forEach(d->rows, [&](UpdateKind kind, const QVariant* values, const QVariant* old) {
        update.applyRow(*this, kind, d->span(values), d->span(old));
    });
}

void Dataset::commitUpdates()
{
    d->cache.commit(d->rows);
}

void Dataset::cancelUpdates()
{
    if (d->editing())
        cancel();
    if (d->cache.empty())
        return;
    // The current row is kept by id when it survives the undo; otherwise the same index is kept,
    // clamped to the rows that remain.
    const Bookmark current = currentId();
    const int currentIndex = d->cur;
    d->cache.cancel(d->rows);
    const int back = current ? d->indexOf(current) : -1;
    if (back >= 0)
        d->cur = back;
    else
        d->cur = d->rows.empty() ? -1 : std::clamp(currentIndex, 0, int(d->rows.size()) - 1);
    d->bof = d->eof = d->rows.empty();
    emit rowsReset();
    emit scrolled();
    emit recordChanged();
    if (afterScroll)
        afterScroll(*this);
}

// --- field access ---------------------------------------------------------------------

const QVariant& Dataset::currentValue(int fieldIndex) const
{
    // Returns a reference into the edit buffer or the row, so it is valid only until the next
    // change.
    if (d->editing())
        return d->buffer.at(fieldIndex);
    if (d->cur < 0)
        return nullVariant();
    return d->rows[size_t(d->cur)].values[fieldIndex];
}

QVariant Dataset::currentOldValue(int fieldIndex) const
{
    const std::span<const QVariant> old = currentOldValues();
    return size_t(fieldIndex) < old.size() ? old[size_t(fieldIndex)] : nullVariant();
}

void Dataset::setCurrentValue(int fieldIndex, const QVariant& value)
{
    if (!d->editing())
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    d->buffer[fieldIndex] = value;
    // Set even when the value equals the old one; post later finds nothing changed and writes
    // nothing.
    d->modified = true;
    Field* f = d->fields[size_t(fieldIndex)].get();
    emit fieldChanged(f);
    if (onFieldChange)
        onFieldChange(*f);
}

bool Dataset::currentBlobModified(int fieldIndex) const
{
    if (d->cur < 0)
        return false;
    // For a row being inserted there are no old values, so any non-null value counts as modified.
    return !sameValue(currentValue(fieldIndex), currentOldValue(fieldIndex));
}

quint64 Dataset::fieldLayout() const
{
    return d->layout;
}

std::span<const QVariant> Dataset::currentOldValues() const
{
    // While a row is edited, its stored values are still the ones from before the edit, because
    // changes go to the buffer.
    if (d->state == DatasetState::Insert || d->cur < 0)
        return {};
    const Row& row = d->rows[size_t(d->cur)];
    if (row.status == UpdateStatus::Inserted)
        return {};
    return d->span(row.old ? row.old : row.values);
}

} // namespace db
