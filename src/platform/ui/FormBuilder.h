#pragma once

#include "DBComboBox.h"
#include "DBRadioGroup.h"

#include <QString>
#include <QStringList>

class QFormLayout;
class QGridLayout;
class QGroupBox;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace db {
class Dataset;
}

namespace ui {

class BoundControl;
class DBCheckBox;
class DBEdit;
class DBLookupCombo;
class DBMaskEdit;
class DBNumEdit;
class DBSpinEdit;
class DBTimeEdit;

// Builds a window's controls one way everywhere: a data-aware control comes
// out named, bound to its field (and to the dataset, when the builder has
// one) and captioned in one call; with a form layout it is also added as a
// row. Windows keep their behaviour; the builder only lays out.
//
// A control is named by `name` when one is given, else by the builder's
// prefix and its field ("db" + field), else by its class and its field
// ("DBEdit_" + field).
class FormBuilder {
public:
    explicit FormBuilder(QWidget* parent, db::Dataset* dataset = nullptr,
                         QFormLayout* form = nullptr);

    // The same builder over another container (and its form layout).
    FormBuilder in(QWidget* parent, QFormLayout* form = nullptr) const;
    void setNamePrefix(const QString& prefix) { m_prefix = prefix; }
    QWidget* parent() const { return m_parent; }
    QFormLayout* form() const { return m_form; }

    // Names and binds a control made elsewhere.
    template <class Control>
    Control* bind(Control* control, const QString& field, const QString& name = QString()) const
    {
        bindControl(control, *control, field, name);
        return control;
    }

    // Each adds a row "caption: control" to the form when the builder has one
    // and a caption is given; check boxes and radio groups carry their own.
    DBEdit* edit(const QString& field, const QString& caption = QString(),
                 const QString& name = QString()) const;
    // An edit that only shows its field: read-only and out of the tab order.
    DBEdit* displayEdit(const QString& field, const QString& caption = QString(),
                        const QString& name = QString()) const;
    DBCheckBox* checkBox(const QString& field, const QString& caption,
                         const QString& name = QString()) const;
    DBComboBox* comboBox(const QString& field, const QStringList& items,
                         DBComboBox::Style style = DBComboBox::Style::Suggestions,
                         const QString& caption = QString(), const QString& name = QString()) const;
    DBRadioGroup* radioGroup(const QString& field, const QString& caption,
                             const QList<DBRadioGroup::Item>& items, int columns = 1,
                             const QString& name = QString()) const;
    DBSpinEdit* spinEdit(const QString& field, const QString& caption = QString(),
                         const QString& name = QString()) const;
    DBNumEdit* numEdit(const QString& field, const QString& caption = QString(),
                       const QString& name = QString()) const;
    DBTimeEdit* timeEdit(const QString& field, const QString& caption = QString(),
                         const QString& name = QString()) const;
    DBMaskEdit* maskEdit(const QString& field, const QString& caption = QString(),
                         const QString& name = QString()) const;
    DBLookupCombo* lookupCombo(const QString& field, const QString& caption = QString(),
                               const QString& name = QString()) const;

    // Controls that hold no field.
    QToolButton* toolButton(const QString& name, const QString& text,
                            const QString& toolTip = QString()) const;
    QRadioButton* radioButton(const QString& name, const QString& caption) const;
    QGroupBox* groupBox(const QString& name, const QString& title) const;
    // A page of `tabs`, named and titled.
    static QWidget* page(QTabWidget* tabs, const QString& name, const QString& title);

    // A grid layout on `parent` whose `stretchColumn` takes the room left.
    static QGridLayout* grid(QWidget* parent, int stretchColumn);
    // "caption: control" as a row of the builder's form, when it has one.
    void addRow(const QString& caption, QWidget* control) const;
    // A caption, the control and an optional unit after it, in the next row
    // of `grid`; the caption's buddy is the control.
    static void gridRow(QGridLayout* grid, const QString& caption, QWidget* control,
                        const QString& unit = QString());

private:
    // A new control of the builder's parent, named, bound and added as a
    // captioned row; what it needs of its own is the caller's.
    template <class Control>
    Control* row(const QString& field, const QString& caption, const QString& name) const
    {
        auto* control = bind(new Control(m_parent), field, name);
        addRow(caption, control);
        return control;
    }
    void bindControl(QWidget* widget, BoundControl& control, const QString& field,
                     const QString& name) const;

    QWidget* m_parent;
    db::Dataset* m_dataset;
    QFormLayout* m_form;
    QString m_prefix;
};

} // namespace ui
