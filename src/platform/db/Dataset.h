#pragma once

#include "DatasetRow.h"
#include "Field.h"
#include "HandlerList.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace db {

class UpdateSql;

enum class DatasetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

// The row set that windows and controls work on. Rows are read lazily from the
// row source of a derived class (Query) in batches, only as far as needed.
//
// With cached updates on, posted and deleted rows stay in a cache until
// applyUpdates() runs the update object's statements for each of them;
// commitUpdates() empties the cache, cancelUpdates() restores the rows as read.
// With cached updates off, post() and remove() write at once through the update
// object.
class Dataset : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(Dataset&)>;
    using FieldHandler = std::function<void(Field&)>;

    explicit Dataset(QObject* parent = nullptr);
    ~Dataset() override;

    // --- open / close --------------------------------------------------------
    void open();
    void close();
    bool isActive() const { return state() != DatasetState::Inactive; }
    // The current row is being edited or inserted.
    bool isEditing() const
    {
        return state() == DatasetState::Edit || state() == DatasetState::Insert;
    }
    DatasetState state() const;

    // --- fields --------------------------------------------------------------
    int fieldCount() const;
    Field* field(int index) const;
    // Case-insensitive. findField gives nullptr, fieldByName throws DbError
    // ("Field 'X' not found").
    Field* findField(const QString& name) const;
    Field* fieldByName(const QString& name) const;
    // Shortcut for fieldByName(name)->value().
    QVariant value(const QString& name) const;

    // --- navigation ----------------------------------------------------------
    bool isEmpty() const; // reads at most one row
    bool bof() const;
    bool eof() const;
    void first();
    void last(); // reads every row
    void next();
    void prior();
    int moveBy(int distance);
    int recNo() const;        // 1-based; 0 when there is no current row
    void setRecNo(int recNo); // 1-based
    // Reads every remaining row to count them.
    int recordCount();
    // Rows read so far (what a lazy grid shows); deleted rows not counted.
    int fetchedCount() const;
    bool canFetchMore() const;
    // Reads up to count more rows; returns how many came.
    int fetchMore(int count);

    // A bookmark stays valid while its row exists, also across a close and
    // reopen of the dataset: it then names the row with the same key (see
    // setKeyFields) or, when the dataset has no key fields, the row at the same
    // position. Finding such a row reads ahead only as far as it is.
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark);
    void gotoBookmark(Bookmark bookmark); // throws DbError when the row is gone

    // The fields that identify a row, separated by ';' ("ID_PARAMETRO_BALANCA").
    QString keyFields() const;
    void setKeyFields(const QString& fields);

    // keyFields separated by ';'. Moves to the first matching row.
    bool locate(const QString& keyFields, const QVariantList& values, LocateOptions options = {});

    // Value of a field in row `row` (0-based among fetched rows) without moving.
    QVariant valueAt(int row, int fieldIndex) const;
    // Moves the current row to `row` (0-based), for grids.
    void moveToRow(int row);
    int currentRow() const; // 0-based, -1 when none

    // --- editing -------------------------------------------------------------
    void insert(); // new row before the current one
    void append(); // new row at the end
    void edit();
    void post(); // runs before-post; a throw leaves the state unchanged
    void cancel();
    void remove();           // delete the current row
    bool isModified() const; // a field was set since edit/insert

    // --- cached updates ------------------------------------------------------
    bool cachedUpdates() const;
    void setCachedUpdates(bool on);
    UpdateSql* updateObject() const;
    void setUpdateObject(UpdateSql* updateObject);
    bool updatesPending() const;
    UpdateStatus updateStatus() const; // of the current row
    // Runs the statements for every cached change, in the order of the changes.
    // On failure nothing is marked: the cache stays pending and the rows stay
    // as they are; the caller rolls back its transaction.
    void applyUpdates();
    void commitUpdates();
    void cancelUpdates();

    // --- events ---------------------------------------------------------------
    // Each holds a list of handlers (see HandlerList): a write guard and a
    // window's own rules both run, whichever was set up first. A "before"
    // handler that throws leaves the dataset as it was.
    using Handlers = HandlerList<Dataset&>;
    Handlers beforeOpen, afterOpen, beforeClose, afterClose;
    Handlers beforeInsert, afterInsert; // afterInsert fills defaults of a new row
    Handlers beforeEdit, afterEdit;
    Handlers beforePost, afterPost;
    Handlers beforeCancel, afterCancel;
    Handlers beforeDelete, afterDelete;
    Handlers afterScroll;
    HandlerList<Field&> onFieldChange;

signals:
    void stateChanged();
    void fieldChanged(db::Field* field); // a field of the current row changed
    void recordChanged();                // current row's values replaced (cancel, post)
    void scrolled();                     // current row moved
    void rowsReset();                    // opened, closed, reloaded, cached updates cancelled
    // Rows [first, last] (0-based) were added, by reading or by insert/append;
    // they are already in place when this is emitted.
    void rowsInserted(int first, int last);
    void rowsRemoved(int first, int last); // already gone when emitted

protected:
    // The row source of a derived class.
    struct ColumnInfo {
        QString name;
        FieldType type;
        int size;       // see Field::size
        int scale = -1; // see Field::scale
    };
    // Prepares the source and returns the columns; rows are then pulled one by
    // one with fetchRow until it returns false. fetchRow builds the row's values
    // in the uninitialised storage for `column count` values it is given, all
    // of them when it returns true and none when it returns false or throws.
    virtual std::vector<ColumnInfo> openSource() = 0;
    virtual bool fetchRow(QVariant* values) = 0;
    virtual void closeSource() = 0;

private:
    int readAhead();
    Bookmark currentId() const;
    void rememberBookmarks();
    // Row index of a bookmark in this opening, -1 when its row is gone.
    int findBookmark(Bookmark bookmark);
    void notifyScrolled();
    void insertRowAt(int row);

    friend class Field;
    friend class UpdateSql;
    struct Private;
    std::unique_ptr<Private> d;

    void checkBrowseMode();
    void moveTo(int row);
    void removeRowAt(int row);
    // Changes each time the dataset opens with a new field list.
    quint64 fieldLayout() const;
    std::span<const QVariant> currentOldValues() const;

    const QVariant& currentValue(int fieldIndex) const;
    QVariant currentOldValue(int fieldIndex) const;
    void setCurrentValue(int fieldIndex, const QVariant& value);
    bool currentBlobModified(int fieldIndex) const;
};

} // namespace db
