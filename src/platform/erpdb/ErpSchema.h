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

    // SQLite's integrity and foreign-key checks of the main file and every
    // schema file: one line per fault, empty when all is well.
    static QStringList check(db::NativeHandle handle);

    // The attached schemas, in upper case.
    static const QStringList& schemas();
    // The file of a schema beside the main file, and all files of a database.
    static QString schemaFile(const QString& file, const QString& schema);
    static QStringList files(const QString& file);
};

} // namespace erpdb
