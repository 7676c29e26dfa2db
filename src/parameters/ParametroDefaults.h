#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

// Starting values of a new parameter row, written by the list's after-insert
// handler: the key from the row's sequence, the current company and its name,
// and the fixed starting values. Nothing reaches the database until the save.
class ParametroDefaults {
public:
    // The dataset is inserting. A missing sequence raises its error before
    // anything is written.
    static void apply(db::Dataset& dataset);

    // The fixed starting values, in the order they are written.
    static const QList<QPair<QString, QVariant>>& valores();
};
