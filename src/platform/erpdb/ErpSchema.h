#pragma once

#include "platform/db/FieldType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace erpdb {

// The tables, views, sequences and stored-code tables of the ERP database.
class ErpSchema {
public:
    // Creates everything on a freshly opened connection; throws db::DbError
    // when the schema already exists.
    static void create(db::NativeHandle handle);
    static bool exists(db::NativeHandle handle);
    // In one transaction: the schema, the role password of KAVRO_USER when
    // one is given (random otherwise) and, on request, the demo data.
    static void initialize(db::NativeHandle handle, const QByteArray& rolePassword, bool demo);

    // SQLite's integrity and foreign-key checks of the database, and every
    // table, view, index and trigger of the schema that is missing: one line
    // per fault, empty when all is well.
    static QStringList check(db::NativeHandle handle);

    // The layout this program reads and writes, and the one a file holds
    // (-1: no ERP schema; a file that is no database throws db::DbError).
    static int version();
    static int storedVersion(db::NativeHandle handle);
    // Brings a file of the layout before this one (version 2) up to this
    // one, in one transaction: the change history's tables and triggers.
    // False when another program did it meanwhile.
    static bool upgrade(db::NativeHandle handle);
    // "SCHEMA.NAME" of each object of the schema the database lacks.
    static QStringList missingObjects(db::NativeHandle handle);

    // The schemas, in upper case. Each is a prefix of its tables' names in
    // the one file (see SchemaNames).
    static const QStringList& schemas();
    // The files of a database: the file and SQLite's WAL files beside it.
    static QStringList files(const QString& file);
};

} // namespace erpdb
