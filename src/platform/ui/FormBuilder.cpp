/*
 * Creates widgets under one parent and binds the data-aware ones to a field. Each typed method
 * goes through row or bind, and both reach bindControl, which sets the object name, the dataset
 * and the field name. row then adds the control to the form through addRow. in makes a builder
 * over another container that keeps the dataset and the name prefix, so nested pages follow the
 * same naming. Widgets get m_parent as their Qt parent. The static helpers build tab pages and
 * grid rows without using any builder state.
 */
#include "FormBuilder.h"

#include "BoundControl.h"
#include "DBCheckBox.h"
#include "DBEdit.h"
#include "DBLookupCombo.h"
#include "DBMaskEdit.h"
#include "DBNumEdit.h"
#include "DBSpinEdit.h"
#include "DBTimeEdit.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace ui {

FormBuilder::FormBuilder(QWidget* parent, db::Dataset* dataset, QFormLayout* form)
    : m_parent(parent), m_dataset(dataset), m_form(form)
{
}

FormBuilder FormBuilder::in(QWidget* parent, QFormLayout* form) const
{
    // The constructor takes only parent, dataset and form, so the prefix is copied separately.
    // Without it, controls made on the new container would fall back to names built from their
    // class.
    FormBuilder other(parent, m_dataset, form);
    other.m_prefix = m_prefix;
    return other;
}

// Without an explicit name, prefix "db" and field "NOME" give "dbNOME". With neither name nor
// prefix, the name comes from the class. lastIndexOf returns -1 when the class name has no ':', so
// mid(0) keeps the whole name. setDataset is skipped when the builder has no dataset, and the
// control's dataset is then left as it was.
void FormBuilder::bindControl(QWidget* widget, BoundControl& control, const QString& field,
                              const QString& name) const
{
    if (!name.isEmpty()) {
        widget->setObjectName(name);
    } else if (!m_prefix.isEmpty()) {
        widget->setObjectName(m_prefix + field);
    } else {
        // "ui::DBEdit" names its controls "DBEdit_FIELD".
        const QString type = QString::fromLatin1(widget->metaObject()->className());
        widget->setObjectName(type.mid(type.lastIndexOf(u':') + 1) + u'_' + field);
    }
    if (m_dataset)
        control.setDataset(m_dataset);
    control.setFieldName(field);
}

DBEdit* FormBuilder::edit(const QString& field, const QString& caption, const QString& name) const
{
    return row<DBEdit>(field, caption, name);
}

DBEdit* FormBuilder::displayEdit(const QString& field, const QString& caption,
                                 const QString& name) const
{
    // Built through edit, so it is named, bound and given a caption like any edit before being
    // made read-only. NoFocus also keeps it from taking focus by click.
    DBEdit* control = edit(field, caption, name);
    control->setDataReadOnly(true);
    control->setFocusPolicy(Qt::NoFocus);
    return control;
}

DBCheckBox* FormBuilder::checkBox(const QString& field, const QString& caption,
                                  const QString& name) const
{
    // The caption becomes the check box's own text, and addRow with a single widget gives it a
    // whole row with no separate label.
    auto* control = bind(new DBCheckBox(m_parent), field, name);
    control->setText(caption);
    if (m_form)
        m_form->addRow(control);
    return control;
}

DBComboBox* FormBuilder::comboBox(const QString& field, const QStringList& items,
                                  DBComboBox::Style style, const QString& caption,
                                  const QString& name) const
{
    auto* control = row<DBComboBox>(field, caption, name);
    control->setStyle(style);
    control->setItems(items);
    return control;
}

DBRadioGroup* FormBuilder::radioGroup(const QString& field, const QString& caption,
                                      const QList<DBRadioGroup::Item>& items, int columns,
                                      const QString& name) const
{
    // The caption becomes the group's title, so like the check box it is added as a row without a
    // label.
    auto* control = bind(new DBRadioGroup(m_parent), field, name);
    control->setTitle(caption);
    control->setItems(items, columns);
    if (m_form)
        m_form->addRow(control);
    return control;
}

DBSpinEdit* FormBuilder::spinEdit(const QString& field, const QString& caption,
                                  const QString& name) const
{
    return row<DBSpinEdit>(field, caption, name);
}

DBNumEdit* FormBuilder::numEdit(const QString& field, const QString& caption,
                                const QString& name) const
{
    return row<DBNumEdit>(field, caption, name);
}

DBTimeEdit* FormBuilder::timeEdit(const QString& field, const QString& caption,
                                  const QString& name) const
{
    return row<DBTimeEdit>(field, caption, name);
}

DBMaskEdit* FormBuilder::maskEdit(const QString& field, const QString& caption,
                                  const QString& name) const
{
    return row<DBMaskEdit>(field, caption, name);
}

DBLookupCombo* FormBuilder::lookupCombo(const QString& field, const QString& caption,
                                        const QString& name) const
{
    return row<DBLookupCombo>(field, caption, name);
}

QToolButton* FormBuilder::toolButton(const QString& name, const QString& text,
                                     const QString& toolTip) const
{
    // Not bound to any field; the given name is used as the object name with no prefix or class
    // fallback.
    auto* button = new QToolButton(m_parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QRadioButton* FormBuilder::radioButton(const QString& name, const QString& caption) const
{
    auto* button = new QRadioButton(caption, m_parent);
    button->setObjectName(name);
    return button;
}

QGroupBox* FormBuilder::groupBox(const QString& name, const QString& title) const
{
    auto* group = new QGroupBox(title, m_parent);
    group->setObjectName(name);
    return group;
}

QWidget* FormBuilder::page(QTabWidget* tabs, const QString& name, const QString& title)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(name);
    // addTab puts the page into the tab widget, which then owns it along with the widget parent
    // given above.
    tabs->addTab(page, title);
    return page;
}

QGridLayout* FormBuilder::grid(QWidget* parent, int stretchColumn)
{
    // Building the layout with a parent installs it as that widget's layout. Only stretchColumn
    // gets a stretch factor, so it alone takes any width the other columns leave.
    auto* grid = new QGridLayout(parent);
    grid->setColumnStretch(stretchColumn, 1);
    return grid;
}

void FormBuilder::addRow(const QString& caption, QWidget* control) const
{
    // With no form, or with an empty caption, the control is not placed anywhere and the caller
    // must lay it out.
    if (m_form && !caption.isEmpty())
        m_form->addRow(caption, control);
}

void FormBuilder::gridRow(QGridLayout* grid, const QString& caption, QWidget* control,
                          const QString& unit)
{
    // Each call places its widgets in row rowCount(), below the rows already in use.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, grid->parentWidget());
    // Making the control the label's buddy lets the label's shortcut move focus to the control.
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    // The third column is filled only when a unit is given, so rows without a unit leave it empty.
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, grid->parentWidget()), row, 2);
}

} // namespace ui
