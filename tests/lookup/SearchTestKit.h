#pragma once

#include "ErpTestDatabase.h"
#include "TraceFile.h"

#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace ui {
class DataGrid;
}

// What the search dialog tests share: finding the dialog's parts and a
// fixture with the searched table.

template <class T> T* child(QWidget& dialog, const QString& name)
{
    T* found = dialog.findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

// Shortcuts reach only the active window; the modal loop may have shown the
// dialog a moment before the platform activates it.
bool activated(QWidget& dialog);
ui::DataGrid* gridOf(QWidget& dialog);
// Every row the grid shows in one column, fetching to the end.
QStringList column(QWidget& dialog, int section);
QRadioButton* caseMode(QWidget& dialog, const QString& caption);
void clickTitle(QWidget& dialog, int section);

// A trace file, then a test database whose KAVRO.TST_PESQUISA (CODIGO, NOME)
// holds `names` under the codes 1, 2, ...; errors reaching the error routing
// and the texts of prompts (answered OK) are collected while it lives.
class SearchFixture {
public:
    SearchFixture(ErpTestDatabase::Content content, const QStringList& names);
    ~SearchFixture();
    SearchFixture(const SearchFixture&) = delete;
    SearchFixture& operator=(const SearchFixture&) = delete;

    TraceFile trace; // made first: a connection reads the variable once
    ErpTestDatabase db;
    QStringList errors;
    QStringList prompts;
};
