// The failures of an installation run as a list model: the view asks only for the rows it
// shows, so a list of any length opens at once and costs no widget per failure.
#pragma once

#include "Types/Instalador.h"

#include <QAbstractListModel>

class TModeloErros : public QAbstractListModel {
  Q_OBJECT
public:
  // The row's title is its display text; these give the rest.
  enum TPapel { PapelDescricao = Qt::UserRole + 1, PapelLinkArtigo };

  explicit TModeloErros(TErrosInstalacao Erros, QObject *Parent = nullptr);

  int rowCount(const QModelIndex &Pai = QModelIndex()) const override;
  QVariant data(const QModelIndex &Indice, int Papel = Qt::DisplayRole) const override;

  const TerroInstalacao &Erro(int Linha) const { return FErros.at(Linha); }

private:
  TErrosInstalacao FErros;
};
