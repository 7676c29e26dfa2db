#pragma once

#include "DataControl.h"
#include "DataLink.h"
#include "DatasetModel.h"
#include "LookupSource.h"

#include <QComboBox>

namespace ui {

// A drop-down list over another dataset, bound to a key field: it shows the
// list field of the row whose key field holds the bound field's value and
// writes the chosen row's key as soon as the user picks it. Only rows of the
// list can be chosen. More columns of the list row may be shown in the
// drop-down, with or without titles.
class DBLookupCombo : public QComboBox, public DataControl {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    // `columns` are shown in the drop-down; the first one is the list field
    // shown in the box. A single column without titles is a plain list.
    void setListSource(db::Dataset* list, const QString& keyField,
                       const QList<DatasetModel::Column>& columns, bool showTitles = false);
    const LookupSource& listSource() const { return m_source; }

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showPopup() override;

private:
    void onActivated();

    DataLink m_link;
    DatasetModel* m_model;
    LookupSource m_source;
    bool m_readOnly = false;
    bool m_reading = false;
};

} // namespace ui
