#pragma once

#include "BoundControl.h"
#include "DatasetModel.h"
#include "LookupSource.h"

#include <QComboBox>

namespace ui {

// A drop-down list over another dataset, bound to a key field: it shows the
// list field of the row whose key field holds the bound field's value and
// writes the chosen row's key as soon as the user picks it. Only rows of the
// list can be chosen. More columns of the list row may be shown in the
// drop-down, with or without titles.
class DBLookupCombo : public QComboBox, public BoundControl {
    Q_OBJECT
public:
    explicit DBLookupCombo(QWidget* parent = nullptr);

    // `columns` are shown in the drop-down; the first one is the list field
    // shown in the box. A single column without titles is a plain list.
    void setListSource(db::Dataset* list, const QString& keyField,
                       const QList<DatasetModel::Column>& columns, bool showTitles = false);
    const LookupSource& listSource() const { return m_source; }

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

    DatasetModel* m_model;
    LookupSource m_source;
    bool m_readOnly = false;
    bool m_reading = false;
};

} // namespace ui
