/*
 * Holds its own TErrosInstalacao and serves it as a flat list. rowCount gives its size at the root
 * only, and data maps each role to one field of the row's failure.
 */
#include "View/Componentes/ModeloErros.h"

TModeloErros::TModeloErros(TErrosInstalacao Erros, QObject *Parent)
    : QAbstractListModel(Parent), FErros(std::move(Erros)) {}

int TModeloErros::rowCount(const QModelIndex &Pai) const { return Pai.isValid() ? 0 : int(FErros.size()); }

QVariant TModeloErros::data(const QModelIndex &Indice, int Papel) const {
  // An out-of-range row returns an empty QVariant, so at() is never reached with a bad index.
  if (!Indice.isValid() || Indice.row() < 0 || Indice.row() >= FErros.size())
    return QVariant();
  const TerroInstalacao &E = FErros.at(Indice.row());
  switch (Papel) {
  case Qt::DisplayRole:
  // Screen readers get the title, the same text as the display role.
  case Qt::AccessibleTextRole:
    return E.Titulo;
  case PapelDescricao:
    return E.Descricao;
  case PapelLinkArtigo:
    return E.LinkArtigo;
  case Qt::ToolTipRole:
    return E.Descricao; // whole, where the panel has no room for all of it
  default:
    return QVariant();
  }
}
