#pragma once

#include "FieldType.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

// One prepared statement of a driver. Parameters and columns are 0-based.
// Statements may come from a driver cache: the data layer never assumes a
// fresh one and always binds every parameter before execute().
class DriverStatement {
public:
    virtual ~DriverStatement() = default;

    virtual int parameterCount() const = 0;
    // Name as written in the statement, without the leading colon ("OLD_ID").
    virtual QString parameterName(int index) const = 0;
    virtual void bind(int index, const QVariant& value, FieldType type) = 0;

    // Runs the statement. For a query the first row is not yet read.
    virtual void execute() = 0;
    // Moves to the next row; false when there is none.
    virtual bool next() = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int index) const = 0;
    virtual FieldType columnType(int index) const = 0;
    // What the column declares, as Field::size and Field::scale take it; a
    // driver that does not know answers 0 and -1.
    virtual int columnSize(int index) const;
    virtual int columnScale(int index) const;
    // Value of the current row; an invalid QVariant is null.
    virtual QVariant value(int index) const = 0;
    // Builds every value of the current row in the uninitialised storage for
    // columnCount() values at `values`: one call per row instead of one per
    // value. On a throw no value is left built.
    virtual void readRow(QVariant* values) const;

    virtual qint64 rowsAffected() const = 0;
};

// A database connection underneath db::Connection. A driver either opens its
// own connection from the parameter lines or adopts a foreign native handle,
// which it then never closes.
class Driver {
public:
    virtual ~Driver() = default;

    virtual void open(const QStringList& parameterLines) = 0;
    virtual void attach(NativeHandle handle) = 0;
    virtual void detach() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual NativeHandle nativeHandle() const = 0;

    virtual std::unique_ptr<DriverStatement> prepare(const QString& sql) = 0;

    virtual bool inTransaction() const = 0;
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
};

using DriverFactory = std::function<std::unique_ptr<Driver>()>;

// Drivers register themselves by name; the first one registered is the default.
void registerDriver(const QString& name, DriverFactory factory);
std::unique_ptr<Driver> createDriver(const QString& name = QString());

} // namespace db
