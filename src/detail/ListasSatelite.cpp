#include "ListasSatelite.h"

#include "ListaGravacaoImediata.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/ui/DataGrid.h"

#include <algorithm>

ListasSatelite::LinhaCompleta ListasSatelite::preenchidos(const QStringList& campos)
{
    return [campos](const db::Dataset& lista) {
        return std::all_of(campos.begin(), campos.end(), [&](const QString& campo) {
            return !lista.fieldByName(campo)->asString().isEmpty();
        });
    };
}

ListasSatelite::LinhaCompleta ListasSatelite::algumPreenchido(const QStringList& campos)
{
    return [campos](const db::Dataset& lista) {
        return std::any_of(campos.begin(), campos.end(), [&](const QString& campo) {
            return !lista.fieldByName(campo)->asString().isEmpty();
        });
    };
}

void ListasSatelite::registra(db::Dataset& lista, ui::DataGrid* grade, LinhaCompleta completa)
{
    // First of all, so that a row that is no row yet is dropped before any
    // check of a write it will never need.
    lista.beforePost.addFront([grade, completa](db::Dataset& d) {
        if (grade)
            grade->finishEditing();
        if (d.state() == db::DatasetState::Insert && completa && !completa(d)) {
            d.cancel();
            throw db::Abort();
        }
    });
    m_listas.append({&lista, grade, std::move(completa)});
}

const ListasSatelite::Lista* ListasSatelite::registrada(const db::Dataset& lista) const
{
    for (const Lista& item : m_listas)
        if (item.lista == &lista)
            return &item;
    return nullptr;
}

bool ListasSatelite::posta(db::Dataset& lista)
{
    const Lista* item = registrada(lista);
    if (item && item->grade)
        item->grade->finishEditing();
    if (!lista.isEditing()) {
        // A row written at once that the database refused waits in its list,
        // shown as the user left it: it goes again before the row is saved
        // or the window left, never silently dropped.
        if (auto* imediata = qobject_cast<ListaGravacaoImediata*>(&lista))
            imediata->grava();
        return true;
    }
    if (lista.state() == db::DatasetState::Insert && item && item->completa &&
        !item->completa(lista)) {
        lista.cancel();
        return false;
    }
    lista.post();
    return true;
}

void ListasSatelite::postaTodas()
{
    for (const Lista& item : std::as_const(m_listas))
        posta(*item.lista);
}

void ListasSatelite::postaTodasAoSair()
{
    for (const Lista& item : std::as_const(m_listas)) {
        try {
            posta(*item.lista);
        } catch (const db::Abort&) {
            // Refused, and the refusal was shown: the row is not kept.
            if (item.lista->isEditing())
                item.lista->cancel();
        }
    }
}
