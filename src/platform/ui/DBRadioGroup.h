#pragma once

#include "DataControl.h"
#include "DataLink.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A group of radio buttons bound to a field: each button stands for a value,
// the chosen one is written as soon as the user picks it. A value that no
// button stands for shows no button selected.
class DBRadioGroup : public QGroupBox, public DataControl {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        QString value;
    };

    explicit DBRadioGroup(QWidget* parent = nullptr);

    void setDataset(db::Dataset* dataset) { m_link.setDataset(dataset); }
    db::Dataset* dataset() const { return m_link.dataset(); }
    void setFieldName(const QString& name) { m_link.setFieldName(name); }
    void setDataReadOnly(bool readOnly) { m_link.setReadOnly(readOnly); }
    // Buttons laid out in `columns` columns, filled row by row.
    void setItems(const QList<Item>& items, int columns = 1);
    QRadioButton* button(int index) const;
    int count() const { return int(m_buttons.size()); }
    // Index of the selected button, -1 for none.
    int selectedIndex() const;
    QString selectedValue() const;

    QWidget* controlWidget() override { return this; }
    QString fieldName() const override { return m_link.fieldName(); }
    db::Field* boundField() const override { return m_link.field(); }
    void writeToField() override;
    void readFromField() override;

signals:
    // The user or the dataset changed the selected button.
    void selectionChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onClicked(int index);
    void select(int index);

    DataLink m_link;
    QButtonGroup* m_group;
    QList<Item> m_items;
    QList<QRadioButton*> m_buttons;
    bool m_readOnly = false;
};

} // namespace ui
