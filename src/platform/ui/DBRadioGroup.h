#pragma once

#include "BoundControl.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace ui {

// A group of radio buttons bound to a field: each button stands for a value,
// the chosen one is written as soon as the user picks it. A value that no
// button stands for shows no button selected.
class DBRadioGroup : public QGroupBox, public BoundControl {
    Q_OBJECT
public:
    struct Item {
        QString caption;
        QString value;
    };

    explicit DBRadioGroup(QWidget* parent = nullptr);

    // Buttons laid out in `columns` columns, filled row by row.
    void setItems(const QList<Item>& items, int columns = 1);
    QRadioButton* button(int index) const;
    int count() const { return int(m_buttons.size()); }
    // Index of the selected button, -1 for none.
    int selectedIndex() const;
    QString selectedValue() const;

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

    QButtonGroup* m_group;
    QList<Item> m_items;
    QList<QRadioButton*> m_buttons;
    bool m_readOnly = false;
};

} // namespace ui
