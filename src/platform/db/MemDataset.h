#pragma once

#include "Dataset.h"

namespace db {

// A dataset whose rows live only in memory, for the fixed lists a window
// builds itself. Its fields are declared in code while it is closed; opening
// it gives an empty row set that insert, append, edit, post and remove change
// like any other dataset, with the same navigation, events and signals.
// Closing it drops its rows. Without an update object, posting writes nothing
// anywhere else.
class MemDataset : public Dataset {
    Q_OBJECT
public:
    explicit MemDataset(QObject* parent = nullptr);
    ~MemDataset() override;

    // Throws DbError while the dataset is open or when the name is taken
    // (names compare case-insensitively).
    void addField(const QString& name, FieldType type, int size = 0);
    void clearFields();

protected:
    std::vector<ColumnInfo> openSource() override;
    bool fetchRow(QVariant* values) override;
    void closeSource() override;

private:
    std::vector<ColumnInfo> m_columns;
};

} // namespace db
